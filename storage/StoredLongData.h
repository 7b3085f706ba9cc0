#pragma once
// A signed 64-bit value stored as decimal text ("-5", "637000000000000000"). Core::Text that is not
// a whole number in range reads 0 and stays as it is until the next write. Same read-once,
// write-on-change rule as StoredIntData.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "storage/PreferenceStore.h"

namespace Velbo::Storage {

class StoredLongData {
  public:
    StoredLongData(std::string key, int64_t default_value,
                   PreferenceStore& store = PreferenceStore::Default());

    void SetValue(int64_t new_v);
    bool HasValue() const;
    const std::string& Key() const { return _key; }

    // Reads the long under `name` into `data`: `default_value` when the key is missing, 0 when
    // its text does not parse. Answers whether it parsed (a missing key counts as parsed).
    // For records that keep a long key without a wrapper.
    static bool _getLong(PreferenceStore& store, std::string_view name, int64_t& data, int64_t default_value);
    static bool _setLong(PreferenceStore& store, std::string_view name, int64_t data);
    // Decimal text with an optional sign, surrounding blanks allowed; none when it does not
    // parse or does not fit.
    static std::optional<int64_t> Parse(std::string_view text);

  private:
    std::string _key;
    PreferenceStore* _store;

  public:
    int64_t Value = 0;
};

} // namespace Velbo::Storage
