// What the game screen reports: the win with its level, moves, continues, retries and score (and
// the booking that follows the report), the pre-level boosts consumed at the start, and the
// in-game boosters used.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/Good.h"
#include "economy/IAP.h"
#include "game_screen/flows/BoosterFlows.h"
#include "game_screen/screen/tests/GameScreenFixture.h"
#include "level/DataCenter.h"
#include "services/tests/AnalyticsRecorder.h"
#include "storage/CurrentSessionData.h"
#include "storage/VBStorage.h"

namespace Velbo {
namespace {

using ScreenTests::MakeLevel;
using Strings = std::vector<std::string>;

// Each test plays a level on the headless screen and then reads what the recorder caught. The
// recorder lives as long as the fixture object, so a test that loops over cases has to clear it
// between them.
class AnalyticsCallsTest : public ScreenTests::GameScreenFixture {
  protected:
    AnalyticsCallsTest() {
        Data::CurrentSessionData::instance().IsInTestMode = false;
        IAP::InitGoodsManager();
    }
    // Sets the stock to an absolute count by giving the difference, which may be negative: with 3
    // in stock and a count of 1 it gives -2.
    static Good& Stock(EGoods kind, int count) {
        Good& g = *IAP::GetGood(kind);
        g.GiveBoosts(count - g.Count());
        return g;
    }
    static std::string Name(EGoods kind) { return IAP::GetGood(kind)->AnalyticsName; }

