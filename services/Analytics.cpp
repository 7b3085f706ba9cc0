/*
 * Fans events, crash lines and exceptions out to the sinks registered on the calling thread, in
 * the order they were added. The single-parameter LogEvent overloads wrap their value in one
 * Parameter and end in the span overload, the one place that checks test mode. CrashLog and
 * LogException skip that check, so they reach the sinks in test mode too.
 */
#include "services/Analytics.h"

#include <algorithm>

#include "storage/CurrentSessionData.h"

namespace Velbo::Analytics {
namespace {
std::vector<IAnalyticsSink*>& sinks() {
    thread_local std::vector<IAnalyticsSink*> list;
    return list;
}
bool suppressed() {
    return Velbo::Data::CurrentSessionData::instance().IsInTestMode;
}
} // namespace

void AddSink(IAnalyticsSink* sink) {
    auto& list = sinks();
    // Null and repeated sinks are ignored, so a sink added twice still hears each event once and
    // one RemoveSink is enough.
    if (sink && std::find(list.begin(), list.end(), sink) == list.end()) list.push_back(sink);
}

void RemoveSink(IAnalyticsSink* sink) {
    auto& list = sinks();
    list.erase(std::remove(list.begin(), list.end(), sink), list.end());
}

void LogEvent(std::string_view name, std::span<const Parameter> parameters) {
    if (suppressed()) return;
    // Copy: a sink may unregister itself while being told.
    const auto list = sinks();
    for (auto* sink : list)
        sink->LogEvent(name, parameters);
}

void LogEvent(std::string_view name) {
    LogEvent(name, std::span<const Parameter>{});
}

void LogEvent(std::string_view name, std::string_view parameterName, std::string_view value) {
    // The span points at this local, so a sink that keeps a parameter must copy it before
    // returning.
    const Parameter p{std::string(parameterName), std::string(value)};
    LogEvent(name, std::span<const Parameter>(&p, 1));
}
// Kept apart from the int64_t overload so that Type says INT and not LONG; the stored value is an
// int64_t in both.
void LogEvent(std::string_view name, std::string_view parameterName, int value) {
    const Parameter p{std::string(parameterName), value};
    LogEvent(name, std::span<const Parameter>(&p, 1));
}
void LogEvent(std::string_view name, std::string_view parameterName, int64_t value) {
    const Parameter p{std::string(parameterName), value};
    LogEvent(name, std::span<const Parameter>(&p, 1));
}
void LogEvent(std::string_view name, std::string_view parameterName, double value) {
    const Parameter p{std::string(parameterName), value};
    LogEvent(name, std::span<const Parameter>(&p, 1));
}

void CrashLog(std::string_view msg) {
    const auto list = sinks();
    for (auto* sink : list)
        sink->CrashLog(msg);
}

void LogException(std::string_view what) {
    const auto list = sinks();
    for (auto* sink : list)
        sink->LogException(what);
}

} // namespace Velbo::Analytics
