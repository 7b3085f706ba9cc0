// Rocket flights stepped frame by frame at 60 frames a second: which cells each half reaches in
// which frame, when the rocket leaves the board and when its flight ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "gameplay/timelines/RocketFlight.h"
#include "gameplay/timelines/tests/TimelineClock.h"

namespace Velbo::Testing {
namespace {

using E = RocketFlight::EventKind;
using Cell = Core::Vector2Int;

struct Report {
    int frame; // 0: the frame the rocket is fired
    RocketFlight::Event event;
};

std::vector<Report> Fly(RocketFlight& flight, int* doneFrame) {
    std::vector<Report> out;
    for (int frame = 0; frame < 200; ++frame) {
        for (const RocketFlight::Event& e : flight.Advance(STEP_60))
            out.push_back({frame, e});
        if (flight.Done()) {
            *doneFrame = frame;
            return out;
        }
    }
    *doneFrame = -1;
    return out;
}

struct FlightCase {
    const char* name;
    Cell start;
    EROCKET_DIRECTION direction;
    BoardMargins margins;
    // The frame each listed cell is first reached by half A / half B (cells whose step count is
    // reached on a half-cell boundary are left out: the rounding there is float noise).
    std::vector<std::pair<Cell, int>> firstA, firstB;
    int leaveFrame;
    int doneFrame;
};
void PrintTo(const FlightCase& c, std::ostream* os) {
    *os << c.name;
}

// A half flies a cell per 0.06 s and its first value is one frame in: step count k is reached
// once (frame + 1) / 3.6 rounds to k, that is frames 0, 1, 5, (8|9), 12, 16, 19, 23, (26|27), 30.
const std::vector<FlightCase> FLIGHTS = {
    {"vertical_mid_board",
     {3, 5},
     EROCKET_DIRECTION::VERTICAL,
     {},
     {{{3, 5}, 0}, {{3, 6}, 1}, {{3, 7}, 5}},
     {{{3, 5}, 0}, {{3, 4}, 1}, {{3, 3}, 5}, {{3, 1}, 12}, {{3, 0}, 16}},
     19,
     23},
    {"vertical_from_row_0_to_far_margins",
     {3, 0},
     EROCKET_DIRECTION::VERTICAL,
     {4.2f, 3.4f, 0.f, 0.f},
     {{{3, 0}, 0}, {{3, 1}, 1}, {{3, 2}, 5}, {{3, 4}, 12}, {{3, 5}, 16}, {{3, 6}, 19}, {{3, 7}, 23}},
     {{{3, 0}, 0}},
     30,
     53},
    {"horizontal_from_the_left_edge",
     {0, 2},
     EROCKET_DIRECTION::HORIZONTAL,
     {0.f, 0.f, 0.5f, 0.5f},
     {{{0, 2}, 0}, {{1, 2}, 1}, {{2, 2}, 5}, {{4, 2}, 12}, {{7, 2}, 23}},
     {{{0, 2}, 0}},
     34,
     39},
    {"horizontal_from_the_top_right_corner",
     {8, 8},
     EROCKET_DIRECTION::HORIZONTAL,
     {},
     {{{8, 8}, 0}},
     {{{8, 8}, 0}, {{7, 8}, 1}, {{6, 8}, 5}, {{4, 8}, 12}, {{3, 8}, 16}, {{2, 8}, 19}, {{1, 8}, 23}},
     30,
     34},
};

class RocketFlightTable : public ::testing::TestWithParam<FlightCase> {};

TEST_P(RocketFlightTable, ReachesItsCellsOutwardAndLeavesOnce) {
    const FlightCase& c = GetParam();
    RocketFlight flight(c.start.x, c.start.y, c.direction, c.margins);
    int done = 0;
    const std::vector<Report> reports = Fly(flight, &done);
    EXPECT_EQ(done, c.doneFrame);

    std::map<std::pair<int, int>, int> firstA, firstB;
    int leaves = 0, leaveFrame = -1;
    std::vector<int> columns;
    Cell lastA{-1, -1}, lastB{-1, -1};
    for (const Report& r : reports) {
        const Cell cell = r.event.cell;
        switch (r.event.kind) {
        case E::CELL_A:
        case E::CELL_B: {
            EXPECT_TRUE(cell.x >= 0 && cell.x < 9 && cell.y >= 0 && cell.y < 9) << "off the board";
            EXPECT_EQ(leaves, 0) << "a cell after the leave, frame " << r.frame;
            const bool a = r.event.kind == E::CELL_A;
            Cell& last = a ? lastA : lastB;
            // Outward along the line, one cell at a time, repeats of the last cell allowed.
            if (last.x >= 0) {
                EXPECT_LE(std::abs(cell.x - last.x) + std::abs(cell.y - last.y), 1) << "frame " << r.frame;
            }
            last = cell;
            (a ? firstA : firstB).emplace(std::pair{cell.x, cell.y}, r.frame);
            break;
        }
        case E::CHECK_FALLING:
            columns.push_back(cell.x);
            break;
        case E::LEFT_BOARD:
            ++leaves;
            leaveFrame = r.frame;
            break;
        }
    }
    auto expectFirst = [](const std::vector<std::pair<Cell, int>>& wanted,
                          std::map<std::pair<int, int>, int>& got, const char* half) {
        for (const auto& [cell, frame] : wanted) {
            const auto at = got.find({cell.x, cell.y});
            ASSERT_NE(at, got.end()) << half << " never reached " << cell.x << "," << cell.y;
            EXPECT_EQ(at->second, frame) << half << " " << cell.x << "," << cell.y;
        }
    };
    expectFirst(c.firstA, firstA, "A");
    expectFirst(c.firstB, firstB, "B");
    EXPECT_EQ(leaves, 1);
    EXPECT_EQ(leaveFrame, c.leaveFrame);

    // Every board cell of each half's line is reached.
    const bool vertical = c.direction == EROCKET_DIRECTION::VERTICAL;
    const int along = vertical ? c.start.y : c.start.x;
    EXPECT_EQ(firstA.size(), static_cast<size_t>(9 - along));
    EXPECT_EQ(firstB.size(), static_cast<size_t>(along + 1));
    if (vertical) {
        EXPECT_EQ(columns, std::vector<int>{c.start.x});
    } else {
        EXPECT_EQ(columns, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    }
}

INSTANTIATE_TEST_SUITE_P(Flights, RocketFlightTable, ::testing::ValuesIn(FLIGHTS),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RocketFlight, LastCellOfAFrameComesAgainFirstInTheNext) {
    RocketFlight flight(4, 4, EROCKET_DIRECTION::VERTICAL, {});
    Cell lastOfFrame{-1, -1};
    for (int frame = 0; frame < 10; ++frame) {
        const auto reports = flight.Advance(STEP_60);
        Cell firstA{-1, -1}, lastA{-1, -1};
        for (const RocketFlight::Event& e : reports) {
            if (e.kind != E::CELL_A) continue;
            if (firstA.x < 0) firstA = e.cell;
            lastA = e.cell;
        }
        if (frame > 0) {
            EXPECT_EQ(firstA, lastOfFrame) << frame;
        }
        lastOfFrame = lastA;
    }
}

TEST(RocketFlight, MarginsLengthenTheFlightButNotTheBoardPart) {
    int doneNear = 0, doneFar = 0;
    RocketFlight near(4, 4, EROCKET_DIRECTION::HORIZONTAL, {});
    RocketFlight far(4, 4, EROCKET_DIRECTION::HORIZONTAL, {0.f, 0.f, 3.f, 3.f});
    const auto a = Fly(near, &doneNear);
    const auto b = Fly(far, &doneFar);
    EXPECT_GT(doneFar, doneNear + 9) << "three more cells at 0.06 s each";
    EXPECT_FLOAT_EQ(far.TravelA(), far.DistanceA()) << "ends exactly where it was flying to";
    EXPECT_FLOAT_EQ(far.DistanceA(), 3.f + 10.f - 4.f);
    auto leaveOf = [](const std::vector<Report>& rs) {
        for (const Report& r : rs)
            if (r.event.kind == E::LEFT_BOARD) return r.frame;
        return -1;
    };
    EXPECT_EQ(leaveOf(a), leaveOf(b));
    // The same board cells: only the flight beyond the board grows.
    auto cells = [](const std::vector<Report>& rs) {
        std::vector<std::pair<int, int>> out;
        for (const Report& r : rs)
            if (r.event.kind == E::CELL_A || r.event.kind == E::CELL_B)
                out.push_back({r.event.cell.x, r.event.cell.y});
        std::sort(out.begin(), out.end());
        out.erase(std::unique(out.begin(), out.end()), out.end());
        return out;
    };
    EXPECT_EQ(cells(a), cells(b));
    EXPECT_EQ(cells(a).size(), 9u);
}

} // namespace
} // namespace Velbo::Testing
