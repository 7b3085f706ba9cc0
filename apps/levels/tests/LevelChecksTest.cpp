/*
 * Holds CheckLevel to an exact list of problems for a table of small levels. A case takes one good
 * level, applies an edit to it, and states the place, index, message part and record flag of the
 * problems that must come back, in order. Because the start is clean, whatever is listed stems
 * from the edit. Two further tests pin the wording that Problem::Location gives for a place, and
 * run the checks over generated levels, which must come back clean.
 */
#include <functional>

#include <gtest/gtest.h>

#include "apps/levels/LevelChecks.h"
#include "apps/levels/tests/LevelGen.h"

namespace Velbo::Levels {
namespace {

using L1 = ECELL_L1_TYPE;
using L2 = ECELL_L2_TYPE;
using W = Problem::Where;

// 81 red bricks, red active, 10 moves, goal 10 red bricks: nothing wrong with it.
Level baseLevel() {
    // Layer 2 stays empty and the one goal has index 0, so the first goal that a case pushes has
    // index 1 in the expected problems.
    Level lv;
    lv.ActiveColors.RED = true;
    lv.Moves = 10;
    lv.Goals = {{EGOAL::RED_BRICK, 10}};
    lv.CellsLayer1.assign(BOARD_CELLS, {L1::RED_BRICK});
    return lv;
}

// Cells run row by row from the bottom left: at(8, 2) is 2 * 9 + 8 = 26, and y 8 is the top row.
// An x of 9 would mean the first cell of the next row, so callers keep x and y within 0 to 8.
int at(int x, int y) {
    return y * BOARD_WIDTH + x;
}

// The cell must already be stored, since the index goes to the vector unchecked; a case that
// shortens the layer has to put its items inside what is left.
void put(Level& lv, int x, int y, L1 code) {
    lv.CellsLayer1[at(x, y)].Layer1 = code;
}

// The anchor is the lower left cell of the block, so x and y may be at most 7. The three covered
// cells are overwritten too, because the red bricks of the base level would otherwise be reported
// as covered items.
void putBig(Level& lv, int x, int y, L1 anchor) {
    put(lv, x, y, anchor);
    put(lv, x + 1, y, L1::BIG_2);
    put(lv, x, y + 1, L1::BIG_3);
    put(lv, x + 1, y + 1, L1::BIG_4);
}

// Overwrites from index 0 upwards: a count of 20 takes rows 0 and 1 and two cells of row 2, and
// the other cells keep their code.
void fill(Level& lv, L1 code, int count) {
    for (int i = 0; i < count; ++i)
        lv.CellsLayer1[i].Layer1 = code;
}

// `index` is a cell index for the layers, a zero-based goal index for goals, and -1 where neither
// applies. `message` need only be part of the real text. `record` defaults to false, so that cases
// about playing the level can leave it out.
struct Expected {
    W place;
    int index;
    const char* message;
    bool record = false;
};

struct CheckCase {
    const char* name;
    std::function<void(Level&)> edit;
    std::vector<Expected> problems; // exactly these, in this order
};
// GoogleTest finds this by argument-dependent lookup and prints the case name for a parameter;
// without it the struct would be shown as raw bytes.
void PrintTo(const CheckCase& c, std::ostream* os) {
    *os << c.name;
}

class LevelChecks : public ::testing::TestWithParam<CheckCase> {};

TEST_P(LevelChecks, ListsExactlyTheProblemsOfTheLevel) {
    Level lv = baseLevel();
    GetParam().edit(lv);
    const std::vector<Problem> got = CheckLevel(lv);
    // Gathered up front so that a failed expectation shows the complete list and not just the
    // entry that differs.
    std::string all;
    for (const Problem& p : got)
        all += p.Location(lv) + ": " + p.Message + "\n";
    // This has to be an ASSERT: the loop below uses one index for both lists, and a longer `got`
    // would read past the end of the expected ones.
    ASSERT_EQ(got.size(), GetParam().problems.size()) << all;
    for (size_t i = 0; i < got.size(); ++i) {
        const Expected& e = GetParam().problems[i];
        EXPECT_EQ(got[i].Place, e.place) << all;
        EXPECT_EQ(got[i].Index, e.index) << all;
        EXPECT_NE(got[i].Message.find(e.message), std::string::npos) << "wanted '" << e.message << "' in\n"
                                                                     << all;
        EXPECT_EQ(got[i].Record, e.record) << all;
    }
}

// The case names end up in the test names, so they must be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, LevelChecks,
    ::testing::Values(
        CheckCase{"clean", [](Level&) {}, {}},
        CheckCase{"zero_moves", [](Level& lv) { lv.Moves = 0; }, {{W::Moves, -1, "must be above 0"}}},
        CheckCase{"no_colour",
                  [](Level& lv) { lv.ActiveColors = {}; },
                  {{W::Colors, -1, "no active colour"}}}, // the placed red bricks still meet the goal
        CheckCase{"inactive_colour_but_enough_placed_bricks",
                  [](Level& lv) {
                      // Red is off, but the 81 placed bricks already cover the goal of 10, so
                      // nothing is reported.
                      lv.ActiveColors = {};
                      lv.ActiveColors.BLUE = true;
                  },
                  {}},
        CheckCase{"inactive_colour_too_few_placed",
                  [](Level& lv) {
                      lv.ActiveColors = {};
                      lv.ActiveColors.BLUE = true;
                      lv.CellsLayer1.assign(BOARD_CELLS, {L1::BLUE_BRICK});
                      // Nine red bricks are one short of the goal of 10, and with red off the
                      // shortfall is reported against goal index 0.
                      fill(lv, L1::RED_BRICK, 9);
                  },
                  {{W::Goal, 0, "the board holds 9"}}},
        CheckCase{"anchor_in_right_column",
                  [](Level& lv) { put(lv, 8, 2, L1::SANDCASTLE); },
                  {{W::Layer1, at(8, 2), "in the rightmost column", true}}},
        CheckCase{"anchor_in_top_row",
                  [](Level& lv) { put(lv, 3, 8, L1::BIG_9_HIT); },
                  {{W::Layer1, at(3, 8), "in the top row", true}}},
        CheckCase{"anchor_covers_cells_not_stored",
                  [](Level& lv) {
                      // Leaves 37 cells, index 0 to 36, so (0, 4) is the last one stored. The
                      // anchor at (0, 3) covers 28, 36 and 37; the first two get harmless codes,
                      // which leaves the absent 37 as the one problem.
                      lv.CellsLayer1.resize(at(0, 4) + 1);
                      put(lv, 0, 3, L1::BIG_4_CLR_HIT);
                      put(lv, 1, 3, L1::EMPTY_CELL);
                      put(lv, 0, 4, L1::BIG_3);
                  },
                  {{W::Layer1, at(0, 3), "covers cell (x 1, y 4), which the level does not store", true}}},
        CheckCase{"anchor_covers_items",
                  [](Level& lv) {
                      // The cell above the anchor keeps its BIG_3 and raises nothing, while the
                      // other two covered cells are replaced below. Problems come by anchor index,
                      // 20 before 30, and within an item in the order right, above, diagonal.
                      putBig(lv, 2, 2, L1::BIG_9_HIT);
                      put(lv, 3, 2, L1::BOMB);
                      put(lv, 3, 3, L1::BIG_9_HIT); // overlapping second item, which also fits nowhere
                  },
                  {{W::Layer1, at(2, 2), "covers cell (x 3, y 2), which holds BM (BOMB)", true},
                   {W::Layer1, at(2, 2), "covers cell (x 3, y 3), which holds N9", true},
                   {W::Layer1, at(3, 3), "covers cell (x 4, y 3), which holds R", true},
                   {W::Layer1, at(3, 3), "covers cell (x 3, y 4)", true},
                   {W::Layer1, at(3, 3), "covers cell (x 4, y 4)", true}}},
        CheckCase{"two_by_two_with_empty_cells_fits",
                  [](Level& lv) {
                      // Covered cells may be empty instead of holding the BIG_2 to BIG_4 codes.
                      put(lv, 0, 0, L1::SANDCASTLE);
                      put(lv, 1, 0, L1::EMPTY_CELL);
                      put(lv, 0, 1, L1::EMPTY_CELL);
                      put(lv, 1, 1, L1::EMPTY_CELL);
                  },
                  {}},
        CheckCase{"record_and_play_problems_together",
                  [](Level& lv) {
                      // The edits are made in another order than the problems are expected in:
                      // layer 1 by cell index, then layer 2, then the play problem about moves.
                      // The anchor in the right column is reported once, without further lines
                      // about the cells it would cover.
                      lv.Moves = 0;
                      put(lv, 8, 0, L1::BIG_9_HIT);
                      lv.CellsLayer1[5].Layer1 = static_cast<L1>(77);
                      lv.CellsLayer2.assign(3, {L2::NO_CELL});
                      lv.CellsLayer2[2].Layer2 = static_cast<L2>(9);
                  },
                  {{W::Layer1, 5, "unknown layer-1 code 77", true},
                   {W::Layer1, 8, "in the rightmost column", true},
                   {W::Layer2, 2, "unknown layer-2 code 9", true},
                   {W::Moves, -1, "above 0"}}},
        CheckCase{"too_many_cells",
                  [](Level& lv) { lv.CellsLayer1.resize(82, {L1::RED_BRICK}); },
                  {{W::Level, -1, "layer-1 count 82 is above 81", true}}},
        CheckCase{"no_cells", [](Level& lv) { lv.CellsLayer1.clear(); }, {{W::Level, -1, "layer 1 has no cells"}}},
        CheckCase{"no_goals", [](Level& lv) { lv.Goals.clear(); }, {{W::Level, -1, "no goals"}}},
        CheckCase{"every_goal_zero",
                  [](Level& lv) { lv.Goals = {{EGOAL::RED_BRICK, 0}, {EGOAL::BOX, 0}}; },
                  {{W::Level, -1, "every goal count is 0"}}},
        CheckCase{"unknown_goal_kind",
                  [](Level& lv) { lv.Goals.push_back({static_cast<EGOAL>(40), 2}); },
                  {{W::Goal, 1, "unknown goal kind 40", true}}},
        CheckCase{"repeated_goal_kind",
                  [](Level& lv) { lv.Goals = {{EGOAL::RED_BRICK, 5}, {EGOAL::BOX, 0}, {EGOAL::RED_BRICK, 9}}; },
                  {{W::Goal, 0, "goal 3 has the same kind"}}},
        CheckCase{"box_goal_short",
                  [](Level& lv) {
                      // Four boxes against a goal of 5; the 77 bricks left still satisfy the base
                      // goal.
                      fill(lv, L1::BOX_2, 4);
                      lv.Goals.push_back({EGOAL::BOX, 5});
                  },
                  {{W::Goal, 1, "needs 5 plain boxes (BX1 BX2 BX3) but the board holds 4"}}},
        CheckCase{"box_goal_met_by_mixed_boxes",
                  [](Level& lv) {
                      // One box of each plain kind adds up to 3, and the coloured one serves the
                      // second goal alone.
                      put(lv, 0, 0, L1::BOX_1);
                      put(lv, 1, 0, L1::BOX_2);
                      put(lv, 2, 0, L1::BOX_3);
                      put(lv, 3, 0, L1::BOX_RED_1); // a coloured box is another goal
                      lv.Goals.push_back({EGOAL::BOX, 3});
                      lv.Goals.push_back({EGOAL::BOX_COLORER, 1});
                  },
                  {}},
        CheckCase{"cells_past_the_count_do_not_count",
                  [](Level& lv) {
                      // Shrinking to 10 cells leaves ten two-hit items for a goal of 11. No red
                      // brick remains either, yet the base goal raises nothing because red is
                      // still active.
                      fill(lv, L1::TWO_HITS, 20);
                      lv.CellsLayer1.resize(10);
                      lv.Goals.push_back({EGOAL::TWO_HITS, 11});
                  },
                  {{W::Goal, 1, "needs 11 two-hit items (H2) but the board holds 10"}}},
        CheckCase{"nine_hit_gives_nine_each",
                  [](Level& lv) {
                      // Two items at 9 each give 18, one less than the goal asks for.
                      putBig(lv, 0, 0, L1::BIG_9_HIT);
                      putBig(lv, 4, 4, L1::BIG_9_HIT);
                      lv.Goals.push_back({EGOAL::BIG_9_HIT, 19});
                  },
                  {{W::Goal, 1, "the board's 2 nine-hit items (N9) give 18 (9 each)"}}},
        CheckCase{"four_colour_gives_four",
                  [](Level& lv) {
                      // Exactly at the limit: one item gives 4 and the goal is 4.
                      putBig(lv, 0, 0, L1::BIG_4_CLR_HIT);
                      lv.Goals.push_back({EGOAL::BIG_4_CLR_HIT, 4});
                  },
                  {}},
        CheckCase{"sandcastle_counts_once",
                  [](Level& lv) {
                      // The item fills four cells but adds 1 to the count, so a goal of 2 is
                      // short.
                      putBig(lv, 0, 0, L1::SANDCASTLE);
                      lv.Goals.push_back({EGOAL::SANDCASTLE, 2});
                  },
                  {{W::Goal, 1, "needs 2 sandcastles (SC) but the board holds 1"}}},
        CheckCase{"one_rescue_item_meets_any_count",
                  [](Level& lv) {
                      put(lv, 4, 4, L1::HIT_AND_RESCUE);
                      lv.Goals.push_back({EGOAL::HIT_AND_RESCUE, 200});
                  },
                  {}},
        CheckCase{"rescue_goal_without_item",
                  [](Level& lv) { lv.Goals.push_back({EGOAL::HIT_AND_RESCUE, 1}); },
                  {{W::Goal, 1, "needs a hit-and-rescue item (HR)"}}},
        CheckCase{"spreading_never_catches_up",
                  [](Level& lv) {
                      // One above the three placed items is enough to fail; the next case shows
                      // that a goal equal to the placed count passes.
                      fill(lv, L1::SPREAD, 3);
                      lv.Goals.push_back({EGOAL::SPREAD, 4});
                  },
                  {{W::Goal, 1, "every spread also adds one to the goal"}}},
        CheckCase{"spread_goal_within_items", [](Level& lv) {
                      fill(lv, L1::SPREAD, 3);
                      lv.Goals.push_back({EGOAL::SPREAD, 3});
                  }, {}},
        CheckCase{"toys_needed",
                  [](Level& lv) {
                      // A toy fills a single cell, so unlike a 2 x 2 anchor it may stand in the
                      // top row; the only problem is the count.
                      put(lv, 4, 8, L1::FALLING_TOY);
                      lv.Goals.push_back({EGOAL::FALLING_TOY, 2});
                  },
                  {{W::Goal, 1, "needs 2 toys (TOY) but the board holds 1"}}},
        CheckCase{"open_close_counts_both_states",
                  [](Level& lv) {
                      put(lv, 0, 0, L1::OPEN_CLOSE_OPEN);
                      put(lv, 1, 0, L1::OPEN_CLOSE_CLOSE);
                      lv.Goals.push_back({EGOAL::OPEN_CLOSE, 2});
                  },
                  {}},
        CheckCase{"multi_hit_counts_cells",
                  [](Level& lv) {
                      // Five adjoining cells count as 5 and not as one group, so a goal of 6 is
                      // one short.
                      fill(lv, L1::MULTI_HIT, 5);
                      lv.Goals.push_back({EGOAL::MULTI_HIT, 6});
                  },
                  {{W::Goal, 1, "needs 6 multi-hit cells (MH) but the board holds 5"}}},
        CheckCase{"bubbles_over_holes_do_not_count",
                  [](Level& lv) {
                      // Bubbles lie over cells 0 to 3, and the hole at cell 0 takes one away,
                      // leaving 3 for a goal of 4.
                      lv.CellsLayer2.assign(4, {L2::BUBBLE});
                      put(lv, 0, 0, L1::NO_CELL);
                      lv.Goals.push_back({EGOAL::BUBBLE, 4});
                  },
                  {{W::Goal, 1, "needs 4 bubbles (BU) but the board holds 3 and no bubble maker"}}},
        CheckCase{"bubble_maker_supplies_bubbles",
                  [](Level& lv) {
                      // There is no layer 2 at all here, so the maker alone has to account for the
                      // 30 bubbles.
                      put(lv, 4, 4, L1::BUBBLE_MAKER);
                      lv.Goals.push_back({EGOAL::BUBBLE, 30});
                  },
                  {}},
        CheckCase{"bubble_maker_with_nothing_to_blow",
                  [](Level& lv) {
                      // The two bubbles already placed equal the goal of 2, unlike the case above
                      // where 30 are wanted and none is placed. Two makers still give one problem,
                      // at the first of them.
                      put(lv, 4, 4, L1::BUBBLE_MAKER);
                      put(lv, 5, 4, L1::BUBBLE_MAKER);
                      lv.CellsLayer2.assign(2, {L2::BUBBLE});
                      lv.Goals.push_back({EGOAL::BUBBLE, 2});
                  },
                  {{W::Layer1, at(4, 4), "bubble maker with nothing to blow"}}}),
    [](const ::testing::TestParamInfo<CheckCase>& info) { return std::string(info.param.name); });

TEST(LevelChecksLocation, NamesCellsGoalsAndFields) {
    // The level is needed because a goal's text takes its kind and count from it. Goal index 0
    // reads as "goal 1", and a problem of the whole level has no location text.
    const Level lv = baseLevel();
    EXPECT_EQ((Problem{W::Layer1, at(3, 7), ""}).Location(lv), "cell (x 3, y 7)");
    EXPECT_EQ((Problem{W::Layer2, 0, ""}).Location(lv), "layer-2 cell (x 0, y 0)");
    EXPECT_EQ((Problem{W::Goal, 0, ""}).Location(lv), "goal 1 (RED_BRICK 10)");
    EXPECT_EQ((Problem{W::Moves, -1, ""}).Location(lv), "moves");
    EXPECT_EQ((Problem{W::Level, -1, ""}).Location(lv), "");
}

TEST(LevelChecksGenerated, RandomLevelsOfEveryShapeAreClean) {
    // The generator keeps only goals the board can meet; this guards the generator the other tests use.
    std::mt19937 rng(11);
    for (int i = 0; i < 200; ++i) {
        const Level lv = Testing::RandomPlayableLevel(rng);
        // The ASSERTs end the test at the first bad level, since the ones after it would add
        // little.
        ASSERT_TRUE(CheckLevel(lv).empty());
        ASSERT_FALSE(lv.Goals.empty());
        EXPECT_TRUE(lv.Validate().empty()) << lv.Validate(); // the level file's own rules agree
    }
}

} // namespace
} // namespace Velbo::Levels
