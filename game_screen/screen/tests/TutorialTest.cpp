// The first level's tutorial on the headless screen: the hand shows only on level 1 and taps the
// largest group; the first tap that scores (not one that blasts nothing) brings the "clear" popup a
// second later, which holds every input until its continue button.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/Animator.h"
#include "core/Input.h"
#include "core/Node.h"
#include "economy/Good.h"
#include "economy/IAP.h"
#include "game_screen/flows/BoosterFlows.h"
#include "game_screen/layout/GameScreenLayout.h"
#include "game_screen/screen/tests/GameScreenFixture.h"

namespace Velbo {
namespace {

using ScreenTests::MakeLevel;

// A lone yellow brick at (0, 0); every other cell is in a group.
std::vector<std::string> LoneCorner() {
    // Rows are listed from the top down and the last string is y = 0, so the "Y" that starts it
    // lands at (0, 0), with a red to its right and a red above it.
    std::vector<std::string> rows(BOARD_WIDTH - 1, "RRBBRRBBY");
    rows.push_back("YRRBBRRBB");
    return rows;
}

// Adds lookups for the tutorial's nodes and a tap helper that can tell a taken tap from a refused
// one. The tests read the tutorial's state from which nodes are active and from TutorialRunning.
class TutorialTest : public ScreenTests::GameScreenFixture {
  protected:
    // Unlike the hand, which hangs under the board, these nodes are looked up from the screen
    // root, so the paths include "HUD/".
    Core::Node& Node(const std::string& path) {
        Core::Node* n = screen->Root().Find(path);
        EXPECT_NE(n, nullptr) << path;
        return *n;
    }
    Core::Node& Hand() { return *screen->Layout().Board().Find("Toturial_Hand"); }
    bool TapShown() { return Node("HUD/Toturial_Level1_Tap").activeSelf(); }
    bool ClearShown() { return Node("HUD/Toturial_Level1_Clear").activeSelf(); }
    bool ArrowShown() { return Node("HUD/Toturial_Moves_Arraw").activeSelf(); }
    // Taps a cell of a group and answers whether the rules took it.
    bool TapGroup() {
        // TapAnyGroup answers true even when the game refuses the touch, so the growth of Taps is
        // what tells whether it counted.
        const size_t before = Game().Taps().size();
        EXPECT_TRUE(TapAnyGroup());
        return Game().Taps().size() > before;
    }
};

TEST_F(TutorialTest, TheHandShowsOnlyOnLevelOneAndClicksTheLargestGroupEverySecond) {
    for (const int level : {1, 2, 11}) {
        SCOPED_TRACE(level);
        Start(MakeLevel(LoneCorner(), 10, {{EGOAL::RED_BRICK, 40}}), level);
        const bool first = level == 1;
        EXPECT_EQ(TapShown(), first);
        EXPECT_EQ(Hand().activeSelf(), first);
        if (first) {
            // The fingertip sits on the middle of a cell of the largest group.
            const Core::Vector3 at = Hand().localPosition;
            // The cast drops the fraction and gives the cell: 4.5 becomes column 4, and 4 + 0.5 is
            // its middle again.
            const int x = static_cast<int>(at.x), y = static_cast<int>(at.y);
            EXPECT_FLOAT_EQ(at.x, x + 0.5f);
            size_t largest = 0;
            for (int cy = 0; cy < BOARD_WIDTH; ++cy)
                for (int cx = 0; cx < BOARD_WIDTH; ++cx)
                    largest = std::max(largest, Game().Rules().GroupAt(cx, cy).size());
            // Sizes are compared, not positions, because the board has ties: four groups are two
            // wide and eight high plus two bricks in the bottom row, 18 each.
            EXPECT_EQ(Game().Rules().GroupAt(x, y).size(), largest);
            // "hand_click" starts again every second.
            Core::Animator* anim = Hand().GetComponent<Core::Animator>();
            int clicks = 0;
            bool was = anim->IsInState("hand_click");
            // Counts the frames on which the state is entered, so a click already under way at the
            // start is left out. 150 frames are 2.5 s at 60 frames a second, which holds two or
            // three starts depending on where the first one falls.
            for (int i = 0; i < 150; ++i) {
                platform.RunFrame();
                const bool now = anim->IsInState("hand_click");
                if (now && !was) ++clicks;
                was = now;
            }
            EXPECT_GE(clicks, 2);
            EXPECT_LE(clicks, 3);
        }
        // Leaves the level so that the next pass starts from a reset screen.
        Game().AfterExit();
    }
}

TEST_F(TutorialTest, ATapThatBlastsNothingShowsNoPopupAndTheFirstScoringTapDoesAfterASecond) {
    Start(MakeLevel(LoneCorner(), 10, {{EGOAL::RED_BRICK, 40}}), 1);
    TouchCell(0, 0); // the lone brick: nothing blasts, nothing scores
    // One and a half seconds, longer than the popup's delay, so a popup set off by this tap would
    // be up by now.
    platform.RunFrames(90);
    EXPECT_FALSE(Game().TutorialRunning());
    EXPECT_FALSE(ClearShown());
    EXPECT_TRUE(Hand().activeSelf());

    ASSERT_TRUE(TapGroup());
    EXPECT_TRUE(Game().TutorialRunning()) << "input is held from the scoring tap on";
    EXPECT_FALSE(TapShown());
    EXPECT_FALSE(Hand().activeSelf());
    // The two waits bracket the one-second delay: 50 frames fall short of it and 50 + 15 = 65 are
    // past it.
    platform.RunFrames(50);
    EXPECT_FALSE(ClearShown()) << "the popup waits a second";
    platform.RunFrames(15);
    EXPECT_TRUE(ClearShown());
    EXPECT_TRUE(ArrowShown());
}

TEST_F(TutorialTest, WhileThePopupIsUpTouchesTheBackKeyAndBoostersAreRefusedUntilContinue) {
    IAP::InitGoodsManager();
    // Stocks three hammers so that the refusal further down cannot come from having none.
    IAP::GetGood(EGoods::BST_HAMMER)->GiveBoosts(3);
    int settings = 0;
    Game().OpenSettings = [&] { ++settings; };
    Start(MakeLevel(LoneCorner(), 10, {{EGOAL::RED_BRICK, 40}}), 1);
    ASSERT_TRUE(TapGroup());
    ASSERT_TRUE(RunUntil([&] { return ClearShown(); }, 120));
    // With the blast finished, a refusal below comes from the popup and not from a board still in
    // motion.
    Settle();
    // Taken after the scoring tap has been paid for, so any later difference would come from an
    // input that should have been held.
    const int moves = Game().Rules().MovesLeft();

    EXPECT_FALSE(TapGroup()) << "a touch on the board";
    engine.input().BackKey();
    platform.RunFrame();
    EXPECT_EQ(settings, 0) << "the back key";
    // The booster buttons are found by position: the enum value is the child index, so the
    // children of "Boosts" must stand in the order of EKind.
    Click(*screen->Root().Find("HUD/Boosts")->children()[static_cast<size_t>(BoosterFlows::EKind::HAMMER)]);
    EXPECT_FALSE(Game().Boosters().InBoostFlow()) << "a booster button";
    EXPECT_EQ(Game().Rules().MovesLeft(), moves);

    Click(Node("HUD/Toturial_Level1_Clear/Panel/Continue"));
    EXPECT_FALSE(Game().TutorialRunning());
    EXPECT_FALSE(ClearShown());
    EXPECT_FALSE(ArrowShown());
    Settle();
    ASSERT_TRUE(TapGroup()) << "touches count again";
    Settle();
    // Waits past the popup's delay again, this time after a second scoring tap, to show that it
    // does not come back.
    platform.RunFrames(90);
    EXPECT_FALSE(ClearShown()) << "the popup comes once a level";
    EXPECT_FALSE(Game().TutorialRunning());
}

TEST_F(TutorialTest, AFirstTapThatWinsTheLevelLeavesTheEndToTheWonFlow) {
    std::vector<std::string> rows(BOARD_WIDTH, "RRBBRRBBY");
    Start(MakeLevel(rows, 10, {{EGOAL::RED_BRICK, 2}}), 1);
    // The two left columns are red over the full height, so this single tap blasts far more than
    // the two bricks the goal asks for.
    TouchCell(0, 8); // the top reds: the goal is met at once
    ASSERT_TRUE(RunUntil([&] { return Game().Result() == MBGame::Outcome::WON; }, 600));
    // The popup would be due a second after the tap; 90 more frames pass after the win to show
    // that it was dropped.
    platform.RunFrames(90);
    EXPECT_FALSE(Game().TutorialRunning());
    EXPECT_FALSE(ClearShown()) << "no popup over the won flow";
    EXPECT_FALSE(Hand().activeSelf());
}

TEST_F(TutorialTest, EnterOrSpacePressesContinueOnceThePopupIsUp) {
    for (const Core::NavKey key : {Core::NavKey::Enter, Core::NavKey::Space}) {
        SCOPED_TRACE(static_cast<int>(key));
        Start(MakeLevel(LoneCorner(), 10, {{EGOAL::RED_BRICK, 40}}), 1);
        ASSERT_TRUE(TapGroup());
        // The same key is sent twice. Before the popup is up it must change nothing, and after
        // that it must act as the continue button.
        engine.input().Key(key);
        platform.RunFrame();
        EXPECT_TRUE(Game().TutorialRunning()) << "not before the popup shows";
        ASSERT_TRUE(RunUntil([&] { return ClearShown(); }, 120));
        engine.input().Key(key);
        platform.RunFrame();
        EXPECT_FALSE(Game().TutorialRunning());
        EXPECT_FALSE(ClearShown());
        // The one entry is the tap that brought the popup.
        EXPECT_EQ(Game().Taps().size(), 1u) << "the key that closed the popup taps nothing";
        Game().AfterExit();
    }
}

TEST_F(TutorialTest, OtherLevelsNeverHoldTheInputAndLeavingResetsTheTutorial) {
    // Same board and goal as on level 1, so the level number alone makes the difference.
    Start(MakeLevel(LoneCorner(), 10, {{EGOAL::RED_BRICK, 40}}), 2);
    ASSERT_TRUE(TapGroup());
    platform.RunFrames(90);
    EXPECT_FALSE(Game().TutorialRunning());
    EXPECT_FALSE(ClearShown());
    Game().AfterExit();

    // Left with the popup up, level 1 starts again with its hand and free input.
    Start(MakeLevel(LoneCorner(), 10, {{EGOAL::RED_BRICK, 40}}), 1);
    ASSERT_TRUE(TapGroup());
    ASSERT_TRUE(RunUntil([&] { return ClearShown(); }, 120));
    // Leaves without pressing continue, so the popup and the held input have to be undone by the
    // exit itself.
    Game().AfterExit();
    EXPECT_FALSE(ClearShown());
    Start(MakeLevel(LoneCorner(), 10, {{EGOAL::RED_BRICK, 40}}), 1);
    EXPECT_FALSE(Game().TutorialRunning());
    EXPECT_TRUE(Hand().activeSelf());
}

} // namespace
} // namespace Velbo
