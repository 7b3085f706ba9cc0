// The winning streak on the headless screen: a level started at stage s puts s rockets and s bombs
// on bricks (never more than there are bricks; the rest stay on the banner), the banner comes and
// goes, the stored stage reads 0 until the win; the won flow counts the win past level 49.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "board/Enums.h"
#include "core/Node.h"
#include "economy/RoyalBlastFeature.h"
#include "game_screen/layout/GameScreenLayout.h"
#include "game_screen/screen/tests/GameScreenFixture.h"
#include "game_screen/sound/MBSFX.h"
#include "services/tests/AnalyticsRecorder.h"
#include "storage/CurrentSessionData.h"
#include "storage/VBStorage.h"

namespace Velbo {
namespace {

using ScreenTests::MakeLevel;

// A case sets the streak with AtStage, starts a level with Begin, runs frames and counts the board
// with OnBoard. The streak lives in the RoyalBlastFeature singleton, not in the fixture, so
// AtStage has to come before Begin.
class StreakBoostersTest : public ScreenTests::GameScreenFixture {
  protected:
    StreakBoostersTest() { Data::CurrentSessionData::instance().IsInTestMode = false; }
    // The singleton outlives the test, so the stage and the open flag are put back here; otherwise
    // a later test in the same process would start with this one's streak.
    ~StreakBoostersTest() override {
        RoyalBlastFeature& rb = RoyalBlastFeature::Instance();
        rb.LevelLose();
        rb.IsOpen = false;
    }
    // Reaches a stage through the feature's own calls: a loss drops the old streak, then each win
    // adds one, so stage 2 is two calls of LevelWon.
    static void AtStage(int stage, bool open = true) {
        RoyalBlastFeature& rb = RoyalBlastFeature::Instance();
        rb.IsOpen = true;
        rb.LevelLose();
        rb.LevelStartAndGotPrizes(); // stores 0
        for (int i = 0; i < stage; ++i)
            rb.LevelWon();
        // Set last, so that a closed feature can still hold a stage, as the case of stage 2 closed
        // needs.
        rb.IsOpen = open;
    }
    struct Count {
        int rockets = 0, bombs = 0, bricks = 0;
    };
    // A snapshot of the board at this frame; empty cells are skipped, and items of other kinds are
    // left out of the three counts.
    Count OnBoard() {
        Count c;
        for (int i = 0; i < Game().Board().L1Length(); ++i) {
            const ItemPtr& item = Game().Board().GetAtL1Index(i);
            if (!item) continue;
            if (item->ItemType == EItem::ROCKET) ++c.rockets;
            if (item->ItemType == EItem::BOMB) ++c.bombs;
            if (BoardItems::isColoredBrick(item->ItemType)) ++c.bricks;
        }
        return c;
    }
    // Starts without waiting for the start flow's end.
    void Begin(const std::vector<std::string>& rows, int reds = 80, int level = 60) {
        GameData& data = DataCenter::Instance().CurrentGameData;
        data = GameData{};
        // The goal count is narrowed to eight bits, so reds must stay within 0 to 255; 256 would
        // wrap to 0.
        data.Level = MakeLevel(rows, 10, {{EGOAL::RED_BRICK, static_cast<uint8_t>(reds)}});
        data.LevelIdx = level;
        DataCenter::Instance().CurrentMapData = MapData{};
        // A failed ASSERT returns from Begin only, not from the test that called it.
        ASSERT_TRUE(Game().StartTask(Game().BeforeEnter()).IsValid());
    }
    Core::Node& Pillow() { return *screen->Layout().Board().Find("RoyalBlastPillow"); }

