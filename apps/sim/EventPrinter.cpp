/*
 * Turns an analytics event into a single line of JSON on the given stream; the ordered JSON type
 * keeps the fields in the order they are added.
 */
#include "apps/sim/EventPrinter.h"

#include <nlohmann/json.hpp>

namespace Velbo::Sim {

void EventPrinter::LogEvent(std::string_view name, std::span<const Velbo::Analytics::Parameter> parameters) {
    nlohmann::ordered_json j;
    j["type"] = "event";
    j["name"] = std::string(name);
    auto params = nlohmann::ordered_json::object();
    for (const auto& p : parameters) {
        // Tries string, then integer, and takes what remains as double; std::get would throw if
        // the variant held any other type.
        if (auto* s = std::get_if<std::string>(&p.Value))
            params[p.Name] = *s;
        else if (auto* i = std::get_if<int64_t>(&p.Value))
            params[p.Name] = *i;
        else
            params[p.Name] = std::get<double>(p.Value);
    }
    j["params"] = params;
    _out << j.dump() << '\n';
}

} // namespace Velbo::Sim
