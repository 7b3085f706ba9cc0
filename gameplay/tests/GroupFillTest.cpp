// The group walk over the board's cell masks against the shared breadth-first fill, the masks
// over a level in play, and the hint pass from the masks against the walk over the cells.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "board/IBoostItem.h"
#include "board/items/BoosterItems.h"
#include "board/testing/MaskCheck.h"
#include "core/Random.h"
#include "gameplay/GroupFill.h"
#include "gameplay/tests/GamePlayFixture.h"

namespace Velbo::Testing {
namespace {

using GroupFillTest = GamePlayFixture;

std::string Rows(int rows, const char* token) {
    std::string text;
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < BOARD_WIDTH; ++x) {
            text += token;
            text += x + 1 < BOARD_WIDTH ? ' ' : '\n';
        }
    }
    return text;
}

// Random sets of joinable cells at several densities on boards of 1 to 9 rows, a walk from every
// cell (in the set or not): the same cells in the same order as the shared fill, and the group's
// set is exactly those cells.
TEST_F(GroupFillTest, WalkTakesTheSharedFillsCellsInItsOrder) {
    struct Case {
        int rows;
        int percent; // of cells joinable
    };
    const Case cases[] = {{1, 70}, {2, 50}, {5, 60}, {9, 100}, {9, 80}, {9, 60}, {9, 45}, {9, 25}};
    Core::RandomSource rng(2024);
    Core::ReuseList<int> shared(BOARD_CELLS);
    for (const Case& c : cases) {
        Start(Rows(c.rows, "R"));
        const int length = board.L1Length();
        for (int round = 0; round < 6; ++round) {
            CellMask joinable = 0;
            for (int cell = 0; cell < length; ++cell)
                if (rng.Range(0, 100) < c.percent) joinable |= CellBit(cell);
            for (int seed = 0; seed < length; ++seed) {
                SCOPED_TRACE("rows " + std::to_string(c.rows) + ", " + std::to_string(c.percent) +
                             "% joinable, round " + std::to_string(round) + ", seed " + std::to_string(seed));
                shared.Reset();
                Probe::Core(gp).FloodFill(shared, seed, [&](int n) { return HasCell(joinable, n); });
                std::array<int, GroupFill::OUT_CELLS> order;
                const GroupFill fill = GroupFill::Walk(joinable, seed, order.data());
                ASSERT_EQ(std::vector<int>(order.begin(), order.begin() + fill.Length), shared.ToArray());
                CellMask cells = 0;
                for (const int cell : shared)
                    cells |= CellBit(cell);
                ASSERT_EQ(fill.Group, cells);
            }
        }
    }
}

