/*
 * Checks stored JSON against a re-encoded copy by walking both trees together. walk recurses
 * through objects and arrays, building a path such as a.b[2], and hands each leaf to a visitor.
 * The three checks are such visitors: the first bad leaf stops the walk and fills `why`, which is
 * otherwise left untouched. JsonWithoutFractions prepares the input for the probe that the second
 * check compares with.
 */
#include "storage/JsonNumbers.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <functional>

namespace Velbo::Storage {
namespace {

using nlohmann::json;

// The path is empty only when the root itself is a leaf.
std::string named(const std::string& path) {
    return path.empty() ? std::string("the value") : "\"" + path + "\"";
}

// Calls `visit(path, stored, other)` for every leaf of `stored`, with the node of `other` at the
// same place (nullptr where `other` has none).
bool walk(const json& stored, const json* other, const std::string& path,
          const std::function<bool(const std::string&, const json&, const json*)>& visit) {
    if (stored.is_object()) {
        for (auto it = stored.begin(); it != stored.end(); ++it) {
            const json* sub = nullptr;
            // A missing key or a different kind of node gives nullptr, and the walk still goes on
            // below it, so checks that ignore the other tree see every leaf.
            if (other && other->is_object())
                if (const auto o = other->find(it.key()); o != other->end()) sub = &*o;
            if (!walk(*it, sub, path.empty() ? it.key() : path + "." + it.key(), visit)) return false;
        }
        return true;
    }
    if (stored.is_array()) {
        for (size_t i = 0; i < stored.size(); ++i) {
            const json* sub = other && other->is_array() && i < other->size() ? &(*other)[i] : nullptr;
            if (!walk(stored[i], sub, path + "[" + std::to_string(i) + "]", visit)) return false;
        }
        return true;
    }
    return visit(path, stored, other);
}

} // namespace

bool JsonFractionsInRange(const json& stored, std::string& why) {
    return walk(stored, nullptr, "", [&](const std::string& path, const json& v, const json*) {
        if (!v.is_number_float()) return true;
        const double d = v.get<double>();
        // FLT_MAX is about 3.4e38, so 1e39 is refused although a double holds it. Integers were
        // passed above.
        if (std::isfinite(d) && std::fabs(d) <= FLT_MAX) return true;
        why = named(path) + " is " + v.dump() + ", beyond any number stored";
        return false;
    });
}

json JsonWithoutFractions(const json& stored) {
    // The replacement must be 0.0 and not 0: it stays a floating-point node, while an integer
    // field re-encodes it as an integer, which exposes the mismatch.
    if (stored.is_number_float()) return 0.0;
    if (stored.is_object() || stored.is_array()) {
        json out = stored;
        for (auto& v : out)
            v = JsonWithoutFractions(v);
        return out;
    }
    return stored;
}

bool JsonFractionsStayFractions(const json& stored, const json& probe, std::string& why) {
    return walk(stored, &probe, "", [&](const std::string& path, const json& v, const json* p) {
        // The node's type decides, not its value, so 2.0 is refused too where the probe has an
        // integer. Places absent from the probe pass.
        if (!v.is_number_float() || !p || !(p->is_number_integer() || p->is_number_unsigned())) return true;
        why = named(path) + " is " + v.dump() + ", not a whole number where one is stored";
        return false;
    });
}

// For example, 10000000000 wrapped into 32 bits reads back as 1410065408 and is refused. Fields
// the record dropped have no counterpart and pass.
bool JsonNumbersKept(const json& stored, const json& decoded, std::string& why) {
    return walk(stored, &decoded, "", [&](const std::string& path, const json& v, const json* d) {
        // A float field keeps a rounded fraction; only integer fields can change a number.
        if (!v.is_number() || !d || !(d->is_number_integer() || d->is_number_unsigned()) || v == *d)
            return true;
        why = named(path) + " is " + v.dump() + ", which the record cannot hold (it reads " + d->dump() + ")";
        return false;
    });
}

} // namespace Velbo::Storage
