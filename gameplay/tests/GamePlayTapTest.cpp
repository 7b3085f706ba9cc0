// Taps on bricks: groups, what they leave, what they hit around them, the locks of a gathering.
#include <gtest/gtest.h>

#include "board/items/BigItems.h"
#include "board/items/BoosterItems.h"
#include "board/items/HitPointItem.h"
#include "gameplay/tests/GamePlayFixture.h"

namespace Velbo::Testing {
namespace {

using TapTest = GamePlayFixture;

// A bottom row of n red bricks (n > 9 continues on the next row from the left), everything else in
// colours that never form a group with the tap.
std::string redRun(int n) {
    // Two fillers alternate by the parity of x + y, so cells that share an edge differ and no
    // filler group can form beside the red run.
    const char* filler[2] = {"Y", "B"};
    std::string rows[2];
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < BOARD_WIDTH; ++x) {
            // This is the same flat index as the board's first layer uses, y * BOARD_WIDTH + x.
            // With n = 12 and nine columns, indices 0 to 8 fill the bottom row and 9 to 11 become
            // (0, 1) to (2, 1).
            const int i = y * BOARD_WIDTH + x;
            const bool red = i < n;
            rows[y] += red ? "R" : filler[(x + y) % 2];
            rows[y] += ' ';
        }
    }
    // Board text lists the top row first, so row 1 goes before row 0.
    return rows[1] + "\n" + rows[0] + "\n";
}

// One row of the size table: how many bricks the group has and what the tap should turn them into.
struct GroupCase {
    int size;
    EItem left; // what stands at the tapped cell once the gathering is over; NO_CELL: nothing
};

class GroupSizeTest : public GamePlayFixture, public ::testing::WithParamInterface<GroupCase> {};

// Checks both outcomes of a tap on a red run. Small groups are finished inside the tap itself,
// while larger ones hold a lock for the gathering, so that branch steps through frames and checks
// the state before, at and after the end.
TEST_P(GroupSizeTest, GroupClearsOrLeavesItsBooster) {
    const GroupCase c = GetParam();
    Start(redRun(c.size));
    // Holding the item here lets the test ask about its release after the board has dropped it.
    const ItemPtr tapped = At(1, 0);

    // Cell (1, 0) belongs to the run at every tested size, even at size 2, and has a neighbour on
    // both sides from size 3 on.
    gp.BoardTouchedAt(1, 0);
    EXPECT_EQ(MovesLeft(), 19);
    // The score is one point a brick and is there right after the tap, also when a booster is
    // still to come.
    EXPECT_EQ(Score(), c.size);

    if (c.left == EItem::NO_CELL) {
        // Cleared at once, every brick of the group.
        for (int i = 0; i < c.size; ++i)
            EXPECT_EQ(board.GetAtL1Index(i), nullptr) << "cell " << i;
        EXPECT_TRUE(tapped->IsReleased());
        EXPECT_EQ(pres.Count("PlayBricksExplosion"), c.size);
        EXPECT_EQ(pres.Count("random Match"), 1);
        EXPECT_TRUE(TapsHeard()) << "the next tap is taken at once";
    } else {
        // Gathering: only the tapped brick stays in its cell, the rest are already off the board.
        EXPECT_EQ(At(1, 0), tapped);
        // Index 1 is the tapped cell (1, 0), the one brick that stays until the booster replaces
        // it.
        for (int i = 0; i < c.size; ++i) {
            if (i == 1) continue;
            EXPECT_EQ(board.GetAtL1Index(i), nullptr) << "cell " << i;
        }
        EXPECT_FALSE(TapsHeard()) << "a tap during the gathering changes nothing";
        EXPECT_EQ(gp.Hammer(0, 1).Refused, ERefusal::LOCKED) << "nor does an in-game booster";
        EXPECT_FALSE(gp.IsQuiet());
        EXPECT_EQ(pres.Count("PlayBricksExplosion"), 0);
        // Dropping the calls recorded so far makes the counts below cover the gathering and what
        // follows it.
        pres.Clear();
        // The three waits add up to 5 + 12 + 13 = 30 frames, half a second. After 17 of them the
        // 0.3 s gathering still runs, and after 30 it is over with a margin.
        Frames(5);
        EXPECT_FALSE(gp.InFalling) << "nothing falls into the gathered cells yet";
        Frames(12);
        EXPECT_EQ(pres.Count("updateHint"), 0) << "the hints wait for the gathering";
        Frames(13);
        EXPECT_TRUE(tapped->IsReleased());
        ASSERT_NE(At(1, 0), nullptr);
        EXPECT_EQ(KindAt(1, 0), c.left);
        EXPECT_EQ(pres.Count("PlayBoostedCreated " + std::string(ToString(c.left))), 1);
        EXPECT_TRUE(TapsHeard());
        EXPECT_TRUE(gp.InFalling) << "the gathered cells refill";
        Frames(16);
        EXPECT_GT(pres.Count("updateHint"), 0) << "the hints come back";
    }
    // Falling and refilling must come to rest first, otherwise items still on their way out could
    // be reported as not released.
    Settle();
    ExpectEveryRemovedItemReleased();
}

