// Random play over generated boards that hold every item kind. After every settle the board must be
// consistent: nothing released still on the board, no lock left held on a quiet board, no internal
// problem reported but the ones such a board can cause; and when the level ends every visual has
// been given back exactly once. VELBO_SOAK=long plays many more boards.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include "apps/sim/SimBots.h"
#include "apps/sim/SimRunner.h"
#include "board/BoardItems.h"
#include "core/Random.h"
#include "gameplay/GamePlay.h"
#include "level/CellTypes.h"

using namespace Velbo;
using Velbo::Sim::SimRunner;

namespace {

// Only the exact value "long" selects the long run; an unset variable or another value keeps the
// short one.
bool longSoak() {
    const char* v = std::getenv("VELBO_SOAK");
    return v && std::string(v) == "long";
}

// Every layer-1 code that places one item (the 2 x 2 anchors are placed with their covered cells).
std::vector<ECELL_L1_TYPE> singleCellCodes() {
    std::vector<ECELL_L1_TYPE> codes;
    for (int c = 0; c < ECELL_L1_COUNT; ++c) {
        const auto code = static_cast<ECELL_L1_TYPE>(c);
        // BIG_2, BIG_3 and BIG_4 are the covered cells of a 2 x 2 item and the other three codes
        // are its anchors. Scattered singly they would make broken items, so generate places them
        // as whole squares.
        if (code == ECELL_L1_TYPE::BIG_2 || code == ECELL_L1_TYPE::BIG_3 || code == ECELL_L1_TYPE::BIG_4 ||
            code == ECELL_L1_TYPE::BIG_9_HIT || code == ECELL_L1_TYPE::BIG_4_CLR_HIT ||
            code == ECELL_L1_TYPE::SANDCASTLE)
            continue;
        codes.push_back(code);
    }
    return codes;
}

// The order of the random draws is part of the result: an added or removed draw changes this board
// and all later ones of the run.
Level generate(Core::RandomSource& r) {
    Level level;
    level.ActiveColors.RED = level.ActiveColors.YELLOW = level.ActiveColors.BLUE = level.ActiveColors.GREEN =
        true;
    // Range leaves out its upper bound, as its use for indexes shows, so this is 0 or 1 and half
    // the boards get a fifth colour. Likewise the moves run from 8 to 29.
    if (r.Range(0, 2)) level.ActiveColors.PURPLE = true;
    level.Moves = static_cast<uint8_t>(r.Range(8, 30));
    level.CellsLayer1.assign(BOARD_CELLS, CellLayer1{ECELL_L1_TYPE::RANDOM_BRCIK});
    level.CellsLayer2.assign(BOARD_CELLS, CellLayer2{ECELL_L2_TYPE::NO_CELL});
    static const auto codes = singleCellCodes();
    // Mostly bricks, so that play goes on; every other code now and then.
    for (int i = 0; i < BOARD_CELLS; ++i) {
        if (r.Range(0, 100) < 35)
            level.CellsLayer1[static_cast<size_t>(i)].Layer1 =
                codes[static_cast<size_t>(r.Range(0, static_cast<int>(codes.size())))];
        // Of 100 values, 0 to 5 give a bubble, 6 to 9 a jelly, and the other 90 leave the cell
        // empty.
        const int l2 = r.Range(0, 100);
        if (l2 < 6)
            level.CellsLayer2[static_cast<size_t>(i)].Layer2 = ECELL_L2_TYPE::BUBBLE;
        else if (l2 < 10)
            level.CellsLayer2[static_cast<size_t>(i)].Layer2 = ECELL_L2_TYPE::WRAP_JELLY;
    }
    const ECELL_L1_TYPE bigs[] = {ECELL_L1_TYPE::BIG_9_HIT, ECELL_L1_TYPE::BIG_4_CLR_HIT,
                                  ECELL_L1_TYPE::SANDCASTLE};
    for (const auto big : bigs) {
        // The anchor stays within 0 to 7 so that the square fits. At x 7, y 7 the index is 70 and
        // the square covers 70, 71, 79 and 80, the last cell of the board.
        const int x = r.Range(0, BOARD_WIDTH - 1), y = r.Range(0, BOARD_WIDTH - 1);
        const int idx = y * BOARD_WIDTH + x;
        auto& l1 = level.CellsLayer1;
        // Do not cut into another 2 x 2 item.
        bool free = true;
        // An overlapping square shares at least one cell with the new one, and that cell holds an
        // anchor or a covered code, so looking at these four cells is enough.
        for (int c : {idx, idx + 1, idx + BOARD_WIDTH, idx + BOARD_WIDTH + 1}) {
            const auto code = l1[static_cast<size_t>(c)].Layer1;
            if (IsBigAnchor(code) || code == ECELL_L1_TYPE::BIG_2 || code == ECELL_L1_TYPE::BIG_3 ||
                code == ECELL_L1_TYPE::BIG_4)
                free = false;
        }
        // There is no second try, so a board may have fewer than three big items.
        if (!free) continue;
        l1[static_cast<size_t>(idx)].Layer1 = big;
        l1[static_cast<size_t>(idx + 1)].Layer1 = ECELL_L1_TYPE::BIG_2;
        l1[static_cast<size_t>(idx + BOARD_WIDTH)].Layer1 = ECELL_L1_TYPE::BIG_3;
        l1[static_cast<size_t>(idx + BOARD_WIDTH + 1)].Layer1 = ECELL_L1_TYPE::BIG_4;
    }
    const EGOAL goalKinds[] = {EGOAL::RED_BRICK, EGOAL::BOX,         EGOAL::BUBBLE,
                               EGOAL::BALOON,    EGOAL::FALLING_TOY, EGOAL::SPREAD,
                               EGOAL::BIG_9_HIT, EGOAL::MULTI_HIT,   EGOAL::OPEN_CLOSE};
    std::set<EGOAL> used;
    // Draws one to three goals. A kind drawn twice is dropped, but the first draw always enters
    // the set, so no level is left without a goal.
    for (int g = r.Range(1, 4); g > 0; --g) {
        const EGOAL kind = goalKinds[r.Range(0, static_cast<int>(std::size(goalKinds)))];
        if (used.insert(kind).second) level.Goals.push_back({kind, static_cast<uint8_t>(r.Range(3, 30))});
    }
    return level;
}

// A failed ASSERT only leaves this function, so the caller has to ask HasFatalFailure before it
// goes on.
void checkBoard(const SimRunner& sim, const std::string& where) {
    const BoardItems& b = sim.Board();
    for (int i = 0; i < b.L1Length(); ++i) {
        // An empty cell is fine; only an item that was released and is still referenced by the
        // board is an error.
        const ItemPtr& it = b.GetAtL1Index(i);
        ASSERT_FALSE(it && it->IsReleased())
            << where << ": released " << ToString(it->ItemType) << " in layer 1 cell " << i;
    }
    for (int i = 0; i < b.L2Length(); ++i) {
        const ItemPtr& it = b.GetAtL2Index(i);
        ASSERT_FALSE(it && it->IsReleased())
            << where << ": released " << ToString(it->ItemType) << " in layer 2 cell " << i;
    }
    const GamePlay& gp = sim.Rules();
    // Locks may rightly be held while something moves, so they are checked only on a quiet board.
    // Taps are expected only in the IDLE state, since a won or lost level has no reason to take
    // them.
    if (sim.IsQuiet()) {
        EXPECT_FALSE(gp.BlastsUnderWay()) << where;
        EXPECT_FALSE(gp.FallingHeld()) << where;
        EXPECT_FALSE(gp.HintsPaused()) << where;
        if (gp.GPStatus == GamePlay::Status::IDLE) {
            EXPECT_TRUE(gp.TakesTaps()) << where;
        }
    }
    // A bubble maker can land on a board whose goals include no bubbles, which the rules report
    // under this name. It is the one report these random boards can rightly cause.
    for (const auto& bug : sim.Bugs())
        EXPECT_EQ(bug, "bblsm_goal_c") << where << ": unexpected problem reported";
}

} // namespace

