// Boosters and their combinations, through the real frame loop at the pace of the rules' timelines:
// what each reaches, when the cells it clears fall, the blast ids on 2 x 2 items, chains, scores.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <set>
#include <utility>

#include "board/items/BigItems.h"
#include "board/items/BoosterItems.h"
#include "board/items/HitPointItem.h"
#include "gameplay/presentation/IGameEffects.h"
#include "gameplay/presentation/NoPresentation.h"
#include "gameplay/tests/GamePlayFixture.h"
#include "gameplay/timelines/RocketFlight.h"

namespace Velbo::Testing {
namespace {

// The board is as high as it is wide, so this one constant bounds x and y alike. The cases below
// use (8, 8) as the top right corner, which makes it 9. Flat cell indices are y * W + x.
constexpr int W = BOARD_WIDTH;

// A full board written cell by cell; rows top first when turned into text.
struct Grid {
    // Indexed row first, [y][x], with y = 0 as the bottom row. Each entry is one cell's token,
    // such as "R", or "R/WJ" when something lies over the item.
    std::array<std::array<std::string, W>, W> cells;
    explicit Grid(const std::string& fill) {
        for (auto& row : cells)
            row.fill(fill);
    }
    // Vertical stripes of yellow, blue and green: every column is a group, no red anywhere.
    static Grid Stripes() {
        // The filler never survives: the loop below writes every cell. With x % 3, columns 0, 3
        // and 6 become Y, columns 1, 4 and 7 become B, and columns 2, 5 and 8 become G.
        Grid g(".");
        static const char* colours[3] = {"Y", "B", "G"};
        for (int y = 0; y < W; ++y)
            for (int x = 0; x < W; ++x)
                g.cells[y][x] = colours[x % 3];
        return g;
    }
    // Takes the column first although the storage is row first, and checks no range, so x and y
    // must lie in 0 to W - 1. Returning the grid lets calls be chained, even on the temporary that
    // Stripes() gives, as long as it is used within the same statement.
    Grid& Set(int x, int y, std::string token) {
        cells[static_cast<size_t>(y)][static_cast<size_t>(x)] = std::move(token);
        return *this;
    }
    std::string Text() const {
        std::string out;
        // Counts down because the first line of the text is the top row, while y = 0 is the bottom
        // one. Tokens are parted by spaces, so a token itself must not contain one.
        for (int y = W - 1; y >= 0; --y) {
            for (int x = 0; x < W; ++x)
                out += cells[y][x] + ' ';
            out += '\n';
        }
        return out;
    }
};

// Sets three colours and leaves red at its default. StartGrid uses this unless told otherwise, so
// that red goals depend on the red bricks a test places itself.
ActiveClrs noRed() {
    ActiveClrs c;
    c.YELLOW = c.BLUE = c.GREEN = true;
    return c;
}

using Cells = std::set<std::pair<int, int>>;

class BoostersTest : public GamePlayFixture {
  protected:
    // About what a portrait screen's layout measures: the rockets fly to its margins.
    static constexpr BoardMargins PORTRAIT{4.2f, 3.4f, 0.2f, 0.2f};

    // The margins are overwritten after the base set-up and before any level is started, so each
    // level in these tests plays with the same flight distances.
    void SetUp() override {
        GamePlayFixture::SetUp();
        session.Margins = PORTRAIT;
    }