// A level in play with every kind of change a board sees: groups cleared and gathered into
// boosters, boosters fired, obstacles hit, jelly and bubbles popped, columns falling and refilled,
// the in-game boosters and a shuffle. After every frame each mask of both layers names exactly the
// cells holding its kind.
TEST_F(GroupFillTest, MasksMatchARecountThroughoutAPlayedLevel) {
    LevelSpec level;
    level.board = "#    R   Y   B    G    R    BL  Y    #\n"
                  "R    R   R   B    BX1  R    R   Y    Y\n"
                  "Y/WJ R   R   R/BU B    B    G   G    Y\n"
                  "R    MB  R   R    R    R    R   BBM  B\n"
                  "B    B   Y   Y/WJ TOY  R    G   G    R\n"
                  "R    R   R   R    R    R    R   R    R\n"
                  "G    B   H2  B    R/BU G    RH  B    G\n"
                  "Y    Y   B   B    BM   OO   Y   R    R\n"
                  "R    G   G   R    R    B    B   Y    Y\n";
    level.moves = 60;
    Start(level);
    ASSERT_EQ(MaskMismatch(board), "");
    Core::RandomSource rng(77);
    auto settleChecking = [&] {
        for (int f = 0; f < 600; ++f) {
            engine.RunFrame();
            env.Presentation.FinishAnimations();
            ASSERT_EQ(MaskMismatch(board), "") << "frame " << f << "\n" << Text();
            if (gp.IsQuiet()) return;
        }
    };
    int played = 0;
    for (int turn = 0; turn < 40 && gp.GetStatus() == GameStatus::IDLE; ++turn) {
        // Taps on groups and boosters mostly; now and then an in-game booster.
        const int x = rng.Range(0, BOARD_WIDTH), y = rng.Range(0, BOARD_WIDTH);
        CommandResult r;
        switch (turn % 10) {
        case 3:
            r = gp.Hammer(x, y);
            break;
        case 6:
            r = gp.Row(x, y);
            break;
        case 8:
            r = gp.Column(x, y);
            break;
        default:
            r = gp.Tap(x, y);
        }
        if (r.Refused == ERefusal::NONE) ++played;
        settleChecking();
        if (HasFatalFailure()) return;
    }
    EXPECT_GT(played, 10) << "the level was played";
    if (gp.GetStatus() == GameStatus::IDLE) {
        ASSERT_EQ(gp.Shuffle().Refused, ERefusal::NONE);
        EXPECT_TRUE(gp.IsShuffling());
        settleChecking();
    }
}

// Random boards of bricks, boosters, obstacles, holes and jelly: the hint pass from the masks shows
// the same look on the same cells as the walk over the cells and finds the same answer to
// whether a move exists.
TEST_F(GroupFillTest, MaskedHintPassShowsWhatTheWalkedPassShows) {
    const std::vector<std::string> tokens = {"R",  "R",  "R",  "Y",    "Y",    "B",    "#",     ".",
                                             "RH", "BM", "BL", "R/WJ", "Y/WJ", "R/BU", "RH/WJ", "BM/WJ"};
    Core::RandomSource rng(99);
    for (int round = 0; round < 30; ++round) {
        std::string text;
        const int rows = 1 + round % BOARD_WIDTH;
        for (int y = 0; y < rows; ++y) {
            for (int x = 0; x < BOARD_WIDTH; ++x) {
                text += tokens[static_cast<size_t>(rng.Range(0, static_cast<int>(tokens.size())))];
                text += x + 1 < BOARD_WIDTH ? ' ' : '\n';
            }
        }
        SCOPED_TRACE(text);
        Start(text);
        // A start whose pass found no move shuffles: compared once the bricks have moved.
        if (gp.IsShuffling()) Settle();
        ASSERT_FALSE(gp.IsShuffling());
        // The looks recorded, in any order, then the boosters showing the combination marker;
        // every marker put away for the next pass.
        auto pass = [&](bool masked, bool& moveExists) {
            pres.Clear();
            moveExists = masked ? Probe::Hints(gp)._maskedHints() : Probe::Hints(gp)._walkedHints();
            std::vector<std::string> calls = pres.Calls;
            std::sort(calls.begin(), calls.end());
            for (int cell = 0; cell < board.L1Length(); ++cell) {
                const ABSItem* p = board.GetAtL1Index(cell).get();
                bool shown = false;
                if (auto* r = dynamic_cast<const RocketItem*>(p)) shown = r->Marker().IsShown();
                if (auto* b = dynamic_cast<const BombItem*>(p)) shown = b->Marker().IsShown();
                if (shown) calls.push_back("marker " + std::to_string(cell));
                if (IBoostItem* boost = p ? board.GetAtL1Index(cell)->AsBoostItem() : nullptr)
                    boost->AddMultiBoost(false);
            }
            return calls;
        };
        bool maskedMove = false, walkedMove = false;
        const auto masked = pass(true, maskedMove);
        const auto walked = pass(false, walkedMove);
        EXPECT_EQ(masked, walked);
        EXPECT_EQ(maskedMove, walkedMove);
    }
}

} // namespace
} // namespace Velbo::Testing
