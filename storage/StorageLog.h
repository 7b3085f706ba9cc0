#pragma once
// Where the storage layer reports what went wrong (a damaged store moved aside, a write that
// failed, a value that could not be parsed). Messages go to stderr unless a sink is set; the
// engine log or a test may take them over.
#include <functional>
#include <string>

namespace Velbo::Storage {

using LogSink = std::function<void(const std::string& message)>;

// Replaces the sink; an empty function restores stderr. Answers the previous sink.
LogSink SetLogSink(LogSink sink);
void Log(const std::string& message);

} // namespace Velbo::Storage
