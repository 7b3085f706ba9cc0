#pragma once
// A value of type T (an enumeration) stored as an integer through two conversion functions.
// Construction only keeps the arguments; Init() reads the key (writing the converted default
// when it is missing). SetValue writes when the converted integers differ.
#include <climits>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "storage/PreferenceStore.h"
#include "storage/StorageLog.h"

namespace Velbo::Storage {

template <typename T> class StoredWithIntConvertor {
  public:
    StoredWithIntConvertor(std::string key, T defalt_value, std::function<T(int)> IntToT,
                           std::function<int(T)> TToInt, PreferenceStore& store = PreferenceStore::Default())
        : _key(std::move(key)), _defalt_value(defalt_value), _intToT(std::move(IntToT)),
          _TToInt(std::move(TToInt)), _store(&store), Value(defalt_value) {}

    void Init() {
        const auto stored = _store->Get(_key);
        if (!stored) {
            _store->SetInt(_key, _TToInt(_defalt_value));
            Value = _defalt_value;
            return;
        }
        const int64_t* i = std::get_if<int64_t>(&*stored);
        if (i && *i >= INT_MIN && *i <= INT_MAX) {
            Value = _intToT(static_cast<int>(*i));
            return;
        }
        Log("preference key \"" + _key + "\" does not hold a whole number that fits an int; it reads 0");
        Value = _intToT(0);
    }

    void SetValue(T new_v) {
        const int converted = _TToInt(new_v);
        if (converted == _TToInt(Value)) return;
        _store->SetInt(_key, converted);
        Value = new_v;
    }

    bool HasValue() const { return _store->HasKey(_key); }
    const std::string& Key() const { return _key; }

  private:
    std::string _key;
    T _defalt_value;
    std::function<T(int)> _intToT;
    std::function<int(T)> _TToInt;
    PreferenceStore* _store;

  public:
    T Value;
};

} // namespace Velbo::Storage
