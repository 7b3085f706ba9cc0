// The obstacles' own turn after each move: when it happens (tap, last touch lock, last win/lose
// lock), spreading items, on/off and open/close items, bubble makers and their bubble budget.
#include <gtest/gtest.h>

#include <algorithm>

#include "board/items/StateItems.h"
#include "gameplay/tests/GamePlayFixture.h"

namespace Velbo::Testing {
namespace {

// The rules' sounds written into the items' own log, so that the order of what the rules do and
// what the items play can be read from one list.
struct MergedSounds final : IGameSounds {
    RecordingPresentation* into = nullptr;
    void Play(std::string_view clip) override { into->PlaySound(clip); }
    void PlayRandom(std::string_view) override {}
};

class ObstaclesTest : public GamePlayFixture {
  protected:
    int Count(EItem kind) const {
        int n = 0;
        for (int i = 0; i < board.L1Length(); ++i) {
            const ItemPtr& p = board.GetAtL1Index(i);
            if (p && p->ItemType == kind) ++n;
        }
        return n;
    }
    int BubblesInL2() const {
        int n = 0;
        for (int i = 0; i < board.L2Length(); ++i) {
            const ItemPtr& p = board.GetAtL2Index(i);
            if (p && p->ItemType == EItem::BUBBLE) ++n;
        }
        return n;
    }
    template <class T> T& As(int x, int y) {
        auto* p = dynamic_cast<T*>(At(x, y).get());
        EXPECT_NE(p, nullptr) << "no such item at " << x << "," << y << "\n" << Text();
        return *p;
    }
    static LevelSpec ObstacleLevel(std::string board, std::vector<Goal> goals = {}) {
        LevelSpec s;
        s.board = std::move(board);
        s.goals = std::move(goals);
        return s;
    }
    int GoalCount(EGOAL g) const { return goals.GetCount(g); }
};

// ---- When the turn happens

// Move: the red pair at the top left. The spreading item's neighbours are all bricks that the move
// does not clear, so it spreads at once when its check runs; the on/off item is on; the open/close
// item is open. Each of the three leaves one sound: SpreadCreated, OnOffOff, OpenCloseClose.
constexpr const char* kTurnBoard = "R R Y B Y B Y B Y\n"
                                   "Y B SP B OO Y OCO B Y\n";

enum class MoveEnd { AT_TAP, TOUCH_LOCK_LAST, WIN_LOCK_LAST };

struct TurnCase {
    const char* name;
    MoveEnd end;
    std::vector<std::string> order;
};

void PrintTo(const TurnCase& c, std::ostream* os) {
    *os << c.name;
}

class TurnOrderTest : public ObstaclesTest, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(TurnOrderTest, ThreeChecksRunOnceInTheirOrder) {
    const TurnCase c = GetParam();
    MergedSounds sounds;
    sounds.into = &env.Presentation;
    Start(kTurnBoard);
    gp.SetPresentation(&pres, &sounds, &pres);
    As<OnOffItem>(4, 0).MatchExploded(EItem::RED_BRICK, 4); // switched on by an earlier hit
    ASSERT_TRUE(As<OnOffItem>(4, 0).IsOn);
    env.Presentation.Clear();

    // A rocket still flying holds the win/lose lock; a running combination holds the touch lock.
    LockToken rocket = c.end != MoveEnd::AT_TAP ? Probe::Core(gp).LockWinLose() : LockToken{};
    gp.BoardTouchedAt(0, 1);
    ASSERT_EQ(MovesLeft(), 19);
    LockToken combination;
    if (c.end == MoveEnd::TOUCH_LOCK_LAST) {
        combination = Probe::Core(gp).LockTouch();
        rocket.Release();
    }
    if (c.end != MoveEnd::AT_TAP) {
        EXPECT_TRUE(env.Presentation.Sounds().empty()) << "nothing acts while a lock is held";
        EXPECT_EQ(Count(EItem::SPREAD), 1);
        if (c.end == MoveEnd::TOUCH_LOCK_LAST)
            combination.Release();
        else
            rocket.Release();
    }
    EXPECT_EQ(env.Presentation.Sounds(), c.order);
    EXPECT_EQ(Count(EItem::SPREAD), 2);
    EXPECT_FALSE(As<OnOffItem>(4, 0).IsOn);
    EXPECT_FALSE(As<OpenCloseItem>(6, 0).IsOpen);

