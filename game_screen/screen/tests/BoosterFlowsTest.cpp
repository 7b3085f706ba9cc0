// The in-game boosters on the headless screen: a button with stock starts the target choice, the
// next touch is the target, the good is taken only when the rules accept it, and the sweeps report
// each cell of their line once, in the order they pass it, before the line is marked for falling.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Camera.h"
#include "core/Time.h"
#include "core/widgets/Graphic.h"
#include "economy/Good.h"
#include "economy/IAP.h"
#include "game_screen/flows/BoosterFlows.h"
#include "game_screen/hud/MBBoost.h"
#include "game_screen/screen/tests/GameScreenFixture.h"

namespace Velbo {
namespace {

using ScreenTests::MakeLevel;
using EKind = BoosterFlows::EKind;

// One record for both kinds of report. For a falling report x and y hold the first and last column
// and the id is 0. Equality leaves out the frame, so expected values can be written without
// knowing the timing.
struct Report {
    int x, y, id;
    int frame;
    bool operator==(const Report& o) const { return x == o.x && y == o.y && id == o.id; }
};

// Hooks into the two reports of the booster flows and stores each with its frame number, so that
// tests can check cells, order and timing after the use has ended.
class BoosterFlowsTest : public ScreenTests::GameScreenFixture {
  protected:
    BoosterFlowsTest() {
        IAP::InitGoodsManager();
        Game().Boosters().OnReportCell = [this](int x, int y, int id) {
            cells.push_back({x, y, id, Core::Time::frameCount()});
        };
        Game().Boosters().OnReportFalling = [this](int x0, int x1) {
            falls.push_back({x0, x1, 0, Core::Time::frameCount()});
        };
    }
    BoosterFlows& Boosters() { return Game().Boosters(); }
    // Brings the stock to the given count by giving the difference, negative if there is too much.
    Good& Stock(EKind kind, int count) {
        Good& g = *IAP::GetGood(BoosterFlows::GoodOf(kind));
        g.GiveBoosts(count - g.Count());
        return g;
    }
    // Relies on the buttons being children in the same order as the values of the enum.
    Core::Node& Button(EKind kind) {
        return *screen->Root().Find("HUD/Boosts")->children()[static_cast<size_t>(kind)];
    }
    // Taps the button and waits until the banner asks for a target.
    void StartUse(EKind kind) {
        Click(Button(kind));
        ASSERT_TRUE(Boosters().InBoostFlow());
        ASSERT_TRUE(RunUntil([&] { return Boosters().WaitingForTarget(); }, 60));
        EXPECT_TRUE(screen->Root().Find("HUD/BoostActive")->activeSelf())
            << "the banner explains the booster";
    }
    // Gives up after 600 frames and returns false, so callers assert on it.
    bool RunToEnd() {
        return RunUntil([&] { return !Boosters().InBoostFlow(); }, 600);
    }