    // Fields not set here keep the defaults of LevelSpec. The tests rely on its move count: 20
    // before the first accepted tap, 19 after it. The goal list must name every goal that GoalLeft
    // is later asked for.
    void StartGrid(const Grid& g, std::vector<Goal> goalList = {}, ActiveClrs colours = noRed()) {
        LevelSpec levelSpec;
        levelSpec.board = g.Text();
        levelSpec.goals = std::move(goalList);
        levelSpec.colors = colours;
        Start(levelSpec);
    }
    // Cells that no longer hold the kind they were filled with.
    Cells NotOfKind(EItem kind) const {
        // Meant for a board filled with one kind. A cleared cell counts whether it is still empty
        // or has been refilled with something else, so the result can be read after the board has
        // settled.
        Cells out;
        for (int y = 0; y < W; ++y)
            for (int x = 0; x < W; ++x)
                if (KindAt(x, y) != kind) out.insert({x, y});
        return out;
    }
    // Corners are inclusive and clipped to the board, so a caller can pass a blast's full reach. A
    // bomb at (0, 0) asks for (-1, -1) to (1, 1) and gets the four cells from (0, 0) to (1, 1).
    static Cells Square(int x0, int y0, int x1, int y1) {
        Cells out;
        for (int y = std::max(0, y0); y <= std::min(W - 1, y1); ++y)
            for (int x = std::max(0, x0); x <= std::min(W - 1, x1); ++x)
                out.insert({x, y});
        return out;
    }
    int GoalLeft(EGOAL g) const { return slots.at(g)->value; }
    // Runs frames one by one until cond holds; answers the frames run (limit + 1 if never).
    template <class C> int FramesUntil(C cond, int limit = 600) {
        // A frame runs before the first check, so the answer is at least 1 even if cond already
        // held. A caller that ignores the answer must check the state itself, since running out of
        // frames raises no failure here.
        for (int n = 1; n <= limit; ++n) {
            engine.RunFrame();
            if (cond()) return n;
        }
        return limit + 1;
    }
};

// ---- Single boosters

struct RocketCase {
    const char* name;
    const char* token;
    bool vertical;
};
// GoogleTest finds this overload through the parameter's type and uses it to describe the case in
// its output, instead of dumping the bytes of the struct. The other case types below do the same.
void PrintTo(const RocketCase& c, std::ostream* os) {
    *os << c.name;
}

class LoneRocketTest : public BoostersTest, public ::testing::WithParamInterface<RocketCase> {};

// The tap's own effects are checked first, then the flight is stepped frame by frame to record
// when each cell empties, and only then is the board left to settle. Settling earlier would refill
// the line and hide the order.
TEST_P(LoneRocketTest, ClearsItsLineOutwardAndItsCellsFallOnlyOnceItHasLeft) {
    const RocketCase c = GetParam();
    StartGrid(Grid::Stripes().Set(3, 5, c.token));
    gp.BoardTouchedAt(3, 5);
    EXPECT_EQ(Score(), 25);
    EXPECT_EQ(MovesLeft(), 19);
    EXPECT_TRUE(TapsHeard()) << "a flying rocket lets the player tap on";
    EXPECT_TRUE(gp.BlastsUnderWay());
    EXPECT_EQ(gp.FallingHeld(), c.vertical) << "a vertical rocket holds its column up";

    // The frame in which each cell of the line was cleared, by its step count from the start.
    const int start = c.vertical ? 5 : 3;
    // Maps a step k along the line to a cell. The rocket stands at (3, 5), so a vertical one runs
    // through (3, k) and starts at k = 5, and a horizontal one runs through (k, 5) and starts at k
    // = 3.
    auto lineCell = [&](int k) { return c.vertical ? std::pair{3, k} : std::pair{k, 5}; };
    std::map<int, int> clearedAt;
    int frame = 0;
    // The frame limit turns a blast that never ends into a failed assertion below instead of an
    // endless loop.
    while (gp.BlastsUnderWay() && frame < 300) {
        engine.RunFrame();
        ++frame;
        for (int k = 0; k < W; ++k) {
            const auto [x, y] = lineCell(k);
            // Only the first frame in which a cell is seen empty is kept. The rocket's own cell is
            // recorded too, which is why W entries are expected and not W - 1.
            if (!At(x, y) && !clearedAt.count(k)) clearedAt[k] = frame;
        }
        // Asked again after the frame has run, because falling may begin in the very frame in
        // which the rocket leaves.
        if (gp.BlastsUnderWay()) {
            EXPECT_EQ(FallingCount(), 0) << "nothing falls while the rocket is on its way, frame " << frame;
        }
    }
    ASSERT_FALSE(gp.BlastsUnderWay());
    EXPECT_FALSE(gp.FallingHeld());
    ASSERT_EQ(clearedAt.size(), static_cast<size_t>(W)) << Text();
    // A farther cell is never cleared before a nearer one.
    int last = 0;
    // Compares each pair of cells by distance from the start. Cells equally far on opposite sides
    // are not compared, and a tie in frames is accepted, since two cells may be passed within one
    // frame.
    for (const auto& [k1, f1] : clearedAt) {
        for (const auto& [k2, f2] : clearedAt)
            if (std::abs(k1 - start) < std::abs(k2 - start)) {
                EXPECT_LE(f1, f2) << k1 << " before " << k2;
            }
        last = std::max(last, f1);
    }
    // In both directions the farthest cell is five steps away: 3 to 8 in the row, 5 down to 0 in
    // the column. Five times 0.06 s is 0.3 s, or 18 frames at 60 a second, so the bound of 12
    // leaves slack.
    EXPECT_GE(last, 12) << "five cells at 0.06 s each";
    // Nothing beside the line was touched.
    for (int y = 0; y < W; ++y)
        for (int x = 0; x < W; ++x)
            if (c.vertical ? x != 3 : y != 5) {
                EXPECT_NE(At(x, y), nullptr) << x << "," << y;
            }

    Settle();
    for (int i = 0; i < board.L1Length(); ++i)
        EXPECT_NE(board.GetAtL1Index(i), nullptr) << "cell " << i;
    EXPECT_EQ(pres.Count("sound Rocket"), 1);
    ExpectEveryRemovedItemReleased();
}

// The last argument names each case after its name field. GoogleTest demands unique names made of
// letters, digits and underscores, so a new case must keep to that.
INSTANTIATE_TEST_SUITE_P(Directions, LoneRocketTest,
                         ::testing::Values(RocketCase{"horizontal", "RH", false},
                                           RocketCase{"vertical", "RV", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BoostersTest, HorizontalRocketLetsEveryColumnFallTogetherWhenItLeaves) {
    StartGrid(Grid::Stripes().Set(0, 2, "RH"));
    gp.BoardTouchedAt(0, 2);
    // The rocket starts at the left edge and has eight cells to cross, 0.48 s or about 29 frames,
    // so the lower bound of 20 checked at the end shows that the columns really waited for it.
    const int left = FramesUntil([&] { return !gp.BlastsUnderWay(); });
    EXPECT_TRUE(anyColumnMarked() || FallingCount() > 0);
    // When the blast ends, the columns may only be marked for falling. One more frame lets the
    // items start, so that the falling lists can be checked.
    engine.RunFrame();
    // Every column holds a falling item at once: nothing fell before the rocket had gone.
    for (int col = 0; col < W; ++col)
        EXPECT_FALSE(Probe::FallingLists(gp)[static_cast<size_t>(col)].empty()) << col;
    EXPECT_GT(left, 20);
}

struct BombCase {
    const char* name;
    int x, y;
    // Counts the cells cleared besides the bomb's own: 3 in a corner, 5 at an edge, 8 in the
    // middle.
    int reached;
};
void PrintTo(const BombCase& c, std::ostream* os) {
    *os << c.name;
}

class LoneBombTest : public BoostersTest, public ::testing::WithParamInterface<BombCase> {};

TEST_P(LoneBombTest, ReachesTheCellsAroundItThatLieOnTheBoardAtOnce) {
    const BombCase c = GetParam();
    StartGrid(Grid::Stripes().Set(c.x, c.y, "BM"));
    // Holds on to the item itself, because its cell is empty after the tap and could no longer be
    // asked whether the bomb was released.
    const ItemPtr bomb = At(c.x, c.y);
    gp.BoardTouchedAt(c.x, c.y);
    // All within the tap: nothing has fallen yet.
    EXPECT_TRUE(bomb->IsReleased());
    Cells empty;
    for (int y = 0; y < W; ++y)
        for (int x = 0; x < W; ++x)
            if (!At(x, y)) empty.insert({x, y});
    // The bomb's own cell is in the expected square, hence the - 1 in the next check. For the
    // corner case the square has 4 cells and 3 are reached.
    EXPECT_EQ(empty, Square(c.x - 1, c.y - 1, c.x + 1, c.y + 1));
    EXPECT_EQ(static_cast<int>(empty.size()) - 1, c.reached);
    EXPECT_EQ(Score(), 50);
    // Ids are counted within the level, so the first blast carries 1. A chained bomb would raise
    // it further.
    EXPECT_EQ(Probe::LastBlastId(gp), 1);
    EXPECT_FALSE(gp.BlastsUnderWay()) << "a bomb holds no lock";
    EXPECT_EQ(pres.Count("PlayBombEffetc"), 1);
    EXPECT_EQ(pres.Count("sound Bomb"), 1);
    EXPECT_EQ(pres.Count("PlayBricksExplosion"), c.reached);
    Settle();
    for (int i = 0; i < board.L1Length(); ++i)
        EXPECT_NE(board.GetAtL1Index(i), nullptr) << "cell " << i;
    ExpectEveryRemovedItemReleased();
}

INSTANTIATE_TEST_SUITE_P(Places, LoneBombTest,
                         ::testing::Values(BombCase{"corner", 0, 0, 3}, BombCase{"top_right", 8, 8, 3},
                                           BombCase{"edge", 4, 0, 5}, BombCase{"left_edge", 0, 4, 5},
                                           BombCase{"middle", 4, 4, 8}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BoostersTest, LoneColourBallClearsItsColourAndCountsItForTheGoal) {
    Grid g = Grid::Stripes();
    // Five red bricks are placed, but the one at (7, 1) is wrapped in jelly. The brick at (6, 1)
    // stands next to it so that clearing it also hits that jelly.
    g.Set(4, 4, "CR").Set(0, 0, "R").Set(8, 8, "R").Set(2, 6, "R").Set(7, 1, "R/WJ").Set(6, 1, "R");
    StartGrid(g, {Goal{EGOAL::RED_BRICK, 10}});
    gp.BoardTouchedAt(4, 4);
    EXPECT_EQ(Score(), 100);
    // These hold within the tap, before any frame runs: the ball has left its cell, while taps and
    // falling are held until its play is over.
    EXPECT_FALSE(TapsHeard());
    EXPECT_TRUE(gp.FallingHeld());
    EXPECT_EQ(At(4, 4), nullptr);
    Settle();
    // Four unwrapped red bricks counted; the wrapped one stays, its jelly hit by the match beside it.
    EXPECT_EQ(GoalLeft(EGOAL::RED_BRICK), 6);
    EXPECT_EQ(KindAt(7, 1), EItem::RED_BRICK);
    EXPECT_EQ(board.GetAtL2Index(1 * W + 7), nullptr);
    EXPECT_EQ(pres.Count("sound ColorballRay"), 1);
    EXPECT_TRUE(TapsHeard());
    ExpectEveryRemovedItemReleased();
}

// ---- Chains

TEST_F(BoostersTest, BombSetsOffADiagonalBombWithinTheSameStepWithANewId) {
    // Bombs at (2,2) and (3,3). The sandcastle (3..4, 1..2) lies in both squares: once per bomb.
    Grid g = Grid::Stripes();
    g.Set(2, 2, "BM").Set(3, 3, "BM");
    for (auto [x, y] : {std::pair{3, 1}, {4, 1}, {3, 2}, {4, 2}})
        g.Set(x, y, "SC");
    StartGrid(g);
    gp.BoardTouchedAt(2, 2);
    // Each bomb takes its own id within the tap, so two bombs leave the last id at 2.
    EXPECT_EQ(Probe::LastBlastId(gp), 2);
    EXPECT_EQ(pres.Count("PlayBombEffetc"), 2);
    EXPECT_EQ(Score(), 50) << "a booster set off by a blast adds nothing";
    // All four cells of a sandcastle share one set of hit points, so asking any of them is enough.
    // It starts with 3; two blasts with different ids leave 1, however many of its cells each
    // square covers.
    auto* castle = dynamic_cast<SandcastleItem*>(At(3, 1).get());
    ASSERT_NE(castle, nullptr);
    EXPECT_EQ(castle->SharedData->HitPoints, 1);
    Cells empty;
    for (int y = 0; y < W; ++y)
        for (int x = 0; x < W; ++x)
            if (!At(x, y)) empty.insert({x, y});
    // The two squares have 9 cells each and overlap in 4, which makes 14. Three of the castle's
    // cells lie among them and stay filled, so 11 cells should be empty.
    Cells expected = Square(1, 1, 3, 3);
    for (const auto& c : Square(2, 2, 4, 4))
        expected.insert(c);
    for (const auto& c : Square(3, 1, 4, 2))
        expected.erase(c);
    EXPECT_EQ(empty, expected);
    Settle();
    ExpectEveryRemovedItemReleased();
}

TEST_F(BoostersTest, RocketSetsOffABombWhenItReachesItsCell) {
    StartGrid(Grid::Stripes().Set(0, 4, "RH").Set(6, 4, "BM"));
    gp.BoardTouchedAt(0, 4);
    // Six cells take 0.36 s, about 22 frames at 60 a second, and the window from 18 to 26 allows
    // for where in a frame the flight starts and passes a cell.
    const int frames = FramesUntil([&] { return pres.Count("PlayBombEffetc") > 0; });
    // Six cells out at 0.06 s a cell.
    EXPECT_GE(frames, 18);
    EXPECT_LE(frames, 26);
    for (const auto& [x, y] : Square(5, 3, 7, 5))
        EXPECT_EQ(At(x, y), nullptr) << x << "," << y;
    EXPECT_NE(At(4, 3), nullptr);
    Settle();
    EXPECT_EQ(pres.Count("PlayBombEffetc"), 1);
    EXPECT_EQ(Score(), 25);
    ExpectEveryRemovedItemReleased();
}

TEST_F(BoostersTest, RocketSetsOffAColourBallOnItsWay) {
    Grid g = Grid::Stripes();
    g.Set(0, 4, "RH").Set(5, 4, "CR").Set(2, 0, "R").Set(8, 8, "R");
    StartGrid(g, {Goal{EGOAL::RED_BRICK, 10}});
    gp.BoardTouchedAt(0, 4);
    // Stops in the frame in which the ball leaves its cell. The hold on taps has to be checked
    // there, since the rocket alone leaves taps open and settling gives them back.
    FramesUntil([&] { return At(5, 4) == nullptr; });
    EXPECT_FALSE(TapsHeard()) << "the colour ball holds taps while it plays";
    Settle();
    EXPECT_EQ(GoalLeft(EGOAL::RED_BRICK), 8);
    EXPECT_EQ(Score(), 25);
    ExpectEveryRemovedItemReleased();
}

TEST_F(BoostersTest, BlastHitsObstaclesOnceAndLeavesToysAndHolesAlone) {
    Grid g = Grid::Stripes();
    // Every neighbour that matters lies within the one square from (3, 3) to (5, 5): a two-hit
    // box, a balloon, a toy, a brick under a bubble, and a hole. One blast thus tests all of them.
    g.Set(4, 4, "BM").Set(4, 5, "BX2").Set(5, 5, "BL").Set(3, 5, "TOY").Set(5, 4, "R/BU").Set(3, 3, "#");
    LevelSpec levelSpec;
    levelSpec.board = g.Text();
    levelSpec.goals = {Goal{EGOAL::BUBBLE, 3}, Goal{EGOAL::BALOON, 2}};
    levelSpec.colors = noRed();
    Start(levelSpec);
    gp.BoardTouchedAt(4, 4);
    auto* box = dynamic_cast<MatchEffectedWithHitPointItem*>(At(4, 5).get());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->HitPoints, 1);
    EXPECT_EQ(At(5, 5), nullptr) << "the balloon broke";
    EXPECT_EQ(KindAt(3, 5), EItem::FALLING_TOY);
    EXPECT_EQ(KindAt(3, 3), EItem::NO_CELL);
    EXPECT_EQ(At(5, 4), nullptr);
    EXPECT_EQ(board.GetAtL2Index(4 * W + 5), nullptr) << "the bubble over the brick popped";
    EXPECT_EQ(GoalLeft(EGOAL::BUBBLE), 2);
    EXPECT_EQ(GoalLeft(EGOAL::BALOON), 1);
    Settle();
    ExpectEveryRemovedItemReleased();
}

// A bubble over an empty cell under a fixed item has no brick left to clear under it: a blast
// that reaches it pops it, so a bubble goal stays within reach. Over an obstacle the bubble
// still waits.
TEST_F(BoostersTest, BlastPopsABubbleStrandedOverACellThatIsNeverRefilled) {
    Grid g = Grid::Stripes();
    // Everything stands in column 4, so one vertical rocket passes both bubbles. The metal box at
    // y = 6 blocks refills from above, and the box at y = 2 has two hit points, so it outlasts the
    // single hit with its bubble.
    g.Set(4, 6, "MB").Set(4, 5, "./BU").Set(4, 4, "RV").Set(4, 2, "BX2/BU");
    StartGrid(g, {Goal{EGOAL::BUBBLE, 2}});
    // Settling before the tap proves that the cell stays empty by itself. Otherwise the bubble
    // could have popped with a brick that had fallen in under it.
    Settle();
    ASSERT_EQ(At(4, 5), nullptr) << "nothing refills under the metal box";
    ASSERT_NE(board.GetAtL2Index(5 * W + 4), nullptr);

    gp.BoardTouchedAt(4, 4);
    Settle();
    EXPECT_EQ(board.GetAtL2Index(5 * W + 4), nullptr) << "the stranded bubble popped";
    EXPECT_EQ(GoalLeft(EGOAL::BUBBLE), 1);
    EXPECT_NE(board.GetAtL2Index(2 * W + 4), nullptr) << "the bubble over the box stays";
    ExpectEveryRemovedItemReleased();
}

// ---- Combinations, measured on a board of one-hit boxes (boxes do not fall)

struct ComboCase {
    const char* name;
    std::vector<std::pair<std::pair<int, int>, const char*>> boosters; // the first is tapped
    int score;
    Cells area;
};
void PrintTo(const ComboCase& c, std::ostream* os) {
    *os << c.name;
}

// Full rows and columns within half of (x, y), with lines off the board dropped. On this board
// cross(4, 4, 0) is 17 cells, cross(4, 4, 1) is 27 + 27 - 9 = 45, and cross(0, 0, 1) keeps two
// rows and two columns, 32 cells.
Cells cross(int x, int y, int half) {
    Cells out;
    for (int d = -half; d <= half; ++d)
        for (int k = 0; k < W; ++k) {
            if (x + d >= 0 && x + d < W) out.insert({x + d, k});
            if (y + d >= 0 && y + d < W) out.insert({k, y + d});
        }
    return out;
}

// Needed beside Square because that one is a protected member, out of reach for the case lists at
// namespace level. It does not clip, so the corners must lie on the board.
Cells sq(int x0, int y0, int x1, int y1) {
    Cells out;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            out.insert({x, y});
    return out;
}

class ComboAreaTest : public BoostersTest, public ::testing::WithParamInterface<ComboCase> {};

// The boxes neither fall nor survive a hit, so once all has settled the cells without a box are
// exactly the area reached. The cells where the boosters stood count too, and each expected area
// must include them.
TEST_P(ComboAreaTest, ReachesItsArea) {
    const ComboCase& c = GetParam();
    Grid g("BX1");
    for (const auto& [cell, token] : c.boosters)
        g.Set(cell.first, cell.second, token);
    StartGrid(g);
    const auto [tx, ty] = c.boosters.front().first;
    gp.BoardTouchedAt(tx, ty);
    EXPECT_EQ(Score(), c.score);
    EXPECT_EQ(MovesLeft(), 19);
    EXPECT_FALSE(TapsHeard()) << "a combination holds taps";
    // Gathered at once: every booster has left its cell.
    for (const auto& [cell, token] : c.boosters)
        EXPECT_EQ(At(cell.first, cell.second), nullptr) << token;
    Settle(1200);
    EXPECT_TRUE(TapsHeard());
    EXPECT_FALSE(gp.HintsPaused());
    EXPECT_FALSE(gp.BlastsUnderWay());
    EXPECT_EQ(NotOfKind(EItem::BOX), c.area);
    ExpectEveryRemovedItemReleased();
}

// Areas are centred on the tapped cell, not on its partner: rockets at (4, 4) and (5, 4) clear
// column 4, not column 5. Two bombs reach three cells each way, 1 to 7 from the middle and 5 to 8
// from the corner. A third booster in the group is gathered without changing the score of the
// stronger pair.
INSTANTIATE_TEST_SUITE_P(
    Combinations, ComboAreaTest,
    ::testing::Values(
        ComboCase{"rocket_and_rocket", {{{4, 4}, "RH"}, {{5, 4}, "RV"}}, 100, cross(4, 4, 0)},
        ComboCase{"rockets_and_bomb",
                  {{{4, 4}, "BM"}, {{3, 4}, "RH"}, {{5, 4}, "RV"}, {{4, 5}, "RH"}},
                  200,
                  cross(4, 4, 1)},
        ComboCase{"bomb_and_rocket_at_the_edge", {{{0, 0}, "RV"}, {{1, 0}, "BM"}}, 200, cross(0, 0, 1)},
        ComboCase{"bomb_and_bomb", {{{4, 4}, "BM"}, {{4, 5}, "BM"}}, 300, sq(1, 1, 7, 7)},
        ComboCase{"bomb_and_bomb_in_a_corner",
                  {{{8, 8}, "BM"}, {{7, 8}, "BM"}, {{6, 8}, "RH"}},
                  300,
                  sq(5, 5, 8, 8)},
        ComboCase{"two_colour_balls", {{{4, 4}, "CR"}, {{4, 3}, "CB"}}, 500, sq(0, 0, 8, 8)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BoostersTest, TwoColourBallsReachTheBoardRingByRing) {
    Grid g("BX1");
    g.Set(0, 0, "CR").Set(1, 0, "CG");
    StartGrid(g);
    gp.BoardTouchedAt(0, 0);
    EXPECT_TRUE(gp.FallingHeld());
    // The frame at which each ring's boxes broke (the ring of a box is its distance to (0, 0)).
    std::map<int, std::set<int>> ringFrames;
    int frame = 0;
    size_t seen = 0;
    while (!TapsHeard() && frame < 600) {
        engine.RunFrame();
        ++frame;
        // The log only grows, so seen carries over between frames and each line is read once,
        // under the frame that produced it.
        for (; seen < pres.Calls.size(); ++seen) {
            const std::string& line = pres.Calls[seen];
            float px = 0, py = 0;
            if (std::sscanf(line.c_str(), "PlayBigWoodExploded %f %f", &px, &py) != 2) continue;
            // The balls are combined in the corner (0, 0), so the larger coordinate is the ring: a
            // box at (3, 5) belongs to ring 5. From another centre this shortcut would not hold.
            const int ring = std::max(static_cast<int>(px), static_cast<int>(py));
            ringFrames[ring].insert(frame);
        }
        if (!TapsHeard()) {
            EXPECT_FALSE(gp.InFalling) << "falling waits for the whole board";
        }
    }
    ASSERT_EQ(ringFrames.size(), 8u) << "rings 1 to 8";
    int previous = -1;
    for (const auto& [ring, frames] : ringFrames) {
        EXPECT_EQ(frames.size(), 1u) << "ring " << ring << " breaks in one frame";
        const int f = *frames.begin();
        if (previous >= 0) {
            EXPECT_EQ(f - previous, 6) << "0.1 s between rings, ring " << ring;
        }
        previous = f;
    }
    Settle();
    EXPECT_TRUE(NotOfKind(EItem::BOX).size() == static_cast<size_t>(W * W));
    EXPECT_EQ(Score(), 500);
    ExpectEveryRemovedItemReleased();
}

// ---- Colour ball with a bomb or a rocket

TEST_F(BoostersTest, ColourBallWithBombTurnsItsColourIntoBombsExplodedAFifthOfASecondApart) {
    Grid g = Grid::Stripes();
    g.Set(4, 4, "CR").Set(5, 4, "BM");
    // Spaced so that no bomb reaches another one's cell: the closest pair, x = 6 and x = 8, share
    // only column 7. Any nearer, a bomb would set off its neighbour early and spoil the measured
    // gaps.
    const std::vector<std::pair<int, int>> reds = {{0, 8}, {3, 8}, {6, 8}, {8, 8}};
    for (const auto& [x, y] : reds)
        g.Set(x, y, "R");
    StartGrid(g, {Goal{EGOAL::RED_BRICK, 10}});
    gp.BoardTouchedAt(4, 4);
    EXPECT_EQ(Score(), 300);

    std::vector<int> bombFrames;
    int bombsMade = 0;
    int frame = 0;
    int explosions = 0;
    while (!TapsHeard() && frame < 900) {
        engine.RunFrame();
        ++frame;
        bombsMade = pres.Count("PlayBoostedCreated BOMB");
        const int now = pres.Count("PlayBombEffetc");
        // Adds one entry per explosion, not per frame, so two bombs in the same frame would show
        // up as a gap of 0 and fail the check for 12 frames, which is 0.2 s.
        for (; explosions < now; ++explosions)
            bombFrames.push_back(frame);
    }
    EXPECT_EQ(bombsMade, 4);
    ASSERT_EQ(bombFrames.size(), 4u);
    for (size_t i = 1; i < bombFrames.size(); ++i)
        EXPECT_EQ(bombFrames[i] - bombFrames[i - 1], 12);
    // The combination gives 300 at the tap, and the whole list of bombs adds 50 once, not 50 for
    // each bomb.
    EXPECT_EQ(Score(), 350);
    Settle();
    EXPECT_EQ(GoalLeft(EGOAL::RED_BRICK), 10) << "bricks turned into bombs do not count";
    EXPECT_FALSE(gp.BlastsUnderWay());
    ExpectEveryRemovedItemReleased();
}

TEST_F(BoostersTest, ColourBallWithRocketTurnsItsColourIntoRocketsAndFiresThem) {
    Grid g = Grid::Stripes();
    g.Set(4, 4, "CR").Set(4, 5, "RV");
    for (const auto& [x, y] : {std::pair{0, 0}, {8, 0}, {2, 7}})
        g.Set(x, y, "R");
    g.Set(6, 6, "R/WJ"); // wrapped: no beam, no rocket
    StartGrid(g, {Goal{EGOAL::RED_BRICK, 10}});
    gp.BoardTouchedAt(4, 4);
    Settle(1200);
    EXPECT_EQ(pres.Count("PlayBoostedCreated ROCKET"), 3);
    EXPECT_EQ(pres.Count("sound Rocket"), 3);
    EXPECT_EQ(Score(), 325);
    // Only a red brick a rocket cleared (the wrapped one, once its jelly is gone) counts.
    int redCleared = 0;
    // Counted from the log, because which way the made rockets fly is not set by this test. The
    // size check comes first so that size() - 4 cannot wrap around for a short line.
    for (const std::string& line : pres.Matching("PlayBricksExplosion"))
        if (line.size() > 4 && line.compare(line.size() - 4, 4, " RED") == 0) ++redCleared;
    EXPECT_LE(redCleared, 1);
    EXPECT_EQ(GoalLeft(EGOAL::RED_BRICK), 10 - redCleared);
    ExpectEveryRemovedItemReleased();
}

// ---- Blast ids on 2 x 2 items

struct CastleCase {
    const char* name;
    int x, y; // lower-left cell of the sandcastle
    int hitPointsLeft;
};
void PrintTo(const CastleCase& c, std::ostream* os) {
    *os << c.name;
}

class CastleIdsTest : public BoostersTest, public ::testing::WithParamInterface<CastleCase> {};

// The tapped bomb clears rows 3 to 5 and columns 3 to 5. Row 4 and column 4 have an id each, while
// rows 3 and 5 and columns 3 and 5 share a third, and a castle loses one of its 3 hit points per
// id.
TEST_P(CastleIdsTest, BombAndRocketCentreRocketsTakeAnIdEachTheOuterOnesShareOne) {
    const CastleCase c = GetParam();
    Grid g("BX1");
    g.Set(4, 4, "BM").Set(3, 4, "RH");
    for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < 2; ++dx)
            g.Set(c.x + dx, c.y + dy, "SC");
    StartGrid(g);
    gp.BoardTouchedAt(4, 4);
    Settle(1200);
    auto* castle = dynamic_cast<SandcastleItem*>(At(c.x, c.y).get());
    ASSERT_NE(castle, nullptr) << Text();
    EXPECT_EQ(castle->SharedData->HitPoints, c.hitPointsLeft);
    ExpectEveryRemovedItemReleased();
}

// For example, a castle at (5, 3) covers rows 3 and 4 and columns 5 and 6. Row 3 and column 5
// count once together and row 4 once more, so 3 - 2 leaves 1. At (5, 5) it meets only outer lines
// and keeps 2.
INSTANTIATE_TEST_SUITE_P(
    Places, CastleIdsTest,
    ::testing::Values(CastleCase{"outer_row_and_outer_column", 5, 5, 2},  // both outer: one id
                      CastleCase{"centre_row_and_outer_ones", 5, 3, 1},   // centre row + outer
                      CastleCase{"centre_column_and_outer_one", 4, 6, 1}, // centre column + outer
                      CastleCase{"outer_column_only", 5, 0, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Jelly

TEST_F(BoostersTest, WrappedBoosterIsNeitherTappedNorGatheredAndItsJellyTakesTheBlast) {
    // The wrapped bomb is next to the tapped rocket and also in its row, so the same tap shows
    // that it is not gathered and that the flight then hits only its jelly.
    StartGrid(Grid::Stripes().Set(4, 4, "RH").Set(5, 4, "BM/WJ").Set(6, 6, "RV/WJ"));
    gp.BoardTouchedAt(6, 6);
    EXPECT_EQ(MovesLeft(), 20) << "a wrapped booster cannot be tapped";
    EXPECT_EQ(KindAt(6, 6), EItem::ROCKET);

    gp.BoardTouchedAt(4, 4);
    EXPECT_EQ(Score(), 25) << "a lone rocket, not a combination";
    Settle();
    EXPECT_EQ(KindAt(5, 4), EItem::BOMB) << "the bomb under the jelly stays";
    EXPECT_EQ(board.GetAtL2Index(4 * W + 5), nullptr) << "the jelly took the hit";
    EXPECT_EQ(pres.Count("PlayBombEffetc"), 0);
    ExpectEveryRemovedItemReleased();
}

// ---- The presentation seam

// A screen's presentation: it is shown every paced step while the rules advance it.
class TimelineWatcher final : public SilentGameEffects {
  public:
    void ShowRocketFlight(const RocketFlight& flight) override {
        flights.push_back(&flight);
        shown.insert(&flight);
    }
    void ShowBombAndBombBlast(const BombAndBombBlast& blast) override {
        shown.insert(&blast);
        ++blasts;
    }
    void ShowColorBallBeams(const ColorBallBeams& beams) override {
        shown.insert(&beams);
        ++beamSets;
    }
    void TimelineEnded(const void* timeline) override {
        EXPECT_EQ(shown.erase(timeline), 1u) << "ended once, after it was shown";
        // A flight is shown until it has gone, never dropped while it still flies.
        for (const RocketFlight* f : flights)
            if (f == timeline) {
                EXPECT_FALSE(f->OnBoard());
            }
        ++ended;
    }
    std::vector<const RocketFlight*> flights;
    std::set<const void*> shown;
    int blasts = 0, beamSets = 0, ended = 0;
};

TEST_F(BoostersTest, ScreenIsShownEveryPacedStepUntilItEnds) {
    TimelineWatcher watcher;
    gp.SetPresentation(&watcher, &pres, &pres);
    // The three plays do not disturb each other: the rocket stays in column 4, the bombs at (0, 0)
    // and (1, 0) reach no farther than x = 3 and y = 3, and the ball waits at (8, 8). One flight,
    // one blast and one set of beams make the three ends expected below.
    StartGrid(Grid("BX1").Set(4, 4, "RV").Set(0, 0, "BM").Set(1, 0, "BM").Set(8, 8, "CR"));

    gp.BoardTouchedAt(4, 4);
    EXPECT_EQ(watcher.shown.size(), 1u) << "the flight is shown from the tap";
    Settle();
    EXPECT_TRUE(watcher.shown.empty());
    for (int y = 0; y < W; ++y)
        EXPECT_NE(KindAt(4, y), EItem::BOX) << y;

    gp.BoardTouchedAt(0, 0);
    Settle();
    EXPECT_EQ(watcher.blasts, 1);
    gp.BoardTouchedAt(8, 8);
    Settle(1200);
    EXPECT_EQ(watcher.beamSets, 1);
    EXPECT_TRUE(watcher.shown.empty());
    EXPECT_EQ(watcher.ended, 3);
    ExpectEveryRemovedItemReleased();
}

TEST_F(BoostersTest, StoppedFlightStillEndsWhatItShowed) {
    TimelineWatcher watcher;
    gp.SetPresentation(&watcher, &pres, &pres);
    StartGrid(Grid::Stripes().Set(3, 5, "RH"));
    gp.BoardTouchedAt(3, 5);
    Frames(3);
    ASSERT_EQ(watcher.shown.size(), 1u);
    // Without this, TimelineEnded would find the flight in the list and fail its check that a
    // flight has left the board before it ends.
    watcher.flights.clear(); // stopped mid-flight: it is still over the board
    screen->StopAllTasks();
    EXPECT_TRUE(watcher.shown.empty());
    EXPECT_EQ(watcher.ended, 1);
}

// A combination stopped half-way stops the rockets it started and gives back every lock they held:
// the cells they had not reached yet stay as they are, and the next tap is taken at once.
TEST_F(BoostersTest, StoppingACombinationStopsItsRocketsAndReopensTheBoard) {
    StartGrid(Grid("BX1").Set(4, 4, "RH").Set(5, 4, "RV").Set(0, 0, "R").Set(1, 0, "R"));
    // The last cells of the row and the column are four steps from the centre. Their items are
    // held here so that the test can tell whether these very boxes were released.
    const ItemPtr rowEnd = At(8, 4);
    const ItemPtr columnEnd = At(4, 8);
    // Started as a task and not by a tap, because the test needs the handle to stop it. The two
    // numbers are the flat cell indices of the rockets, 40 and 41.
    Core::TaskHandle combination = screen->StartTask(
        Probe::Combinations(gp).RocketAndRocket(4, 4, {4 * BOARD_WIDTH + 4, 4 * BOARD_WIDTH + 5}));
    // Until both rockets are on their way: the cells next to the centre in its row and its column
    // are cleared.
    FramesUntil([&] { return TapsHeard() && !At(3, 4) && !At(4, 3); });
    ASSERT_TRUE(gp.BlastsUnderWay());
    ASSERT_FALSE(combination.IsDone());
    combination.Stop();
    // Sixty frames are a full second, while the four cells to the end of the line need only 0.24
    // s. A rocket still flying would have reached both ends by then.
    Frames(60);
    EXPECT_FALSE(rowEnd->IsReleased()) << "the rocket was stopped with its combination";
    EXPECT_FALSE(columnEnd->IsReleased());
    EXPECT_FALSE(gp.BlastsUnderWay());
    gp.BoardTouchedAt(0, 0);
    EXPECT_EQ(At(0, 0), nullptr) << "taps are taken again";
}

// ---- Lists of boosters

TEST_F(BoostersTest, FiringAListSkipsReleasedOnesWaitsBetweenShotsAndDropsLostOnes) {
    StartGrid(Grid::Stripes().Set(1, 1, "RV").Set(7, 7, "RV"));
    auto gone = session.Provider().ProvideRocket(EROCKET_DIRECTION::VERTICAL);
    gone->Release();
    auto lost = session.Provider().ProvideRocket(EROCKET_DIRECTION::VERTICAL); // never placed
    const ItemPtr first = At(1, 1);
    const ItemPtr second = At(7, 7);
    Core::SubTasks flights;
    // The list mixes a released rocket, one on the board, one that never got a cell, and another
    // on the board. The first shot is fired inside this call, before any frame has run.
    Probe::Core(gp).StartTask(gp.fireRockets({gone, first, lost, second}, flights));
    EXPECT_TRUE(first->IsReleased()) << "the released one is skipped at once";
    EXPECT_FALSE(second->IsReleased());
    const int frames = FramesUntil([&] { return second->IsReleased(); });
    // The wait of 12 frames follows the lost rocket as well as the fired one, so the second shot
    // comes after 2 * 12 frames. The released one costs no time, or the count would be 36.
    EXPECT_EQ(frames, 24) << "0.2 s after the first, then 0.2 s after the lost one";
    EXPECT_EQ(std::count(env.Bugs.begin(), env.Bugs.end(), "bst_list_lost"), 1);
    Settle();
    EXPECT_FALSE(gp.BlastsUnderWay());
    // This rocket was never on the board, so no blast releases it and the test has to give it back
    // itself.
    lost->Release();
    ExpectEveryRemovedItemReleased();
}

} // namespace
} // namespace Velbo::Testing