// The sizes sit on both sides of each threshold: 4 and 5, 6 and 7, 8 and 9. Size 12 adds a group
// that spans two rows. Test names are built from the size, so a size may appear only once here.
INSTANTIATE_TEST_SUITE_P(Sizes, GroupSizeTest,
                         ::testing::Values(GroupCase{2, EItem::NO_CELL}, GroupCase{3, EItem::NO_CELL},
                                           GroupCase{4, EItem::NO_CELL}, GroupCase{5, EItem::ROCKET},
                                           GroupCase{6, EItem::ROCKET}, GroupCase{7, EItem::BOMB},
                                           GroupCase{8, EItem::BOMB}, GroupCase{9, EItem::COLOR_BALL_RED},
                                           GroupCase{12, EItem::COLOR_BALL_RED}),
                         [](const auto& info) { return "size" + std::to_string(info.param.size); });

// Ten green bricks form the group, the whole upper row and (0, 0). A brick remains under the
// tapped cell at (4, 0), so the ball is still at (4, 1) when it is looked up.
TEST_F(TapTest, ColourBallTakesTheGroupsColour) {
    Start("G G G G G G G G G\n"
          "G Y B Y B Y B Y B\n");
    gp.BoardTouchedAt(4, 1);
    Frames(30);
    EXPECT_EQ(KindAt(4, 1), EItem::COLOR_BALL_GREEN);
}

TEST_F(TapTest, RocketDirectionIsDrawnFromTheGameSource) {
    // The same seed gives the same direction; over many seeds both directions appear.
    int horizontal = 0;
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        // Seeding again before the second call puts the source back to the same state, so both
        // rockets use the same draw.
        session.Seed(seed);
        auto a = session.Provider().ProvideRocket(0, 0);
        session.Seed(seed);
        auto b = session.Provider().ProvideRocket(0, 0);
        EXPECT_EQ(a->Direction, b->Direction);
        if (a->Direction == EROCKET_DIRECTION::HORIZONTAL) ++horizontal;
        // These rockets were never put on a board, so the test has to release them itself.
        a->Release();
        b->Release();
    }
    // The bounds accept 6 to 34 horizontal rockets out of 40, wide enough for an uneven draw but
    // not for a constant direction.
    EXPECT_GT(horizontal, 5);
    EXPECT_LT(horizontal, 35);
}

TEST_F(TapTest, SingleBrickDoesNothingAndSpendsNoMove) {
    Start("R Y R Y\n");
    const std::string before = Text();
    pres.Clear(); // the hint pass has shown its hints
    gp.BoardTouchedAt(0, 0);
    EXPECT_EQ(Text(), before);
    EXPECT_EQ(MovesLeft(), 20);
    EXPECT_EQ(Score(), 0);
    EXPECT_TRUE(pres.Calls.empty()) << (pres.Calls.empty() ? std::string() : pres.Calls[0]);
    // The single entry is the 20 shown at the start, so the refused tap did not even redraw the
    // counter.
    EXPECT_EQ(shownMoves, std::vector<int>({20}));
}

