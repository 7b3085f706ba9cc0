/*
 * Hands storage messages to one process-wide sink, or prints them to stderr while none is set.
 */
#include "storage/StorageLog.h"

#include <cstdio>

namespace Velbo::Storage {

namespace {
// Built on first call, so static initialisers may log.
LogSink& sink() {
    static LogSink s;
    return s;
}
} // namespace

LogSink SetLogSink(LogSink s) {
    LogSink old = std::move(sink());
    sink() = std::move(s);
    return old;
}

void Log(const std::string& message) {
    if (sink()) {
        sink()(message);
        return;
    }
    std::fprintf(stderr, "[storage] %s\n", message.c_str());
}

} // namespace Velbo::Storage