    // Declared before the sink that points to it: members are destroyed in reverse order, so the
    // sink goes first.
    Analytics::Test::Recorder rec;
    Analytics::ScopedSink sink{&rec};
};

// Every cell holds a brick and every column has one colour, so groups run up the columns and the
// brick count starts at BOARD_CELLS.
std::vector<std::string> FullBoard() {
    return std::vector<std::string>(BOARD_WIDTH, "RYBRYBRYB");
}

TEST_F(StreakBoostersTest, AStageStartsWithThatManyRocketsAndBombsOnBricks) {
    struct Case {
        int stage;
        bool open;
        int each; // rockets, and bombs, placed
    };
    for (const Case c :
         {Case{1, true, 1}, Case{2, true, 2}, Case{3, true, 3}, Case{2, false, 0}, Case{0, true, 0}}) {
        SCOPED_TRACE(testing::Message() << "stage " << c.stage << (c.open ? " open" : " closed"));
        AtStage(c.stage, c.open);
        // The recorder serves all the cases. Without this, the line logged for stage 2 open would
        // still be found in the case of stage 2 closed, which expects none.
        rec.crash.clear();
        Begin(FullBoard());
        ASSERT_TRUE(RunUntil([&] { return !Game().InEnter(); }, 600));
        EXPECT_EQ(Game().StreakBoostersFlying(), 0);
        EXPECT_FALSE(Pillow().activeSelf()) << "the banner has gone";
        const Count n = OnBoard();
        EXPECT_EQ(n.rockets, c.each);
        EXPECT_EQ(n.bombs, c.each);
        // Each booster takes the place of one brick: at stage 2, two rockets and two bombs leave
        // four bricks fewer.
        EXPECT_EQ(n.bricks, BOARD_CELLS - 2 * c.each);
        const bool logged = std::find(rec.crash.begin(), rec.crash.end(),
                                      "start with rb stage " + std::to_string(c.stage)) != rec.crash.end();
        EXPECT_EQ(logged, c.each > 0);
        const RoyalBlastFeature& rb = RoyalBlastFeature::Instance();
        EXPECT_EQ(rb.Stage(), c.stage) << "the stage in play is kept";
        if (c.each > 0) {
            EXPECT_EQ(rb.StoredStage(), 0) << "stored as 0 until the level is won";
        }
        // The screen must be left before the next Begin, since entering twice in a row is refused
        // and keeps the old board.
        Game().AfterExit();
    }
}

// The back key while the banner brings its boosters is kept for the first frame of play, where it
// opens the settings once; a press from an entrance the player left is not carried to the next level.
TEST_F(StreakBoostersTest, TheBackKeyDuringTheBannerOpensTheSettingsOnceTheFlightsHaveLanded) {
    int settings = 0;
    Game().OpenSettings = [&] { ++settings; };
    AtStage(2);
    Begin(FullBoard());
    platform.RunFrames(20);
    ASSERT_TRUE(Game().InEnter());
    ASSERT_TRUE(Pillow().activeSelf()) << "the banner is up";
    for (int press = 0; press < 2; ++press) {
        engine.input().BackKey();
        platform.RunFrame();
    }
    EXPECT_EQ(settings, 0) << "nothing opens over the flights";
    ASSERT_TRUE(RunUntil([&] { return !Game().InEnter(); }, 600));
    EXPECT_EQ(Game().StreakBoostersFlying(), 0);
    // A few more frames, so that a second opening would show up in the count.
    platform.RunFrames(3);
    EXPECT_EQ(settings, 1) << "two presses while entering open the settings once";
    EXPECT_EQ(OnBoard().rockets, 2) << "the boosters all landed first";

    // Pressed during an entrance, then the screen is left before it ends: the next level starts clean.
    Game().AfterExit();
    Begin(FullBoard());
    platform.RunFrames(20);
    ASSERT_TRUE(Game().InEnter());
    engine.input().BackKey();
    platform.RunFrame();
    Game().AfterExit();
    Begin(FullBoard());
    ASSERT_TRUE(RunUntil([&] { return !Game().InEnter(); }, 600));
    platform.RunFrames(3);
    // Still the 1 from the first level; the counter is not reset in between.
    EXPECT_EQ(settings, 1) << "a press from an entrance left behind";
}

TEST_F(StreakBoostersTest, TheBannerIsHeardOnceAndEachFlightAsItLeavesAndLands) {
    AtStage(2);
    Begin(FullBoard());
    std::map<std::string, int> heard;
    // StartedThisFrame has to be asked on every frame. A clip adds at most one per frame, so the 4
    // expected below also means that the four flights leave, and land, on different frames.
    for (int i = 0; i < 600 && Game().InEnter(); ++i) {
        for (const char* clip : {"RoyalBlastIn", "WhooshAir", "BoostCreate"})
            if (MBSFX::Instance->StartedThisFrame(clip)) ++heard[clip];
        platform.RunFrame();
    }
    // The loop also stops after 600 frames, so this tells a finished entrance from a stuck one.
    ASSERT_FALSE(Game().InEnter());
    EXPECT_EQ(heard["RoyalBlastIn"], 1);
    EXPECT_EQ(heard["WhooshAir"], 4);
    EXPECT_EQ(heard["BoostCreate"], 4);
}

TEST_F(StreakBoostersTest, NoMoreBoostersThanBricksAndTheRestStayOnTheBanner) {
    AtStage(3);
    std::vector<std::string> rows(BOARD_WIDTH - 1, "#########");
    rows.push_back("RYB######"); // three bricks for six prizes
    Begin(rows);
    // The three flights have landed while the banner is still up.
    ASSERT_TRUE(RunUntil(
        [&] {
            const Count n = OnBoard();
            return n.rockets + n.bombs == 3 && Game().StreakBoostersFlying() == 0;
        },
        300));
    ASSERT_TRUE(Pillow().activeSelf());
    int shown = 0;
    for (Core::Node* part : Pillow().children())
        if (part->activeSelf() && (part->name() == "Rocket" || part->name() == "Bomb")) ++shown;
    EXPECT_EQ(shown, 3) << "the prizes that found no brick stay on the banner";
    ASSERT_TRUE(RunUntil([&] { return !Game().InEnter(); }, 600));
    const Count n = OnBoard();
    EXPECT_EQ(n.rockets + n.bombs, 3);
    EXPECT_EQ(n.bricks, 0);
}

TEST_F(StreakBoostersTest, AFlightLandsOnItsCellAndTheBrickThereIsReleased) {
    AtStage(1);
    Begin(FullBoard());
    // Taken before any frame runs, while the bricks are all in place, so the comparison below
    // finds replaced items by identity rather than by type.
    std::vector<ItemPtr> before;
    for (int i = 0; i < Game().Board().L1Length(); ++i)
        before.push_back(Game().Board().GetAtL1Index(i));
    ASSERT_TRUE(RunUntil([&] { return !Game().InEnter(); }, 600));
    int replaced = 0;
    for (int i = 0; i < Game().Board().L1Length(); ++i) {
        const ItemPtr& now = Game().Board().GetAtL1Index(i);
        if (now == before[static_cast<size_t>(i)]) continue;
        ++replaced;
        EXPECT_TRUE(before[static_cast<size_t>(i)]->IsReleased()) << i;
        const Core::Vector2 at = now->GetPosition();
        // The index runs row by row: on a board nine wide, index 13 is x 4, y 1.
        EXPECT_FLOAT_EQ(at.x, static_cast<float>(i % BOARD_WIDTH)) << "rests on its cell's corner";
        EXPECT_FLOAT_EQ(at.y, static_cast<float>(i / BOARD_WIDTH));
    }
    // One rocket and one bomb at stage 1. The checks in the loop would pass if nothing had
    // changed, so the count is needed too.
    EXPECT_EQ(replaced, 2);
}

TEST_F(StreakBoostersTest, TheWonFlowCountsTheWinOncePastLevelFortyNine) {
    struct Case {
        int opened;    // before the win
        int stageFrom; // in play
        bool open;     // at the start
        bool newStage;
        int stageAfter;
    };
    // The last two rows show the top of the streak: a win at stage 2 gives 3 and reports a new
    // stage, while a win at stage 3 stays at 3 and reports none.
    const Case cases[] = {
        {49, 0, false, true, 1}, // the win that opens level 50 already counts
        {48, 0, false, false, 0},
        {60, 2, true, true, 3},
        {60, 3, true, false, 3},
    };
    VBStorage& records = VBStorage::Instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "opened " << c.opened << " stage " << c.stageFrom);
        AtStage(c.stageFrom, c.open);
        records.OpenedLevel.SetValue(c.opened);
        // With a goal of only two reds, a few taps win the level.
        Begin(FullBoard(), 2, c.opened);
        ASSERT_TRUE(RunUntil([&] { return !Game().InEnter(); }, 600));
        // Taps whatever group is there until the level is decided, at most ten times, which is
        // also the level's number of moves.
        for (int i = 0; i < 10 && Game().Result() == MBGame::Outcome::PLAYING; ++i) {
            Settle();
            TapAnyGroup();
            platform.RunFrames(2);
        }
        ASSERT_TRUE(RunUntil([&] { return Game().Result() == MBGame::Outcome::WON; }, 900));
        platform.RunFrames(2);
        EXPECT_EQ(Game().NewRbStage(), c.newStage);
        EXPECT_EQ(RoyalBlastFeature::Instance().Stage(), c.stageAfter);
        // Once the win is counted, the stored stage matches the one in play again, after reading 0
        // during the level.
        EXPECT_EQ(RoyalBlastFeature::Instance().StoredStage(), c.stageAfter);
        Game().AfterExit();
    }
}

} // namespace
} // namespace Velbo
