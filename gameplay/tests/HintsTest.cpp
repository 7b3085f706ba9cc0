// The periodic look over the board (hints by group size, combination markers), the shuffle of a
// board without a group, the in-game shuffle and the gates of the in-game boosters.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <map>

#include "board/items/BigItems.h"
#include "board/items/BoosterItems.h"
#include "board/items/StateItems.h"
#include "gameplay/tests/GamePlayFixture.h"

namespace Velbo::Testing {
namespace {

// Fixture shared by the suites below. A test starts a board from text, lets frames run or calls
// the hint pass directly, then compares the calls recorded in pres, the board's cells and crashLog
// with what it expects.
class HintsTest : public GamePlayFixture {
  protected:
    // The log is hooked up before a test starts its board, so a shuffle that begins during Start
    // is already captured. Each view is copied into a string, since the view need not outlive the
    // callback.
    void SetUp() override {
        GamePlayFixture::SetUp();
        gp.SetCrashLog([this](std::string_view line) { crashLog.emplace_back(line); });
    }

    // "op x.00 y.00" for cell (x, y), as the recording writes it.
    static std::string Line(std::string_view op, int x, int y, std::string_view extra = {}) {
        // The recording holds positions with two decimals, and a cell is a whole number, so ".00"
        // is appended as text: Line("updateHint", 3, 0, "RED") gives "updateHint 3.00 0.00 RED".
        std::string s = std::string(op) + " " + std::to_string(x) + ".00 " + std::to_string(y) + ".00";
        // An empty extra adds no trailing space, so the looks recorded without a colour still
        // compare equal as whole strings.
        if (!extra.empty()) s += " " + std::string(extra);
        return s;
    }
    // Hint lines (any of the four looks) recorded for cell (x, y).
    std::vector<std::string> HintsAt(int x, int y) const {
        // The leading space keeps the x value from matching the tail of a longer number.
        const std::string at = " " + std::to_string(x) + ".00 " + std::to_string(y) + ".00";
        std::vector<std::string> out;
        for (const auto& c : pres.Calls) {
            // Testing for the prefix lets the rocket, bomb and color ball looks through along with
            // the plain one, while "ClearHint" stays out.
            if (c.rfind("updateHint", 0) == 0 && c.find(at) != std::string::npos) out.push_back(c);
        }
        return out;
    }
    // Counts bricks per colour from the first layer alone, so a wrapped brick counts too. Taken
    // before and after a shuffle, equal maps mean that no brick was lost, added or recoloured.
    std::map<EItem, int> BrickKinds() const {
        std::map<EItem, int> m;
        for (int i = 0; i < board.L1Length(); ++i) {
            const ItemPtr& p = board.GetAtL1Index(i);
            if (p && BoardItems::isColoredBrick(p->ItemType)) m[p->ItemType] += 1;
        }
        return m;
    }
    // Looks for two touching bricks of one colour with nothing on the second layer over either.
    // Looking right and up from each cell is enough, because the left and lower neighbours have
    // already made the same comparison from their side.
    bool HasMove() const {
        for (int i = 0; i < board.L1Length(); ++i) {
            const ItemPtr& p = board.GetAtL1Index(i);
            if (!p || !BoardItems::isColoredBrick(p->ItemType) || board.GetAtL2Index(i)) continue;
            for (const int n : {i + 1, i + BOARD_WIDTH}) {
                // Indices run on from row to row: cell 8 ends the bottom row and cell 9 starts the
                // next one, so the last column has no right neighbour.
                if (n == i + 1 && (i + 1) % BOARD_WIDTH == 0) continue;
                const ItemPtr& q = board.GetAtL1Index(n);
                if (q && q->ItemType == p->ItemType && !board.GetAtL2Index(n)) return true;
            }
        }
        return false;
    }
    // A brick's position is measured in cells, so the brick in cell 13 must stand at (4, 1). This
    // catches a brick that changed cells in the board but was left part of the way along its move.
    void ExpectBricksRestInTheirCells() const {
        for (int i = 0; i < board.L1Length(); ++i) {
            const ItemPtr& p = board.GetAtL1Index(i);
            if (!p || !BoardItems::isColoredBrick(p->ItemType)) continue;
            EXPECT_EQ(p->GetPosition(), (Core::Vector2{static_cast<float>(i % BOARD_WIDTH),
                                                       static_cast<float>(i / BOARD_WIDTH)}))
                << "cell " << i;
        }
    }
    // Nothing holds the board: taps and in-game boosters are taken, hints refresh.
    bool BoardOpen() const {
        // All the holds are asked together, so a single lock left behind by a shuffle or a
        // given-up try makes this false.
        return gp.TakesTaps() && !gp.BlastsUnderWay() && !gp.FallingHeld() && !gp.HintsPaused() &&
               !gp.IsShuffling();
    }
    // Marker() is reached through the concrete booster types, hence the casts. Any other item, or
    // an empty cell, is reported as a failure, because returning false alone would let an
    // EXPECT_FALSE pass on the wrong cell.
    bool MarkerShown(int x, int y) const {
        const ABSItem* p = At(x, y).get();
        if (auto* r = dynamic_cast<const RocketItem*>(p)) return r->Marker().IsShown();
        if (auto* b = dynamic_cast<const BombItem*>(p)) return b->Marker().IsShown();
        if (auto* c = dynamic_cast<const ColorBallItem*>(p)) return c->Marker().IsShown();
        ADD_FAILURE() << "no booster at " << x << "," << y;
        return false;
    }
    // Takes a brick off the board as a blast would, without marking its column.
    void Remove(int x, int y) {
        // The item is released while the cell still holds it; after the next line it can no longer
        // be reached through the board.
        At(x, y)->Release();
        board.InsertL1(y * BOARD_WIDTH + x, nullptr);
    }

