#pragma once
// Guards for JSON text read back into a record. nlohmann's conversion of a number to a field is
// a plain cast: 7e9 into an int is undefined behaviour, 1.5 silently becomes 1, 10000000000
// wraps, 1e300 into a float overflows. Stored text may come from a damaged or foreign store, so
// StoredJsonData decodes in steps, and a record that fails any of them reads as none:
//   1. JsonFractionsInRange(stored): no fraction beyond what a float holds;
//   2. decode JsonWithoutFractions(stored) (every fraction made 0.0, which converts safely to any
//      field) and re-encode it as `probe`; JsonFractionsStayFractions(stored, probe): no fraction
//      lands in an integer field;
//   3. decode `stored` itself and re-encode it as `decoded`; JsonNumbersKept(stored, decoded):
//      every number the record kept is the number stored.
#include <string>

#include <nlohmann/json.hpp>

namespace Velbo::Storage {

bool JsonFractionsInRange(const nlohmann::json& stored, std::string& why);
nlohmann::json JsonWithoutFractions(const nlohmann::json& stored);
bool JsonFractionsStayFractions(const nlohmann::json& stored, const nlohmann::json& probe, std::string& why);
bool JsonNumbersKept(const nlohmann::json& stored, const nlohmann::json& decoded, std::string& why);

} // namespace Velbo::Storage
