/*
 * Records analytics calls in memory in arrival order, with events, crash lines and exceptions in
 * separate lists. Parameters become text at once, so a test can compare plain strings. It hears
 * calls only while registered as a sink, for instance through ScopedSink.
 */
#pragma once
// A sink that keeps what it hears, parameters written "name=value", for tests of who reports what.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "services/Analytics.h"

namespace Velbo::Analytics::Test {

struct Recorder : IAnalyticsSink {
    struct Event {
        std::string name;
        std::vector<std::string> params;
    };
    std::vector<Event> events;
    std::vector<std::string> crash;
    std::vector<std::string> exceptions;

    void LogEvent(std::string_view name, std::span<const Parameter> ps) override {
        // The name and parameters are only borrowed for the call, so everything kept is copied
        // into strings.
        Event e{std::string(name), {}};
        for (const auto& p : ps) {
            std::string v;
            // The stored alternative picks the format, so INT and LONG look alike. Doubles get six
            // decimals from std::to_string: 1.5 under "k" becomes "k=1.500000".
            if (auto* s = std::get_if<std::string>(&p.Value))
                v = *s;
            else if (auto* i = std::get_if<int64_t>(&p.Value))
                v = std::to_string(*i);
            else
                v = std::to_string(std::get<double>(p.Value));
            e.params.push_back(p.Name + "=" + v);
        }
        events.push_back(std::move(e));
    }
    void CrashLog(std::string_view msg) override { crash.emplace_back(msg); }
    void LogException(std::string_view what) override { exceptions.emplace_back(what); }

    // The events of that name, in order.
    std::vector<Event> Named(std::string_view name) const {
        // Events are copied out, so the result does not change when more arrive.
        std::vector<Event> out;
        for (const Event& e : events)
            if (e.name == name) out.push_back(e);
        return out;
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const Event& e : events)
            out.push_back(e.name);
        return out;
    }
};

} // namespace Velbo::Analytics::Test