    // The same item stored again in its cell: nothing moves, but the board counts a change.
    void StoreAgain(int x, int y) { board.InsertL1(y * BOARD_WIDTH + x, At(x, y)); }

    // Lines in the order they were logged since the test began or last cleared the list.
    std::vector<std::string> crashLog;
};

// ---- Hints

// n red bricks from the bottom-left (continuing on the next row), single yellow and blue bricks
// around them, and a green pair on top so the board always has a move.
std::string redRun(int n) {
    // The two colours alternate by (x + y) % 2, so no two filler bricks of the same colour touch
    // and the fillers never form a group of their own.
    const char* filler[2] = {"Y", "B"};
    std::string rows[2];
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < BOARD_WIDTH; ++x) {
            // Cells are numbered from the bottom-left: with n = 12 the nine cells of row 0 and the
            // first three of row 1 are red. Two rows are built, so n can be at most 18.
            rows[y] += (y * BOARD_WIDTH + x < n) ? "R" : filler[(x + y) % 2];
            rows[y] += ' ';
        }
    }
    // Board text lists the top row first, so rows[0] goes last to become y = 0. From x = 2 on, the
    // green row carries on the same checkerboard and adds no yellow or blue pair.
    return "G G Y B Y B Y B Y\n" + rows[1] + "\n" + rows[0] + "\n";
}

// A red group of the given size, the call expected for each of its bricks, and whether that call
// carries the colour name.
struct HintCase {
    int size;
    const char* op;
    bool withColour;
};

// GoogleTest finds this by argument-dependent lookup and prints the size in its messages instead
// of the raw bytes of the struct.
void PrintTo(const HintCase& c, std::ostream* os) {
    *os << c.size;
}

class HintKindTest : public HintsTest, public ::testing::WithParamInterface<HintCase> {};

// Fixes the sizes at which the look changes: up to 4 plain, 5 and 6 rocket, 7 and 8 bomb, from 9
// on color ball.
TEST_P(HintKindTest, EveryBrickOfAGroupShowsWhatTheGroupWouldMake) {
    const HintCase c = GetParam();
    Start(redRun(c.size));
    // Starting play has already run one pass. Without clearing, its lines would be counted
    // together with those of the pass called next.
    pres.Clear();
    Probe::Hints(gp).updateBoardHints(false);
    for (int i = 0; i < c.size; ++i) {
        const int x = i % BOARD_WIDTH, y = i / BOARD_WIDTH;
        // Comparing the whole list demands exactly one line for the cell, so a missing look, a
        // second look or a wrong colour each fail.
        EXPECT_EQ(HintsAt(x, y), std::vector<std::string>{Line(c.op, x, y, c.withColour ? "RED" : "")})
            << "red brick " << x << "," << y;
    }
    EXPECT_EQ(HintsAt(0, 2), std::vector<std::string>{Line("updateHint", 0, 2, "GREEN")});
    // For sizes 9 and 12 this cell belongs to the red run, so just the number of lines is
    // compared, not which look it is.
    EXPECT_EQ(HintsAt(8, 0).size(), 1u) << "a single brick gets the plain look";
}

// The pairs 4 and 5, 6 and 7, 8 and 9 stand on either side of a change of look. Size 12 continues
// onto the second row, so the group also has to be followed upwards.
INSTANTIATE_TEST_SUITE_P(
    Sizes, HintKindTest,
    ::testing::Values(HintCase{1, "updateHint", true}, HintCase{2, "updateHint", true},
                      HintCase{4, "updateHint", true}, HintCase{5, "updateHintForRocket", false},
                      HintCase{6, "updateHintForRocket", false}, HintCase{7, "updateHintForBomb", false},
                      HintCase{8, "updateHintForBomb", false}, HintCase{9, "updateHintForColorball", true},
                      HintCase{12, "updateHintForColorball", true}),
    [](const auto& info) { return "size" + std::to_string(info.param.size); });