    std::vector<Report> cells, falls;
};

// A full board of small groups but for two holes in the middle of the bottom row.
std::vector<std::string> Board() {
    std::vector<std::string> rows;
    // Row r lands at y = 8 - r, so the last row pushed below is y = 0 and its two holes are the
    // cells (3, 0) and (4, 0).
    for (int r = 0; r < BOARD_WIDTH - 1; ++r)
        rows.push_back(r % 2 ? "YYBBRRYYB" : "RRYYBBRRY");
    rows.push_back("RRY##BRRY");
    return rows;
}

// One level serves all three ways to give up, which works because none of them spends a move, a
// good or a cell.
TEST_F(BoosterFlowsTest, ACancelledOrRefusedTargetCostsNothing) {
    Start(MakeLevel(Board(), 10, {{EGOAL::RED_BRICK, 50}}));
    enum class Way { HOLE, OFF_BOARD, BACK_KEY };
    for (const Way way : {Way::HOLE, Way::OFF_BOARD, Way::BACK_KEY}) {
        SCOPED_TRACE(static_cast<int>(way));
        Good& hammer = Stock(EKind::HAMMER, 3);
        StartUse(EKind::HAMMER);
        // Taken before the target is given, so the wait measured below covers the whole end of the
        // use.
        const int chosen = Core::Time::frameCount();
        if (way == Way::HOLE) TouchCell(3, 0);
        // Row 11, above the top row 8.
        if (way == Way::OFF_BOARD) TouchCell(4, BOARD_WIDTH + 2);
        if (way == Way::BACK_KEY) {
            engine.input().BackKey();
            platform.RunFrame();
        }
        EXPECT_FALSE(Boosters().WaitingForTarget());
        EXPECT_FALSE(screen->Root().Find("HUD/BoostActive")->activeSelf());
        ASSERT_TRUE(RunToEnd());
        EXPECT_GE(Core::Time::frameCount() - chosen, 30) << "the use ends half a second later";
        EXPECT_EQ(hammer.Count(), 3);
        EXPECT_TRUE(cells.empty());
        EXPECT_TRUE(Game().Taps().empty()) << "the target touch is no tap";
        EXPECT_FALSE(Game().IsOver());
    }
}

TEST_F(BoosterFlowsTest, TheHammerTakesOneGoodAndHitsItsCellOnceOnTheBlow) {
    Start(MakeLevel(Board(), 10, {{EGOAL::RED_BRICK, 50}}));
    Good& hammer = Stock(EKind::HAMMER, 2);
    StartUse(EKind::HAMMER);
    // Cell (6, 4) has the index 4 * 9 + 6 = 42. The item is fetched before the blow, because
    // afterwards the cell may hold another one; the kept pointer still lets the test ask whether
    // it was released.
    const ItemPtr target = Game().Board().GetAtL1Index(4 * BOARD_WIDTH + 6);
    TouchCell(6, 4);
    // The good is taken as soon as the target is accepted, while the hit is still to come.
    EXPECT_EQ(hammer.Count(), 1);
    EXPECT_TRUE(cells.empty()) << "the blow comes after the hammer's swing";
    ASSERT_TRUE(RunToEnd());
    ASSERT_EQ(cells.size(), 1u);
    // The id is compared with itself because its value is not fixed here; only the cell matters.
    EXPECT_EQ(cells[0], (Report{6, 4, cells[0].id, 0}));
    ASSERT_EQ(falls.size(), 1u);
    // A single hit marks one column, so the range starts and ends at 6.
    EXPECT_EQ(falls[0], (Report{6, 6, 0, 0}));
    EXPECT_TRUE(target->IsReleased());
    const auto* count = Button(EKind::HAMMER).GetComponent<MBBoost>()->TxtCount;
    EXPECT_EQ(count->text, "1");
}

TEST_F(BoosterFlowsTest, SweepsReportEachCellOfTheirLineOnceAsTheyPassItThenTheFalling) {
    struct Case {
        EKind kind;
        int tapX, tapY;
        std::vector<std::pair<int, int>> order; // cells in the order they are reported
        std::pair<int, int> falling;
    };
    // The row is swept from left to right and the column from the top down, so the second loop
    // counts from 8 to 0.
    std::vector<std::pair<int, int>> row, column;
    for (int k = 0; k < BOARD_WIDTH; ++k)
        row.push_back({k, 5});
    for (int k = BOARD_WIDTH - 1; k >= 0; --k)
        column.push_back({2, k});
    // The tapped cell only picks the line: (4, 5) sweeps all of row 5 although the tap is in its
    // middle, and (2, 7) all of column 2. Neither line crosses the holes, so nine cells are
    // reported for each.
    for (const Case& c :
         {Case{EKind::ROW, 4, 5, row, {0, BOARD_WIDTH - 1}}, Case{EKind::COL, 2, 7, column, {2, 2}}}) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        // The hooks only append, so reports of the previous sweep would be counted with this one.
        cells.clear();
        falls.clear();
        Start(MakeLevel(Board(), 10, {{EGOAL::RED_BRICK, 50}}));
        Good& good = Stock(c.kind, 3);
        StartUse(c.kind);
        TouchCell(c.tapX, c.tapY);
        EXPECT_EQ(good.Count(), 2);
        ASSERT_TRUE(RunToEnd());

        ASSERT_EQ(cells.size(), c.order.size());
        for (size_t i = 0; i < cells.size(); ++i) {
            EXPECT_EQ(std::make_pair(cells[i].x, cells[i].y), c.order[i]) << i;
            EXPECT_EQ(cells[i].id, cells[0].id) << "one id for the whole sweep";
        }
        ASSERT_EQ(falls.size(), 1u);
        EXPECT_EQ(std::make_pair(falls[0].x, falls[0].y), c.falling);
        // Falling must not begin before the last cell is reported, though both may share a frame.
        // The next check asks for more than 30 frames since the first cell, so the line is not
        // cleared all at once.
        EXPECT_GE(falls[0].frame, cells.back().frame);
        EXPECT_GT(falls[0].frame - cells.front().frame, 30)
            << "the first cells go while the booster still moves";
        Game().AfterExit();
    }
}

TEST_F(BoosterFlowsTest, WithoutStockTheButtonShowsPlusAndNoTargetIsAsked) {
    // Emptied before the level starts, so the label is already right when the test first reads it.
    Stock(EKind::ROW, 0);
    Start(MakeLevel(Board(), 10, {{EGOAL::RED_BRICK, 50}}));
    EXPECT_EQ(Button(EKind::ROW).GetComponent<MBBoost>()->TxtCount->text, "+");
    Click(Button(EKind::ROW));
    // Time for a target choice to appear if one were wrongly started.
    platform.RunFrames(20);
    EXPECT_FALSE(Boosters().WaitingForTarget());
    EXPECT_FALSE(Boosters().InBoostFlow());
    // The top left cell belongs to a pair of reds. The touch must reach the board as a plain tap,
    // which shows that no booster still waits for it.
    TouchCell(0, 8);
    EXPECT_EQ(Game().Taps().size(), 1u) << "the board takes taps as before";
}

TEST_F(BoosterFlowsTest, ABoosterBoughtOnTheSpotGoesStraightToItsTargetChoice) {
    Stock(EKind::COL, 0);
    std::vector<EGoods> offered;
    // Plays the part of the shop: it notes the kind asked for, waits, adds three goods and reports
    // the purchase through the reference. The stock is raised before the answer is given, so the
    // use that follows finds it.
    Game().BuyGoodFlow = [&](EGoods kind, bool& bought) -> Core::Task {
        offered.push_back(kind);
        co_await Core::Seconds{0.2f}; // the popup is up a moment
        IAP::GetGood(kind)->GiveBoosts(3);
        bought = true;
    };
    Start(MakeLevel(Board(), 10, {{EGOAL::RED_BRICK, 50}}));
    // The same helper as for a stocked booster: its wait of 60 frames also has to cover the 0.2
    // seconds of the popup, and no second click is made.
    StartUse(EKind::COL);
    EXPECT_EQ(offered, (std::vector<EGoods>{EGoods::BST_COL}));
    EXPECT_EQ(Button(EKind::COL).GetComponent<MBBoost>()->TxtCount->text, "3")
        << "counts refreshed after the purchase";
    TouchCell(1, 4);
    ASSERT_TRUE(RunToEnd());
    // Three bought, one used.
    EXPECT_EQ(IAP::GetGood(EGoods::BST_COL)->Count(), 2);
    // Column 1 has no hole, so the sweep reports all nine of its cells.
    EXPECT_EQ(cells.size(), static_cast<size_t>(BOARD_WIDTH));
}

} // namespace
} // namespace Velbo
