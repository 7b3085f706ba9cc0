/*
 * Turns game moments into named analytics events. The level methods read DataCenter's current game
 * data at the time of the call, so they must run while it still describes the level being
 * reported. Each sends its event first and then a crash line with the same name and the level
 * number. The boost and bug methods build the event name from a prefix and the caller's text.
 */
#include "services/VBAnalytics.h"

#include <string>
#include <vector>

#include "level/DataCenter.h"
#include "services/Analytics.h"
#include "storage/VBStorage.h"

namespace Velbo {
namespace {
using Velbo::Analytics::Parameter;

int lvl() {
    return DataCenter::Instance().CurrentGameData.LevelIdx;
}

// Gives lines such as "level_start 3". They go through CrashLog, so they are written in test mode
// as well, when the matching event is held back.
void crashLine(const char* event) {
    Velbo::Analytics::CrashLog(std::string(event) + " " + std::to_string(lvl()));
}
} // namespace

VBAnalytics& VBAnalytics::Instance() {
    thread_local VBAnalytics instance;
    return instance;
}

void VBAnalytics::LevelStart() {
    Velbo::Analytics::LogEvent("level_start", "lvl", lvl());
    crashLine("level_start");
}

void VBAnalytics::LevelLose() {
    const auto& gd = DataCenter::Instance().CurrentGameData;
    const std::vector<Parameter> ps = {{"lvl", gd.LevelIdx}, {"mm_count", gd.MoreMovesCount}};
    Velbo::Analytics::LogEvent("level_lose", ps);
    crashLine("level_lose");
}

void VBAnalytics::LevelRetry() {
    const auto& gd = DataCenter::Instance().CurrentGameData;
    const std::vector<Parameter> ps = {
        {"lvl", gd.LevelIdx}, {"mm_count", gd.MoreMovesCount}, {"moves_left", gd.MovesLeft}};
    Velbo::Analytics::LogEvent("level_rtry", ps);
    crashLine("level_rtry");
}

void VBAnalytics::LevelWon() {
    const auto& gd = DataCenter::Instance().CurrentGameData;
    const int level = gd.LevelIdx;
    // Levels 1 to 5 and each tenth level from 10 to 100 send an extra event of their own before
    // the general one: 5 and 20 give level_won_5 and level_won_20, while 6, 15 and 110 give none.
    if ((level >= 1 && level <= 5) || (level >= 10 && level <= 100 && level % 10 == 0))
        Velbo::Analytics::LogEvent("level_won_" + std::to_string(level));
    const std::vector<Parameter> ps = {{"lvl", level},
                                       {"moves_left", gd.MovesLeft},
                                       {"mm_count", gd.MoreMovesCount},
                                       {"retries", VBStorage::Instance().LastLevelRetries.Value},
                                       {"scr", gd.Score}};
    Velbo::Analytics::LogEvent("level_won", ps);
    crashLine("level_won");
}

void VBAnalytics::BoughtBoost(std::string_view analyticsName) {
    // The caller's text becomes part of the event name, so "abc" is sent as g_b_abc with the level
    // as its only parameter.
    Velbo::Analytics::LogEvent("g_b_" + std::string(analyticsName), "lvl", lvl());
}

void VBAnalytics::GameBstUsed(std::string_view analyticsName) {
    Velbo::Analytics::LogEvent("g_u_" + std::string(analyticsName), "lvl", lvl());
}

void VBAnalytics::GPBug(std::string_view name) {
    const std::string event = "bug_" + std::string(name);
    Velbo::Analytics::LogEvent(event, "lvl", lvl());
    // This line holds the event name alone, without the level number that crashLine adds.
    Velbo::Analytics::CrashLog(event);
}

void VBAnalytics::GlobalBug(std::string_view v) {
    Velbo::Analytics::LogEvent("bug_" + std::string(v));
}

void VBAnalytics::LogException(std::string_view what) {
    Velbo::Analytics::LogException(what);
}

void VBAnalytics::CrashLog(std::string_view msg) {
    Velbo::Analytics::CrashLog(msg);
}

} // namespace Velbo