    Analytics::Test::Recorder rec;
    // Declared after the recorder it points to: members are destroyed in reverse order, so the
    // sink goes first and does not outlive its target.
    Analytics::ScopedSink sink{&rec};
};

using ScreenTests::FourCells;

// Checks the order of work on a win by its traces: the report must carry the retries as they stood
// before the booking reset them, and the booking must then show in the stored records.
TEST_F(AnalyticsCallsTest, AWinIsReportedWithItsFiguresBeforeTheRetriesAreClearedAndTheNextLevelOpens) {
    struct Case {
        int level;
        bool book;
        Strings firstEvents; // before "level_won"
    };
    // Levels 3, 20 and 4 expect an extra event with the number in its name, ahead of the plain
    // one; 7 and 110 expect the plain one alone. Level 4 runs with booking off, which shows that
    // the report does not depend on it.
    const Case cases[] = {
        {3, true, {"level_won_3"}},  {20, true, {"level_won_20"}}, {7, true, {}}, {110, true, {}},
        {4, false, {"level_won_4"}},
    };
    VBStorage& records = VBStorage::Instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        rec.events.clear();
        // A value other than zero, so that "retries=2" in the report can be told apart from the 0
        // that the booking leaves behind.
        records.LastLevelRetries.SetValue(2);
        // The level played is also the furthest one opened, so a booked win has to move this
        // record on by one, for example from 20 to 21.
        records.OpenedLevel.SetValue(c.level);
        Game().BookProgress = c.book;
        // Eight moves and a goal that one tap meets: the win comes with 7 moves left, the figure
        // used in the expected parameters and score.
        Start(MakeLevel(FourCells(), 8, {{EGOAL::RED_BRICK, 2}}), c.level);
        int before = 0;
        TouchCell(0, 0);
        ASSERT_TRUE(RunUntil(
            [&] {
                // The condition is evaluated again and again while the level runs, so this keeps
                // the last score seen before the outcome changed. The score added for leftover
                // moves is therefore not in it.
                if (Game().Result() == MBGame::Outcome::PLAYING) before = Game().Rules().Score();
                return Game().Result() == MBGame::Outcome::WON;
            },
            900));

        Strings names;
        // A match at position 0 is a prefix test: it keeps "level_won" and "level_won_3" and drops
        // unrelated events, whose order is not checked here.
        for (const auto& e : rec.events)
            if (e.name.rfind("level_won", 0) == 0) names.push_back(e.name);
        Strings expected = c.firstEvents;
        expected.push_back("level_won");
        EXPECT_EQ(names, expected);
        // Has to match the whole name: on level 3 "level_won_3" is recorded too, and a prefix
        // match would give two entries.
        const auto won = rec.Named("level_won");
        ASSERT_EQ(won.size(), 1u);
        // The reported score includes 200 for each unused move: 7 * 200 = 1400, so a score of 300
        // before the win is reported as 1700.
        EXPECT_EQ(won[0].params, (Strings{"lvl=" + std::to_string(c.level), "moves_left=7", "mm_count=0",
                                          "retries=2", "scr=" + std::to_string(before + 7 * 200)}));
        if (c.book) {
            EXPECT_EQ(records.LastLevelRetries.Value, 0);
            EXPECT_EQ(records.OpenedLevel.Value, c.level + 1);
        } else {
            EXPECT_EQ(records.LastLevelRetries.Value, 2)
                << "a level tried outside the campaign books nothing";
            EXPECT_EQ(records.OpenedLevel.Value, c.level);
        }
        Game().AfterExit();
    }
}

// Plays one won and one lost level and looks for the expected lines as a subsequence of the crash
// log.
TEST_F(AnalyticsCallsTest, TheLevelsEndLeavesItsBreadcrumbsInOrder) {
    struct Case {
        bool win;
        Strings lines; // in this order, among others
    };
    const Case cases[] = {
        {true, {"MBGAME:_wonFlow", "level_won 2"}},
        {false, {"MBGAME:_levelLoseFlow", "MBGAME:LevelLose"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.win);
        rec.crash.clear();
        // An entry left from the case before would end the wait for the level's end at once.
        ends.clear();
        // One move: the reds win, the yellows leave the goal open and lose.
        std::vector<std::string> rows(BOARD_WIDTH - 1, "#########");
        // Rows are given top first, so this is the bottom row, y = 0, and the only one with
        // bricks. Reds are at x = 0 and 1, yellows at 2 and 3, which is why the tap below goes to
        // x = 0 to win and x = 2 to lose.
        rows.push_back("RRYYB####");
        Start(MakeLevel(rows, 1, {{EGOAL::RED_BRICK, 2}}));
        TouchCell(c.win ? 0 : 2, 0);
        if (!c.win) {
            ASSERT_TRUE(RunUntil([&] { return Game().Result() == MBGame::Outcome::LOST; }, 900));
            // Lets the lose flow run for a few frames after the outcome is set, before the key
            // that answers its card.
            platform.RunFrames(3);
            engine.input().BackKey(); // gives up on the lost card
        }
        ASSERT_TRUE(RunUntil([&] { return !ends.empty(); }, 1800));
        // Each search starts just past the previous match, so lines in the wrong order fail while
        // other lines in between are allowed. A match at index 4 makes the next search begin at 5.
        size_t from = 0;
        for (const std::string& line : c.lines) {
            const auto at =
                std::find(rec.crash.begin() + static_cast<std::ptrdiff_t>(from), rec.crash.end(), line);
            ASSERT_NE(at, rec.crash.end()) << line;
            from = static_cast<size_t>(at - rec.crash.begin()) + 1;
        }
        Game().AfterExit();
    }
}

TEST_F(AnalyticsCallsTest, WinningTheLastLevelKeepsTheOpenedLevelThere) {
    VBStorage& records = VBStorage::Instance();
    const int last = DataCenter::Instance().LevelSetData.MaxLevel;
    records.OpenedLevel.SetValue(last);
    Start(MakeLevel(FourCells(), 3, {{EGOAL::RED_BRICK, 2}}), last);
    TouchCell(0, 0);
    ASSERT_TRUE(RunUntil([&] { return Game().Result() == MBGame::Outcome::WON; }, 900));
    // Gives a late write to the record time to happen, so that a step past the last level would
    // show in the check.
    platform.RunFrames(2);
    EXPECT_EQ(records.OpenedLevel.Value, last);
}

// Starts a level with boosts already chosen and compares the events, the log line and the stock
// left over.
TEST_F(AnalyticsCallsTest, PreLevelBoostsConsumedAtTheStartAreReportedAndLogged) {
    struct Case {
        std::vector<EGoods> chosen;
        int stock;
        Strings events; // in order
        std::string crashLine;
    };
    const std::string rocket = Name(EGoods::SU_BST_ROCKET), bomb = Name(EGoods::SU_BST_BOMB),
                      ball = Name(EGoods::SU_BST_COLORFULL);
    // The first case chooses the colour ball before the rocket but expects the rocket first: the
    // order reported is not the order of choosing. The second chooses a bomb with none in stock: a
    // bug event comes first, the use is still reported, and the count stays at 0 instead of going
    // negative.
    const Case cases[] = {
        {{EGoods::SU_BST_COLORFULL, EGoods::SU_BST_ROCKET},
         1,
         {"g_u_" + rocket, "g_u_" + ball},
         "start with SU_BST_ROCKET, SU_BST_COLORFULL, "},
        {{EGoods::SU_BST_BOMB}, 0, {"bug_subst_cant_t", "g_u_" + bomb}, "start with SU_BST_BOMB, "},
        {{}, 1, {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.crashLine);
        rec.events.clear();
        rec.crash.clear();
        for (const EGoods k : {EGoods::SU_BST_ROCKET, EGoods::SU_BST_BOMB, EGoods::SU_BST_COLORFULL})
            Stock(k, c.stock);
        GameData& data = DataCenter::Instance().CurrentGameData;
        // Fresh game and map data for each case, otherwise boosts chosen in one case would still
        // be marked in the next. The choices are written after this reset and before the level
        // starts, which is when they are consumed.
        data = GameData{};
        data.Level =
            MakeLevel(std::vector<std::string>(BOARD_WIDTH, "RYBRYBRYB"), 10, {{EGOAL::RED_BRICK, 5}});
        data.LevelIdx = 6;
        DataCenter::Instance().CurrentMapData = MapData{};
        for (const EGoods k : c.chosen)
            DataCenter::Instance().CurrentMapData.SUBoost[k] = true;
        ASSERT_TRUE(Game().StartTask(Game().BeforeEnter()).IsValid());
        platform.RunFrames(5);

        EXPECT_EQ(rec.Names(), c.events);
        // Holds for the bug event as well: it carries the level number like the uses do.
        for (const auto& e : rec.events)
            EXPECT_EQ(e.params, Strings{"lvl=6"}) << e.name;
        const bool logged = std::find(rec.crash.begin(), rec.crash.end(), c.crashLine) != rec.crash.end();
        EXPECT_EQ(logged, !c.crashLine.empty());
        for (const EGoods k : c.chosen)
            EXPECT_EQ(IAP::GetGood(k)->Count(), 0) << "one of each chosen boost taken";
        Game().AfterExit();
    }
}

TEST_F(AnalyticsCallsTest, EachInGameBoosterUseIsReportedOnceAndARefusedOneNotAtAll) {
    using EKind = BoosterFlows::EKind;
    // The kind also serves as the index of the booster's button among the children of the boosts
    // node.
    struct Case {
        EKind kind;
        int x, y; // target; (-1, -1) the back key
        bool used;
    };
    const Case cases[] = {
        {EKind::HAMMER, 4, 4, true},  {EKind::ROW, 2, 3, true},       {EKind::COL, 5, 6, true},
        {EKind::SHUFFLE, 0, 0, true}, {EKind::HAMMER, -1, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        // Three reds in each of nine rows make 27, well short of the goal of 50, so a single
        // booster does not end the level.
        Start(MakeLevel(std::vector<std::string>(BOARD_WIDTH, "RYBRYBRYB"), 10, {{EGOAL::RED_BRICK, 50}}));
        const EGoods good = BoosterFlows::GoodOf(c.kind);
        Stock(good, 2);
        // Cleared after the level has started and the stock is set, so that only events from the
        // booster's use are compared.
        rec.events.clear();
        Click(*screen->Root().Find("HUD/Boosts")->children()[static_cast<size_t>(c.kind)]);
        ASSERT_TRUE(RunUntil([&] { return Game().Boosters().WaitingForTarget(); }, 60));
        if (c.x < 0) {
            engine.input().BackKey();
            platform.RunFrame();
        } else {
            TouchCell(c.x, c.y);
        }
        ASSERT_TRUE(RunUntil([&] { return !Game().Boosters().InBoostFlow(); }, 600));
        Strings expected;
        // A cancelled use leaves the expected list empty, so any event at all fails the case.
        if (c.used) expected.push_back("g_u_" + Name(good));
        EXPECT_EQ(rec.Names(), expected);
        if (c.used) {
            EXPECT_EQ(rec.events[0].params, Strings{"lvl=2"});
        }
        Game().AfterExit();
    }
}

} // namespace
} // namespace Velbo
