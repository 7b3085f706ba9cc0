// Game status: the win and loss judgement, their watchdogs, buying moves, the score per goal.
#include <gtest/gtest.h>

#include <algorithm>

#include "gameplay/tests/GamePlayFixture.h"

namespace Velbo::Testing {
namespace {

using Status = GamePlay::Status;

constexpr int SECOND = 60; // frames at the fixed step

class StatusTest : public GamePlayFixture {
  protected:
    std::vector<Status> seen; // every status taken, in order, without repeats

    void Note() {
        if (seen.empty() || seen.back() != gp.GPStatus) seen.push_back(gp.GPStatus);
    }
    void Begin(const LevelSpec& levelSpec) {
        Start(levelSpec);
        Note();
    }
    void Begin(std::string_view board) {
        LevelSpec levelSpec;
        levelSpec.board = std::string(board);
        Begin(levelSpec);
    }
    // A frame with item animations played out, as a quiet screen would let them end.
    void Step() {
        engine.RunFrame();
        env.Presentation.FinishAnimations();
        Note();
        if (gp.GPStatus == Status::WON && !checkedWon) {
            checkedWon = true;
            wonWhileBusy = !goals.isFinishedAnims() || gp.InFalling || gp.BlastsUnderWay();
        }
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i)
            Step();
    }
    // Runs until the status is s, at most limit frames; answers the frames run.
    int RunUntil(Status s, int limit) {
        int n = 0;
        while (gp.GPStatus != s && n < limit) {
            Step();
            ++n;
        }
        return n;
    }
    void Tap(int x, int y) {
        gp.BoardTouchedAt(x, y);
        Note();
    }
    int BugCount(std::string_view code) const {
        return static_cast<int>(std::count(env.Bugs.begin(), env.Bugs.end(), code));
    }

