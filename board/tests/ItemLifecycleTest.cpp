// Release, extra visuals (glow, combination marker), positions and the kinds' own operations.
#include <gtest/gtest.h>

#include "board/ItemSortHelper.h"
#include "board/testing/TestBoardEnv.h"

using namespace Velbo;
using Velbo::Testing::TestBoardEnv;

namespace {

// Also works on a released item's handle, which still leads to the visual's record. It
// dereferences without a check, so the handle must have a state.
const HeadlessVisual& ui(const VisualRef& v) {
    return *HeadlessVisualPool::StateOf(v);
}

TEST(ItemRelease, ASecondReleaseIsReportedAndTheVisualIsPooledOnce) {
    TestBoardEnv t;
    auto box = t.Factory.Box(2);
    EXPECT_FALSE(box->IsReleased());
    box->Release();
    EXPECT_TRUE(box->IsReleased());
    EXPECT_TRUE(box->MBUI->IsFreed());
    EXPECT_EQ(t.Pool.FreeCount(EVisualKind::ONLY_SPRITE), 1);
    EXPECT_TRUE(t.Bugs.empty());

    // The second release must change nothing but the bug list. If the visual went into the pool
    // twice, two later items could be given the same one, which the Id comparison below would
    // reveal.
    box->Release();
    EXPECT_EQ(t.Bugs, (std::vector<std::string>{"cell_release_2"}));
    EXPECT_EQ(t.Pool.FreeCount(EVisualKind::ONLY_SPRITE), 1);

    // The next two provides must get two different visuals.
    auto a = t.Factory.Spread();
    auto b = t.Factory.Spread();
    EXPECT_NE(ui(a->MBUI).Id, ui(b->MBUI).Id);
}

TEST(ItemRelease, WritesThroughAFreedHandleDoNotReachTheReusedVisual) {
    TestBoardEnv t;
    auto old = t.Factory.Baloon();
    old->Release();
    auto fresh = t.Factory.Spread(); // takes the balloon's visual
    // Both handles lead to the same visual here; without that the checks below would prove
    // nothing.
    ASSERT_EQ(ui(fresh->MBUI).Id, ui(old->MBUI).Id);
    ItemFactory::PlaceAt(*fresh, 1, 1);
    old->SetPosition({7.f, 7.f});
    old->SetSorting(99);
    // The position is the corner (1, 1) plus the drawing offset (0.5, 0.6). The old handle's 7 and
    // 99 must not appear, because a freed handle no longer has the right to write.
    EXPECT_EQ(ui(fresh->MBUI).Position, (Core::Vector2{1.5f, 1.6f}));
    EXPECT_EQ(ui(fresh->MBUI).Sorting, ItemSortHelper::GetSortInBoardForCell(1));
}

TEST(ItemRelease, TwoByTwoPartsShareOneVisual) {
    TestBoardEnv t;
    auto parts = t.Factory.BigHit9();
    EXPECT_EQ(t.Pool.OccupiedCount(EVisualKind::STAND_WOOD), 1);
    // Placing one part places the block, since the parts share their data. With the corner at (2,
    // 3) the centre is (3, 4), and the visual is drawn 0.1 above it.
    ItemFactory::PlaceAt(*parts[0], 2, 3);
    EXPECT_EQ(parts[3]->GetPosition(), (Core::Vector2{2.f, 3.f}));
    EXPECT_EQ(ui(parts[0]->SharedData->MBUI).Position, (Core::Vector2{3.f, 4.1f}));
    EXPECT_EQ(parts[2]->Centre(), (Core::Vector2{3.f, 4.f}));
    parts[1]->Release(); // any part gives the shared visual back
    EXPECT_EQ(t.Pool.OccupiedCount(EVisualKind::STAND_WOOD), 0);
    parts[0]->Release(); // the rules release one part only; a second is a reported fault
    EXPECT_EQ(t.Bugs, (std::vector<std::string>{"cell_release_2"}));
}

// Glow and brick use different visual kinds, so each can be counted alone: ONLY_SPRITE is the
// glow, TWO_SPRITE the brick.
TEST(ColoredBrick, GlowIsOneChildVisualGivenBackWithTheBrick) {
    TestBoardEnv t;
    auto brick = t.Factory.Brick(ECOLOR::PURPLE);
    ItemFactory::PlaceAt(*brick, 3, 0);
    // The visual sits at (3.5, 0.6); reading the position takes the offset off again and gives the
    // corner.
    EXPECT_EQ(brick->GetPosition(), (Core::Vector2{3.f, 0.f})); // read back from the visual
    EXPECT_EQ(ui(brick->MBUI).Position, (Core::Vector2{3.5f, 0.6f}));

    brick->AddGlow();
    // A repeated call must not take a second visual, or the first would have no owner left to give
    // it back.
    brick->AddGlow();
    EXPECT_EQ(t.Pool.OccupiedCount(EVisualKind::ONLY_SPRITE), 1);
    EXPECT_TRUE(brick->HasGlow());
    EXPECT_EQ(t.Pool.CreatedCount(EVisualKind::ONLY_SPRITE), 1);

    brick->RemoveGlow();
    EXPECT_EQ(t.Pool.OccupiedCount(EVisualKind::ONLY_SPRITE), 0);
    brick->AddGlow();
    // Released with the glow on: the brick has to return both visuals.
    brick->Release();
    EXPECT_EQ(t.Pool.OccupiedCount(EVisualKind::ONLY_SPRITE), 0);
    EXPECT_EQ(t.Pool.OccupiedCount(EVisualKind::TWO_SPRITE), 0);
    EXPECT_FALSE(brick->HasGlow());
    EXPECT_TRUE(t.Bugs.empty());
}

TEST(ColoredBrick, GlowSitsOnTheBrickAtTheGlowOrder) {
    TestBoardEnv t;
    auto brick = t.Factory.Brick(ECOLOR::RED);
    ItemFactory::PlaceAt(*brick, 6, 6);
    brick->AddGlow();
    const HeadlessVisual& glow = ui(brick->Glow());
    EXPECT_EQ(glow.ParentId, ui(brick->MBUI).Id);
    EXPECT_EQ(glow.Sorting, 119);
    // Zero is relative to the parent, so the glow follows the brick without being moved itself.
    EXPECT_EQ(glow.Position, (Core::Vector2{0.f, 0.f}));
    EXPECT_EQ(glow.Sprite, "BrickGlow");
}

TEST(Boosters, CombinationMarkerIsShownOnceAndGoesWithTheBooster) {
    TestBoardEnv t;
    auto rocket = t.Factory.Rocket(EROCKET_DIRECTION::VERTICAL);
    auto bomb = t.Factory.Bomb();
    auto ball = t.Factory.ColorBall(ECOLOR::GREEN);
    // The casts bring three item types to their common base so that one loop can treat them alike.
    for (ABSItem* b : {static_cast<ABSItem*>(rocket.get()), static_cast<ABSItem*>(bomb.get()),
                       static_cast<ABSItem*>(ball.get())}) {
        ASSERT_NE(b->AsBoostItem(), nullptr);
        b->AsBoostItem()->AddMultiBoost(true);
        // The repeat must not add a marker: three boosters give 3 markers, not 6.
        b->AsBoostItem()->AddMultiBoost(true);
    }
    EXPECT_EQ(t.Pool.OccupiedCount(EVisualKind::MULTI_BOOST), 3);
    EXPECT_EQ(ui(rocket->Marker().Handle()).ParentId, ui(rocket->MBUI).Id);

    bomb->AddMultiBoost(false);
    // Removing a marker that is already gone is allowed and reports nothing.
    bomb->AddMultiBoost(false);
    EXPECT_EQ(t.Pool.OccupiedCount(EVisualKind::MULTI_BOOST), 2);
    rocket->Release();
    ball->Release();
    EXPECT_EQ(t.Pool.OccupiedCount(EVisualKind::MULTI_BOOST), 0);
    EXPECT_TRUE(t.Bugs.empty());
}

TEST(Boosters, PositionIsReadBackFromTheVisual) {
    TestBoardEnv t;
    auto ball = t.Factory.ColorBall(ECOLOR::ORANGE);
    EXPECT_EQ(ball->ItemType, EItem::COLOR_BALLO_ORANGE);
    EXPECT_EQ(ui(ball->MBUI).Sprite, "ColorBallSprites.ORANGE");
    ball->SetPosition({2.f, 5.25f}); // mid-fall
    // Boosters are offset by 0.5 both ways: (2, 5.25) is drawn at (2.5, 5.75) and read back as (2,
    // 5.25). Fractions must survive, since items stop between cells while falling.
    EXPECT_EQ(ui(ball->MBUI).Position, (Core::Vector2{2.5f, 5.75f}));
    EXPECT_EQ(ball->GetPosition(), (Core::Vector2{2.f, 5.25f}));
    auto rocket = t.Factory.Rocket(EROCKET_DIRECTION::HORIZONTAL);
    EXPECT_EQ(ui(rocket->MBUI).Sprite, "RocketHSprite");
}

TEST(ToyItem, LandingPlaysOutOrIsCutShortByAMove) {
    TestBoardEnv t;
    auto toy = t.Factory.Toy();
    ItemFactory::PlaceAt(*toy, 0, 1);
    toy->ActFinishFalling();
    // The landing counts as finished only when the animation's callback runs, so the flag stays
    // false until the test plays it out.
    EXPECT_FALSE(toy->FinishFalling);
    EXPECT_EQ(t.Presentation.Calls.back(), "CrushTransform 0.25");
    t.Presentation.FinishAnimations();
    EXPECT_TRUE(toy->FinishFalling);

    toy->ActFinishFalling();
    toy->ActFinishFalling(); // restarting stops the running one first
    EXPECT_EQ(t.Presentation.PendingAnimations(), 1);
    // The recorder never changes the scale, so the test sets a half-squashed one by hand. Moving
    // the toy must then stop the animation, restore the scale to (1, 1) and set FinishFalling, as
    // the stopped callback no longer will.
    toy->MBUI->SetScale({1.2f, 0.8f});
    toy->SetPosition({0.f, 0.f});
    EXPECT_TRUE(toy->FinishFalling);
    EXPECT_EQ(t.Presentation.PendingAnimations(), 0);
    EXPECT_EQ(ui(toy->MBUI).Scale, (Core::Vector2{1.f, 1.f}));
    EXPECT_EQ(ui(toy->MBUI).Position, (Core::Vector2{0.5f, 0.5f}));
}

// The toy must stop its landing both when destroyed, at the inner brace, and when released. A
// pending entry holds a plain pointer to the visual and a callback, neither of which keeps the toy
// alive.
TEST(ToyItem, ReleasedOrDestroyedToyLeavesNoLandingBehind) {
    TestBoardEnv t;
    {
        auto toy = t.Factory.Toy();
        toy->ActFinishFalling();
    }
    EXPECT_EQ(t.Presentation.PendingAnimations(), 0);
    auto toy = t.Factory.Toy();
    toy->ActFinishFalling();
    toy->Release();
    EXPECT_EQ(t.Presentation.PendingAnimations(), 0);
}

TEST(BubbleMaker, TurnsOffForGood) {
    TestBoardEnv t;
    auto maker = t.Factory.BubbleMaker();
    EXPECT_TRUE(maker->IsOn);
    EXPECT_EQ(ui(maker->MBUI).Sprite, "BubblesMakerOn");
    // State and sprite change together, so the picture shows whether the maker is on.
    maker->TurnOff();
    EXPECT_FALSE(maker->IsOn);
    EXPECT_EQ(ui(maker->MBUI).Sprite, "BubblesMakerOff");
}

// Releasing a hole once is normal and silent, as a hole is an item like the rest. Setting and
// reading a position are each reported; the read still returns (0, 0), not the (1, 1) just passed
// in.
TEST(NoExtraData, IsInertAndReportsWhatMustNotBeAsked) {
    TestBoardEnv t;
    auto hole = t.Factory.NoCell();
    hole->Release();
    EXPECT_TRUE(hole->IsReleased());
    EXPECT_TRUE(t.Bugs.empty());
    hole->SetPosition({1.f, 1.f});
    EXPECT_EQ(hole->GetPosition(), (Core::Vector2{0.f, 0.f}));
    EXPECT_EQ(t.Bugs, (std::vector<std::string>{"no_cell_call", "no_cell_call"}));
}

// A goal piece has the kind of the board item but a sprite chosen for the goal, so its ItemType
// alone does not show that it is not on the board.
TEST(GoalPieces, CarryTheKindTheyStandFor) {
    TestBoardEnv t;
    struct Case {
        std::shared_ptr<ItemForGoal> piece;
        EItem kind;
        std::string_view sprite;
    };
    const Case cases[] = {
        {t.Factory.HitAndRescueGoal(), EItem::HIT_AND_RESCUE, "HitAndRescueGoal"},
        {t.Factory.OpenCloseGoal(), EItem::OPEN_CLOSE, "OpenCloseGoal"},
        {t.Factory.MultiHitGoal(), EItem::MULTI_HIT, "MultiHitItem"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.piece->ItemType, c.kind);
        EXPECT_EQ(ui(c.piece->MBUI).Sprite, c.sprite);
        c.piece->SetPosition({4.f, 4.f});
        EXPECT_EQ(ui(c.piece->MBUI).Position, (Core::Vector2{4.5f, 4.5f}));
    }
}

} // namespace