TEST(Soak, RandomPlayKeepsTheBoardConsistent) {
    const int boards = longSoak() ? 300 : 60;
    const int actions = longSoak() ? 60 : 30;
    // The fixed seed makes each run play the same boards with the same actions, so a failure can
    // be repeated from its board and action number.
    Core::RandomSource r(20261223);
    int taps = 0, boosters = 0, wins = 0, losses = 0;
    for (int n = 0; n < boards; ++n) {
        const Level level = generate(r);
        // Each board has a game seed of its own, 1000 + n, apart from the generator that builds
        // boards and picks actions.
        SimRunner sim({level, n + 1, static_cast<uint64_t>(1000 + n), n % 3 == 0 ? 4 : 0, nullptr});
        ASSERT_EQ(sim.Error(), "") << "board " << n;
        // The opening position must come to rest before the first action, just as after each later
        // one.
        ASSERT_TRUE(sim.Settle()) << "board " << n << " did not settle at start";
        for (int a = 0; a < actions && !sim.IsWon(); ++a) {
            const std::string where = "board " + std::to_string(n) + " action " + std::to_string(a);
            const int x = r.Range(0, BOARD_WIDTH), y = r.Range(0, BOARD_WIDTH);
            // The position and the pick are drawn before any branch, even if a lost board then
            // uses none of them.
            const int pick = r.Range(0, 100);
            if (sim.IsLost()) {
                // A lost board is left half the time. Otherwise moves are bought and play goes on,
                // so the path from lost back to playing is covered too.
                if (r.Range(0, 2)) break;
                sim.BuyMoves();
            } else if (pick < 80) {
                // Mostly taps a player could make, sometimes anywhere.
                const auto candidates = Velbo::Sim::CandidateTaps(sim);
                // Picks 0 to 64 tap a candidate and 65 to 79 tap any cell, holes included. With no
                // candidate left, the tap also goes anywhere.
                if (!candidates.empty() && pick < 65) {
                    const auto t =
                        candidates[static_cast<size_t>(r.Range(0, static_cast<int>(candidates.size())))];
                    sim.Tap(t.x, t.y);
                } else {
                    sim.Tap(x, y);
                }
                ++taps;
            } else if (pick < 86) {
                // Boosters are counted by what the call returns, while taps count each attempt.
                // Picks 80 to 85 are hammers, 86 to 90 rows, 91 to 95 columns and 96 to 99
                // shuffles.
                boosters += sim.Hammer(x, y);
            } else if (pick < 91) {
                boosters += sim.Row(x, y);
            } else if (pick < 96) {
                boosters += sim.Col(x, y);
            } else {
                boosters += sim.Shuffle();
            }
            ASSERT_TRUE(sim.Settle()) << where << ": the board did not settle";
            checkBoard(sim, where);
            // Stops the whole test after a fatal failure in checkBoard; playing on with a broken
            // board would only bury the first message.
            if (HasFatalFailure()) return;
        }
        wins += sim.IsWon();
        losses += sim.IsLost();
        // The level must end before the count is read, since items still on the board hold their
        // visuals until then.
        sim.EndLevel();
        EXPECT_EQ(sim.VisualsInUse(), 0) << "board " << n << ": visuals not given back after the level";
    }
    // Play must really happen: lost boards stop early, but every board sees several taps.
    EXPECT_GT(taps, boards * 5);
    EXPECT_GT(boosters, 0);
    std::printf("soak: %d boards, %d taps, %d boosters, %d won, %d lost\n", boards, taps, boosters, wins,
                losses);
    // Stored as properties of the test, so the figures also reach the report file that GoogleTest
    // can write.
    RecordProperty("wins", wins);
    RecordProperty("losses", losses);
}
