#pragma once
// How the board layer reports an internal inconsistency (a visual freed twice, a hit-point count
// without a sprite): a short code that the analytics layer sends as "bug_" + code. The flow goes on
// after a report; an empty reporter drops it.
#include <functional>
#include <string_view>

namespace Velbo {

using BugReport = std::function<void(std::string_view code)>;

inline void Report(const BugReport& report, std::string_view code) {
    if (report) report(code);
}

} // namespace Velbo