    // Once per move: releasing locks again, or frames without falling, change nothing more.
    env.Presentation.Clear();
    Probe::Core(gp).LockTouch().Release();
    Probe::Core(gp).LockWinLose().Release();
    Settle();
    EXPECT_TRUE(env.Presentation.Sounds().empty()) << env.Presentation.Sounds().front();
    EXPECT_EQ(Count(EItem::SPREAD), 2);
    EXPECT_FALSE(As<OpenCloseItem>(6, 0).IsOpen);
    ExpectEveryRemovedItemReleased();
}

INSTANTIATE_TEST_SUITE_P(
    Ends, TurnOrderTest,
    ::testing::Values(
        TurnCase{"AtTheTap", MoveEnd::AT_TAP, {"OpenCloseClose", "OnOffOff", "SpreadCreated"}},
        TurnCase{"TouchLockLast", MoveEnd::TOUCH_LOCK_LAST, {"SpreadCreated", "OpenCloseClose", "OnOffOff"}},
        TurnCase{"WinLockLast", MoveEnd::WIN_LOCK_LAST, {"SpreadCreated", "OnOffOff", "OpenCloseClose"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ObstaclesTest, TurnOfAGatheringMoveWaitsUntilTheBoosterStands) {
    Start("R R R R R Y B Y B\n"
          "Y B Y B Y OCO Y B Y\n");
    gp.BoardTouchedAt(0, 1);
    EXPECT_TRUE(As<OpenCloseItem>(5, 0).IsOpen) << "the gathering holds the locks";
    Frames(10);
    EXPECT_TRUE(As<OpenCloseItem>(5, 0).IsOpen);
    Frames(20);
    EXPECT_EQ(KindAt(0, 1), EItem::ROCKET);
    EXPECT_FALSE(As<OpenCloseItem>(5, 0).IsOpen);
}

TEST_F(ObstaclesTest, NothingActsBeforeTheFirstMoveOrOnATapThatIsNoMove) {
    Start("R Y SP Y OCO R R\n");
    const std::string before = Text();
    Frames(60);
    gp.BoardTouchedAt(0, 0); // a single brick: no move
    Frames(60);
    EXPECT_EQ(Text(), before);
    EXPECT_EQ(Probe::WaitingSpreadCell(gp), -1);
}

// ---- Spreading

TEST_F(ObstaclesTest, MoveThatClearsASpreadingItemDoesNotSpreadTheNextOneDoes) {
    Start(ObstacleLevel("R R SP Y B Y B Y B\n"
                        "Y B Y B SP B Y G G\n",
                        {{EGOAL::SPREAD, 5}}));
    gp.BoardTouchedAt(0, 1); // clears the spreading item next to it
    Settle();
    EXPECT_EQ(Count(EItem::SPREAD), 1);
    EXPECT_EQ(GoalCount(EGOAL::SPREAD), 4);

    gp.BoardTouchedAt(7, 0); // clears none
    Settle();
    EXPECT_EQ(Count(EItem::SPREAD), 2);
    EXPECT_EQ(GoalCount(EGOAL::SPREAD), 5) << "a new spreading item adds to its goal";
    EXPECT_EQ(slots[EGOAL::SPREAD]->value, 5);
    EXPECT_EQ(pres.Count("sound SpreadCreated"), 1);
    ExpectEveryRemovedItemReleased();
}

class SeededObstaclesTest : public ObstaclesTest, public ::testing::WithParamInterface<uint64_t> {
  protected:
    void SetUp() override {
        ObstaclesTest::SetUp();
        session.Seed(GetParam());
    }
};

TEST_P(SeededObstaclesTest, SpreadOvergrowsOnlyAnEmptyCellOrABrickAndTheBrickCountsForNothing) {
    // Around the spreading item: a rocket, a box, a hole, and one green brick above it.
    Start(ObstacleLevel("Y G Y B Y B Y B Y\n"
                        "RH SP BX1 Y B Y B R R\n"
                        "B # Y B Y B Y B Y\n",
                        {{EGOAL::GREEN_BRICK, 10}}));
    const ItemPtr green = At(1, 2);
    gp.BoardTouchedAt(7, 1);
    Settle();
    EXPECT_EQ(KindAt(1, 2), EItem::SPREAD);
    EXPECT_TRUE(green->IsReleased());
    EXPECT_EQ(GoalCount(EGOAL::GREEN_BRICK), 10);
    EXPECT_EQ(KindAt(0, 1), EItem::ROCKET);
    EXPECT_EQ(KindAt(2, 1), EItem::BOX);
    EXPECT_EQ(KindAt(1, 0), EItem::NO_CELL);
    EXPECT_EQ(Count(EItem::SPREAD), 2);
    ExpectEveryRemovedItemReleased();
}

TEST_P(SeededObstaclesTest, BubblesNeverLandOnAnOccupiedOrReservedCell) {
    // One match touches two makers; only the two red cells can take a bubble (the yellow brick
    // already has one, the rest are holes and makers).
    Start(ObstacleLevel("BBM # # # # # # # #\n"
                        "R   R BBM Y/BU # # # # #\n",
                        {{EGOAL::BUBBLE, 10}}));
    gp.BoardTouchedAt(0, 0);
    std::vector<int> targets = Probe::BubbleTargets(gp);
    std::sort(targets.begin(), targets.end());
    EXPECT_EQ(targets, (std::vector<int>{0, 1}));
    EXPECT_EQ(Probe::BubblesToCreate(gp), 7);
    Settle();
    EXPECT_EQ(BubblesInL2(), 3);
    ASSERT_NE(board.GetAtL2Index(3), nullptr);
    ExpectEveryRemovedItemReleased();
}

INSTANTIATE_TEST_SUITE_P(Seeds, SeededObstaclesTest, ::testing::Range<uint64_t>(1, 9),
                         ::testing::PrintToStringParamName());

TEST_F(ObstaclesTest, SpreadingItemWithNothingToGrowIntoDoesNothing) {
    Start("BX1 B Y B Y B Y R R\n"
          "SP RH B Y B Y B Y B\n");
    gp.BoardTouchedAt(7, 1);
    Settle();
    EXPECT_EQ(Count(EItem::SPREAD), 1);
    EXPECT_FALSE(Probe::SpreadsThisTurn(gp));
}

TEST_F(ObstaclesTest, SpreadingItemUnderJellyDoesNotSpread) {
    Start("B Y B Y B Y B R R\n"
          "SP/WJ B Y B Y B Y B Y\n");
    gp.BoardTouchedAt(7, 1);
    Settle();
    EXPECT_EQ(Count(EItem::SPREAD), 1);
    EXPECT_EQ(KindAt(1, 0), EItem::BLUE_BRICK);
}

TEST_F(ObstaclesTest, SpreadIntoACellThatIsRefilledChoosesAgainOnceTheFallingEnds) {
    // The first move clears the other spreading item (no spread) and starts column 1 falling; the
    // second, made while it falls, finds the only cell to grow into empty.
    Start("BX1 Y B Y B Y B R R\n"
          "SP  B Y B Y B Y B Y\n"
          "#   G G SP B Y B Y B\n");
    gp.BoardTouchedAt(1, 0);
    Frames(2);
    ASSERT_EQ(At(1, 1), nullptr) << "its brick is falling";
    gp.BoardTouchedAt(7, 2);
    EXPECT_EQ(Probe::WaitingSpreadCell(gp), 10);
    EXPECT_EQ(Count(EItem::SPREAD), 1);
    Frames(2);
    EXPECT_EQ(Count(EItem::SPREAD), 1) << "no spread while the column refills";
    Settle();
    EXPECT_EQ(Probe::WaitingSpreadCell(gp), -1);
    EXPECT_EQ(KindAt(1, 1), EItem::SPREAD) << "the brick that fell in was overgrown\n" << Text();
    EXPECT_TRUE(BoardItems::isColoredBrick(KindAt(1, 0)));
    EXPECT_EQ(Count(EItem::SPREAD), 2);
    ExpectEveryRemovedItemReleased();
}

TEST_F(ObstaclesTest, SpreadIntoACellThatStaysEmptyHappensWhenTheFallingEnds) {
    // The empty cell lies under a box, so nothing refills it; the move's falling is elsewhere.
    Start("#  BX1 Y B Y B Y R R\n"
          "SP .   B Y B Y B Y B\n");
    gp.BoardTouchedAt(7, 1);
    EXPECT_EQ(Probe::WaitingSpreadCell(gp), 1);
    Frames(2);
    EXPECT_EQ(At(1, 0), nullptr);
    Settle();
    EXPECT_EQ(KindAt(1, 0), EItem::SPREAD);
    EXPECT_EQ(Probe::WaitingSpreadCell(gp), -1);
    EXPECT_FALSE(Probe::SpreadsThisTurn(gp));
}

TEST_F(ObstaclesTest, NewSpreadingItemFadesInOverASecond) {
    Start("Y G Y B Y B Y R R\n"
          "RH SP BX1 Y B Y B Y B\n");
    gp.BoardTouchedAt(7, 1);
    auto* spread = dynamic_cast<SimpleMatchEffected*>(At(1, 1).get());
    ASSERT_NE(spread, nullptr) << Text();
    EXPECT_FLOAT_EQ(spread->MBUI->GetColor().a, 0.f);
    Frames(30);
    EXPECT_GT(spread->MBUI->GetColor().a, 0.2f);
    EXPECT_LT(spread->MBUI->GetColor().a, 0.8f);
    Frames(32);
    EXPECT_EQ(spread->MBUI->GetColor(), (Core::Color{1.f, 1.f, 1.f, 1.f}));
}

// ---- On/off

struct OnOffCase {
    const char* name;
    int secondTapX; // the second move: elsewhere, or next to the item again
    bool destroyed;
};

void PrintTo(const OnOffCase& c, std::ostream* os) {
    *os << c.name;
}

class OnOffTest : public ObstaclesTest, public ::testing::WithParamInterface<OnOffCase> {};

TEST_P(OnOffTest, HitItemSwitchesOffAfterAMoveWithoutASecondHit) {
    const OnOffCase c = GetParam();
    Start(ObstacleLevel("Y B Y B Y B Y R R\n"
                        "B Y G G OO G G Y B\n",
                        {{EGOAL::ON_OFF, 1}}));
    gp.BoardTouchedAt(2, 0); // hits it: on
    Settle();
    ASSERT_EQ(KindAt(4, 0), EItem::ON_OFF);
    EXPECT_TRUE(As<OnOffItem>(4, 0).IsOn) << "switched on in this move, not in its list";

    gp.BoardTouchedAt(c.secondTapX, c.secondTapX == 7 ? 1 : 0);
    Settle();
    if (c.destroyed) {
        EXPECT_EQ(Count(EItem::ON_OFF), 0);
        EXPECT_EQ(pres.Count("PlayOnOffExploded"), 1);
        EXPECT_EQ(GoalCount(EGOAL::ON_OFF), 0);
    } else {
        ASSERT_EQ(KindAt(4, 0), EItem::ON_OFF);
        EXPECT_FALSE(As<OnOffItem>(4, 0).IsOn);
        EXPECT_EQ(GoalCount(EGOAL::ON_OFF), 1);
    }
    ExpectEveryRemovedItemReleased();
}

INSTANTIATE_TEST_SUITE_P(SecondMove, OnOffTest,
                         ::testing::Values(OnOffCase{"Elsewhere", 7, false},
                                           OnOffCase{"NextToItAgain", 5, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The winning move keeps taps locked for the rest of the level, so its turn never comes; the screen
// then leaves the level as it does, dropping the board's items without releasing them.
TEST_F(ObstaclesTest, OnOffItemsOfALevelWonMidTurnAreNotSwitchedInTheNextLevel) {
    Start(ObstacleLevel("Y B Y B Y B Y R R\n"
                        "B Y G G OO G G Y B\n",
                        {{EGOAL::RED_BRICK, 2}}));
    const auto left = std::dynamic_pointer_cast<OnOffItem>(At(4, 0));
    ASSERT_NE(left, nullptr);
    left->MatchExploded(EItem::RED_BRICK, 4); // on when the last move starts
    gp.BoardTouchedAt(7, 1);
    Frames(120);
    ASSERT_EQ(gp.GPStatus, GamePlay::Status::WON);
    ASSERT_TRUE(left->IsOn);

    screen->StopAllTasks();
    for (int i = 0; i < board.L1Length(); ++i)
        board.InsertL1(i, nullptr);
    gp.EndOfGameReleaseAll();
    env.Pool.EndOfLevel();
    env.Presentation.Clear();

    Start("R R Y B Y B Y B Y\n");
    Frames(10);
    const auto& sounds = env.Presentation.Sounds();
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "OnOffOff"), 0)
        << "nothing acts before the first move";
    EXPECT_TRUE(left->IsOn);
}

// ---- Open/close

TEST_F(ObstaclesTest, OpenCloseItemsFlipEveryMove) {
    Start("R R Y G G Y B B Y\n"
          "Y B OCO B Y OC Y G B\n");
    const std::vector<std::pair<int, int>> taps = {{0, 1}, {3, 1}, {6, 1}};
    bool open = true;
    for (const auto& [x, y] : taps) {
        gp.BoardTouchedAt(x, y);
        open = !open;
        EXPECT_EQ(As<OpenCloseItem>(2, 0).IsOpen, open);
        EXPECT_EQ(As<OpenCloseItem>(5, 0).IsOpen, !open);
        Settle();
    }
}

TEST_F(ObstaclesTest, OpenCloseItemThatFallsFlipsToo) {
    Start("OC Y B Y B Y B Y B\n"
          "R  B Y B Y B Y G G\n"
          "R  Y B Y B Y B Y B\n");
    gp.BoardTouchedAt(0, 0); // the match knocks on it while closed; the move opens it
    EXPECT_TRUE(As<OpenCloseItem>(0, 2).IsOpen);
    const ItemPtr oc = At(0, 2);
    Frames(2);
    ASSERT_EQ(Probe::FallingLists(gp)[0].empty() ? nullptr : Probe::FallingLists(gp)[0].front(), oc)
        << "it falls";
    gp.BoardTouchedAt(7, 1);
    EXPECT_FALSE(static_cast<OpenCloseItem&>(*oc).IsOpen);
    Settle();
    EXPECT_EQ(At(0, 0), oc);
    EXPECT_FALSE(static_cast<OpenCloseItem&>(*oc).IsOpen);
}

// ---- Bubble makers

// Three separate groups touch the bubble maker: the red pair, the green pair, the blue pair above.
constexpr const char* kMakerBoard = "Y B Y G B G Y B Y/BU\n"
                                    "B Y B Y B Y B Y B\n"
                                    "Y B R R BBM G G B Y\n";

TEST_F(ObstaclesTest, MakersBlowOnlyTheBubblesTheGoalStillNeeds) {
    Start(ObstacleLevel(kMakerBoard, {{EGOAL::BUBBLE, 3}}));
    EXPECT_EQ(Probe::BubblesToCreate(gp), 2);
    const std::vector<std::pair<int, int>> taps = {{2, 0}, {5, 0}, {4, 1}};
    std::vector<bool> onAfter;
    for (const auto& [x, y] : taps) {
        gp.BoardTouchedAt(x, y);
        Settle();
        onAfter.push_back(As<BubbleMakerItem>(4, 0).IsOn);
    }
    EXPECT_EQ(onAfter, (std::vector<bool>{true, false, false}));
    EXPECT_EQ(pres.Count("sound MakeBbl"), 2);
    // Every bubble there ever was: on the board now, or popped and counted.
    EXPECT_EQ(BubblesInL2() + (3 - GoalCount(EGOAL::BUBBLE)), 3) << Text();
    EXPECT_TRUE(Probe::BubbleTargets(gp).empty());
    ExpectEveryRemovedItemReleased();
}

TEST_F(ObstaclesTest, BlownBubbleLandsInLayerTwoWhenItsFlightAndTheMakersJumpEnd) {
    Start(ObstacleLevel("BBM # # # # # # # #\n"
                        "R   R # # # # # # #\n",
                        {{EGOAL::BUBBLE, 5}}));
    gp.BoardTouchedAt(0, 0);
    ASSERT_EQ(Probe::BubbleTargets(gp).size(), 1u);
    const int to = Probe::BubbleTargets(gp).front();
    EXPECT_EQ(pres.Count("PlayBubbles 0.50 1.50"), 1) << "at the maker's cell";
    EXPECT_EQ(pres.Count("sound MakeBbl"), 1);
    const Core::Vector2 makerAt = At(0, 1)->GetPosition();
    int frames = 0;
    bool jumped = false;
    while (!Probe::BubbleTargets(gp).empty() && frames < 120) {
        engine.RunFrame();
        ++frames;
        if (At(0, 1)->GetPosition().y > makerAt.y + 0.2f) jumped = true;
    }
    // The flight takes at most 0.15 s, the jump 0.3 s; the bubble lands when both have ended.
    EXPECT_GE(frames, 18);
    EXPECT_LE(frames, 21);
    EXPECT_TRUE(jumped);
    EXPECT_EQ(At(0, 1)->GetPosition(), makerAt);
    const ItemPtr& bubble = board.GetAtL2Index(to);
    ASSERT_NE(bubble, nullptr);
    EXPECT_EQ(bubble->ItemType, EItem::BUBBLE);
    EXPECT_EQ(bubble->GetPosition(), (Core::Vector2{static_cast<float>(to % 9), static_cast<float>(to / 9)}));
    Settle();
    ExpectEveryRemovedItemReleased();
}

struct BudgetCase {
    const char* name;
    std::vector<Goal> goals;
    int budget;
    bool reported;
};

void PrintTo(const BudgetCase& c, std::ostream* os) {
    *os << c.name;
}

class BubbleBudgetTest : public ObstaclesTest, public ::testing::WithParamInterface<BudgetCase> {};

TEST_P(BubbleBudgetTest, BudgetIsTheGoalLessTheBubblesOnTheBoard) {
    const BudgetCase c = GetParam();
    Start(ObstacleLevel("R R ./BU ./BU BBM Y B Y B\n", c.goals));
    EXPECT_EQ(Probe::BubblesToCreate(gp), c.budget);
    const bool reported = std::count(env.Bugs.begin(), env.Bugs.end(), "bblsm_goal_c") > 0;
    EXPECT_EQ(reported, c.reported);
    EXPECT_EQ(As<BubbleMakerItem>(4, 0).IsOn, !c.reported);
    EXPECT_EQ(Probe::BubbleCells(gp).size(), 81u);
}

INSTANTIATE_TEST_SUITE_P(Goals, BubbleBudgetTest,
                         ::testing::Values(BudgetCase{"TwoMoreNeeded", {{EGOAL::BUBBLE, 4}}, 2, false},
                                           BudgetCase{"NoneMoreNeeded", {{EGOAL::BUBBLE, 2}}, 0, true},
                                           BudgetCase{"NoBubbleGoal", {{EGOAL::RED_BRICK, 4}}, -2, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ObstaclesTest, BoardWithoutMakersKeepsNoBubbleLists) {
    Start(ObstacleLevel("R R ./BU Y B\n", {{EGOAL::BUBBLE, 4}}));
    EXPECT_TRUE(Probe::BubbleCells(gp).empty());
    EXPECT_TRUE(env.Bugs.empty());
}

struct CellCase {
    const char* token;
    bool canTake;
};

void PrintTo(const CellCase& c, std::ostream* os) {
    *os << c.token;
}

class BubbleTargetTest : public ObstaclesTest, public ::testing::WithParamInterface<CellCase> {};

TEST_P(BubbleTargetTest, WhatABubbleMayLieOver) {
    const CellCase c = GetParam();
    Start(ObstacleLevel(std::string("R R BBM ") + c.token + "\n", {{EGOAL::BUBBLE, 4}}));
    EXPECT_EQ(Probe::Obstacles(gp)._can_put_bblon(3), c.canTake);
}

INSTANTIATE_TEST_SUITE_P(Kinds, BubbleTargetTest,
                         ::testing::Values(CellCase{".", true}, CellCase{"Y", true}, CellCase{"RH", true},
                                           CellCase{"BM", true}, CellCase{"CB", true}, CellCase{"BLR", true},
                                           CellCase{"TOY", true}, CellCase{"BX2", true},
                                           CellCase{"BXB1", true}, CellCase{"MB", true}, CellCase{"H2", true},
                                           CellCase{"H3", true}, CellCase{"SP", true}, CellCase{"SF", true},
                                           CellCase{"OO", true}, CellCase{"FAH", true}, CellCase{"OC", true},
                                           CellCase{"HR", false}, CellCase{"BBM", false},
                                           CellCase{"MH", false}, CellCase{"#", false},
                                           CellCase{"./BU", false}, CellCase{"Y/WJ", false}),
                         [](const auto& info) {
                             std::string n;
                             for (char ch : std::string(info.param.token)) {
                                 if (ch == '.')
                                     n += "Empty";
                                 else if (ch == '#')
                                     n += "Hole";
                                 else if (ch == '/')
                                     n += "_";
                                 else
                                     n += ch;
                             }
                             return n;
                         });

TEST_F(ObstaclesTest, NoBubbleOnAnEmptyCellThatIsNeverRefilled) {
    // Column 0: a box over two empty cells (never refilled); column 1: an empty cell under a brick;
    // column 2: an empty cell under a hole with nothing above it (refilled from above).
    Start(ObstacleLevel("BX1 Y   #  BBM\n"
                        ".   Y   .  R\n"
                        ".   .   .  R\n",
                        {{EGOAL::BUBBLE, 4}}));
    EXPECT_FALSE(Probe::Obstacles(gp)._can_put_bblon(0));
    EXPECT_FALSE(Probe::Obstacles(gp)._can_put_bblon(9));
    EXPECT_TRUE(Probe::Obstacles(gp)._can_put_bblon(1));
    EXPECT_TRUE(Probe::Obstacles(gp)._can_put_bblon(2));
    EXPECT_TRUE(Probe::Obstacles(gp)._can_put_bblon(11));
}

TEST_F(ObstaclesTest, BubbleCannotGoPastTheBoardsCells) {
    Start(ObstacleLevel("R R BBM Y\n", {{EGOAL::BUBBLE, 4}}));
    EXPECT_TRUE(Probe::Obstacles(gp)._can_put_bblon(3));
    EXPECT_FALSE(Probe::Obstacles(gp)._can_put_bblon(9)) << "layer 1 has one row only";
    EXPECT_FALSE(Probe::Obstacles(gp)._can_put_bblon(-1));
}

} // namespace
} // namespace Velbo::Testing
