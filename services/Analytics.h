#pragma once
// The static analytics facade. Events go to every registered sink (the server event log, the cloud
// SDK adapter, a printer in the headless runner). Sinks are per thread, like the engine, so parallel
// headless plays never see each other's events.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Velbo::Analytics {

struct Parameter {
    enum class EType { STRING = 0, LONG = 1, DOUBLE = 2, INT = 3 };

    Parameter(std::string name, std::string value)
        : Name(std::move(name)), Value(std::move(value)), Type(EType::STRING) {}
    Parameter(std::string name, const char* value) : Parameter(std::move(name), std::string(value)) {}
    Parameter(std::string name, int value) : Name(std::move(name)), Value(int64_t{value}), Type(EType::INT) {}
    Parameter(std::string name, int64_t value) : Name(std::move(name)), Value(value), Type(EType::LONG) {}
    Parameter(std::string name, double value) : Name(std::move(name)), Value(value), Type(EType::DOUBLE) {}

    std::string Name;
    std::variant<std::string, int64_t, double> Value;
    EType Type;
};

class IAnalyticsSink {
  public:
    virtual ~IAnalyticsSink() = default;
    virtual void LogEvent(std::string_view name, std::span<const Parameter> parameters) = 0;
    virtual void CrashLog(std::string_view) {}
    virtual void LogException(std::string_view) {}
};

// Registers a sink for the calling thread; the sink must outlive its registration.
void AddSink(IAnalyticsSink* sink);
void RemoveSink(IAnalyticsSink* sink);

// Nothing is sent while the session is in test mode.
void LogEvent(std::string_view name);
void LogEvent(std::string_view name, std::string_view parameterName, std::string_view value);
void LogEvent(std::string_view name, std::string_view parameterName, int value);
void LogEvent(std::string_view name, std::string_view parameterName, int64_t value);
void LogEvent(std::string_view name, std::string_view parameterName, double value);
void LogEvent(std::string_view name, std::span<const Parameter> parameters);
void CrashLog(std::string_view msg);
void LogException(std::string_view what);

// Adds or removes a sink for the lifetime of this object.
class ScopedSink {
  public:
    explicit ScopedSink(IAnalyticsSink* sink) : _sink(sink) { AddSink(sink); }
    ~ScopedSink() { RemoveSink(_sink); }
    ScopedSink(const ScopedSink&) = delete;
    ScopedSink& operator=(const ScopedSink&) = delete;

  private:
    IAnalyticsSink* _sink;
};

} // namespace Velbo::Analytics
