// Keyboard play on the headless screen: the arrows move a cell cursor that stops at the board's
// edges, Enter and Space tap the cell under it through the touch's path (a booster's target
// included) and are refused when a touch would be; a touch hides the cursor.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/Input.h"
#include "core/Node.h"
#include "economy/Good.h"
#include "economy/IAP.h"
#include "game_screen/flows/BoosterFlows.h"
#include "game_screen/layout/GameScreenLayout.h"
#include "game_screen/screen/tests/GameScreenFixture.h"

namespace Velbo {
namespace {

using Core::NavKey;
using ScreenTests::MakeLevel;

class BoardKeysTest : public ScreenTests::GameScreenFixture {
  protected:
    // Runs a frame after each key, so presses are handled one by one. With a count of 0 it does
    // nothing, which MoveTo relies on when a coordinate already matches.
    void Press(NavKey k, int times = 1) {
        for (int i = 0; i < times; ++i) {
            engine.input().Key(k);
            platform.RunFrame();
        }
    }
    // Moves the shown cursor from wherever it is to (x, y).
    void MoveTo(int x, int y) {
        // The first arrow only shows a hidden cursor without moving it, so the position read next
        // is the true starting point. From (4, 4) to (0, 3) the presses are then four Left and one
        // Down.
        if (!Game().CursorCell()) Press(NavKey::Up);
        const Core::Vector2Int at = *Game().CursorCell();
        Press(x > at.x ? NavKey::Right : NavKey::Left, std::abs(x - at.x));
        Press(y > at.y ? NavKey::Up : NavKey::Down, std::abs(y - at.y));
    }
    Core::Node& Cursor() { return *screen->Layout().Board().Find("Cursor"); }
    void StartBoard() {
        // All rows are alike, so each column has a single colour and a tap on column 0 or 1 hits a
        // large red group. The board starts with 18 reds against a goal of 80, so one tap does not
        // win the level.
        Start(MakeLevel(std::vector<std::string>(BOARD_WIDTH, "RRBYBYBYB"), 10, {{EGOAL::RED_BRICK, 80}}));
    }
};

TEST_F(BoardKeysTest, TheFirstArrowShowsTheCursorAndMovesStopAtTheEdges) {
    StartBoard();
    EXPECT_FALSE(Game().CursorCell());
    EXPECT_FALSE(Cursor().activeSelf());
    Press(NavKey::Left);
    ASSERT_TRUE(Game().CursorCell());
    // The middle of the 9 x 9 board.
    EXPECT_EQ(*Game().CursorCell(), (Core::Vector2Int{4, 4})) << "shown where it is, not moved";
    EXPECT_TRUE(Cursor().activeSelf());

    struct Case {
        NavKey key;
        int times;
        Core::Vector2Int at;
    };
    // The steps are chained, each starting where the last one ended: 12 Right from (4, 4) stop at
    // x = 8, 12 Up stop at y = 8, 3 Left give x = 5. Presses beyond an edge are dropped and do not
    // wrap around.
    const Case cases[] = {
        {NavKey::Right, 12, {8, 4}}, {NavKey::Up, 12, {8, 8}},   {NavKey::Left, 3, {5, 8}},
        {NavKey::Left, 20, {0, 8}},  {NavKey::Down, 20, {0, 0}}, {NavKey::Right, 1, {1, 0}},
    };
    for (const Case& c : cases) {
        Press(c.key, c.times);
        EXPECT_EQ(*Game().CursorCell(), c.at) << static_cast<int>(c.key) << " x" << c.times;
        const Core::Vector3 p = Cursor().localPosition;
        // The node stands at the centre of its cell, half a unit in from the corner: cell (8, 4)
        // puts it at (8.5, 4.5).
        EXPECT_FLOAT_EQ(p.x, c.at.x + 0.5f);
        EXPECT_FLOAT_EQ(p.y, c.at.y + 0.5f);
    }
    EXPECT_TRUE(Game().Taps().empty()) << "moving taps nothing";

    TouchCell(6, 6);
    EXPECT_FALSE(Game().CursorCell()) << "a touch hides the cursor";
    EXPECT_FALSE(Cursor().activeSelf());
}

// The cursor breathes while it is used and comes to rest at its size a while after its last move,
// so a board left with the cursor shown stops changing (and the window stops drawing); a move
// breathes it again.
TEST_F(BoardKeysTest, TheCursorBreathesAfterAMoveThenRests) {
    StartBoard();
    Press(NavKey::Left);
    // Returns how far the scale swung over the given frames, 0 when it did not change. The
    // starting bounds lie outside the expected scales, so the first frame replaces both.
    auto scaleRange = [this](int frames) {
        float lo = 10.f, hi = 0.f;
        for (int i = 0; i < frames; ++i) {
            platform.RunFrame();
            lo = std::min(lo, Cursor().localScale.x);
            hi = std::max(hi, Cursor().localScale.x);
        }
        return hi - lo;
    };
    EXPECT_GT(scaleRange(60), 0.05f) << "breathing after the move";
    // Called only to let 600 frames pass; its result is not needed.
    scaleRange(60 * 10); // past the breathing time
    // Compared with exactly 0, since even a tiny change of scale would count as a changed frame.
    EXPECT_EQ(scaleRange(120), 0.f) << "at rest";
    EXPECT_FLOAT_EQ(Cursor().localScale.x, 1.f);
    Press(NavKey::Right);
    EXPECT_GT(scaleRange(60), 0.05f) << "a move breathes it again";
}

TEST_F(BoardKeysTest, EnterAndSpaceTapTheCellUnderTheCursor) {
    for (const NavKey key : {NavKey::Enter, NavKey::Space}) {
        SCOPED_TRACE(static_cast<int>(key));
        StartBoard();
        // This press is used up by showing the cursor, so the list of taps must still be empty
        // afterwards.
        Press(key);
        EXPECT_TRUE(Game().CursorCell()) << "with the cursor hidden the key shows it";
        EXPECT_TRUE(Game().Taps().empty());
        MoveTo(0, 3); // the red columns on the left
        Press(key);
        ASSERT_EQ(Game().Taps().size(), 1u);
        EXPECT_EQ(Game().Taps()[0], (Core::Vector2Int{0, 3}));
        // The move count is read once the board has come to rest: 10 moves less one tap leave 9.
        Settle();
        EXPECT_EQ(Game().Rules().MovesLeft(), 9);
        Game().AfterExit();
    }
}

// Tries two reasons for refusing input: a hold that can be lifted, and a level that is over.
TEST_F(BoardKeysTest, TheKeysAreRefusedWhenATouchWouldBe) {
    enum class Hold { SETTINGS, OVER };
    for (const Hold hold : {Hold::SETTINGS, Hold::OVER}) {
        SCOPED_TRACE(static_cast<int>(hold));
        StartBoard();
        MoveTo(0, 3);
        // Set only after the cursor has been moved, because the arrows are refused too while input
        // is held.
        if (hold == Hold::SETTINGS) Game().InputHeld = true;
        if (hold == Hold::OVER) Game()._TEST_Win();
        Press(NavKey::Enter);
        // An arrow is tried along with Enter, so the check covers moving as well as tapping.
        Press(NavKey::Right);
        EXPECT_TRUE(Game().Taps().empty());
        if (hold == Hold::SETTINGS) {
            EXPECT_EQ(*Game().CursorCell(), (Core::Vector2Int{0, 3})) << "the cursor stays put";
            Game().InputHeld = false;
            // The held presses were dropped and not queued: the cursor is still on (0, 3), and
            // this one Enter gives exactly one tap.
            Press(NavKey::Enter);
            EXPECT_EQ(Game().Taps().size(), 1u) << "and taps once the popup is gone";
        } else {
            EXPECT_FALSE(Game().CursorCell()) << "a level over shows no cursor";
        }
        Game().AfterExit();
    }
}

// Enter has to reach the booster with the cursor's cell as its target and must not count as a
// board tap.
TEST_F(BoardKeysTest, EnterChoosesAWaitingBoostersTarget) {
    IAP::InitGoodsManager();
    // Gives the difference to reach exactly 2 hammers whatever was there before, so the one used
    // leaves 1.
    IAP::GetGood(EGoods::BST_HAMMER)->GiveBoosts(2 - IAP::GetGood(EGoods::BST_HAMMER)->Count());
    StartBoard();
    std::vector<Core::Vector2Int> hits;
    Game().Boosters().OnReportCell = [&](int x, int y, int) { hits.push_back({x, y}); };
    Click(*screen->Root().Find("HUD/Boosts")->children()[static_cast<size_t>(BoosterFlows::EKind::HAMMER)]);
    ASSERT_TRUE(RunUntil([&] { return Game().Boosters().WaitingForTarget(); }, 60));
    // Done after the click on the button, since a click hides the cursor. It is shown again at (4,
    // 4), then takes two steps right and two down.
    MoveTo(6, 2);
    Press(NavKey::Enter);
    ASSERT_TRUE(RunUntil([&] { return !Game().Boosters().InBoostFlow(); }, 600));
    EXPECT_EQ(hits, (std::vector<Core::Vector2Int>{{6, 2}}));
    EXPECT_TRUE(Game().Taps().empty()) << "the target is no tap";
    EXPECT_EQ(IAP::GetGood(EGoods::BST_HAMMER)->Count(), 1);
}

TEST_F(BoardKeysTest, TheBoardLeavesTheKeysToABoostersBuyPopup) {
    IAP::InitGoodsManager();
    Good& row = *IAP::GetGood(EGoods::BST_ROW);
    // Empties the stock, so that the button leads to the buying flow and not to a target choice.
    row.GiveBoosts(-row.Count());
    bool close = false;
    // Stands in for the popup: it stays suspended until the test sets the flag, then answers that
    // nothing was bought, which ends the booster's use without asking for a target. The captures
    // live in the stored function object, so that must stay in place while the coroutine waits.
    Game().BuyGoodFlow = [&](EGoods, bool& bought) -> Core::Task {
        co_await Core::Until{[&] { return close; }};
        bought = false;
    };
    StartBoard();
    Press(NavKey::Up);
    ASSERT_TRUE(Game().CursorCell());
    Click(*screen->Root().Find("HUD/Boosts")->children()[static_cast<size_t>(BoosterFlows::EKind::ROW)]);
    ASSERT_TRUE(Game().Boosters().InBoostFlow());
    EXPECT_FALSE(Game().CursorCell()) << "the click on the button hid it";
    Press(NavKey::Left);
    Press(NavKey::Enter);
    EXPECT_FALSE(Game().CursorCell()) << "the keys belong to the popup";
    EXPECT_TRUE(Game().Taps().empty());
    close = true;
    ASSERT_TRUE(RunUntil([&] { return !Game().Boosters().InBoostFlow(); }, 120));
    // The first press shows the cursor and the second moves it from (4, 4) to (3, 4). Had the Left
    // pressed during the popup counted, it would be further left.
    Press(NavKey::Left);
    Press(NavKey::Left);
    ASSERT_TRUE(Game().CursorCell()) << "the board has the keys again";
    EXPECT_EQ(*Game().CursorCell(), (Core::Vector2Int{3, 4}));
}

} // namespace
} // namespace Velbo
