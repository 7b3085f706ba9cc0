#pragma once
// A list of items of type T (each an IBinaryData), written as its count through a fresh count
// encoder K (an INumberData such as ByteBinaryDate or UInt16BinaryDate) followed by every item.
// A list longer than K can count is refused rather than written with a wrapped count. A short
// read keeps the items read in full before it.
#include <string>
#include <type_traits>
#include <vector>

#include "storage/IBinaryData.h"

namespace Velbo::Storage {

template <typename T, typename K> class ListBinaryData : public IValueBinaryData<std::vector<T>> {
    static_assert(std::is_base_of_v<IBinaryData, T> && std::is_default_constructible_v<T>);
    static_assert(std::is_base_of_v<IBinaryData, K> && std::is_base_of_v<INumberData, K>);

  public:
    ListBinaryData() = default;
    explicit ListBinaryData(std::vector<T> items) : _items(std::move(items)) {}

    const std::vector<T>& GetValue() const override { return _items; }
    void SetValue(const std::vector<T>& v) override { _items = v; }
    std::vector<T>& Items() { return _items; }

    bool Read(BinaryReader& reader) override {
        K count;
        if (!count.Read(reader)) return false;
        const int n = count.GetNumberValue();
        _items.clear();
        _items.reserve(static_cast<size_t>(n) <= reader.Remaining() ? static_cast<size_t>(n)
                                                                    : reader.Remaining());
        for (int i = 0; i < n; ++i) {
            T item;
            if (!item.Read(reader)) return false;
            _items.push_back(std::move(item));
        }
        return true;
    }

    bool Write(BinaryWriter& writer) const override {
        K count;
        if (_items.size() > static_cast<size_t>(count.MaxNumberValue())) {
            writer.Fail("a list of " + std::to_string(_items.size()) +
                        " items does not fit its count (at most " + std::to_string(count.MaxNumberValue()) +
                        ")");
            return false;
        }
        count.SetNumberValue(static_cast<int>(_items.size()));
        if (!count.Write(writer)) return false;
        for (const T& item : _items)
            if (!item.Write(writer)) return false;
        return true;
    }

  private:
    std::vector<T> _items;
};

} // namespace Velbo::Storage
