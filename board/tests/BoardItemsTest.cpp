/*
 * Checks the board store: two layers of item pointers, with the kind, count and cell mask of each
 * kind kept in step with them. Tests store, overwrite and clear cells through the insert and
 * replace calls, then compare what the board reports with what was stored. Reads outside a layer
 * give an empty answer, while stores there are refused and reported through the fixture's bug
 * list. The static tests at the end pin the kind and colour tables, which depend on the numeric
 * order of EItem.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "board/BoardItems.h"
#include "board/EZSortingEnum.h"
#include "board/ItemSortHelper.h"
#include "board/testing/MaskCheck.h"
#include "board/testing/TestBoardEnv.h"
#include "core/Random.h"

using namespace Velbo;
using Velbo::Testing::TestBoardEnv;

namespace {

struct BoardItemsTest : ::testing::Test {
    // Must stay above board: members are built in order and destroyed in reverse, so the
    // environment exists before the board takes its Bug and outlives it.
    TestBoardEnv t;
    BoardItems board{t.Bug};
};

TEST_F(BoardItemsTest, LayerTwoOfLengthZeroHasNothingOverAnyCell) {
    const std::vector<int> l1(BOARD_CELLS), l2;
    board.Init(l1, l2);
    EXPECT_EQ(board.L1Length(), BOARD_CELLS);
    EXPECT_EQ(board.L2Length(), 0);
    // 80 is the last cell of a full board and 81 the first index past it. None of these reads may
    // add a report.
    for (int idx : {-1, 0, 40, 80, 81})
        EXPECT_EQ(board.GetAtL2Index(idx), nullptr) << idx;
    EXPECT_TRUE(t.Bugs.empty());

    // A store where the layer has no cell is refused and reported, not written out of bounds.
    board.InsertL2(3, t.Factory.Bubble());
    board.Insert(EBoardLayer::LAYER2, 80, t.Factory.WrapJelly());
    EXPECT_EQ(board.L2Length(), 0);
    EXPECT_EQ(t.Bugs, (std::vector<std::string>{"board_idx", "board_idx"}));
}

// Two rows give cells 0 to 17. The three reads outside them are silent, so the single report at
// the end comes from the refused replace at 18.
TEST_F(BoardItemsTest, CellsOutsideLayerOneReadEmpty) {
    board.Init(18, 18);
    board.InsertL1(17, t.Factory.Brick(ECOLOR::RED));
    EXPECT_NE(board.GetAtL1Index(17), nullptr);
    EXPECT_EQ(board.GetAtL1Index(18), nullptr);
    EXPECT_EQ(board.GetAtL1Index(-1), nullptr);
    EXPECT_EQ(board.GetAt(EBoardLayer::LAYER1, 9 + 18), nullptr); // GetUpIndex past the top
    board.ReplaceL1(18, t.Factory.Bomb());
    EXPECT_EQ(t.Bugs, (std::vector<std::string>{"board_idx"}));
}

TEST_F(BoardItemsTest, ForceInit2GrowsKeepingEntriesAndNeverShrinks) {
    board.Init(BOARD_CELLS, 10);
    auto bubble = t.Factory.Bubble();
    board.InsertL2(5, bubble);

    // Shrinking to 4 would lose the bubble in cell 5, so a request below the current length must
    // leave the layer at 10.
    board.ForceInit2(4);
    EXPECT_EQ(board.L2Length(), 10);
    board.ForceInit2(10);
    EXPECT_EQ(board.L2Length(), 10);
    EXPECT_EQ(board.GetAtL2Index(5), bubble);

    board.ForceInit2(BOARD_CELLS);
    EXPECT_EQ(board.L2Length(), BOARD_CELLS);
    EXPECT_EQ(board.GetAtL2Index(5), bubble);
    EXPECT_EQ(board.GetAtL2Index(80), nullptr);
}

// The board never releases an item for its caller: code that overwrites or clears a cell must
// release the old item itself, or its visual stays occupied.
TEST_F(BoardItemsTest, StoringOverAnItemOrClearingItReleasesNothing) {
    board.Init(BOARD_CELLS, 0);
    auto first = t.Factory.Brick(ECOLOR::GREEN);
    auto second = t.Factory.Box(2);
    board.InsertL1(10, first);
    board.ReplaceL1(10, second);
    EXPECT_EQ(board.GetAtL1Index(10), second);
    EXPECT_FALSE(first->IsReleased());
    EXPECT_FALSE(first->MBUI->IsFreed());

    board.InsertL1(10, nullptr);
    EXPECT_EQ(board.GetAtL1Index(10), nullptr);
    EXPECT_FALSE(second->IsReleased());
    // One visual of each sort is still taken: the box holds the ONLY_SPRITE and the brick the
    // TWO_SPRITE, although neither is on the board any more.
    EXPECT_EQ(t.Pool.OccupiedCount(EVisualKind::ONLY_SPRITE), 1);
    EXPECT_EQ(t.Pool.OccupiedCount(EVisualKind::TWO_SPRITE), 1);
}

TEST_F(BoardItemsTest, InitEmptiesEveryCell) {
    board.Init(BOARD_CELLS, BOARD_CELLS);
    board.InsertL1(0, t.Factory.Bomb());
    board.InsertL2(0, t.Factory.Bubble());
    // Starting again with shorter layers must not carry over the items from cell 0, which exists
    // in both the old and the new lengths.
    board.Init(27, 9);
    EXPECT_EQ(board.L1Length(), 27);
    EXPECT_EQ(board.L2Length(), 9);
    EXPECT_EQ(board.GetAtL1Index(0), nullptr);
    EXPECT_EQ(board.GetAtL2Index(0), nullptr);
}

// The kinds read beside the items follow every way a cell changes: store, overwrite, clear, a
// refused store, a layer grown or started again.
TEST_F(BoardItemsTest, KindOfACellFollowsWhatIsStoredThere) {
    board.Init(BOARD_CELLS, 9);
    // Outside cells and empty cells both read NO_CELL, so the kind alone does not tell whether an
    // index is valid.
    for (int i : {-1, 0, 80, 81})
        EXPECT_EQ(board.KindAtL1(i), EItem::NO_CELL) << i;
    board.InsertL1(10, t.Factory.Brick(ECOLOR::GREEN));
    EXPECT_EQ(board.KindAtL1(10), EItem::GREEN_BRICK);
    board.ReplaceL1(10, t.Factory.Bomb());
    EXPECT_EQ(board.KindAtL1(10), EItem::BOMB);
    board.Insert(EBoardLayer::LAYER1, 10, nullptr);
    EXPECT_EQ(board.KindAtL1(10), EItem::NO_CELL);

    board.InsertL2(3, t.Factory.WrapJelly());
    board.InsertL2(20, t.Factory.Bubble()); // outside layer 2: refused
    EXPECT_EQ(board.KindAtL2(3), EItem::WRAP_JELLY);
    EXPECT_EQ(board.KindAtL2(20), EItem::NO_CELL);
    board.ForceInit2(BOARD_CELLS);
    EXPECT_EQ(board.KindAtL2(3), EItem::WRAP_JELLY) << "kept when the layer grows";
    // Cell 20 was refused while layer 2 had 9 cells. Reading it after the layer grows shows that
    // the refused store left no kind behind.
    EXPECT_EQ(board.KindAtL2(20), EItem::NO_CELL);
    board.InsertL2(20, t.Factory.Bubble());
    EXPECT_EQ(board.KindAtL2(20), EItem::BUBBLE);

    // The lengths stay the same here, so the kinds must be cleared by Init itself and not as a
    // side effect of resizing.
    board.Init(BOARD_CELLS, BOARD_CELLS);
    EXPECT_EQ(board.KindAtL2(3), EItem::NO_CELL);
    EXPECT_EQ(board.KindAtL2(20), EItem::NO_CELL);
}

// Counts must drop the old kind as well as add the new one. Two bombs go in, one is overwritten by
// a brick and a third is refused, leaving 1 bomb, 1 red brick and 81 - 2 = 79 empty cells.
TEST_F(BoardItemsTest, CountOfAKindFollowsEveryStore) {
    board.Init(BOARD_CELLS, 0);
    EXPECT_EQ(board.CountL1(EItem::NO_CELL), BOARD_CELLS) << "every cell starts empty";
    board.InsertL1(0, t.Factory.Bomb());
    board.InsertL1(1, t.Factory.Bomb());
    board.ReplaceL1(0, t.Factory.Brick(ECOLOR::RED)); // a bomb overwritten
    board.InsertL1(81, t.Factory.Bomb());             // refused
    EXPECT_EQ(board.CountL1(EItem::BOMB), 1);
    EXPECT_EQ(board.CountL1(EItem::RED_BRICK), 1);
    EXPECT_EQ(board.CountL1(EItem::NO_CELL), BOARD_CELLS - 2);
    board.InsertL1(1, nullptr);
    EXPECT_EQ(board.CountL1(EItem::BOMB), 0);
    // Init discards the old counts: the empty count becomes the new length, 9.
    board.Init(9, 0);
    EXPECT_EQ(board.CountL1(EItem::RED_BRICK), 0);
    EXPECT_EQ(board.CountL1(EItem::NO_CELL), 9);
}

// Random stores, overwrites and clears in both layers, layer 2 grown part-way: after every change
// each kind's mask names exactly the cells holding it. Boards shorter than, as long as, and longer
// than the masks cover.
TEST_F(BoardItemsTest, CellMasksFollowEveryStore) {
    const EItem kinds[] = {EItem::RED_BRICK, EItem::BLUE_BRICK, EItem::ROCKET,     EItem::BOMB,
                           EItem::BALOON,    EItem::BOX,        EItem::WRAP_JELLY, EItem::BUBBLE};
    for (const int length : {30, BOARD_CELLS, MASK_CELLS, MASK_CELLS + 12}) {
        SCOPED_TRACE("layer length " + std::to_string(length));
        // Layer 2 starts at a third of the length, so stores past it are refused in the first half
        // of the run. With length 30 it has 10 cells, and cells from 10 up are refused.
        board.Init(length, length / 3);
        ASSERT_EQ(Testing::MaskMismatch(board), "");
        // Seeding with the length makes a failing run repeat exactly.
        Core::RandomSource rng(static_cast<uint64_t>(length));
        for (int step = 0; step < 600; ++step) {
            const int cell = rng.Range(0, length);
            const int pick = rng.Range(0, static_cast<int>(std::size(kinds)) + 1);
            // A pick past the last kind gives null, which clears the cell. The layers take any
            // kind, so jelly and bubbles land in layer 1 too.
            ItemPtr item = pick < static_cast<int>(std::size(kinds)) ? t.Factory.Make(kinds[pick]) : nullptr;
            if (step % 3 == 2)
                board.InsertL2(cell, std::move(item)); // refused past layer 2
            else
                board.InsertL1(cell, std::move(item));
            // Growing half-way checks that masks of cells already filled survive, and that the new
            // cells join the NO_CELL mask.
            if (step == 300) board.ForceInit2(static_cast<size_t>(length));
            ASSERT_EQ(Testing::MaskMismatch(board), "") << "after step " << step;
        }
        // A set of kinds yields the union of their masks.
        EXPECT_EQ(board.MaskL1Of(BoardItems::KindBit(EItem::RED_BRICK) | BoardItems::KindBit(EItem::BOMB)),
                  board.MaskL1(EItem::RED_BRICK) | board.MaskL1(EItem::BOMB));
        // Counts cover the whole layer but masks stop at MASK_CELLS. On the longest board the last
        // 12 cells are counted without being in any mask, so the two agree only up to that length.
        if (length <= MASK_CELLS) {
            for (const EItem k : kinds)
                EXPECT_EQ(CountCells(board.MaskL1(k)), board.CountL1(k)) << ToInt(k);
        }
    }
    t.Bugs.clear(); // the refused layer-2 stores
}

TEST_F(BoardItemsTest, KindSetMaskSkipsKindsTheBoardDoesNotHold) {
    board.Init(BOARD_CELLS, 0);
    board.InsertL1(4, t.Factory.Bomb());
    board.InsertL1(5, t.Factory.Brick(ECOLOR::RED));
    // No rocket is stored, so asking for bombs and rockets gives just the bomb's cell.
    EXPECT_EQ(board.MaskL1Of(BoardItems::KindBit(EItem::BOMB) | BoardItems::KindBit(EItem::ROCKET)),
              CellBit(4));
    board.InsertL1(4, nullptr);
    EXPECT_EQ(board.MaskL1Of(BoardItems::KindBit(EItem::BOMB)), CellMask{0}) << "its last one gone";
    // With all bits set the empty cells come back as well, since NO_CELL has a mask of its own.
    // Taking them out leaves the brick in cell 5; cell 4 was cleared and counts as empty.
    EXPECT_EQ(board.MaskL1Of(~std::uint64_t{0}) & ~board.MaskL1(EItem::NO_CELL), CellBit(5));
}

// The colour column of the item table, in EItem order.
constexpr std::array<ECOLOR, EITEM_COUNT> kColorColumn = [] {
    std::array<ECOLOR, EITEM_COUNT> a{};
    a.fill(ECOLOR::BLUE);
    for (int c = 0; c < 6; ++c) {
        a[static_cast<size_t>(c)] = static_cast<ECOLOR>(c);      // bricks
        a[static_cast<size_t>(8 + c)] = static_cast<ECOLOR>(c);  // colour balls
        a[static_cast<size_t>(23 + c)] = static_cast<ECOLOR>(c); // coloured boxes
    }
    a[15] = ECOLOR::RED;
    a[16] = ECOLOR::YELLOW;
    a[17] = ECOLOR::PURPLE;
    a[18] = ECOLOR::BLUE;
    a[19] = ECOLOR::GREEN;
    return a;
}();

// Kinds without a colour answer BLUE, so that answer alone does not prove a kind is coloured;
// check the kind first. The three named checks tie the numeric table to real enumerators.
TEST(BoardItemsStatic, ColourOfEveryKind) {
    for (int i = 0; i < EITEM_COUNT; ++i) {
        const auto kind = static_cast<EItem>(i);
        EXPECT_EQ(BoardItems::EItemToEColor(kind), kColorColumn[static_cast<size_t>(i)]) << ToString(kind);
    }
    EXPECT_EQ(BoardItems::EItemToEColor(EItem::BOMB), ECOLOR::BLUE);
    EXPECT_EQ(BoardItems::EItemToEColor(EItem::BALOON), ECOLOR::BLUE);
    EXPECT_EQ(BoardItems::EItemToEColor(EItem::BALOON_GREEN), ECOLOR::GREEN);
}

// Orange has no balloon and gets the red one. For values outside the colours the brick helper
// falls back to blue and the other three to red; LENGTH and -1 test both ends of the range.
TEST(BoardItemsStatic, KindsOfAColour) {
    struct Case {
        ECOLOR c;
        EItem brick, ball, box, baloon;
    };
    const Case cases[] = {
        {ECOLOR::RED, EItem::RED_BRICK, EItem::COLOR_BALL_RED, EItem::BOX_RED, EItem::BALOON_RED},
        {ECOLOR::YELLOW, EItem::YELLOW_BRICK, EItem::COLOR_BALL_YELLOW, EItem::BOX_YELLOW,
         EItem::BALOON_YELLOW},
        {ECOLOR::PURPLE, EItem::PURPLE_BRICK, EItem::COLOR_BALL_PURPLE, EItem::BOX_PURPLE,
         EItem::BALOON_PURPLE},
        {ECOLOR::BLUE, EItem::BLUE_BRICK, EItem::COLOR_BALL_BLUE, EItem::BOX_BLUE, EItem::BALOON_BLUE},
        {ECOLOR::ORANGE, EItem::ORANGE_BRICK, EItem::COLOR_BALLO_ORANGE, EItem::BOX_ORANGE,
         EItem::BALOON_RED},
        {ECOLOR::GREEN, EItem::GREEN_BRICK, EItem::COLOR_BALL_GREEN, EItem::BOX_GREEN, EItem::BALOON_GREEN},
        // Outside the six colours every helper falls back instead of naming an unrelated kind.
        {ECOLOR::LENGTH, EItem::BLUE_BRICK, EItem::COLOR_BALL_RED, EItem::BOX_RED, EItem::BALOON_RED},
        {static_cast<ECOLOR>(-1), EItem::BLUE_BRICK, EItem::COLOR_BALL_RED, EItem::BOX_RED,
         EItem::BALOON_RED},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(ToInt(c.c));
        EXPECT_EQ(BoardItems::EBrickColorToEItem(c.c), c.brick);
        EXPECT_EQ(BoardItems::EColorBallToEItem(c.c), c.ball);
        EXPECT_EQ(BoardItems::EColorToBox(c.c), c.box);
        EXPECT_EQ(BoardItems::EColorToBaloon(c.c), c.baloon);
    }
}

// The ranges are inclusive and written as numbers on purpose: inserting a kind in the middle of
// EItem shifts later ones and breaks this test. Colour balls, 8 to 13, are also boosts, and bricks
// and boosts together, 0 to 13, make up isReleaseBubble.
TEST(BoardItemsStatic, KindPredicates) {
    auto in = [](int i, int lo, int hi) { return i >= lo && i <= hi; };
    for (int i = 0; i < EITEM_COUNT; ++i) {
        const auto k = static_cast<EItem>(i);
        SCOPED_TRACE(ToString(k));
        EXPECT_EQ(BoardItems::isColoredBrick(k), in(i, 0, 5));
        EXPECT_EQ(BoardItems::isBoost(k), in(i, 6, 13));
        EXPECT_EQ(BoardItems::isColoredBall(k), in(i, 8, 13));
        EXPECT_EQ(BoardItems::isReleaseBubble(k), in(i, 0, 13));
        EXPECT_EQ(BoardItems::isBlockFalling(k), k != EItem::BUBBLE && k != EItem::NO_CELL);
        EXPECT_EQ(BoardItems::IsMatchEffected(k),
                  in(i, 14, 52) && k != EItem::BUBBLE && k != EItem::FALLING_TOY && k != EItem::BUBBLE_MAKER);
        // These ranges hold 4 + 8 = 12 kinds, the parts of three 2 x 2 items.
        EXPECT_EQ(BoardItems::IsBigItem(k), in(i, 34, 37) || in(i, 40, 47));
    }
}

// Every row's drawing order must fall between the two cell bounds, both allowed, or a cell could
// be drawn among things belonging to another range.
TEST(ItemSortHelper, OrdersByRowStayInsideTheCellRange) {
    for (int y = 0; y < BOARD_WIDTH; ++y) {
        for (int s : {ItemSortHelper::GetSortInBoardForCell(y), ItemSortHelper::GetSortInBoardForFalling(y),
                      ItemSortHelper::GetSortInBoardForWrapJelly(y)}) {
            EXPECT_GE(s, ToInt(EZSortingEnum::GAME_CELL_START));
            EXPECT_LE(s, ToInt(EZSortingEnum::GAME_CELL_END));
        }
    }
}

} // namespace