TEST_F(TapTest, TapsThatChangeNothing) {
    Start("R/WJ R    .  BX1\n"
          "R    TOY  R  R\n");
    const std::string before = Text();
    gp.BoardTouchedAt(0, 1);  // a jelly-wrapped brick, though a red one is next to it
    gp.BoardTouchedAt(2, 1);  // an empty cell
    gp.BoardTouchedAt(3, 1);  // an obstacle
    gp.BoardTouchedAt(1, 0);  // a toy
    // Each coordinate has to be checked by itself, because the flat index alone looks valid: 1 * 9
    // - 1 = 8 and 0 * 9 + 9 = 9.
    gp.BoardTouchedAt(-1, 1); // off the board: must not alias cell (8, 0)
    gp.BoardTouchedAt(9, 0);  // off the board: must not alias cell (0, 1)
    gp.BoardTouchedAt(0, 9);
    EXPECT_EQ(Text(), before);
    EXPECT_EQ(MovesLeft(), 20);
}

// Sets the game up by hand instead of through Start, since it needs to tap between Init and
// StartPlayBoard. The same tap on the same pair is refused twice and then works, which shows that
// the state refused it and not the board.
TEST_F(TapTest, TapsAreIgnoredUntilPlayStartsAndWhileTouchIsLocked) {
    Level level;
    level.Moves = 5;
    level.ActiveColors.RED = true;
    session.Data().Level = level;
    ASSERT_TRUE(ParseBoard("R R\n", env.Factory, board).ok);
    session.Provider().Init(level.ActiveColors);
    goals.Init(session, screen, {}, session.Data().Level->Goals);
    moves.Init(session, {});
    gp.Init(session, screen, board, goals, moves);
    gp.BoardTouchedAt(0, 0);
    EXPECT_NE(At(0, 0), nullptr) << "taps stay off between Init and StartPlayBoard";
    gp.StartPlayBoard();
    // The touch lock lasts as long as its token is held, so the tap below meets a started game
    // that is locked.
    LockToken held = Probe::Core(gp).LockTouch();
    gp.BoardTouchedAt(0, 0);
    EXPECT_NE(At(0, 0), nullptr);
    held.Release();
    gp.BoardTouchedAt(0, 0);
    EXPECT_EQ(At(0, 0), nullptr);
}

// Follows one gathering of five in the bottom row, with a full row above it, to see that the lock
// holds back both input and falling and that both resume together.
TEST_F(TapTest, GatheringRefusesTapsAndHoldsFallingForItsDuration) {
    Start("P Y P Y P Y P G G\n"
          "R R R R R B Y B Y\n");
    const ItemPtr above = At(1, 1);
    const Core::Vector2 abovePos = above->GetPosition();
    // TapFrame counts as the first frame of the gathering, so with the 14 below 15 frames have
    // passed, which is 0.25 s.
    TapFrame(0, 0);
    // About 0.25 s into the 0.3 s gathering: nothing above the gathered cells has moved, nothing
    // falls, a tap on another group is refused.
    Frames(14);
    EXPECT_EQ(At(1, 1), above);
    EXPECT_EQ(above->GetPosition(), abovePos);
    EXPECT_FALSE(gp.InFalling);
    EXPECT_TRUE(Probe::MarkedColumns(gp)[1]) << "marked columns wait for the lock";
    EXPECT_EQ(KindAt(0, 0), EItem::RED_BRICK);
    // (7, 1) and (8, 1) would be a valid group at any other time, so only the lock can explain the
    // refusal.
    gp.BoardTouchedAt(7, 1); // a green pair
    EXPECT_EQ(KindAt(7, 1), EItem::GREEN_BRICK) << "taps are refused while the group gathers";
    EXPECT_EQ(MovesLeft(), 19) << "only the gathering's move was spent";
    // Once the rocket stands, the columns above the gathered cells fall.
    Frames(16);
    EXPECT_EQ(KindAt(0, 0), EItem::ROCKET);
    EXPECT_TRUE(TapsHeard());
    EXPECT_TRUE(gp.InFalling);
    Settle();
    EXPECT_EQ(At(1, 0), above) << "the purple brick fell onto the gathered cell";
    ExpectEveryRemovedItemReleased();
}

