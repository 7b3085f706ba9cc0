#pragma once
// A list of values of type G kept in a keyed binary file (BinaryStorgedData), each value
// wrapped in an item encoder T (an IValueBinaryData<G>), the count written by K. The whole
// list is rewritten on every real change.
#include <string>
#include <utility>

#include "storage/BinaryFiles.h"
#include "storage/ListBinaryData.h"

namespace Velbo::Storage {

template <typename T, typename G, typename K> class StoredBinaryArray {
  public:
    explicit StoredBinaryArray(std::string key) : _key(std::move(key)) {}

    // Reads the list from the key's file when it exists (a damaged file keeps the items read
    // before the damage); otherwise writes an empty list at once. Then keeps `defaultValue`.
    void Init(G defaultValue) {
        if (BinaryStorgedData::HasKey(_key)) {
            BinaryStorgedData::ReadFromFile(_key, data);
        } else {
            data.Items().clear();
            BinaryStorgedData::WriteToFile(_key, data);
        }
        _defaultValue = std::move(defaultValue);
    }

    // The item's value, or the default past the end.
    G GetValue(size_t index) const {
        const auto& items = data.GetValue();
        return index < items.size() ? items[index].GetValue() : _defaultValue;
    }

    // Pads with default items up to `index` when needed, replaces the item and writes the list;
    // an equal value inside the list changes nothing.
    void SetValue(size_t index, G newValue) {
        auto& items = data.Items();
        if (index < items.size() && items[index].GetValue() == newValue) return;
        while (items.size() < index)
            items.push_back(_item(_defaultValue));
        if (index < items.size())
            items[index] = _item(newValue);
        else
            items.push_back(_item(newValue));
        BinaryStorgedData::WriteToFile(_key, data);
    }

    size_t Count() const { return data.GetValue().size(); }

  private:
    static T _item(const G& v) {
        T t;
        t.SetValue(v);
        return t;
    }

    std::string _key;
    G _defaultValue{};
    ListBinaryData<T, K> data;
};

} // namespace Velbo::Storage