    bool checkedWon = false;
    bool wonWhileBusy = false;
};

TEST_F(StatusTest, TheMoveThatClearsTheLastGoalAndSpendsTheLastMoveWins) {
    LevelSpec levelSpec;
    levelSpec.board = "Y B Y B\n"
                      "R R B Y\n";
    levelSpec.goals = {{EGOAL::RED_BRICK, 2}};
    levelSpec.moves = 1;
    Begin(levelSpec);
    Tap(0, 0);
    EXPECT_EQ(MovesLeft(), 0);
    EXPECT_EQ(gp.GPStatus, Status::WAITING_FOR_WIN) << "the win is pending before the loss looks";

    const int frames = RunUntil(Status::WON, 10 * SECOND);
    EXPECT_EQ(gp.GPStatus, Status::WON);
    EXPECT_GE(frames, SECOND) << "the win waits a second first";
    EXPECT_FALSE(wonWhileBusy) << "declared while an item flew, fell or a lock was held";
    Run(3 * SECOND);
    EXPECT_EQ(seen, (std::vector<Status>{Status::IDLE, Status::WAITING_FOR_WIN, Status::WON}));
    EXPECT_TRUE(env.Bugs.empty());
}

TEST_F(StatusTest, TheWinWaitsForTheBoosterBeingGathered) {
    LevelSpec levelSpec;
    levelSpec.board = "Y B Y B Y B\n"
                      "R R R R R Y\n";
    levelSpec.goals = {{EGOAL::RED_BRICK, 5}};
    Begin(levelSpec);
    Tap(0, 0);
    EXPECT_EQ(gp.GPStatus, Status::WAITING_FOR_WIN) << "the whole group counts at the tap";
    EXPECT_EQ(RunUntil(Status::WON, 10 * SECOND) < 10 * SECOND, true);
    EXPECT_FALSE(wonWhileBusy);
    EXPECT_EQ(KindAt(0, 0), EItem::ROCKET) << "the booster stands when the win is declared";
}

TEST_F(StatusTest, WithNoMovesLeftTheLevelIsLostOnceTheBoardIsQuiet) {
    LevelSpec levelSpec;
    levelSpec.board = "Y B Y B\n"
                      "R R B Y\n";
    levelSpec.goals = {{EGOAL::RED_BRICK, 5}};
    levelSpec.moves = 1;
    Begin(levelSpec);
    Tap(0, 0);
    EXPECT_EQ(gp.GPStatus, Status::WAITING_AFTER_NO_MOVES);
    EXPECT_FALSE(TapsHeard()) << "taps are off while the loss is judged";

    const int frames = RunUntil(Status::LOSE, 10 * SECOND);
    EXPECT_EQ(gp.GPStatus, Status::LOSE);
    // One second, two quiet frames, ten more.
    EXPECT_GE(frames, SECOND + 12);
    EXPECT_LE(frames, SECOND + 12 + 30);
    const std::string before = Text();
    Tap(2, 1);
    EXPECT_EQ(Text(), before) << "a lost level takes no taps";
    EXPECT_EQ(seen, (std::vector<Status>{Status::IDLE, Status::WAITING_AFTER_NO_MOVES, Status::LOSE}));
}

TEST_F(StatusTest, APendingLossIsOvertakenByACascadeThatCompletesTheGoals) {
    LevelSpec levelSpec;
    levelSpec.board = "TOY\n"
                      "R\n"
                      "R\n";
    levelSpec.goals = {{EGOAL::FALLING_TOY, 1}};
    levelSpec.moves = 1;
    Begin(levelSpec);
    Tap(0, 0); // the last move; the toy then falls to the bottom and is collected
    EXPECT_EQ(gp.GPStatus, Status::WAITING_AFTER_NO_MOVES);

    RunUntil(Status::WON, 10 * SECOND);
    Run(3 * SECOND); // long past the loss's own wait
    EXPECT_EQ(seen, (std::vector<Status>{Status::IDLE, Status::WAITING_AFTER_NO_MOVES,
                                         Status::WAITING_FOR_WIN, Status::WON}));
    EXPECT_FALSE(wonWhileBusy);
}

// A win/lose lock that is never given back: both waits end on their watchdog, 1 s + 5 s after
// they began, and report it.
TEST_F(StatusTest, TheWinWatchdogDeclaresTheWinClearsTheFallingAndReports) {
    LevelSpec levelSpec;
    levelSpec.board = "Y B Y B\n"
                      "R R B Y\n";
    levelSpec.goals = {{EGOAL::RED_BRICK, 2}};
    Begin(levelSpec);
    const LockToken chain = Probe::Core(gp).LockWinLose(); // held for ever
    Tap(0, 0);
    // Something so far up in a falling list that it is still falling when the watchdog runs out.
    Run(SECOND / 2);
    auto stray = session.Provider().ProvideClrBrick(3, 1000.f, ECOLOR::BLUE);
    Probe::FallingLists(gp)[3].push_back(stray);
    Run(SECOND / 2 + 5 * SECOND - 15);
    EXPECT_EQ(gp.GPStatus, Status::WAITING_FOR_WIN);

    Run(30);
    EXPECT_EQ(gp.GPStatus, Status::WON);
    EXPECT_EQ(BugCount("w_f_win"), 1);
    EXPECT_EQ(FallingCount(), 0);
    EXPECT_TRUE(stray->IsReleased());
}

TEST_F(StatusTest, TheLossWatchdogDeclaresTheLossAndReports) {
    LevelSpec levelSpec;
    levelSpec.board = "Y B Y B\n"
                      "R R B Y\n";
    levelSpec.goals = {{EGOAL::RED_BRICK, 5}};
    levelSpec.moves = 1;
    Begin(levelSpec);
    const LockToken chain = Probe::Core(gp).LockWinLose();
    Tap(0, 0);
    Run(SECOND + 5 * SECOND - 15);
    EXPECT_EQ(gp.GPStatus, Status::WAITING_AFTER_NO_MOVES);
    EXPECT_EQ(BugCount("w_f_nom"), 0);
    Run(15 + 10 + 5);
    EXPECT_EQ(gp.GPStatus, Status::LOSE);
    EXPECT_EQ(BugCount("w_f_nom"), 1);
}

// A chain of boosters can hold the win/lose lock far longer than the watchdog while it keeps
// changing the board: the judgement waits for it instead of declaring a loss the chain could
// still turn into a win. Only the overall limit ends a wait that never settles.
struct ChainCase {
    const char* name;
    int goal;         // red bricks to clear; the tap clears two
    int chainSeconds; // how long the chain keeps changing the board
    Status end;
    std::string_view bug; // reported once, or nothing
};

class StatusChainTest : public StatusTest, public ::testing::WithParamInterface<ChainCase> {};

TEST_P(StatusChainTest, AChainAtWorkKeepsTheJudgementPendingPastTheWatchdog) {
    const ChainCase& c = GetParam();
    LevelSpec levelSpec;
    levelSpec.board = "Y B Y B\n"
                      "R R B Y\n";
    levelSpec.goals = {{EGOAL::RED_BRICK, static_cast<uint8_t>(c.goal)}};
    levelSpec.moves = 1;
    Begin(levelSpec);
    LockToken chain = Probe::Core(gp).LockWinLose(); // the chain's lock
    Tap(0, 0);
    ASSERT_NE(gp.GPStatus, Status::IDLE);

    // The chain's work: two cells of the top row swap their bricks every second.
    const int a = 4, b = 5; // (0, 1) and (1, 1)
    ASSERT_TRUE(board.GetAtL1Index(a) && board.GetAtL1Index(b));
    bool judged = false;
    for (int second = 0; second < c.chainSeconds && !judged; ++second) {
        Run(SECOND);
        judged = gp.GPStatus == c.end;
        ItemPtr first = board.GetAtL1Index(a);
        board.InsertL1(a, board.GetAtL1Index(b));
        board.InsertL1(b, first);
    }
    EXPECT_EQ(judged, !c.bug.empty()) << "judged while the chain was at work, or never";
    chain.Release(); // the chain ends
    RunUntil(c.end, 10 * SECOND);
    EXPECT_EQ(gp.GPStatus, c.end);
    for (std::string_view code : {"w_f_nom", "w_f_win"})
        EXPECT_EQ(BugCount(code), code == c.bug ? 1 : 0) << code;
}

INSTANTIATE_TEST_SUITE_P(
    Chains, StatusChainTest,
    ::testing::Values(ChainCase{"LossAfterA12sChain", 5, 12, Status::LOSE, ""},
                      ChainCase{"WinAfterA12sChain", 2, 12, Status::WON, ""},
                      ChainCase{"LossPastTheOverallLimit", 5, 70, Status::LOSE, "w_f_nom"},
                      ChainCase{"WinPastTheOverallLimit", 2, 70, Status::WON, "w_f_win"}),
    [](const ::testing::TestParamInfo<ChainCase>& info) { return std::string(info.param.name); });

TEST_F(StatusTest, QuietBoardWaitEndsOnlyWhenNoLockIsHeldAndNothingFalls) {
    Begin("R R B Y\n");
    LockToken rocket = Probe::Core(gp).LockWinLose();
    bool done = false;
    auto waiter = [](GamePlay& g, bool& flag) -> Core::Task {
        co_await g.waitAnimationOnBoard();
        flag = true;
    };
    screen->StartTask(waiter(gp, done));
    Run(30);
    EXPECT_FALSE(done);
    rocket.Release();
    Tap(0, 0); // the columns refill from high above
    Run(10);
    ASSERT_TRUE(gp.InFalling);
    EXPECT_FALSE(done);
    for (int i = 0; i < 5 * SECOND && !done; ++i) {
        Step();
        if (done) {
            EXPECT_FALSE(gp.InFalling) << "ended while something fell";
        }
    }
    EXPECT_TRUE(done);
}

class BuyMovesTest : public StatusTest {
  protected:
    void LoseTheLevel() {
        LevelSpec levelSpec;
        levelSpec.board = "Y B Y B Y B\n"
                          "R R B Y G G\n";
        levelSpec.goals = {{EGOAL::RED_BRICK, 5}};
        levelSpec.moves = 1;
        Begin(levelSpec);
        Tap(0, 0);
        RunUntil(Status::LOSE, 10 * SECOND);
        ASSERT_EQ(gp.GPStatus, Status::LOSE);
    }
};

TEST_F(BuyMovesTest, AfterBuyingMovesTheNextTapIsTakenAtOnce) {
    LoseTheLevel();
    Probe::Status(gp).ResetStatusAfterBoughtMove();
    moves.AddMove(5);
    EXPECT_EQ(gp.GPStatus, Status::IDLE);
    EXPECT_TRUE(TapsHeard());
    Tap(4, 0); // the green pair
    EXPECT_EQ(MovesLeft(), 4);
    EXPECT_EQ(At(4, 0), nullptr);
    EXPECT_EQ(BugCount("_touch_locker_buy_mvs"), 0);
}

TEST_F(BuyMovesTest, ATouchLockStillHeldAfterBuyingIsReportedAndOpened) {
    LoseTheLevel();
    const LockToken stuck = Probe::Core(gp).LockTouch(); // a task that never gave its lock back
    Probe::Status(gp).ResetStatusAfterBoughtMove();
    moves.AddMove(5);
    EXPECT_EQ(BugCount("_touch_locker_buy_mvs"), 1);
    EXPECT_TRUE(TapsHeard());
    Tap(4, 0);
    EXPECT_EQ(MovesLeft(), 4);
}

TEST_F(BuyMovesTest, BuyingWithoutAHeldLockNeverTakesTheCounterBelowZero) {
    Begin("R R B Y\n");
    Step();
    ASSERT_TRUE(TapsHeard());
    Probe::Status(gp).ResetStatusAfterBoughtMove();
    EXPECT_TRUE(TapsHeard());
    EXPECT_EQ(BugCount("_touch_locker_buy_mvs"), 1);
    const LockToken later = Probe::Core(gp).LockTouch();
    const std::string before = Text();
    Tap(2, 0);
    EXPECT_EQ(Text(), before) << "a lock taken afterwards still keeps taps off";
}

// ---- Score per goal, through taps

struct ScoreCase {
    const char* name;
    const char* board;
    std::vector<Goal> goals;
    std::vector<std::pair<int, int>> taps;
    int score;                               // group sizes included
    std::vector<std::pair<EGOAL, int>> left; // goal counts afterwards
};

class GoalScoreByTapTest : public StatusTest, public ::testing::WithParamInterface<ScoreCase> {};

TEST_P(GoalScoreByTapTest, EachCountedUnitBringsItsGoalsScore) {
    const ScoreCase& c = GetParam();
    LevelSpec levelSpec;
    levelSpec.board = c.board;
    levelSpec.goals = c.goals;
    Begin(levelSpec);
    for (auto [x, y] : c.taps) {
        Tap(x, y);
        Run(SECOND);
    }
    EXPECT_EQ(Score(), c.score);
    for (auto [goal, count] : c.left)
        EXPECT_EQ(goals.GetCount(goal), count) << ToString(goal);
}

INSTANTIATE_TEST_SUITE_P(
    Goals, GoalScoreByTapTest,
    ::testing::Values(
        // Three boxes broken by one group of 2: 500 for each of the two the goal still needs.
        ScoreCase{"BoxUntilComplete",
                  "B   Y   BX1 G\n"
                  "R   R   BX1 G\n"
                  "BX1 BX1 Y   B\n",
                  {{EGOAL::BOX, 2}},
                  {{0, 1}},
                  2 + 500 + 500,
                  {{EGOAL::BOX, 0}}},
        // The left pair touches two cells of the stand (two hits), the right pair one.
        ScoreCase{"Big9PerHit",
                  "B Y  G  B Y\n"
                  "R N9 N9 Y B\n"
                  "R N9 N9 R R\n",
                  {{EGOAL::BIG_9_HIT, 9}},
                  {{0, 0}, {3, 0}},
                  2 + 400 + 2 + 200,
                  {{EGOAL::BIG_9_HIT, 6}}},
        // Twelve red bricks for a goal of ten: the goal stops at 0; brick goals bring nothing.
        ScoreCase{"BrickGoalStopsAtZero",
                  "R R R R R R R R R\n"
                  "R R R Y B Y B Y B\n",
                  {{EGOAL::RED_BRICK, 10}},
                  {{0, 0}},
                  12,
                  {{EGOAL::RED_BRICK, 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StatusTest, NothingIsCountedOnceTheLevelIsWon) {
    LevelSpec levelSpec;
    levelSpec.board = "Y B Y B\n"
                      "R R B Y\n";
    levelSpec.goals = {{EGOAL::RED_BRICK, 2}, {EGOAL::BOX, 3}};
    Begin(levelSpec);
    goals.MaybeGoalExploded(EItem::BOX, 3);
    Tap(0, 0);
    RunUntil(Status::WON, 10 * SECOND);
    ASSERT_EQ(gp.GPStatus, Status::WON);
    const int score = Score();
    EXPECT_FALSE(Probe::Status(gp).CountForGoal(EItem::BOX, 1));
    auto brick = session.Provider().ProvideClrBrick(0, 0, ECOLOR::RED);
    EXPECT_FALSE(Probe::Status(gp).CountForGoal(brick)) << "the caller keeps the item";
    EXPECT_EQ(Score(), score);
    brick->Release();
}

} // namespace
} // namespace Velbo::Testing
