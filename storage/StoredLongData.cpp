/*
 * Keeps a 64-bit integer as decimal text in the preference store. The constructor and _getLong
 * share fromStored, which parses the text and logs what does not fit; SetValue writes only when
 * the number differs from the cached Value.
 */
#include "storage/StoredLongData.h"

#include <charconv>

#include "storage/StorageLog.h"

namespace Velbo::Storage {

std::optional<int64_t> StoredLongData::Parse(std::string_view text) {
    auto blank = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
    };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    // from_chars takes a minus sign but no plus, so the plus is removed here. Without the second
    // test "+-5" would then read as -5.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') return std::nullopt;
    }
    if (text.empty()) return std::nullopt;
    int64_t v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // Parsing must reach the end: "12abc" stops at the "a" and gives none, as does
    // 9223372036854775808, one above the largest value.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return v;
}

namespace {
// Parses what the store answered for `name`; a missing key gives `default_value`.
bool fromStored(std::string_view name, const std::optional<PreferenceStore::Value>& stored, int64_t& data,
                int64_t default_value) {
    if (!stored) {
        data = default_value;
        return true;
    }
    const std::string* text = std::get_if<std::string>(&*stored);
    // An integer entry has no text and is treated like text that does not parse.
    if (const auto v = text ? StoredLongData::Parse(*text) : std::nullopt) {
        data = *v;
        return true;
    }
    Log("preference key \"" + std::string(name) + "\" holds " + (text ? "\"" + *text + "\"" : "an integer") +
        ", not a whole number as text; it reads 0");
    data = 0;
    return false;
}
} // namespace

bool StoredLongData::_getLong(PreferenceStore& store, std::string_view name, int64_t& data,
                              int64_t default_value) {
    return fromStored(name, store.Get(name), data, default_value);
}

bool StoredLongData::_setLong(PreferenceStore& store, std::string_view name, int64_t data) {
    return store.SetString(name, std::to_string(data));
}

StoredLongData::StoredLongData(std::string key, int64_t default_value, PreferenceStore& store)
    : _key(std::move(key)), _store(&store) {
    const auto stored = _store->Get(_key);
    if (!stored) {
        // The missing key is handled here because fromStored only supplies the default and writes
        // nothing.
        _setLong(*_store, _key, default_value);
        Value = default_value;
        return;
    }
    fromStored(_key, stored, Value, default_value);
}

void StoredLongData::SetValue(int64_t new_v) {
    // After unreadable text Value is 0, so setting 0 leaves that text in the store.
    if (new_v == Value) return;
    _setLong(*_store, _key, new_v);
    Value = new_v;
}

bool StoredLongData::HasValue() const {
    return _store->HasKey(_key);
}

} // namespace Velbo::Storage
