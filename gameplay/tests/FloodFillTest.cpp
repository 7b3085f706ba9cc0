// The flood fill shared by the rules, and the group of a tapped brick with its surroundings.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>

#include "gameplay/tests/GamePlayFixture.h"

namespace Velbo::Testing {
namespace {

using FloodFillTest = GamePlayFixture;

TEST_F(FloodFillTest, EveryCellIsAskedOnceAtMostAndTheSeedNever) {
    Start("R R R\n"
          "R R R\n"
          "R R R\n");
    std::map<int, int> asked;
    Core::ReuseList<int> result(BOARD_CELLS);
    Probe::Core(gp).FloodFill(result, 10, [&](int n) {
        asked[n] += 1;
        return board.GetAtL1Index(n) && board.GetAtL1Index(n)->ItemType == EItem::RED_BRICK;
    });
    EXPECT_EQ(result.Length(), 9);
    EXPECT_EQ(asked.count(10), 0u);
    for (auto [cell, times] : asked)
        EXPECT_EQ(times, 1) << "cell " << cell;
    // Holes right of the written columns are asked once and refused.
    EXPECT_EQ(asked.count(3), 1u);
}

TEST_F(FloodFillTest, CellsComeInQueueOrderRightLeftUpDown) {
    Start("R R R\n"
          "R R R\n"
          "R R R\n");
    Core::ReuseList<int> result(BOARD_CELLS);
    Probe::Core(gp).FloodFill(result, 10, [&](int n) { return n % BOARD_WIDTH < 3; });
    EXPECT_EQ(result.ToArray(), std::vector<int>({10, 11, 9, 19, 1, 20, 2, 18, 0}));
}

TEST_F(FloodFillTest, ASharedVisitedSetKeepsLaterFillsOffEarlierCells) {
    Start("R R Y Y\n");
    CellSet visited(board.L1Length());
    visited.Clear();
    auto same = [&](EItem k) {
        return [&, k](int n) { return board.GetAtL1Index(n) && board.GetAtL1Index(n)->ItemType == k; };
    };
    Core::ReuseList<int> reds(BOARD_CELLS), yellows(BOARD_CELLS);
    Probe::Core(gp).FloodFill(reds, 0, same(EItem::RED_BRICK), &visited);
    EXPECT_TRUE(visited.Contains(2)) << "a refused neighbour is visited too";
    Probe::Core(gp).FloodFill(yellows, 3, same(EItem::YELLOW_BRICK), &visited);
    EXPECT_EQ(reds.ToArray(), std::vector<int>({0, 1}));
    EXPECT_EQ(yellows.ToArray(), std::vector<int>({3})) << "cell 2 was visited by the first fill";
}

TEST_F(FloodFillTest, GroupCollectsItsSurroundingsEachOnce) {
    Start("BL  BX2 MB  BBM\n"
          "R   R   R   R\n"
          "TOY R   RH  Y/WJ\n");
    const auto r = Probe::Tap(gp)._matchColorFloodfill(1);
    EXPECT_EQ(r.Matchs, std::vector<int>({1, 10, 11, 9, 12}));
    // Balloon, box and metal box above the group, each once; not the toy, the rocket, the other
    // colour or the bubble maker.
    auto sorted = r.MatchEffectItems;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, std::vector<int>({18, 19, 20}));
    EXPECT_EQ(r.BubbleMaker, std::vector<int>({21}));
    ASSERT_TRUE(r.MatchEffectL2Items);
    EXPECT_EQ(*r.MatchEffectL2Items, std::vector<int>({3}));
}

// The tap's own fill against the shared one on random boards: the same group in the same order,
// the same surroundings in the same order. Rows of mostly bricks, mostly obstacles, or wrapped.
TEST_F(FloodFillTest, TapFillMatchesTheSharedFillOnRandomBoards) {
    struct Mix {
        const char* name;
        std::vector<std::string> tokens;
    };
    const Mix mixes[] = {
        {"two colours", {"R", "B"}},
        {"bricks and holes", {"R", "R", "B", ".", "#"}},
        {"bricks and obstacles", {"R", "R", "R", "B", "BL", "BX2", "MB", "TOY", "RH", "H2"}},
        {"bubble makers", {"R", "R", "R", "Y", "BBM"}},
        {"wrap jelly", {"R", "R", "R", "B", "R/WJ", "B/WJ"}},
        {"boosters", {"R", "R", "R", "B", "RH", "RV", "BM", "RH/WJ"}},
        {"everything", {"R", "R", "R", "B", "#", ".", "BL", "MB", "BBM", "R/WJ", "R/BU", "RH", "BM"}},
    };
    std::mt19937 rng(12345);
    for (const Mix& mix : mixes) {
        for (int round = 0; round < 40; ++round) {
            std::string text;
            // Every fifth board shorter, so that the top row is an edge below the ninth.
            const int rows = round % 5 == 4 ? 1 + round % BOARD_WIDTH : BOARD_WIDTH;
            for (int y = 0; y < rows; ++y) {
                for (int x = 0; x < BOARD_WIDTH; ++x) {
                    text += mix.tokens[rng() % mix.tokens.size()];
                    text += x + 1 < BOARD_WIDTH ? ' ' : '\n';
                }
            }
            SCOPED_TRACE(std::string(mix.name) + "\n" + text);
            Start(text);
            for (int cell = 0; cell < board.L1Length(); ++cell) {
                const ItemPtr& it = board.GetAtL1Index(cell);
                if (!it || !BoardItems::isColoredBrick(it->ItemType)) continue;
                const auto fast = Probe::Tap(gp)._matchColorFloodfill(cell);
                const auto shared = Probe::Tap(gp)._matchColorFloodfillGeneral(cell);
                ASSERT_EQ(fast.Matchs, shared.Matchs) << "cell " << cell;
                ASSERT_EQ(fast.MatchEffectItems, shared.MatchEffectItems) << "cell " << cell;
                ASSERT_EQ(fast.BubbleMaker, shared.BubbleMaker) << "cell " << cell;
                ASSERT_EQ(fast.MatchEffectL2Items, shared.MatchEffectL2Items) << "cell " << cell;
                // The bots' query: the same cells in the same order, for a group a tap blasts.
                const bool blasts = !Probe::Core(gp).Wrapped(cell) && shared.Matchs.size() >= 2;
                ASSERT_EQ(gp.GroupAt(cell % BOARD_WIDTH, cell / BOARD_WIDTH),
                          blasts ? shared.Matchs : std::vector<int>{})
                    << "cell " << cell;
            }
        }
    }
}

TEST_F(FloodFillTest, NoJellyListWithoutJelly) {
    Start("R R Y\n");
    const auto r = Probe::Tap(gp)._matchColorFloodfill(0);
    EXPECT_FALSE(r.MatchEffectL2Items);
    EXPECT_TRUE(r.MatchEffectItems.empty());
}

TEST_F(FloodFillTest, BoardsLongerThanTheScratchListsAreServed) {
    // The flood lists hold one entry per cell: a layer longer than 9 x 9 must not overflow them.
    Start("R\n");
    board.Init(120, 0);
    for (int i = 0; i < 120; ++i) {
        auto brick = env.Factory.Brick(ECOLOR::RED);
        board.InsertL1(i, brick);
    }
    gp.Init(session, screen, board, goals, moves);
    const auto r = Probe::Tap(gp)._matchColorFloodfill(0);
    EXPECT_EQ(r.Matchs.size(), 120u);
}

} // namespace
} // namespace Velbo::Testing