TEST_F(TapTest, GatheringLastsAboutThreeTenthsOfASecond) {
    Start("R R R R R Y B Y B\n");
    TapFrame(2, 0);
    int frames = 1;
    // The limit of 120 frames turns a lock that is never released into a failed upper bound
    // instead of an endless loop.
    while (!TapsHeard() && frames < 120) {
        engine.RunFrame();
        ++frames;
    }
    // 0.3 s is 18 frames; each half of the move gives its exact end value one frame late.
    EXPECT_GE(frames, 18);
    EXPECT_LE(frames, 24);
    EXPECT_EQ(KindAt(2, 0), EItem::ROCKET);
}

TEST_F(TapTest, GatheredBricksMoveOntoTheTappedBrick) {
    Start("R R R R R Y B Y B\n");
    // This brick starts two cells left of the tapped one, so a quarter of the distance is 0.5: it
    // backs off towards x = -0.5 before it heads for x = 2.
    const ItemPtr far = At(0, 0);
    TapFrame(2, 0);
    // The recoil takes it a quarter of its distance further away first.
    Frames(9);
    EXPECT_LT(far->GetPosition().x, 0.f);
    Frames(6);
    EXPECT_GT(far->GetPosition().x, 0.f);
}

// Gatherings one after another (the second one stopped half-way by the level's end, the third
// in a new level): each moves its own bricks for the whole gathering and lets go of them at its
// end, none of an earlier one's bricks is kept or moved again.
TEST_F(TapTest, EachGatheringMovesOnlyItsOwnBricksAndLetsGoOfThem) {
    // The middle row keeps the red group at y = 2 apart from the green one at y = 0, so the first
    // gathering leaves the second group whole.
    const char* board2Groups = "R R R R R Y B Y B\n"
                               "B Y B Y B Y B Y B\n"
                               "G G G G G B Y B Y\n";
    Start(board2Groups);
    // A weak pointer does not keep the brick alive, so it expires as soon as the last owner lets
    // go.
    const std::weak_ptr<ABSItem> firstFar = At(0, 2);
    TapFrame(2, 2);
    // Starts at 1 because TapFrame already ran a frame. The total is compared with that of the
    // third gathering.
    int firstFrames = 1;
    for (; !TapsHeard() && firstFrames < 120; ++firstFrames)
        engine.RunFrame();
    EXPECT_EQ(KindAt(2, 2), EItem::ROCKET);
    Settle();
    EXPECT_TRUE(firstFar.expired()) << "a gathered brick is let go once its gathering has ended";

    // Stopped half-way: its bricks are let go with its frame.
    const std::weak_ptr<ABSItem> stoppedFar = At(0, 0);
    TapFrame(2, 0);
    Frames(5);
    // The order matters for the check: the tasks stop first, then the game releases its items,
    // then the cells are emptied. After that a brick that is still alive could only be held by
    // something left over from the gathering.
    screen->StopAllTasks();
    gp.EndOfGameReleaseAll();
    for (int i = 0; i < board.L1Length(); ++i)
        board.InsertL1(i, nullptr);
    EXPECT_TRUE(stoppedFar.expired()) << "a stopped gathering keeps none of its bricks";
    env.Pool.EndOfLevel();

    Start(board2Groups);
    const ItemPtr far = At(0, 2);
    const Core::Vector2 from = far->GetPosition();
    TapFrame(2, 2);
    EXPECT_NE(far->GetPosition(), from) << "the first step is taken inside the tap";
    int frames = 1;
    for (; !TapsHeard() && frames < 120; ++frames)
        engine.RunFrame();
    // Equal lengths show that nothing carried over from the two earlier gatherings shortens or
    // stretches this one.
    EXPECT_EQ(frames, firstFrames);
    EXPECT_EQ(KindAt(2, 2), EItem::ROCKET);
    EXPECT_TRUE(far->IsReleased());
    Settle();
    ExpectEveryRemovedItemReleased();
}