// Seven reds in a row would show the bomb look. With the fourth wrapped, two groups of three
// remain, each with the plain look, and the wrapped brick gets no call at all.
TEST_F(HintsTest, WrappedBrickKeepsItsLookAndSplitsTheGroups) {
    Start("R R R R/WJ R R R Y B\n");
    pres.Clear();
    Probe::Hints(gp).updateBoardHints(false);
    EXPECT_TRUE(HintsAt(3, 0).empty());
    for (const int x : {0, 1, 2, 4, 5, 6})
        EXPECT_EQ(HintsAt(x, 0), std::vector<std::string>{Line("updateHint", x, 0, "RED")});
}

TEST_F(HintsTest, GroupThatLosesBricksShowsItsNewSizeAtTheNextRefresh) {
    Start("G G B Y B Y B Y B\n"
          "R R R R R R Y B Y\n");
    pres.Clear();
    Probe::Hints(gp).updateBoardHints(false);
    EXPECT_EQ(pres.Count("updateHintForRocket"), 6);
    // Bricks are taken from the end of the run so that the rest stay connected. No frame runs
    // between the passes, so nothing can fall into the gap and change the sizes 6, 5 and 4.
    Remove(5, 0);
    pres.Clear();
    Probe::Hints(gp).updateBoardHints(false);
    EXPECT_EQ(pres.Count("updateHintForRocket"), 5) << "five still make a rocket";
    Remove(4, 0);
    pres.Clear();
    Probe::Hints(gp).updateBoardHints(false);
    EXPECT_EQ(pres.Count("updateHintForRocket"), 0);
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(HintsAt(x, 0), std::vector<std::string>{Line("updateHint", x, 0, "RED")});
}

// The first two boosters touch and are both free. The other touching pair has jelly over one of
// them, which keeps the marker off both.
TEST_F(HintsTest, TouchingBoostersShowTheCombinationMarker) {
    Start("RH BM Y B CR/WJ RV R R Y\n");
    EXPECT_TRUE(MarkerShown(0, 0));
    EXPECT_TRUE(MarkerShown(1, 0));
    EXPECT_FALSE(MarkerShown(4, 0)) << "a wrapped booster is no part of a combination";
    EXPECT_FALSE(MarkerShown(5, 0));
    Remove(1, 0);
    Probe::Hints(gp).updateBoardHints(false);
    EXPECT_FALSE(MarkerShown(0, 0)) << "alone again, it hides its marker";
}

// A board at work (here: a brick stored again in its cell every frame, which the board counts as a
// change) is looked over every quarter second, but not while paused or won.
TEST_F(HintsTest, RefreshRunsEveryQuarterSecondUnlessPausedOrWon) {
    // The run of three reds and the green pair are moves, so no shuffle gets in the way of the
    // counting.
    Start(redRun(3));
    EXPECT_GT(pres.Count("updateHint"), 0) << "the first refresh runs when play starts";
    // The brick is stored before each frame, so whichever frame the tick falls on finds a change
    // to look at.
    auto workingFrames = [this](int n) {
        for (int i = 0; i < n; ++i) {
            StoreAgain(0, 0);
            engine.RunFrame();
        }
    };
    // A quarter second is 15 frames at 60 per second, so 61 frames hold four ticks. The distances
    // between them are checked rather than the frame numbers.
    std::vector<int> refreshFrames;
    for (int f = 1; f <= 61; ++f) {
        pres.Clear();
        workingFrames(1);
        if (pres.Count("updateHint") > 0) refreshFrames.push_back(f);
    }
    ASSERT_EQ(refreshFrames.size(), 4u);
    for (size_t i = 1; i < refreshFrames.size(); ++i)
        EXPECT_EQ(refreshFrames[i] - refreshFrames[i - 1], 15);

    // Thirty-one frames hold at least two ticks, so silence here comes from the pause and not from
    // the timing. After the release, 16 frames are enough for one tick.
    LockToken paused = Probe::Core(gp).PauseHints();
    pres.Clear();
    workingFrames(31);
    EXPECT_EQ(pres.Count("updateHint"), 0);
    paused.Release();
    workingFrames(16);
    EXPECT_GT(pres.Count("updateHint"), 0);

    Probe::SetStatus(gp, GamePlay::Status::WON);
    pres.Clear();
    workingFrames(31);
    EXPECT_EQ(pres.Count("updateHint"), 0);
}

