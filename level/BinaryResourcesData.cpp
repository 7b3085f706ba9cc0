/*
 * Fetches a named resource from a store and lets the caller's record parse its bytes, keeping a
 * missing resource apart from one that was found but refused.
 */
#include "level/BinaryResourcesData.h"

namespace Velbo {

bool BinaryResourcesData::ReadRes(std::string_view name, Velbo::Storage::IBinaryData& data) {
    return ReadRes(ResourceStore::Default(), name, data).Found;
}

BinaryResourcesData::Status BinaryResourcesData::ReadRes(const ResourceStore& store, std::string_view name,
                                                         Velbo::Storage::IBinaryData& data) {
    Status st;
    ResourceStore::Result res = store.Read(name);
    if (!res.Found) {
        st.Error = std::move(res.Error);
        return st;
    }
    st.Found = true;
    Velbo::BinaryReader reader(std::move(res.Bytes));
    st.Read = data.Read(reader);
    // The reader's own error is preferred; the general text covers a record that refuses bytes the
    // reader had no trouble with.
    if (!st.Read) st.Error = std::string(name) + ": " + (reader.Ok() ? "not a valid record" : reader.Error());
    return st;
}

} // namespace Velbo
