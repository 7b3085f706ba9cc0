/*
 * Checks the text form of boards in both directions. ParseBoard fills the fixture's board through
 * the factory, after which the tests look at single cells or print the board again with
 * FormatBoard. Text lists the top row first while cell indices start at the bottom left, so the
 * last line written is row 0. Bad text must give an exact message and an empty board.
 */
#include <gtest/gtest.h>

#include "board/testing/BoardText.h"
#include "board/testing/TestBoardEnv.h"

using namespace Velbo;
using namespace Velbo::Testing;

namespace {

struct BoardTextTest : ::testing::Test {
    TestBoardEnv t;
    BoardItems board{t.Bug};

    // ASSERT leaves only this helper, not the calling test, so a test goes on after a failed
    // parse.
    void parse(std::string_view text) {
        const auto r = ParseBoard(text, t.Factory, board);
        ASSERT_TRUE(r.ok) << r.error;
    }
    // Returns -1 for a null pointer, which keeps an empty cell apart from a hole: a hole has an
    // item of kind NO_CELL.
    EItem kindAt(int x, int y) const {
        const ItemPtr& it = board.GetAtL1Index(y * BOARD_WIDTH + x);
        return it ? it->ItemType : static_cast<EItem>(-1);
    }
};

TEST_F(BoardTextTest, RowsTopFirstAndUnwrittenColumnsAreHoles) {
    parse(R"(
        R R G .
        B R # .
    )");
    EXPECT_EQ(board.L1Length(), 2 * BOARD_WIDTH);
    EXPECT_EQ(board.L2Length(), 0);
    EXPECT_EQ(kindAt(0, 1), EItem::RED_BRICK);
    EXPECT_EQ(kindAt(2, 1), EItem::GREEN_BRICK);
    EXPECT_EQ(kindAt(0, 0), EItem::BLUE_BRICK);
    EXPECT_EQ(kindAt(2, 0), EItem::NO_CELL);
    EXPECT_EQ(board.GetAtL1Index(3), nullptr);
    EXPECT_EQ(kindAt(4, 0), EItem::NO_CELL);
    EXPECT_EQ(kindAt(8, 1), EItem::NO_CELL);
    // Placed as a level places it.
    EXPECT_EQ(board.GetAtL1Index(BOARD_WIDTH + 2)->GetPosition(), (Core::Vector2{2.f, 1.f}));
}

TEST_F(BoardTextTest, EveryTokenRoundTrips) {
    // The text must match the formatter's layout: the widest token has 4 characters, so every
    // column but the last is padded to 4 plus a space.
    const std::string text = "R    Y    P    B    O    G    RH   RV   BM\n"
                             "CR   CY   CP   CB   CO   CG   BL   BLR  BLG\n"
                             "BX1  BX2  BX3  BXR1 BXY2 BXO3 H2   H3   MB\n"
                             "HR   SP   SF   TOY  OO   OC   OCO  BBM  FAH\n"
                             "N9   N9   C4   C4   SC   SC   MH   MH   #\n"
                             "N9   N9   C4   C4   SC   SC   MH   .    R/WJ\n"
                             "./BU B/BU .    .    .    .    .    .    .\n";
    parse(text);
    EXPECT_EQ(FormatBoard(board), text);
    EXPECT_EQ(board.L2Length(), BOARD_CELLS); // the bubble maker grew layer 2
    // Part 1 is the lower left cell of a block, part 3 the upper left and part 4 the upper right.
    EXPECT_EQ(kindAt(0, 1), EItem::BIG_9_HIT_1);
    EXPECT_EQ(kindAt(1, 2), EItem::BIG_9_HIT_4);
    EXPECT_EQ(kindAt(4, 2), EItem::SANDCASTLE_3);
    EXPECT_TRUE(std::dynamic_pointer_cast<OpenCloseItem>(board.GetAtL1Index(3 * BOARD_WIDTH + 6))->IsOpen);
    EXPECT_EQ(board.GetAtL2Index(8 + BOARD_WIDTH)->ItemType, EItem::WRAP_JELLY);
    EXPECT_EQ(board.GetAtL2Index(0)->ItemType, EItem::BUBBLE);
}

TEST_F(BoardTextTest, StateShowsInTheFormattedBoard) {
    parse("BX3 OC");
    auto box = std::dynamic_pointer_cast<MatchEffectedWithHitPointItem>(board.GetAtL1Index(0));
    // One hit takes the box from 3 points to 2, so the token printed is BX2 and not the one
    // parsed.
    box->BoostExploded(0, 1);
    std::dynamic_pointer_cast<OpenCloseItem>(board.GetAtL1Index(1))->SwitchState();
    EXPECT_EQ(FormatBoard(board), "BX2 OCO #   #   #   #   #   #   #\n");
}

// Cells 0, 1 and 9 join along edges and share one data object with 3 hit points, one per cell.
// Cell 11 touches cell 1 only at a corner, so it gets its own object with 1.
TEST_F(BoardTextTest, EdgeAdjacentMultiHitCellsFormOneGroup) {
    parse(R"(
        MH . MH
        MH MH .
    )");
    auto groupOf = [&](int x, int y) {
        return std::dynamic_pointer_cast<MultiHitItem>(board.GetAtL1Index(y * BOARD_WIDTH + x))->SharedData;
    };
    EXPECT_EQ(groupOf(0, 0), groupOf(1, 0));
    EXPECT_EQ(groupOf(0, 0), groupOf(0, 1));
    EXPECT_NE(groupOf(0, 0), groupOf(2, 1)); // diagonal only: a group of its own
    EXPECT_EQ(groupOf(0, 0)->HitPoints, 3);
    EXPECT_EQ(groupOf(0, 0)->Connected, (std::vector<int>{0, 1, BOARD_WIDTH}));
    EXPECT_EQ(groupOf(2, 1)->HitPoints, 1);
}

TEST_F(BoardTextTest, ErrorsNameTheLineAndColumn) {
    struct Case {
        std::string_view text, error;
    };
    // Wrong row lengths name just the line, since no single token is at fault. A broken block is
    // reported at its lower left cell, here on the second line.
    const Case cases[] = {
        {"R R\nR XX", "line 2, column 2: unknown token 'XX'"},
        {"R R/ZZ", "line 1, column 2: unknown layer-2 token 'ZZ' (use BU or WJ)"},
        {"R R R\nR R", "line 2: 2 cells where line 1 has 3"},
        {"N9 N9\nN9 R",
         "line 2, column 1: N9 needs a 2 x 2 block of the same token with this cell at its lower left"},
        {"SC\nSC",
         "line 2, column 1: SC needs a 2 x 2 block of the same token with this cell at its lower left"},
        {"R R R R R R R R R R", "line 1: 10 cells, at most 9 fit"},
        {"\n  \n", "board text has no rows"},
        {"BXO4", "line 1, column 1: unknown token 'BXO4'"},
        {"BLO", "line 1, column 1: unknown token 'BLO'"}, // there is no orange balloon
    };
    for (const auto& c : cases) {
        const auto r = ParseBoard(c.text, t.Factory, board);
        EXPECT_FALSE(r.ok) << c.text;
        EXPECT_EQ(r.error, c.error);
        EXPECT_EQ(board.L1Length(), 0);
    }
}

} // namespace