// A pass over a board nothing has touched would change nothing: it is skipped, and the rules leave
// no timer running for a sleeping window to wake for. A change is looked at by the next tick of the
// quarter-second grid, as if every tick had run, and until then a timer is due again.
TEST_F(HintsTest, AStillBoardIsNotLookedOverAgainAndAChangeIsAtTheNextTick) {
    Start(redRun(3));
    // Seconds until the next timed wait of the engine's tasks; infinity means that no task is
    // waiting for a time.
    auto nextTimer = [this] { return engine.tasks().SecondsToNextTimedWait(engine.clock()); };
    std::vector<int> refreshFrames;
    double timerAfterChange = -1.0;
    for (int f = 1; f <= 61; ++f) {
        pres.Clear();
        // Frame 20 lies between the ticks of frames 15 and 30, so a pass run at once or a quarter
        // second after the change would show up on a different frame than 30.
        if (f == 20) StoreAgain(0, 0);
        engine.RunFrame();
        if (pres.Count("updateHint") > 0) refreshFrames.push_back(f);
        if (f == 16) EXPECT_EQ(nextTimer(), std::numeric_limits<double>::infinity()) << "a still board";
        if (f == 20) timerAfterChange = nextTimer();
    }
    // Ticks fall on frames 15, 30, 45, 60 from the start: the first after the change is 30's.
    EXPECT_EQ(refreshFrames, std::vector<int>{30});
    EXPECT_GT(timerAfterChange, 0.0);
    // Ten frames remain from frame 20 to frame 30, or 10/60 of a second; the extra half frame
    // leaves room for rounding.
    EXPECT_LE(timerAfterChange, 10.5 / 60.0) << "due with frame 30";
    EXPECT_EQ(nextTimer(), std::numeric_limits<double>::infinity()) << "still again";

    // A pause over a tick changes nothing on the board, yet the first tick after it looks again.
    LockToken paused = Probe::Core(gp).PauseHints();
    // Twenty frames are longer than the 15 between ticks, so at least one tick falls within the
    // pause. Nothing is stored here, so the pass that follows can come from the pause alone.
    Frames(20);
    paused.Release();
    pres.Clear();
    Frames(15);
    EXPECT_GT(pres.Count("updateHint"), 0);
}

// ---- Shuffle

// Red and yellow bricks in a checkerboard: no group; a box and a lone rocket among them.
constexpr const char* kNoMove = "R Y R Y BX1 Y R Y R\n"
                                "Y R Y R RH R Y R Y\n";

// The pass at the start of play finds no group, so the shuffle is already under way when Start
// returns. The test then follows it from the locks it takes, through the moving bricks, to the
// board open again.
TEST_F(HintsTest, BoardWithoutAGroupIsShuffledSoThatOneExists) {
    Start(kNoMove);
    EXPECT_TRUE(gp.IsShuffling());
    EXPECT_EQ(crashLog, std::vector<std::string>{"start shuffle"});
    EXPECT_FALSE(TapsHeard());
    EXPECT_TRUE(gp.BlastsUnderWay());
    EXPECT_TRUE(gp.FallingHeld());
    const auto kinds = BrickKinds();

    // Taps are refused while the bricks move.
    Frames(10);
    // One tap on a brick and one on the rocket, which would fire if taps were heard. The full 20
    // moves afterwards show that neither was taken.
    gp.BoardTouchedAt(0, 0);
    gp.BoardTouchedAt(4, 0);
    EXPECT_EQ(MovesLeft(), 20);

    Frames(40);
    EXPECT_TRUE(BoardOpen());
    EXPECT_EQ(crashLog, (std::vector<std::string>{"start shuffle", "finish shuffle"}));
    EXPECT_EQ(BrickKinds(), kinds) << "the same bricks, moved";
    // The box and the rocket are still in their cells: the shuffle moves bricks and goes around
    // everything else.
    EXPECT_EQ(KindAt(4, 1), EItem::BOX);
    EXPECT_EQ(KindAt(4, 0), EItem::ROCKET);
    // The pair stands at the first two touching brick cells in index order: cell 0 and the one
    // above it or right of it, whichever direction was drawn first.
    EXPECT_TRUE(KindAt(0, 0) == KindAt(0, 1) || KindAt(0, 0) == KindAt(1, 0)) << Text();
    EXPECT_TRUE(HasMove());
    ExpectBricksRestInTheirCells();
    // Two rows of nine less the box and the rocket leave 16 bricks, so this is at least one
    // cleared hint for each brick that moves.
    EXPECT_GE(pres.Count("ClearHint"), 16);

    crashLog.clear();
    // Thirty frames span two ticks, time enough for a second shuffle to begin if the new board
    // were not accepted.
    Frames(30);
    EXPECT_TRUE(crashLog.empty()) << "a board with a group is left alone";
    ExpectEveryRemovedItemReleased();
}

