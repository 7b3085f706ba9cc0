#pragma once
// The game's analytics vocabulary on top of Velbo::Analytics. "lvl" is always the level in play.
#include <string_view>

namespace Velbo {

class VBAnalytics {
  public:
    static VBAnalytics& Instance();

    void LevelStart();
    void LevelLose();
    void LevelRetry();
    void LevelWon();
    void BoughtBoost(std::string_view analyticsName);
    void GameBstUsed(std::string_view analyticsName);
    // An internal inconsistency during play: event "bug_" + name with "lvl", and a crash log line.
    void GPBug(std::string_view name);
    // An internal inconsistency outside play: event "bug_" + v, no parameters.
    void GlobalBug(std::string_view v);
    void LogException(std::string_view what);
    void CrashLog(std::string_view msg);
};

} // namespace Velbo