TEST_F(TapTest, NoBoosterWhenTheTappedBrickIsGoneMeanwhile) {
    Start("R R R R R Y B Y B\n");
    const ItemPtr tapped = At(2, 0);
    gp.BoardTouchedAt(2, 0);
    // Something else (a blast) takes the tapped brick while the group gathers.
    board.InsertL1(2, nullptr);
    // The column is marked by hand because the cell was emptied behind the game's back, and the
    // mark is what gets it refilled.
    Probe::Falling(gp).MarkColumnOf(2);
    tapped->Release();
    Frames(30);
    EXPECT_TRUE(TapsHeard());
    // Counting without a kind after the name covers every sort of booster.
    EXPECT_EQ(pres.Count("PlayBoostedCreated"), 0);
    Settle();
    EXPECT_TRUE(BoardItems::isColoredBrick(KindAt(2, 0))) << Text();
    ExpectEveryRemovedItemReleased();
}

// For a group that makes a booster the bricks are not flown to the goals bar: the count and the
// slot both reach 0 inside the tap, before the gathering has run.
TEST_F(TapTest, GroupOfFiveCompletesItsGoalAtTheTap) {
    LevelSpec levelSpec;
    levelSpec.board = "R R R R R Y B Y B\n";
    levelSpec.goals = {{EGOAL::RED_BRICK, 5}};
    Start(levelSpec);
    gp.BoardTouchedAt(0, 0);
    EXPECT_EQ(goals.GetCount(EGOAL::RED_BRICK), 0);
    EXPECT_TRUE(goals.isFinishGoals);
    EXPECT_EQ(slots[EGOAL::RED_BRICK]->value, 0);
    EXPECT_EQ(Score(), 5) << "brick goals add no score of their own";
}

TEST_F(TapTest, SmallGroupBricksFlyToTheirGoal) {
    LevelSpec levelSpec;
    levelSpec.board = "R R R Y B Y B Y B\n";
    // The blue goal stays open, so reaching 0 on red must not finish the goals.
    levelSpec.goals = {{EGOAL::RED_BRICK, 2}, {EGOAL::BLUE_BRICK, 1}};
    Start(levelSpec);
    gp.BoardTouchedAt(0, 0);
    EXPECT_EQ(goals.GetCount(EGOAL::RED_BRICK), 0) << "2 of the 3 bricks counted, never below 0";
    EXPECT_FALSE(goals.isFinishGoals);
    Frames(45); // the flights reach the goals bar
    EXPECT_EQ(slots[EGOAL::RED_BRICK]->value, 0);
    EXPECT_EQ(pres.Count("ClearHint"), 3) << "every cleared brick loses its hint";
    ExpectEveryRemovedItemReleased();
}

// The box touches three bricks of the group, at (0, 1), (1, 0) and (2, 1), yet goes from 3 hit
// points to 2.
TEST_F(TapTest, BoxNextToSeveralBricksOfTheGroupIsHitOnce) {
    Start("R BX3 R Y\n"
          "R R   R B\n");
    auto box = std::static_pointer_cast<MatchEffectedWithHitPointItem>(At(1, 1));
    gp.BoardTouchedAt(0, 0);
    EXPECT_EQ(box->HitPoints, 2);
    EXPECT_EQ(At(1, 1), box);
}

