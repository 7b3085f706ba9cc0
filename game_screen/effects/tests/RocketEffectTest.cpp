/*
 * Flies a rocket effect on a windowless screen and checks what its play routine reports, in which
 * frame, and when the effect returns to its pool. A driver task steps the routine, and every
 * report is stored with its frame number and the cell or column read from the effect at that
 * moment. The parameterised test then works on that record alone, turning frames into flight time
 * and comparing it with 0.06 s per cell. Two further tests cover the end of a play, once by
 * running out and once by dropping the routine early.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

#include "game_screen/effects/MBRocketsEffect.h"
#include "game_screen/effects/tests/EffectTestKit.h"

using EffectsTest::Report;
using Velbo::EROCKET_DIRECTION;
using State = Velbo::MBRocketsEffect::AnimState;

namespace {

struct RocketCase {
    const char* name;
    int x, y;
    EROCKET_DIRECTION dir;
};
void PrintTo(const RocketCase& c, std::ostream* os) {
    *os << c.name;
}

class RocketFlight : public ::testing::TestWithParam<RocketCase> {
  protected:
    // Runs one whole play and leaves its record in the fixture for the test to judge. An ASSERT
    // here leaves just this function: if no effect is handed out, reports stays empty and the
    // test's own ASSERT on the event count stops it.
    void Fly(const RocketCase& c) {
        fx = screen.effects->PlayRocketEffetc();
        ASSERT_NE(fx, nullptr);
        startFrame = Core::Time::frameCount();
        // The read-outs are taken while the state is being handled, because the effect's answer
        // belongs to the step that has just been made.
        auto on = [this](State s) {
            Report r{Core::Time::frameCount(), static_cast<int>(s)};
            if (s == State::ROCKET_A_ONCELL) r.cell = fx->GetRocketAOnCell();
            if (s == State::ROCKET_B_ONCELL) r.cell = fx->GetRocketBOnCell();
            if (s == State::CHECK_FALLING) r.index = fx->GetCallToCheck();
            reports.push_back(r);
        };
        // No wait function is given, so IN_ANIM waits a single frame. The task writes to done,
        // which therefore lives in the fixture and not in this function.
        screen.driver->StartTask(EffectsTest::Consume<State>(fx->PlayEffect(c.x, c.y, c.dir), on, {}, &done));
        ASSERT_TRUE(screen.RunUntil(done));
        endFrame = Core::Time::frameCount();
    }
    // Seconds of flight at the report of frame f: the first step is already one frame in.
    float FlightTime(int frame) const {
        // A report in the start frame counts as one step of flight, not zero; one in the next
        // frame counts as two.
        return static_cast<float>(frame - startFrame + 1) * EffectsTest::Dt();
    }

    EffectsTest::Screen screen;
    Velbo::MBRocketsEffect* fx = nullptr;
    std::vector<Report> reports;
    bool done = false;
    int startFrame = 0, endFrame = 0;
};

TEST_P(RocketFlight, ReportsEachCellOutwardThenTheColumnsThenLeavesOnce) {
    const RocketCase& c = GetParam();
    Fly(c);
    const int W = Velbo::BOARD_WIDTH;
    const bool vertical = c.dir == EROCKET_DIRECTION::VERTICAL;
    const std::vector<Report> ev = EffectsTest::Events(reports);
    ASSERT_GE(ev.size(), 3u);

    // Both halves report the start cell first, in the first frame.
    EXPECT_EQ(ev[0].state, static_cast<int>(State::ROCKET_A_ONCELL));
    EXPECT_EQ(ev[1].state, static_cast<int>(State::ROCKET_B_ONCELL));
    EXPECT_EQ(ev[0].cell, (Core::Vector2Int{c.x, c.y}));
    EXPECT_EQ(ev[1].cell, (Core::Vector2Int{c.x, c.y}));
    EXPECT_EQ(ev[0].frame, startFrame);
    EXPECT_EQ(ev[1].frame, startFrame);

    // Each half, skipping repeats of its last cell, walks every board cell outward, one more cell
    // per 0.06 s: cell k first comes once round(t / 0.06) reaches k.
    for (int half : {1, 2}) {
        // Half A goes up or right, half B down or left. The numbers 1 and 2 are also the state
        // values of their cell reports, which the filter below relies on.
        const Core::Vector2Int d =
            vertical ? Core::Vector2Int{0, half == 1 ? 1 : -1} : Core::Vector2Int{half == 1 ? 1 : -1, 0};
        std::vector<Report> cells;
        // A half may report the same cell in several frames. Keeping the first of each run gives
        // the frame in which the cell was reached.
        for (const Report& r : ev)
            if (r.state == half && (cells.empty() || !(cells.back().cell == r.cell))) cells.push_back(r);
        int k = 0;
        for (Core::Vector2Int cell{c.x, c.y}; cell.x >= 0 && cell.x < W && cell.y >= 0 && cell.y < W;
             cell = {cell.x + d.x, cell.y + d.y}, ++k) {
            ASSERT_LT(static_cast<size_t>(k), cells.size()) << "half " << half << " missed a cell";
            EXPECT_EQ(cells[k].cell, cell) << "half " << half << " step " << k;
            if (k == 0) continue;
            const float t = FlightTime(cells[k].frame);
            // Rounding reaches k half a cell early, at 0.06 * k - 0.03 s, so cell 2 is due from
            // 0.09 s. Reports can come just once a frame, which makes the window one step wide;
            // 1e-4 absorbs float error.
            EXPECT_GE(t, 0.06f * k - 0.03f - 1e-4f) << "half " << half << " step " << k;
            EXPECT_LT(t, 0.06f * k - 0.03f + EffectsTest::Dt() + 1e-4f) << "half " << half << " step " << k;
        }
        // k now holds the number of board cells on this half's line. For a vertical start at (4,
        // 0) that is 9 for half A and 1 for half B, the start cell included.
        EXPECT_EQ(static_cast<size_t>(k), cells.size()) << "half " << half << " reported a cell off its line";
    }

    // The leave: CHECK_FALLING for the column (vertical) or every column in order, then one
    // ROCKT_OUT_OF_BOARD, all after the last cell and in one frame.
    auto firstFall = std::find_if(ev.begin(), ev.end(), [](const Report& r) { return r.state == 3; });
    ASSERT_NE(firstFall, ev.end());
    std::vector<int> columns;
    auto it = firstFall;
    // State 3 is CHECK_FALLING. The loop stops at the first other event, which must then be the
    // single report of leaving.
    for (; it != ev.end() && it->state == 3; ++it) {
        columns.push_back(it->index);
        EXPECT_EQ(it->frame, firstFall->frame);
    }
    if (vertical)
        EXPECT_EQ(columns, std::vector<int>{c.x});
    else
        EXPECT_EQ(columns, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    ASSERT_NE(it, ev.end());
    EXPECT_EQ(it->state, static_cast<int>(State::ROCKT_OUT_OF_BOARD));
    EXPECT_EQ(it->frame, firstFall->frame);
    EXPECT_EQ(std::next(it), ev.end()) << "nothing but waits after the leave";
    EXPECT_EQ(std::count_if(ev.begin(), ev.end(), [](const Report& r) { return r.state == 4; }), 1);

    // It leaves in the frame the later half passes its last counted cell: the vertical halves and
    // the left one at the edge, the right one a column later.
    const int offA = vertical ? W - c.y : W - c.x + 1;
    const int offB = (vertical ? c.y : c.x) + 1;
    const float leave = FlightTime(firstFall->frame);
    EXPECT_GE(leave, 0.06f * std::max(offA, offB) - 0.03f - 1e-4f);
    EXPECT_LT(leave, 0.06f * std::max(offA, offB) - 0.03f + EffectsTest::Dt() + 1e-4f);

    // Every frame but the last ends with IN_ANIM; the routine ends when the farther half is one
    // cell beyond the screen.
    const Velbo::MBGameLayout& l = screen.screen.Layout();
    // Distances in cells from the start to one cell beyond the screen, so they depend on how much
    // room the layout has around the board. The farther half sets the length of the flight, with
    // up to three frames of slack.
    const float dA = vertical ? l.CellAboveBoard + W + 1 - c.y : l.CellRightBoard + W + 1 - c.x;
    const float dB = vertical ? l.CellUnderBoard + 1 + c.y : l.CellLeftToBoard + 1 + c.x;
    const float flight = FlightTime(endFrame);
    EXPECT_GE(flight, std::max(dA, dB) * 0.06f);
    EXPECT_LE(flight, std::max(dA, dB) * 0.06f + 3.f * EffectsTest::Dt());
    EXPECT_FALSE(fx->PlayFlag());
    EXPECT_FALSE(fx->GetRocketOnBoard());
}

INSTANTIATE_TEST_SUITE_P(
    Starts, RocketFlight,
    ::testing::Values(RocketCase{"vertical_bottom_row", 4, 0, EROCKET_DIRECTION::VERTICAL},
                      RocketCase{"vertical_top_row", 2, 8, EROCKET_DIRECTION::VERTICAL},
                      RocketCase{"vertical_middle", 4, 4, EROCKET_DIRECTION::VERTICAL},
                      RocketCase{"horizontal_left_edge", 0, 3, EROCKET_DIRECTION::HORIZONTAL},
                      RocketCase{"horizontal_right_edge", 8, 6, EROCKET_DIRECTION::HORIZONTAL},
                      RocketCase{"horizontal_middle", 5, 5, EROCKET_DIRECTION::HORIZONTAL}),
    [](const ::testing::TestParamInfo<RocketCase>& i) { return std::string(i.param.name); });

TEST(RocketEffect, GoesBackToItsPoolOnceItsTrailsHaveStopped) {
    EffectsTest::Screen screen;
    Velbo::IEffectPool& pool = screen.effects->Pool(Velbo::EEffectPool::RocketEffetc);
    EXPECT_EQ(pool.FreeCount(), 30);
    Velbo::MBRocketsEffect* fx = screen.effects->PlayRocketEffetc();
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(pool.OccupiedCount(), 1);
    EXPECT_EQ(fx->SortingA, 117);
    bool done = false;
    screen.driver->StartTask(EffectsTest::Consume<State>(
        fx->PlayEffect(4, 0, EROCKET_DIRECTION::VERTICAL), [](State) {}, {}, &done));
    ASSERT_TRUE(screen.RunUntil(done));
    // The end of the routine is not the end of the effect: the rules may go on while the trails
    // still hold it out of the pool.
    EXPECT_EQ(pool.OccupiedCount(), 1) << "its trails still play";
    EXPECT_TRUE(fx->IsPlaying());
    screen.engine.RunFrames(120);
    EXPECT_EQ(pool.OccupiedCount(), 0);
    EXPECT_EQ(pool.FreeCount(), 30);
    EXPECT_FALSE(fx->node()->activeSelf());
}

TEST(RocketEffect, ADroppedRoutineEndsThePlay) {
    EffectsTest::Screen screen;
    Velbo::IEffectPool& pool = screen.effects->Pool(Velbo::EEffectPool::RocketEffetc);
    Velbo::MBRocketsEffect* fx = screen.effects->PlayRocketEffetc();
    {
        // The routine is destroyed at the closing brace after a single step, which must lower the
        // play flag just as a finished flight does.
        auto play = fx->PlayEffect(3, 3, EROCKET_DIRECTION::HORIZONTAL);
        ASSERT_TRUE(play.Step());
    }
    EXPECT_FALSE(fx->PlayFlag());
    screen.engine.RunFrames(120);
    EXPECT_EQ(pool.OccupiedCount(), 0);
    // A later play is not ended by an older routine dropped after it began.
    Velbo::MBRocketsEffect* again = screen.effects->PlayRocketEffetc();
    // Needed for what follows: an old routine can disturb a later play just when both use the same
    // effect object.
    ASSERT_EQ(again, fx) << "the free stack hands the same effect back";
    auto stale = Velbo::EffectRoutine<State>();
    {
        auto first = again->PlayEffect(1, 1, EROCKET_DIRECTION::VERTICAL);
        ASSERT_TRUE(first.Step());
        // Moving the routine out keeps it alive past the block, so the play is not ended by the
        // brace.
        stale = std::move(first);
    }
    // Takes the effect back while stale still holds its unfinished routine, so that the next
    // request hands out the same object for a new play.
    screen.effects->EndLevel();
    Velbo::MBRocketsEffect* third = screen.effects->PlayRocketEffetc();
    ASSERT_EQ(third, fx);
    // Destroys the old routine. The flag has been up since the effect was handed out for the third
    // time, and this late clean-up must leave it so.
    stale = {};
    EXPECT_TRUE(third->PlayFlag());
}

} // namespace
