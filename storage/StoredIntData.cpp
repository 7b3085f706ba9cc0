/*
 * Loads an integer or bool from the preference store once, storing the default for a missing key,
 * and later writes only changed values. The bool form works through the int form.
 */
#include "storage/StoredIntData.h"

#include <climits>

#include "storage/StorageLog.h"

namespace Velbo::Storage {

StoredIntData::StoredIntData(std::string key, int default_value, PreferenceStore& store)
    : _key(std::move(key)), _store(&store) {
    const auto stored = _store->Get(_key);
    if (!stored) {
        _store->SetInt(_key, default_value);
        Value = default_value;
        return;
    }
    const int64_t* i = std::get_if<int64_t>(&*stored);
    // get_if gives null for text. Text and numbers such as 3000000000 both read 0, and the stored
    // value is left alone.
    if (i && *i >= INT_MIN && *i <= INT_MAX) {
        Value = static_cast<int>(*i);
    } else {
        Log("preference key \"" + _key + "\" does not hold a whole number that fits an int; it reads 0");
        Value = 0;
    }
}

void StoredIntData::SetValue(int new_v) {
    if (new_v == Value) return;
    _store->SetInt(_key, new_v);
    Value = new_v;
}

bool StoredIntData::HasValue() const {
    return _store->HasKey(_key);
}

// Value is read from _intData, so _intData must stay declared first.
StoredBoolData::StoredBoolData(std::string key, bool default_v, PreferenceStore& store)
    : _intData(std::move(key), default_v ? 1 : 0, store), Value(_intData.Value == 1) {}

void StoredBoolData::SetValue(bool new_v) {
    _intData.SetValue(new_v ? 1 : 0);
    Value = new_v;
}

} // namespace Velbo::Storage