// Four bricks of four colours have no order that makes a pair, so moving them is not enough and
// one has to take the colour of another.
TEST_F(HintsTest, BoardOfDifferentColoursIsShuffledWithOneBrickRecoloured) {
    Start("R Y B G # # # # #\n");
    ASSERT_TRUE(gp.IsShuffling());
    Frames(50);
    EXPECT_TRUE(BoardOpen());
    // The only touching cells are 0 and 1.
    EXPECT_EQ(KindAt(0, 0), KindAt(1, 0)) << Text();
    // Four colours become three, one of them held by two bricks, while the count below still finds
    // four bricks.
    EXPECT_EQ(BrickKinds().size(), 3u);
    int bricks = 0;
    for (const auto& [kind, n] : BrickKinds())
        bricks += n;
    EXPECT_EQ(bricks, 4);
    ExpectBricksRestInTheirCells();
    ExpectEveryRemovedItemReleased();
}

TEST_F(HintsTest, ShuffleIsTheSameForTheSameSeed) {
    std::string first;
    for (int run = 0; run < 2; ++run) {
        // Seeded before Start, because the shuffle draws its numbers as soon as play begins.
        session.Seed(77);
        Start(kNoMove);
        Frames(50);
        if (run == 0)
            first = Text();
        else
            EXPECT_EQ(Text(), first);
        // The tasks are stopped before the items are released, so nothing from this run is still
        // at work on the board when the next one starts.
        screen->StopAllTasks();
        gp.EndOfGameReleaseAll();
    }
}

struct GiveUpCase {
    const char* name;
    const char* board;
};

void PrintTo(const GiveUpCase& c, std::ostream* os) {
    *os << c.name;
}

class ShuffleGiveUpTest : public HintsTest, public ::testing::WithParamInterface<GiveUpCase> {};

// On these boards no arrangement of the free bricks gives a group. Each refresh must try, give up
// and leave no lock, no changed cell and no log line behind.
TEST_P(ShuffleGiveUpTest, BoardIsLeftAsItIsAndTriedAgainLater) {
    Start(GetParam().board);
    const std::string before = Text();
    for (int refresh = 0; refresh < 4; ++refresh) {
        EXPECT_TRUE(BoardOpen());
        // Each try draws the game's random numbers, even on a board that stays as it is, so a
        // replay depends on every try being made.
        Core::RandomSource was = session.GameRandom();
        // Fifteen frames hold one tick, so each round of the loop covers one try.
        Frames(15);
        Core::RandomSource now = session.GameRandom();
        // Both are copies, so drawing from them does not advance the game's own numbers. Equal
        // draws would mean that the generator stood still during the tick and no try was made.
        EXPECT_NE(was.NextU64(), now.NextU64()) << "refresh " << refresh;
    }
    EXPECT_EQ(Text(), before);
    EXPECT_TRUE(crashLog.empty());
    EXPECT_EQ(MovesLeft(), 20);
    ExpectEveryRemovedItemReleased();
}

