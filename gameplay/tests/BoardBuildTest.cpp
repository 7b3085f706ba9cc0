// Building a level's board from its cell codes, and setting a level up for play.
#include <gtest/gtest.h>

#include <set>

#include "board/ItemSortHelper.h"
#include "gameplay/BoardBuilder.h"
#include "gameplay/LevelSetup.h"
#include "gameplay/tests/GamePlayFixture.h"

namespace Velbo::Testing {
namespace {

using C = ECELL_L1_TYPE;

// Colours not in the list keep the state a default ActiveClrs gives them.
ActiveClrs colors(std::initializer_list<ECOLOR> list) {
    ActiveClrs c;
    for (ECOLOR e : list)
        c.Set(e, true);
    return c;
}

// A whole board of empty cells, four colours, no layer 2.
Level EmptyLevel() {
    Level lv;
    lv.ActiveColors = colors({ECOLOR::RED, ECOLOR::YELLOW, ECOLOR::BLUE, ECOLOR::GREEN});
    lv.Moves = 20;
    lv.CellsLayer1.assign(BOARD_CELLS, CellLayer1{C::EMPTY_CELL});
    return lv;
}
// Cells are stored row by row, so (3, 4) is index 4 * 9 + 3 = 39. The index is not checked:
// CellsLayer1 must already be long enough, which matters for tests that shorten it.
void Put(Level& lv, int x, int y, C code) {
    lv.CellsLayer1[static_cast<size_t>(y * BOARD_WIDTH + x)].Layer1 = code;
}

// Runs BoardBuilder on the fixture's board without the rest of the level start, so goals and moves
// are not set up by Build below. Tests that need those derive LevelSetupTest from it and call
// SetUpLevel.
class BoardBuildTest : public GamePlayFixture {
  protected:
    GPItemsProvider& provider = session.Provider();