// Unlike a box, the stand takes a hit for each of its cells beside the group. Here those are (1,
// 0) and (1, 1), so 9 falls to 7.
TEST_F(TapTest, BigItemNextToTwoOfItsCellsIsHitTwice) {
    LevelSpec levelSpec;
    levelSpec.board = "R N9 N9 Y\n"
                      "R N9 N9 B\n";
    levelSpec.goals = {{EGOAL::BIG_9_HIT, 9}};
    Start(levelSpec);
    auto big = std::static_pointer_cast<BigHit9Item>(At(1, 0));
    gp.BoardTouchedAt(0, 0);
    // The hit points are shared by the whole item, so reading them through (1, 0) also shows the
    // hit that landed on (1, 1).
    EXPECT_EQ(big->SharedData->HitPoints, 7);
    EXPECT_EQ(goals.GetCount(EGOAL::BIG_9_HIT), 7);
    // Two bricks give 2 points, and each of the two hits counts for the goal by itself at 200,
    // which makes 402.
    EXPECT_EQ(Score(), 2 + 2 * 200);
    EXPECT_EQ(pres.Count("PlayBig9Goal"), 2) << "one piece per hit point";
    EXPECT_EQ(pres.Count("random CansHit"), 2);
    EXPECT_EQ(pres.Count("random Match"), 0) << "the stand's own sound stands in for the match";
}

TEST_F(TapTest, DestroyedBigItemLeavesAllFourCells) {
    Start("R R  R  Y\n"
          "R N9 N9 B\n"
          "R N9 N9 Y\n");
    auto big = std::static_pointer_cast<BigHit9Item>(At(1, 0));
    big->SharedData->HitPoints = 2; // two cells next to the group: the second hit breaks it
    gp.BoardTouchedAt(0, 0);
    // All four cells must be empty, including (2, 0), which touches no brick of the group.
    for (int x = 1; x <= 2; ++x)
        for (int y = 0; y <= 1; ++y)
            EXPECT_EQ(At(x, y), nullptr) << x << "," << y;
    // The item spans x from 1 to 3 and y from 0 to 2, so its centre is the corner where its four
    // cells meet.
    EXPECT_EQ(pres.Count("PlayCansStandExploded 2.00 1.00"), 1) << "at the item's centre";
    Settle();
    ExpectEveryRemovedItemReleased();
}

// Without the jelly the row would be one group of four. With it only two bricks clear, and the
// wrapped brick counts as a neighbour that is hit: it loses the jelly and stays.
TEST_F(TapTest, JellyStopsTheGroupAndTakesTheHit) {
    Start("R R R/WJ R\n");
    const ItemPtr wrapped = At(2, 0);
    gp.BoardTouchedAt(0, 0);
    EXPECT_EQ(At(0, 0), nullptr);
    EXPECT_EQ(At(1, 0), nullptr);
    EXPECT_EQ(At(2, 0), wrapped) << "the wrapped brick does not join the group";
    EXPECT_NE(At(3, 0), nullptr) << "nor does the group reach through it";
    EXPECT_EQ(board.GetAtL2Index(2), nullptr) << "the jelly is destroyed";
    EXPECT_EQ(Score(), 2);
    EXPECT_EQ(pres.Count("PlayWrapJellyExploded 2.50 0.50"), 1);
    EXPECT_EQ(pres.Count("random Match"), 0);
}

// Bubbles lie on the second layer and, unlike jelly, do not keep a brick out of the group. They
// pop with the brick beneath them, not with an obstacle that merely gets hit from the side.
TEST_F(TapTest, BubblesOverTheGroupPopAndCountBubblesOverObstaclesStay) {
    LevelSpec levelSpec;
    levelSpec.board = "R/BU R/BU BX1/BU Y\n";
    levelSpec.goals = {{EGOAL::BUBBLE, 5}, {EGOAL::BOX, 1}};
    Start(levelSpec);
    const ItemPtr overBox = board.GetAtL2Index(2);
    gp.BoardTouchedAt(1, 0);
    EXPECT_EQ(board.GetAtL2Index(0), nullptr);
    EXPECT_EQ(board.GetAtL2Index(1), nullptr);
    EXPECT_EQ(At(2, 0), nullptr) << "the box broke";
    EXPECT_EQ(board.GetAtL2Index(2), overBox) << "a bubble over a broken obstacle does not pop";
    EXPECT_EQ(goals.GetCount(EGOAL::BUBBLE), 3);
    EXPECT_EQ(goals.GetCount(EGOAL::BOX), 0);
    // Two bricks bring 2 points, and the two bubbles and the box count one by one at 500 each,
    // 1502 in all.
    EXPECT_EQ(Score(), 2 + 500 + 500 + 500);
    EXPECT_EQ(pres.Count("PlayBubbles"), 2);
    EXPECT_EQ(pres.Count("sound Bubble"), 2);
    ExpectEveryRemovedItemReleased();
}

