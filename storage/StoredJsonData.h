#pragma once
// A record of type T, or none, stored as JSON text. T needs nlohmann::json's to_json and
// from_json. Construction only keeps the key; Init() reads it: text that is not JSON, or JSON
// that does not fit T (a member missing or of the wrong type, a number its field cannot hold:
// 7e9 or 1.5 for an int), gives none (and is logged). A missing key is written as "null".
// SetValue writes the record's text unless it equals the text already stored.
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "storage/JsonNumbers.h"
#include "storage/PreferenceStore.h"
#include "storage/StorageLog.h"

namespace Velbo::Storage {

template <typename T> class StoredJsonData {
  public:
    explicit StoredJsonData(std::string key, PreferenceStore& store = PreferenceStore::Default())
        : _key(std::move(key)), _store(&store) {}

    void Init() {
        const auto stored = _store->Get(_key);
        if (!stored) {
            SetValue(std::nullopt);
            return;
        }
        Value.reset();
        const std::string* text = std::get_if<std::string>(&*stored);
        if (!text) {
            Log("preference key \"" + _key + "\" holds an integer, not JSON text; it reads as no record");
            return;
        }
        _text = *text;
        std::string why;
        Value = Decode(*text, why);
        if (!why.empty()) Log("preference key \"" + _key + "\" " + why + "; it reads as no record");
    }

    // The record of a JSON text, or none: for "null", and for text that is not JSON or does not
    // fit T, with `why` saying what is wrong ("holds JSON that is not the expected record (...)").
    static std::optional<T> Decode(const std::string& text, std::string& why) {
        why.clear();
        const nlohmann::json j = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
        if (j.is_discarded()) {
            why = "does not hold valid JSON";
            return std::nullopt;
        }
        if (j.is_null()) return std::nullopt;
        std::string bad;
        try {
            // Numbers are checked around the conversion, which is a plain cast (JsonNumbers.h).
            if (!JsonFractionsInRange(j, bad)) throw std::range_error(bad);
            const nlohmann::json probe(JsonWithoutFractions(j).template get<T>());
            if (!JsonFractionsStayFractions(j, probe, bad)) throw std::range_error(bad);
            T value = j.template get<T>();
            if (!JsonNumbersKept(j, nlohmann::json(value), bad)) throw std::range_error(bad);
            return value;
        } catch (const std::exception& e) {
            // The library reports a record of the wrong shape only by throwing.
            why = std::string("holds JSON that is not the expected record (") + e.what() + ")";
            return std::nullopt;
        }
    }

    void SetValue(std::optional<T> data) {
        std::string text =
            data ? nlohmann::json(*data).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)
                 : std::string("null");
        if (_text != text) {
            _store->SetString(_key, text);
            _text = std::move(text);
        }
        Value = std::move(data);
    }

    bool HasValue() const { return _store->HasKey(_key); }
    const std::string& Key() const { return _key; }

  private:
    std::string _key;
    PreferenceStore* _store;
    // The text the store holds under the key, as far as this wrapper knows.
    std::optional<std::string> _text;

  public:
    std::optional<T> Value;
};

} // namespace Velbo::Storage