    // The provider gets its colours before the builder runs, because random bricks are drawn from
    // them during the build. A test may call this more than once; each successful build replaces
    // the board's former contents.
    BoardBuild Build(const Level& lv, int ease = 0) {
        session.Data().Level = lv;
        provider.Init(lv.ActiveColors);
        provider.SetEaseValue(ease);
        return BoardBuilder(provider).Build(lv, board);
    }
    // Passes on a reference, not a copy of the pointer, so take a copy if the item is needed after
    // the board is built again.
    const ItemPtr& L1(int x, int y) const { return board.GetAtL1Index(y * BOARD_WIDTH + x); }
    // Finds the recorded state of an item's visual. Instantiations of PlacedItem are unrelated
    // types, so a cast to one does not find an item built on the other and both are tried. An item
    // that is neither, or an empty pointer, gives nullptr.
    const HeadlessVisual* Look(const ItemPtr& item) const {
        if (auto* placed = dynamic_cast<const PlacedItem<IMatchEffected>*>(item.get()))
            return HeadlessVisualPool::StateOf(placed->MBUI);
        if (auto* placed = dynamic_cast<const PlacedItem<>*>(item.get()))
            return HeadlessVisualPool::StateOf(placed->MBUI);
        return nullptr;
    }
};

// ---- One code per level, at cell (3, 4)

enum class Shift { NONE, CELL, BRICK };

// The defaults switch checks off rather than expect something: hitPoints of -1 skips the hit point
// and colour checks, and Shift::NONE skips the look at the visual. SPREAD, with -1 and BRICK, is
// therefore checked for its shift but not for hit points.
struct CodeCase {
    C code;
    EItem kind;
    int hitPoints = -1; // for the items that count hit points
    Shift shift = Shift::NONE;
    bool colored = false;
};

class CellCodeTest : public BoardBuildTest, public ::testing::WithParamInterface<CodeCase> {};

// Puts a single code on an otherwise empty board, so anything found in another cell must have come
// from that one code.
TEST_P(CellCodeTest, EveryCodeBecomesItsItemInItsStartingState) {
    const CodeCase& c = GetParam();
    Level lv = EmptyLevel();
    Put(lv, 3, 4, c.code);
    ASSERT_TRUE(Build(lv)) << ToString(c.code);

    const ItemPtr& item = L1(3, 4);
    ASSERT_TRUE(item) << ToString(c.code);
    EXPECT_EQ(item->ItemType, c.kind) << ToString(c.code);
    for (int i = 0; i < board.L1Length(); ++i) {
        // Index 39 is the cell that was filled; the other cells must hold null pointers.
        if (i != 4 * BOARD_WIDTH + 3) {
            EXPECT_FALSE(board.GetAtL1Index(i)) << "cell " << i;
        }
    }
    // NO_CELL places an item of its own kind, unlike EMPTY_CELL, which leaves the pointer null.
    // Only its kind is checked.
    if (c.kind == EItem::NO_CELL) return;
    EXPECT_EQ(item->GetPosition(), Core::Vector2(3.f, 4.f));

    if (c.hitPoints >= 0) {
        // The cast is itself a check: a kind listed with hit points must derive from the class
        // that counts them.
        auto* hp = dynamic_cast<MatchEffectedWithHitPointItem*>(item.get());
        ASSERT_NE(hp, nullptr);
        EXPECT_EQ(hp->HitPoints, c.hitPoints);
        EXPECT_EQ(hp->IsColored(), c.colored);
    }
    if (c.shift != Shift::NONE) {
        const DisplayOffsets& o = env.Cells.Offsets();
        // The item's own position stays on the whole cell, (3, 4); only its visual is moved. The
        // expected shift comes from the same offsets the items use, so changing an offset does not
        // break the test.
        const Core::Vector2 shift = c.shift == Shift::CELL ? o.ShiftByCellOnly : o.ShiftBricksPos;
        const HeadlessVisual* look = Look(item);
        ASSERT_NE(look, nullptr);
        EXPECT_EQ(look->Position, Core::Vector2(3.f, 4.f) + shift);
        // Sorting depends on the row, here 4, and not on the column.
        EXPECT_EQ(look->Sorting, ItemSortHelper::GetSortInBoardForCell(4));
    }
}

// The code's name becomes the test's name, and GoogleTest wants those unique, so a code may be
// listed once. Kinds may repeat: both rocket codes expect ROCKET, and ItemsStartInTheirStates
// tells their directions apart.
INSTANTIATE_TEST_SUITE_P(
    Codes, CellCodeTest,
    ::testing::Values(
        CodeCase{C::NO_CELL, EItem::NO_CELL}, CodeCase{C::RED_BRICK, EItem::RED_BRICK},
        CodeCase{C::YELLOW_BRICK, EItem::YELLOW_BRICK}, CodeCase{C::PURPLE_BRICK, EItem::PURPLE_BRICK},
        CodeCase{C::BLUE_BRICK, EItem::BLUE_BRICK}, CodeCase{C::ORANGE_BRICK, EItem::ORANGE_BRICK},
        CodeCase{C::GREEN_BRICK, EItem::GREEN_BRICK}, CodeCase{C::ROCKET_H, EItem::ROCKET},
        CodeCase{C::ROCKET_V, EItem::ROCKET}, CodeCase{C::BOMB, EItem::BOMB},
        CodeCase{C::DISCO_RED, EItem::COLOR_BALL_RED}, CodeCase{C::DISCO_YELLOW, EItem::COLOR_BALL_YELLOW},
        CodeCase{C::DISCO_PURPLE, EItem::COLOR_BALL_PURPLE}, CodeCase{C::DISCO_BLUE, EItem::COLOR_BALL_BLUE},
        CodeCase{C::DISCO_ORANGE, EItem::COLOR_BALLO_ORANGE},
        CodeCase{C::DISCO_GREEN, EItem::COLOR_BALL_GREEN},
        CodeCase{C::BALOON, EItem::BALOON, 1, Shift::CELL, false},
        CodeCase{C::BALOON_RED, EItem::BALOON_RED, 1, Shift::CELL, true},
        CodeCase{C::BALOON_YELLOW, EItem::BALOON_YELLOW, 1, Shift::CELL, true},
        CodeCase{C::BALOON_PURPLE, EItem::BALOON_PURPLE, 1, Shift::CELL, true},
        CodeCase{C::BALOON_BLUE, EItem::BALOON_BLUE, 1, Shift::CELL, true},
        CodeCase{C::BALOON_GREEN, EItem::BALOON_GREEN, 1, Shift::CELL, true},
        CodeCase{C::FALLING_TOY, EItem::FALLING_TOY}, CodeCase{C::BOX_1, EItem::BOX, 1, Shift::BRICK, false},
        CodeCase{C::BOX_2, EItem::BOX, 2, Shift::BRICK, false},
        CodeCase{C::BOX_3, EItem::BOX, 3, Shift::BRICK, false},
        CodeCase{C::BOX_RED_1, EItem::BOX_RED, 1, Shift::BRICK, true},
        CodeCase{C::BOX_RED_3, EItem::BOX_RED, 3, Shift::BRICK, true},
        CodeCase{C::BOX_YELLOW_2, EItem::BOX_YELLOW, 2, Shift::BRICK, true},
        CodeCase{C::BOX_PURPLE_1, EItem::BOX_PURPLE, 1, Shift::BRICK, true},
        CodeCase{C::BOX_PURPLE_3, EItem::BOX_PURPLE, 3, Shift::BRICK, true},
        CodeCase{C::BOX_BLUE_2, EItem::BOX_BLUE, 2, Shift::BRICK, true},
        CodeCase{C::BOX_BLUE_3, EItem::BOX_BLUE, 3, Shift::BRICK, true},
        CodeCase{C::BOX_METAL, EItem::BOX_METAL}, CodeCase{C::HIT_AND_RESCUE, EItem::HIT_AND_RESCUE},
        CodeCase{C::TWO_HITS, EItem::TWO_HITS, 2, Shift::CELL, false},
        CodeCase{C::THREE_HITS, EItem::THREE_HITS, 3, Shift::CELL, false},
        CodeCase{C::SPREAD, EItem::SPREAD, -1, Shift::BRICK}, CodeCase{C::STRONG_FISH, EItem::STRONG_FISH},
        CodeCase{C::ON_OFF, EItem::ON_OFF}, CodeCase{C::BUBBLE_MAKER, EItem::BUBBLE_MAKER},
        CodeCase{C::FALLING_AFTER_HIT, EItem::FALIING_AFTER_HITTING},
        CodeCase{C::OPEN_CLOSE_OPEN, EItem::OPEN_CLOSE}, CodeCase{C::OPEN_CLOSE_CLOSE, EItem::OPEN_CLOSE}),
    [](const auto& info) { return std::string(ToString(info.param.code)); });

// Such codes are no error: the build must succeed and leave null pointers, unlike a big item that
// does not fit, which refuses the whole level.
TEST_F(BoardBuildTest, CodesThatPlaceNothingLeaveTheirCellEmpty) {
    Level lv = EmptyLevel();
    Put(lv, 0, 0, C::BIG_2);
    Put(lv, 1, 0, C::BIG_3);
    Put(lv, 2, 0, C::BIG_4);
    Put(lv, 3, 0, C::LAST);
    // The cast brings in a plain number in place of a named code, and the builder has to pass over
    // it in the same way.
    Put(lv, 4, 0, static_cast<C>(200));
    ASSERT_TRUE(Build(lv));
    for (int i = 0; i < board.L1Length(); ++i)
        EXPECT_FALSE(board.GetAtL1Index(i)) << "cell " << i;
    EXPECT_EQ(board.L1Length(), BOARD_CELLS);
    EXPECT_EQ(board.L2Length(), 0);
}

TEST_F(BoardBuildTest, ItemsStartInTheirStates) {
    Level lv = EmptyLevel();
    Put(lv, 0, 0, C::OPEN_CLOSE_OPEN);
    Put(lv, 1, 0, C::OPEN_CLOSE_CLOSE);
    Put(lv, 2, 0, C::ROCKET_H);
    Put(lv, 3, 0, C::ROCKET_V);
    Put(lv, 4, 0, C::ON_OFF);
    Put(lv, 5, 0, C::BUBBLE_MAKER);
    Put(lv, 6, 0, C::FALLING_AFTER_HIT);
    ASSERT_TRUE(Build(lv));
    // static_pointer_cast does not check the type. It relies on each code giving its proper kind,
    // which CellCodeTest covers for all the codes used here.
    EXPECT_TRUE(std::static_pointer_cast<OpenCloseItem>(L1(0, 0))->IsOpen);
    EXPECT_FALSE(std::static_pointer_cast<OpenCloseItem>(L1(1, 0))->IsOpen);
    EXPECT_EQ(std::static_pointer_cast<RocketItem>(L1(2, 0))->Direction, EROCKET_DIRECTION::HORIZONTAL);
    EXPECT_EQ(std::static_pointer_cast<RocketItem>(L1(3, 0))->Direction, EROCKET_DIRECTION::VERTICAL);
    EXPECT_FALSE(std::static_pointer_cast<OnOffItem>(L1(4, 0))->IsOn);
    EXPECT_TRUE(std::static_pointer_cast<BubbleMakerItem>(L1(5, 0))->IsOn);
    EXPECT_FALSE(std::static_pointer_cast<FallingAfterHittingItem>(L1(6, 0))->IsHitted);
}

// Two cells are fixed, a blue brick at index 40 and a bomb at index 41, which leaves 79 random
// ones. Blue is not among the active colours, so it would show up if a random draw ignored them.
TEST_F(BoardBuildTest, RandomBricksTakeActiveColoursFromTheGameSourceAndAreListed) {
    Level lv = EmptyLevel();
    lv.ActiveColors = colors({ECOLOR::RED, ECOLOR::GREEN});
    for (auto& c : lv.CellsLayer1)
        c.Layer1 = C::RANDOM_BRCIK;
    Put(lv, 4, 4, C::BLUE_BRICK);
    Put(lv, 5, 4, C::BOMB);

    // Seeding has to come before the build, since the random bricks are drawn during it.
    session.Seed(99);
    const BoardBuild built = Build(lv);
    ASSERT_TRUE(built);
    std::set<EItem> kinds;
    std::vector<EItem> first;
    for (int i = 0; i < BOARD_CELLS; ++i) {
        if (i == 4 * BOARD_WIDTH + 5) continue;
        const EItem k = board.GetAtL1Index(i)->ItemType;
        first.push_back(k);
        // The blue brick is left out of the colours but stays in the list that is compared with
        // the second build.
        if (i != 4 * BOARD_WIDTH + 4) kinds.insert(k);
    }
    // Equal sets mean that no other colour was drawn and that both active ones were. The fixed
    // seed makes this repeatable.
    EXPECT_EQ(kinds, (std::set<EItem>{EItem::RED_BRICK, EItem::GREEN_BRICK}));
    // 81 cells less the bomb give 80: the fixed blue brick is listed along with the random ones.
    EXPECT_EQ(built.BrickCells.size(), static_cast<size_t>(BOARD_CELLS - 1))
        << "every brick cell but the bomb's";
    EXPECT_TRUE(std::is_sorted(built.BrickCells.begin(), built.BrickCells.end()));
    EXPECT_EQ(provider.FallingProvided(), 0) << "starting bricks are not refill bricks";

    // The same seed gives the same board, whatever was drawn for looks.
    session.Seed(99);
    // The draws for looks must come from a separate sequence. If they shared the game's, these 50
    // would shift every brick of the second build.
    for (int i = 0; i < 50; ++i)
        session.LookRandom().Value();
    ASSERT_TRUE(Build(lv));
    std::vector<EItem> again;
    for (int i = 0; i < BOARD_CELLS; ++i)
        if (i != 4 * BOARD_WIDTH + 5) again.push_back(board.GetAtL1Index(i)->ItemType);
    EXPECT_EQ(again, first);
}

// A big item is coded in its lower-left cell only and spreads right and up. The one at (3, 2) also
// takes (4, 2), (3, 3) and (4, 3), and the one at (7, 7) just fits, ending at the board's last
// cell.
TEST_F(BoardBuildTest, BigItemsFillTheirFourCellsWithOneSharedState) {
    Level lv = EmptyLevel();
    Put(lv, 0, 0, C::BIG_9_HIT);
    Put(lv, 3, 2, C::BIG_4_CLR_HIT);
    Put(lv, 7, 7, C::SANDCASTLE);
    const BoardBuild built = Build(lv);
    ASSERT_TRUE(built) << built.error;

    struct Big {
        int x, y;
        EItem first;
    };
    for (const Big b :
         {Big{0, 0, EItem::BIG_9_HIT_1}, Big{3, 2, EItem::BIG_4_CLRS_1}, Big{7, 7, EItem::SANDCASTLE_1}}) {
        const ItemPtr parts[4] = {L1(b.x, b.y), L1(b.x + 1, b.y), L1(b.x, b.y + 1), L1(b.x + 1, b.y + 1)};
        for (int i = 0; i < 4; ++i) {
            ASSERT_TRUE(parts[i]);
            // The part kinds are consecutive values in the order of the parts array: lower left,
            // lower right, upper left, upper right. For the item at (3, 2) the part at (4, 3) is
            // thus the first kind plus 3. Reordering these enumerators would break this.
            EXPECT_EQ(ToInt(parts[i]->ItemType), ToInt(b.first) + i);
            EXPECT_EQ(parts[i]->GetPosition(),
                      Core::Vector2(static_cast<float>(b.x), static_cast<float>(b.y)))
                << "all parts stand at the lower-left corner";
        }
    }
    auto n9a = std::static_pointer_cast<BigHit9Item>(L1(0, 0));
    auto n9d = std::static_pointer_cast<BigHit9Item>(L1(1, 1));
    // Compares the pointers, not the contents, of two opposite corners: a hit on either part has
    // to count down the same hit points.
    EXPECT_EQ(n9a->SharedData, n9d->SharedData);
    EXPECT_EQ(n9a->SharedData->HitPoints, 9);
    EXPECT_EQ(std::static_pointer_cast<SandcastleItem>(L1(8, 8))->SharedData->HitPoints, 3);
    EXPECT_EQ(std::static_pointer_cast<Big4ClrsItem>(L1(3, 2))->SharedData,
              std::static_pointer_cast<Big4ClrsItem>(L1(4, 3))->SharedData);
    EXPECT_EQ(built.Counts.Big9Hit, 1);
    EXPECT_EQ(built.Counts.Big4Clrs, 1) << "once per item, not per cell";
    EXPECT_EQ(built.Counts.Sandcastles, 1);
    EXPECT_EQ(env.Pool.OccupiedCount(EVisualKind::STAND_WOOD), 1) << "one visual per item";
}

// A coveredX of -1 means that no second item is placed. says is a piece of the expected error
// text, so the whole message need not be repeated in each case.
struct BadLevelCase {
    const char* name;
    int x, y;
    C code;
    int coveredX = -1, coveredY = -1;
    C covered = C::EMPTY_CELL;
    const char* says;
};

class BadLevelTest : public BoardBuildTest, public ::testing::WithParamInterface<BadLevelCase> {};

// The board is given known contents first and compared as text afterwards. The builder must
// therefore find the misfit before it changes any cell, not halfway through.
TEST_P(BadLevelTest, ABigItemThatDoesNotFitRefusesTheLevelAndLeavesTheBoard) {
    const BadLevelCase& c = GetParam();
    Start("R R B Y\n");
    const std::string before = Text();
    Level lv = EmptyLevel();
    Put(lv, c.x, c.y, c.code);
    if (c.coveredX >= 0) Put(lv, c.coveredX, c.coveredY, c.covered);
    const BoardBuild built = Build(lv);
    EXPECT_FALSE(built);
    EXPECT_NE(built.error.find(c.says), std::string::npos) << built.error;
    EXPECT_EQ(Text(), before);
}

// Column 8 and row 8 are the last ones, so a 2 x 2 item starting there has no room to the right or
// above. The third case fills only the diagonal cell (3, 3), the one farthest from the item's own
// cell (2, 2).
INSTANTIATE_TEST_SUITE_P(
    Levels, BadLevelTest,
    ::testing::Values(BadLevelCase{"RightColumn", 8, 3, C::BIG_9_HIT, -1, -1, C::EMPTY_CELL,
                                   "cell (8, 3): 2 x 2 item BIG_9_HIT in the rightmost column"},
                      BadLevelCase{"TopRow", 2, 8, C::SANDCASTLE, -1, -1, C::EMPTY_CELL, "in the top row"},
                      BadLevelCase{"CoversAnItem", 2, 2, C::BIG_4_CLR_HIT, 3, 3, C::RED_BRICK,
                                   "covers cell (3, 3), which holds RED_BRICK"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BoardBuildTest, ABigItemPastAShortLevelIsRefused) {
    Level lv = EmptyLevel();
    // Leaves two rows, indices 0 to 17. The item at (0, 1) needs 9, 10, 18 and 19, and the last
    // two do not exist. It is in neither the top row nor the right column of the board, so only a
    // check against the level's own length can refuse it.
    lv.CellsLayer1.resize(2 * BOARD_WIDTH);
    Put(lv, 0, 1, C::BIG_9_HIT);
    const BoardBuild built = Build(lv);
    EXPECT_FALSE(built);
    EXPECT_NE(built.error.find("reaches past the level's 18 cells"), std::string::npos) << built.error;
}

// ---- Multi-hit groups

TEST_F(BoardBuildTest, TouchingMultiHitCellsFormOneGroupInFloodOrder) {
    Level lv = EmptyLevel();
    // An L of three: (1, 1), (0, 2), (1, 2). Flooding from (1, 1) reaches (1, 2) before (0, 2).
    Put(lv, 1, 1, C::MULTI_HIT);
    Put(lv, 0, 2, C::MULTI_HIT);
    Put(lv, 1, 2, C::MULTI_HIT);
    // Two cells that touch only at a corner: two groups of one.
    Put(lv, 5, 5, C::MULTI_HIT);
    Put(lv, 6, 6, C::MULTI_HIT);
    ASSERT_TRUE(Build(lv));

    auto part = [&](int x, int y) { return std::static_pointer_cast<MultiHitItem>(L1(x, y)); };
    const auto shared = part(1, 1)->SharedData;
    // A group gets one hit point for each of its cells.
    EXPECT_EQ(shared->HitPoints, 3);
    // The indices stand in the order the flood found them, not sorted: (1, 1) is 10, (1, 2) is 19
    // and (0, 2) is 18.
    EXPECT_EQ(shared->Connected, (std::vector<int>{10, 19, 18}));
    EXPECT_EQ(part(0, 2)->SharedData, shared);
    EXPECT_EQ(part(1, 2)->SharedData, shared);
    // Unlike the parts of a big item, each cell of a group keeps its own position.
    for (auto [x, y] : {std::pair{1, 1}, std::pair{0, 2}, std::pair{1, 2}})
        EXPECT_EQ(part(x, y)->GetPosition(), Core::Vector2(static_cast<float>(x), static_cast<float>(y)));

    // Different pointers mean separate groups: touching at a corner does not join cells, and each
    // group has its own single hit point.
    EXPECT_NE(part(5, 5)->SharedData, part(6, 6)->SharedData);
    EXPECT_EQ(part(5, 5)->SharedData->HitPoints, 1);
    EXPECT_EQ(part(6, 6)->SharedData->Connected, (std::vector<int>{60}));
}

// Looking at index + 1 alone would join these two cells, so the search for neighbours has to
// respect the column as well.
TEST_F(BoardBuildTest, AMultiHitGroupDoesNotWrapAroundTheBoardEdge) {
    Level lv = EmptyLevel();
    Put(lv, 8, 0, C::MULTI_HIT); // index 8
    Put(lv, 0, 1, C::MULTI_HIT); // index 9: the next index, but on the other side of the board
    ASSERT_TRUE(Build(lv));
    EXPECT_NE(std::static_pointer_cast<MultiHitItem>(L1(8, 0))->SharedData,
              std::static_pointer_cast<MultiHitItem>(L1(0, 1))->SharedData);
}

// ---- Layer 2

TEST_F(BoardBuildTest, LayerTwoHoldsJelliesAndBubblesOverTheirCells) {
    Level lv = EmptyLevel();
    Put(lv, 2, 3, C::RED_BRICK);
    // Layer 2 is deliberately shorter than the board: 40 entries end in row 4, and the jelly at
    // (2, 3) is index 29. The board must keep that length and not fill it up to 81.
    lv.CellsLayer2.assign(40, CellLayer2{ECELL_L2_TYPE::NO_CELL});
    lv.CellsLayer2[3 * BOARD_WIDTH + 2].Layer2 = ECELL_L2_TYPE::WRAP_JELLY;
    lv.CellsLayer2[1].Layer2 = ECELL_L2_TYPE::BUBBLE;
    const BoardBuild built = Build(lv);
    ASSERT_TRUE(built);
    EXPECT_EQ(board.L2Length(), 40);

    const ItemPtr& jelly = board.GetAtL2Index(3 * BOARD_WIDTH + 2);
    ASSERT_TRUE(jelly);
    EXPECT_EQ(jelly->ItemType, EItem::WRAP_JELLY);
    // A jelly is sorted by its row, while a bubble has one sorting value wherever it is.
    EXPECT_EQ(Look(jelly)->Sorting, ItemSortHelper::GetSortInBoardForWrapJelly(3));
    EXPECT_EQ(Look(jelly)->Position, Core::Vector2(2.f, 3.f) + env.Cells.Offsets().ShiftBricksPos);
    EXPECT_EQ(board.GetAtL1Index(3 * BOARD_WIDTH + 2)->ItemType, EItem::RED_BRICK)
        << "the brick lies under it";

    const ItemPtr& bubble = board.GetAtL2Index(1);
    ASSERT_TRUE(bubble);
    EXPECT_EQ(bubble->ItemType, EItem::BUBBLE);
    EXPECT_EQ(Look(bubble)->Sorting, ItemSortHelper::BUBBLES);
    EXPECT_EQ(bubble->GetPosition(), Core::Vector2(1.f, 0.f));
    EXPECT_EQ(built.Counts.WrapJellies, 1);
    EXPECT_EQ(built.Counts.Bubbles, 1);
}

// The length depends on a code in layer 1: five entries become 81 when a bubble maker is present.
// The bubble at index 4 shows that growing the layer does not lose what the level put there.
TEST_F(BoardBuildTest, ABubbleMakerGrowsLayerTwoToTheWholeBoard) {
    Level lv = EmptyLevel();
    lv.CellsLayer2.assign(5, CellLayer2{ECELL_L2_TYPE::NO_CELL});
    lv.CellsLayer2[4].Layer2 = ECELL_L2_TYPE::BUBBLE;
    Put(lv, 4, 4, C::BUBBLE_MAKER);
    ASSERT_TRUE(Build(lv));
    EXPECT_EQ(board.L2Length(), BOARD_CELLS) << "bubbles can be blown onto every cell";
    ASSERT_TRUE(board.GetAtL2Index(4)) << "layer 2 is still filled after growing";

    // Built on the same board after the grown one, so the layer also has to shrink back from 81 to
    // 5.
    Level plain = EmptyLevel();
    plain.CellsLayer2.assign(5, CellLayer2{ECELL_L2_TYPE::NO_CELL});
    ASSERT_TRUE(Build(plain));
    EXPECT_EQ(board.L2Length(), 5) << "without a maker layer 2 keeps the level's length";
}

// Each code in the two rows appears once; the second spread in row 3 makes a count of 2, which a
// mere "present" flag would not give.
TEST_F(BoardBuildTest, CountsSizeThePoolsAsTheScreenCountsThem) {
    Level lv = EmptyLevel();
    // Both arrays need BOARD_WIDTH entries, because the loop below reads one for every column.
    const C row0[] = {C::BALOON, C::BALOON_BLUE, C::BOX_RED_1,      C::BOX_YELLOW_2, C::BOX_BLUE_3,
                      C::BOX_2,  C::BOX_METAL,   C::HIT_AND_RESCUE, C::TWO_HITS};
    const C row1[] = {C::THREE_HITS,      C::SPREAD,           C::STRONG_FISH,
                      C::ON_OFF,          C::BUBBLE_MAKER,     C::FALLING_AFTER_HIT,
                      C::OPEN_CLOSE_OPEN, C::OPEN_CLOSE_CLOSE, C::MULTI_HIT};
    for (int x = 0; x < BOARD_WIDTH; ++x) {
        Put(lv, x, 0, row0[x]);
        Put(lv, x, 1, row1[x]);
    }
    Put(lv, 0, 3, C::SPREAD);
    Put(lv, 1, 3, C::ROCKET_H);
    Put(lv, 2, 3, C::FALLING_TOY);
    lv.CellsLayer2.assign(BOARD_CELLS, CellLayer2{ECELL_L2_TYPE::NO_CELL});
    lv.CellsLayer2[50].Layer2 = ECELL_L2_TYPE::WRAP_JELLY;
    lv.CellsLayer2[51].Layer2 = ECELL_L2_TYPE::BUBBLE;
    lv.CellsLayer2[52].Layer2 = ECELL_L2_TYPE::BUBBLE;
    const BoardBuild built = Build(lv);
    ASSERT_TRUE(built);

    // Yellow 2 and blue 3 count both as coloured boxes and in ColoredBoxes23, while red 1 counts
    // only as coloured, giving 3 and 2. Both open and closed codes go into OpenClose. Fields not
    // set here keep their defaults, so the rocket, the toy and the plain box must not raise any of
    // them.
    BoardCounts expected;
    expected.Balloons = 2;
    expected.ColoredBoxes = 3;
    expected.ColoredBoxes23 = 2;
    expected.MetalBoxes = 1;
    expected.HitAndRescue = 1;
    expected.TwoHits = 1;
    expected.ThreeHits = 1;
    expected.Spreads = 2;
    expected.StrongFish = 1;
    expected.OnOff = 1;
    expected.BubbleMakers = 1;
    expected.FallingAfterHit = 1;
    expected.OpenClose = 2;
    expected.WrapJellies = 1;
    expected.Bubbles = 2;
    EXPECT_EQ(built.Counts, expected);
}

// ---- Setting a level up

class LevelSetupTest : public BoardBuildTest {
  protected:
    // Made anew for each test, so a test can change its level freely. The two reds at (0, 0) and
    // (1, 0) form a sure match; the brick beside them is random.
    Level lv = [] {
        Level l = EmptyLevel();
        l.Moves = 17;
        l.Goals = {{EGOAL::RED_BRICK, 4}};
        Put(l, 0, 0, C::RED_BRICK);
        Put(l, 1, 0, C::RED_BRICK);
        Put(l, 2, 0, C::RANDOM_BRCIK);
        return l;
    }();
    TestGoalSlot redSlot;
};

TEST_F(LevelSetupTest, RunsTheLevelStartInOrderAndLeavesTapsOffUntilPlayStarts) {
    auto& data = session.Data();
    // Leftovers from an earlier level: values other than zero are needed to see that the setup
    // resets them.
    data.Score = 123;
    data.MoreMovesCount = 2;
    redSlot.value = 4;
    std::vector<int> shown;
    LevelScreenParts parts;
    parts.GoalsUI = {{EGOAL::RED_BRICK, &redSlot}};
    // Keeps every number sent to the moves display, so the check for exactly one entry, 17, also
    // catches a second, needless update.
    parts.TxtMoves = [&](int m) { shown.push_back(m); };

    const BoardBuild built = SetUpLevel(session, lv, 0, board, goals, moves, gp, screen, parts);
    ASSERT_TRUE(built) << built.error;
    ASSERT_TRUE(data.Level);
    EXPECT_EQ(*data.Level, lv);
    EXPECT_EQ(data.Score, 0);
    EXPECT_EQ(data.MoreMovesCount, 0);
    EXPECT_EQ(data.MovesLeft, 17);
    EXPECT_EQ(shown, std::vector<int>{17});
    EXPECT_EQ(built.BrickCells, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(KindAt(0, 0), EItem::RED_BRICK);
    EXPECT_EQ(gp.GPStatus, GamePlay::Status::IDLE);

    // The cell holds one of the two matching reds, so this touch would cost a move if taps were
    // open. The same cell is tapped again after StartPlayBoard and then takes the count from 17 to
    // 16.
    gp.BoardTouchedAt(0, 0);
    EXPECT_EQ(data.MovesLeft, 17) << "taps stay off until the play starts";
    gp.StartPlayBoard();
    TapFrame(0, 0);
    EXPECT_EQ(data.MovesLeft, 16);
    // The two fixed reds bring the goal from 4 down to 2. The random brick at (2, 0) may be red as
    // well and make it 1, hence "at most".
    EXPECT_LE(goals.GetCount(EGOAL::RED_BRICK), 2);
    EXPECT_LE(data.Level->Goals[0].Count, 2) << "the stored level's own goal record is counted down";
    EXPECT_EQ(lv.Goals[0].Count, 4) << "the caller's record is left alone";
}

TEST_F(LevelSetupTest, ALevelThatCannotBeBuiltIsRefusedBeforeTheBoardIsTouched) {
    Start("R R B Y\n");
    const std::string before = Text();
    Put(lv, 8, 0, C::BIG_9_HIT);
    const BoardBuild built = SetUpLevel(session, lv, 3, board, goals, moves, gp, screen);
    EXPECT_FALSE(built);
    EXPECT_NE(built.error.find("rightmost column"), std::string::npos) << built.error;
    EXPECT_EQ(Text(), before);
    // Ease 3 was asked for, so an empty ease shows that the refusal came before the provider's
    // setup.
    EXPECT_FALSE(provider.CurrentEase()) << "the provider was not set up";

    provider.SetItemFactory(nullptr);
    // Takes the big item out again, so the missing factory is the only reason left to refuse.
    Put(lv, 8, 0, C::EMPTY_CELL);
    const BoardBuild noFactory = SetUpLevel(session, lv, 0, board, goals, moves, gp, screen);
    EXPECT_FALSE(noFactory);
    EXPECT_NE(noFactory.error.find("no item factory"), std::string::npos);
    provider.SetItemFactory(&env.Factory);
}

// The argument refers to the very record that the setup stores into. The level must not be cleared
// or half overwritten before it has been read; the equal record and the goal of 4 show that it
// survives.
TEST_F(LevelSetupTest, TheSameRecordCanBeSetUpFromTheGameDataItself) {
    auto& data = session.Data();
    data.Level = lv;
    ASSERT_TRUE(SetUpLevel(session, *data.Level, 0, board, goals, moves, gp, screen));
    EXPECT_EQ(*data.Level, lv);
    EXPECT_EQ(goals.GetCount(EGOAL::RED_BRICK), 4);
}

// ---- The ease over refill bricks

TEST_F(LevelSetupTest, WithEaseFourAndFourColoursTheEaseColourChangesEveryFifthRefillAndIsRare) {
    ASSERT_TRUE(SetUpLevel(session, lv, 4, board, goals, moves, gp, screen));
    ASSERT_TRUE(provider.CurrentEase());
    EXPECT_FLOAT_EQ(provider.CurrentEase()->Chance(), 1.f / 12.f);
    EXPECT_EQ(provider.FallingProvided(), 0);

    const int draws = 24000;
    int easeDrawn = 0;
    std::map<ECOLOR, int> perColour;
    for (int i = 1; i <= draws; ++i) {
        const ECOLOR before = provider.CurrentEase()->EaseClr();
        auto brick = provider.ProvideFallingItem(0, 12.f);
        const ECOLOR ease = provider.CurrentEase()->EaseClr();
        // The colour changes on bricks 5, 10, 15 and so on, within the call itself. The colour
        // read before the call shows the change, and the brick is then counted against the one
        // read after it.
        ASSERT_EQ(ease != before, i % 5 == 0) << "refill brick " << i;
        perColour[brick->Color()] += 1;
        if (brick->Color() == ease) ++easeDrawn;
        brick->Release();
    }
    // 1/12 of 24000 is 2000, with a standard deviation of about 43.
    EXPECT_NEAR(easeDrawn, draws / 12, 180);
    for (ECOLOR c : {ECOLOR::RED, ECOLOR::YELLOW, ECOLOR::BLUE, ECOLOR::GREEN})
        EXPECT_NEAR(perColour[c], draws / 4, 300) << "every colour takes its turn as the rare one";
    // The loop above adds an entry for any of the four colours that is missing, so a size other
    // than 4 can only mean that a colour outside the level was drawn.
    EXPECT_EQ(perColour.size(), 4u);
}

// With one colour there is no other to draw in place of a rare one. The setup must still succeed,
// although ease 6 is asked for, and leave the ease empty, so that every refill brick is purple.
TEST_F(LevelSetupTest, ALevelOfOneColourPlaysWithoutEase) {
    lv.ActiveColors = colors({ECOLOR::PURPLE});
    ASSERT_TRUE(SetUpLevel(session, lv, 6, board, goals, moves, gp, screen));
    EXPECT_FALSE(provider.CurrentEase());
    for (int i = 0; i < 20; ++i) {
        auto brick = provider.ProvideFallingItem(0, 12.f);
        EXPECT_EQ(brick->ItemType, EItem::PURPLE_BRICK);
        brick->Release();
    }
}

} // namespace
} // namespace Velbo::Testing