// A group needs two touching cells with free bricks. The first board has bricks touching only
// obstacles, the second has a single brick, the third has its two free bricks apart with a box
// between them, and the last has no brick at all.
INSTANTIATE_TEST_SUITE_P(
    Boards, ShuffleGiveUpTest,
    ::testing::Values(GiveUpCase{"BricksSeparatedByObstacles", "R BX1 Y BX1 R BX1 Y # #\n"
                                                               "BX1 Y BX1 R BX1 Y BX1 # #\n"},
                      GiveUpCase{"OneBrick", "R BX1 BX1 # # # # # #\n"},
                      GiveUpCase{"TouchingBricksAreWrapped", "R/WJ Y/WJ R BX1 Y # # # #\n"},
                      GiveUpCase{"OnlyLoneBoosters", "RH BX1 BM # # # # # #\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Two touching rockets can be combined, yet the search for a move looks at brick groups alone. The
// rockets keep their cells, and the pair is made at cells 2 and 3, the first touching bricks in
// index order.
TEST_F(HintsTest, TouchingBoostersAreNoMoveSoTheBricksAreShuffled) {
    Start("RH RH R Y R Y # # #\n");
    EXPECT_EQ(crashLog, std::vector<std::string>{"start shuffle"});
    Frames(50);
    EXPECT_EQ(KindAt(0, 0), EItem::ROCKET);
    EXPECT_EQ(KindAt(1, 0), EItem::ROCKET);
    EXPECT_EQ(KindAt(2, 0), KindAt(3, 0)) << Text();
}

TEST_F(HintsTest, NoShuffleWhileTheWinLockIsHeldOrSomethingFalls) {
    // Taken before Start, so that the very first pass already finds the lock held.
    LockToken rocket = Probe::Core(gp).LockWinLose(); // a rocket still flying
    Start(kNoMove);
    Frames(30);
    EXPECT_FALSE(gp.IsShuffling());
    rocket.Release();

    // No frame runs between the release above and the falling lock below, so the shuffle has no
    // chance to start between the two holds.
    Probe::MarkedColumns(gp)[8] = true; // a column about to refill
    LockToken falling = Probe::Core(gp).LockFalling();
    // Sixteen frames hold at least one tick, so the check cannot pass merely because no pass was
    // due.
    Frames(16);
    EXPECT_FALSE(gp.IsShuffling());
    falling.Release();
    Frames(16);
    EXPECT_TRUE(gp.IsShuffling());
    EXPECT_EQ(crashLog, std::vector<std::string>{"start shuffle"});
}

// Unlike the automatic shuffle, this one is asked for on a board that has a red pair. It is first
// refused under a touch lock, then run to its end.
TEST_F(HintsTest, InGameShuffleRunsOnABoardWithGroupsAndOnlyWhenAllowed) {
    Start("R R Y B Y B Y B Y\n"
          "Y B Y B Y B Y B R\n");
    const auto kinds = BrickKinds();

    LockToken held = Probe::Core(gp).LockTouch();
    const Core::TaskHandle refused = screen->StartTask(gp.DoShuffleBoost());
    // A refused shuffle ends as soon as it is started, without waiting for a frame, and logs
    // nothing.
    EXPECT_TRUE(refused.IsDone());
    EXPECT_FALSE(gp.IsShuffling());
    held.Release();
    EXPECT_TRUE(crashLog.empty());

    ASSERT_TRUE(gp.CanDoShuffle());
    const Core::TaskHandle shuffle = screen->StartTask(gp.DoShuffleBoost());
    // Shuffling is on before any frame has run, so a second request is turned down from the moment
    // the first is started.
    EXPECT_TRUE(gp.IsShuffling());
    EXPECT_FALSE(gp.CanDoShuffle());
    Frames(50);
    EXPECT_TRUE(shuffle.IsDone());
    EXPECT_TRUE(BoardOpen());
    EXPECT_EQ(crashLog, (std::vector<std::string>{"start shuffle", "finish shuffle"}));
    EXPECT_EQ(BrickKinds(), kinds);
    ExpectBricksRestInTheirCells();
    ExpectEveryRemovedItemReleased();
}

// ---- Gates of the in-game boosters

// Top row holes only; column 8 holes only.
constexpr const char* kGateBoard = "#   #   # # #    #   # # #\n"
                                   "TOY BBM # . R/WJ BX1 R R #\n"
                                   "R   Y   B Y B    Y   B Y #\n";

// A question put to the rules and the answer expected. Cells are (x, y) with y = 0 at the bottom,
// so the top line of the board text is y = 2.
struct GateCase {
    const char* name;
    std::function<bool(const GamePlay&)> ask;
    bool allowed;
};

void PrintTo(const GateCase& c, std::ostream* os) {
    *os << c.name;
}

class GateTest : public HintsTest, public ::testing::WithParamInterface<GateCase> {};

// The gates are only asked and no booster is played, so each case sees the board just as it was
// started.
TEST_P(GateTest, TargetIsAllowedOrRefused) {
    LevelSpec levelSpec;
    levelSpec.board = kGateBoard;
    levelSpec.goals = {{EGOAL::BUBBLE, 2}};
    Start(levelSpec);
    EXPECT_EQ(GetParam().ask(gp), GetParam().allowed);
}

// A row or column is judged by its own cells, not by the cell pointed at: (8, 0) is a hole but its
// row has items, and (2, 1) is a hole but its column has a brick at y = 0. The other coordinate
// must still be on the board, so (0, 9) is refused for a column. Rows 3 and 5 fit a nine-row board
// but lie past the 27 cells of this level.
INSTANTIATE_TEST_SUITE_P(
    Targets, GateTest,
    ::testing::Values(
        GateCase{"RowOffTheTop", [](const GamePlay& g) { return g.CanDoRowBstOnSpecificRow(3, 9); }, false},
        GateCase{"RowBelowTheBoard", [](const GamePlay& g) { return g.CanDoRowBstOnSpecificRow(3, -1); },
                 false},
        GateCase{"RowWithColumnOff", [](const GamePlay& g) { return g.CanDoRowBstOnSpecificRow(9, 0); },
                 false},
        GateCase{"RowNegativeColumn", [](const GamePlay& g) { return g.CanDoRowBstOnSpecificRow(-1, 0); },
                 false},
        GateCase{"RowOfHoles", [](const GamePlay& g) { return g.CanDoRowBstOnSpecificRow(0, 2); }, false},
        GateCase{"RowPastTheCellsOfTheLevel",
                 [](const GamePlay& g) { return g.CanDoRowBstOnSpecificRow(0, 3); }, false},
        GateCase{"RowWithItems", [](const GamePlay& g) { return g.CanDoRowBstOnSpecificRow(0, 1); }, true},
        GateCase{"BottomRow", [](const GamePlay& g) { return g.CanDoRowBstOnSpecificRow(8, 0); }, true},
        GateCase{"ColumnOfHoles", [](const GamePlay& g) { return g.CanDoColBstOnSpecificCol(8, 0); }, false},
        GateCase{"ColumnWithOneCell", [](const GamePlay& g) { return g.CanDoColBstOnSpecificCol(2, 1); },
                 true},
        GateCase{"ColumnWithAnEmptyCell", [](const GamePlay& g) { return g.CanDoColBstOnSpecificCol(3, 0); },
                 true},
        GateCase{"ColumnOff", [](const GamePlay& g) { return g.CanDoColBstOnSpecificCol(9, 0); }, false},
        GateCase{"ColumnWithRowOff", [](const GamePlay& g) { return g.CanDoColBstOnSpecificCol(0, 9); },
                 false},
        GateCase{"HammerOnToy", [](const GamePlay& g) { return g.CanDoHammerOnSpecificCell(0, 1); }, false},
        GateCase{"HammerOnBubbleMaker", [](const GamePlay& g) { return g.CanDoHammerOnSpecificCell(1, 1); },
                 false},
        GateCase{"HammerOnHole", [](const GamePlay& g) { return g.CanDoHammerOnSpecificCell(2, 1); }, false},
        GateCase{"HammerOnEmptyCell", [](const GamePlay& g) { return g.CanDoHammerOnSpecificCell(3, 1); },
                 false},
        GateCase{"HammerOnWrappedBrick", [](const GamePlay& g) { return g.CanDoHammerOnSpecificCell(4, 1); },
                 true},
        GateCase{"HammerOnBox", [](const GamePlay& g) { return g.CanDoHammerOnSpecificCell(5, 1); }, true},
        GateCase{"HammerOnBrick", [](const GamePlay& g) { return g.CanDoHammerOnSpecificCell(0, 0); }, true},
        GateCase{"HammerOffTheRight", [](const GamePlay& g) { return g.CanDoHammerOnSpecificCell(9, 0); },
                 false},
        GateCase{"HammerOffTheBottom", [](const GamePlay& g) { return g.CanDoHammerOnSpecificCell(0, -1); },
                 false},
        GateCase{"HammerPastTheCells", [](const GamePlay& g) { return g.CanDoHammerOnSpecificCell(0, 5); },
                 false}),
    [](const auto& info) { return std::string(info.param.name); });

// One way of making the rules busy. A condition that is a lock hands back its token; one that is
// plain state sets it and hands back an empty token.
struct BusyCase {
    const char* name;
    std::function<LockToken(GamePlay&)> make; // the lock it holds, if any
};

void PrintTo(const BusyCase& c, std::ostream* os) {
    *os << c.name;
}

class BoosterBusyTest : public HintsTest, public ::testing::WithParamInterface<BusyCase> {};

// Both gates are first seen open, so the refusals afterwards come from the condition alone. No
// frame runs in between, so the rules cannot change the state just set.
TEST_P(BoosterBusyTest, NoInGameBoosterWhileTheRulesAreBusy) {
    Start("R R Y B Y B Y B Y\n"
          "Y B Y B Y B Y B R\n");
    ASSERT_TRUE(gp.CanDoGameBoost());
    ASSERT_TRUE(gp.CanDoShuffle());
    // The token is kept in a variable so that the lock is still held when both questions are
    // asked.
    const LockToken held = GetParam().make(gp);
    EXPECT_FALSE(gp.CanDoGameBoost());
    EXPECT_FALSE(gp.CanDoShuffle());
}

INSTANTIATE_TEST_SUITE_P(
    Conditions, BoosterBusyTest,
    ::testing::Values(BusyCase{"TouchLocked", [](GamePlay& g) { return Probe::Core(g).LockTouch(); }},
                      BusyCase{"WinLockHeld", [](GamePlay& g) { return Probe::Core(g).LockWinLose(); }},
                      BusyCase{"Shuffling",
                               [](GamePlay& g) {
                                   Probe::SetShuffling(g, true);
                                   return LockToken{};
                               }},
                      BusyCase{"Falling",
                               [](GamePlay& g) {
                                   Probe::SetFalling(g, true);
                                   return LockToken{};
                               }},
                      BusyCase{"ColumnAboutToFall",
                               [](GamePlay& g) {
                                   // A marked column is enough by itself: the boosters are refused
                                   // although nothing has started to fall.
                                   Probe::MarkedColumns(g)[3] = true;
                                   return LockToken{};
                               }},
                      BusyCase{"WaitingForWin",
                               [](GamePlay& g) {
                                   Probe::SetStatus(g, GamePlay::Status::WAITING_FOR_WIN);
                                   return LockToken{};
                               }},
                      BusyCase{"Won",
                               [](GamePlay& g) {
                                   Probe::SetStatus(g, GamePlay::Status::WON);
                                   return LockToken{};
                               }},
                      BusyCase{"Lost",
                               [](GamePlay& g) {
                                   Probe::SetStatus(g, GamePlay::Status::LOSE);
                                   return LockToken{};
                               }}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- What the in-game boosters report

TEST_F(HintsTest, RowBoosterHitsEachItemOnceAndTakesNoMoveNorObstacleTurn) {
    LevelSpec levelSpec;
    levelSpec.board = "R R Y B Y B Y B Y\n"
                      "SC SC Y/WJ BX2 B OCO Y B R\n"
                      "SC SC B Y B Y B Y B\n";
    levelSpec.goals = {{EGOAL::BLUE_BRICK, 10}};
    Start(levelSpec);
    // One move first, so that a later obstacle turn would have something to do.
    gp.BoardTouchedAt(0, 2);
    Settle();
    ASSERT_FALSE(static_cast<OpenCloseItem&>(*At(5, 1)).IsOpen);
    // The castle's cells share one set of hit points, so it is read through the shared data rather
    // than through a single cell.
    const auto castle = static_cast<SandcastleItem&>(*At(0, 1)).SharedData;
    // Read after the tap has settled, so the move that tap cost is not held against the booster.
    const int movesBefore = MovesLeft();

    // The row booster's flow: one id, every cell of the row, then the columns it touched.
    ASSERT_TRUE(gp.CanDoGameBoost());
    ASSERT_TRUE(gp.CanDoRowBstOnSpecificRow(4, 1));
    // One id for all nine reports marks them as a single blast. That is how the castle, met at x =
    // 0 and again at x = 1, loses one hit point and not two.
    const int id = gp.bsts_generateId();
    for (int x = 0; x < BOARD_WIDTH; ++x)
        gp.ReportGameBoostOnCell(x, 1, id);
    gp.ReportGameBoostDoFalling(0, BOARD_WIDTH - 1);

    // The checks from here to the next Settle run before any frame, so they see the row as the
    // blast left it, with nothing fallen or refilled.
    EXPECT_EQ(castle->HitPoints, 2) << "two of its cells in the row, one blast";
    EXPECT_EQ(KindAt(2, 1), EItem::YELLOW_BRICK) << "the jelly took the hit";
    EXPECT_EQ(board.GetAtL2Index(BOARD_WIDTH + 2), nullptr);
    // The box began with two hit points and the blast took one, so it stays in its cell.
    EXPECT_EQ(static_cast<MatchEffectedWithHitPointItem&>(*At(3, 1)).HitPoints, 1);
    EXPECT_EQ(At(4, 1), nullptr);
    // The row holds two blue bricks, at x = 4 and x = 7, which brings the goal from 10 down to 8.
    EXPECT_EQ(goals.GetCount(EGOAL::BLUE_BRICK), 8) << "the blue bricks of the row count";
    // Stops the test if the item is gone, since the cast further down relies on its type.
    ASSERT_EQ(KindAt(5, 1), EItem::OPEN_CLOSE) << "closed, so the blast only knocks";
    Settle();
    EXPECT_EQ(MovesLeft(), movesBefore);
    EXPECT_FALSE(static_cast<OpenCloseItem&>(*At(5, 1)).IsOpen) << "no obstacle turn";
    EXPECT_NE(At(4, 1), nullptr) << "the column refilled";
    ExpectEveryRemovedItemReleased();
}

// The board has one row, cells 0 to 8. Both (9, 0) and (0, 1) work out to index 9, and (-1, 0) to
// index -1, so none of the three reports may change a cell.
TEST_F(HintsTest, CellsOffTheBoardAreNotReported) {
    Start("R R Y B Y B Y B Y\n");
    const std::string before = Text();
    const int id = gp.bsts_generateId();
    gp.ReportGameBoostOnCell(9, 0, id); // would alias a cell of the next row
    gp.ReportGameBoostOnCell(-1, 0, id);
    gp.ReportGameBoostOnCell(0, 1, id); // past the cells of this board
    EXPECT_EQ(Text(), before);
}

} // namespace
} // namespace Velbo::Testing
