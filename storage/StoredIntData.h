#pragma once
// Typed values over the preference store, each owning one key. Every wrapper reads its key
// once when it is constructed (writing the default when the key is missing) and writes again
// only when SetValue is given a different value. Reading Value never touches the store;
// assigning Value changes only the value in memory.
#include <string>

#include "storage/PreferenceStore.h"

namespace Velbo::Storage {

// An int stored as an integer. A key that holds text reads 0.
class StoredIntData {
  public:
    StoredIntData(std::string key, int default_value, PreferenceStore& store = PreferenceStore::Default());

    void SetValue(int new_v);
    // Whether the store has the key (asks the store).
    bool HasValue() const;
    const std::string& Key() const { return _key; }

  private:
    std::string _key;
    PreferenceStore* _store;

  public:
    int Value = 0;
};

// A bool stored as the integer 1 (true) or 0 (false); any other integer reads false.
class StoredBoolData {
  public:
    StoredBoolData(std::string key, bool default_v, PreferenceStore& store = PreferenceStore::Default());

    // Stores 1 or 0 when that differs from the integer last read or written.
    void SetValue(bool new_v);
    bool HasValue() const { return _intData.HasValue(); }
    const std::string& Key() const { return _intData.Key(); }

  private:
    StoredIntData _intData;

  public:
    bool Value = false;
};

} // namespace Velbo::Storage