// Each of the two cells has a red brick right below it, so a single tap hits both and the goal of
// 2 is met at once.
TEST_F(TapTest, MultiHitGroupBreaksWhenEveryCellIsHit) {
    LevelSpec levelSpec;
    levelSpec.board = "MH MH Y\n"
                      "R  R  B\n";
    levelSpec.goals = {{EGOAL::MULTI_HIT, 2}};
    Start(levelSpec);
    gp.BoardTouchedAt(0, 0);
    EXPECT_EQ(At(0, 1), nullptr);
    EXPECT_EQ(At(1, 1), nullptr);
    EXPECT_EQ(goals.GetCount(EGOAL::MULTI_HIT), 0);
    EXPECT_TRUE(goals.isFinishGoals);
    Settle();
    ExpectEveryRemovedItemReleased();
}

struct SoundCase {
    const char* name;
    const char* board; // tap (0, 0)
    // True when the common match sound is expected, false when the obstacle's own sound replaces
    // it.
    bool matchSound;
};

class MatchSoundTest : public GamePlayFixture, public ::testing::WithParamInterface<SoundCase> {};

// Each board has a red pair at (0, 0) and (1, 0) with the obstacle at (2, 0), so the obstacle is
// the only thing that can change the sound.
TEST_P(MatchSoundTest, MatchSoundUnlessAnObstacleSoundedOnItsOwn) {
    Start(GetParam().board);
    gp.BoardTouchedAt(0, 0);
    EXPECT_EQ(pres.Count("random Match"), GetParam().matchSound ? 1 : 0);
}

// The names become part of the test names, so they must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Obstacles, MatchSoundTest,
                         ::testing::Values(SoundCase{"plain", "R R Y\n", true},
                                           SoundCase{"balloon", "R R BL\n", false},
                                           SoundCase{"boxKeepsPoints", "R R BX2\n", true},
                                           SoundCase{"threeHitsLast", "R R H3\n", true},
                                           SoundCase{"spread", "R R SP\n", false},
                                           SoundCase{"metalUntouched", "R R MB\n", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The effects follow the order in which the group was collected, so a change to that search order
// shows up here. Positions are cell centres, half a cell added to x and y.
TEST_F(TapTest, EffectsPlayAtEveryClearedCellInGroupOrder) {
    Start(". R .\n"
          "R R R\n");
    gp.BoardTouchedAt(1, 0);
    // Tapped cell first, then right, left, up.
    EXPECT_EQ(
        pres.Matching("PlayBricksExplosion"),
        std::vector<std::string>({"PlayBricksExplosion 1.50 0.50 RED", "PlayBricksExplosion 2.50 0.50 RED",
                                  "PlayBricksExplosion 0.50 0.50 RED", "PlayBricksExplosion 1.50 1.50 RED"}));
    EXPECT_EQ(pres.Count("PlayBricksHited"), 4);
}

TEST_F(TapTest, ThreeHitsBreaksWithItsEffectHalfACellRight) {
    Start("R R H3\n");
    auto item = std::static_pointer_cast<MatchEffectedWithHitPointItem>(At(2, 0));
    // With one hit point left, the single hit from the pair next to it is enough to break the
    // item.
    item->HitPoints = 1;
    gp.BoardTouchedAt(0, 0);
    EXPECT_EQ(At(2, 0), nullptr);
    EXPECT_EQ(pres.Count("PlayCoconutExploded 2.50 0.00"), 1);
}

} // namespace
} // namespace Velbo::Testing
