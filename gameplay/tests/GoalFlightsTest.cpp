// Flights of counted items to the goals bar, the rescue piece and the slots' celebrations.
#include <gtest/gtest.h>

#include "board/ItemSortHelper.h"
#include "core/ParticleSystem.h"
#include "gameplay/tests/GamePlayFixture.h"

namespace Velbo::Testing {
namespace {

// The length of a second in engine frames, used for waits and loop limits.
constexpr int SECOND = 60;

// Hands out the fixture's visuals and keeps the last one, so a test can follow an item made
// inside the rules.
struct SpyPool final : IVisualPool {
    // Keeps only a reference, so the wrapped pool must outlive the spy.
    explicit SpyPool(IVisualPool& inner) : inner(inner) {}
    VisualRef Provide(EVisualKind kind, const IVisualHandle* parent) override {
        // Each call overwrites the last visual, so a test has to read it before anything else asks
        // the pool for one.
        last = inner.Provide(kind, parent);
        return last;
    }
    void EndOfLevel() override { inner.EndOfLevel(); }
    void StartLevel(int a, int b, int c, int d) override { inner.StartLevel(a, b, c, d); }
    IVisualPool& inner;
    VisualRef last;
};

// Adds what flight tests need on top of the full game: a way to initialise the goals again with
// other slots or effects, and a count of the visuals in use.
class GoalFlightsTest : public GamePlayFixture {
  protected:
    // The slots as the current goals use them, for a second Init with effects or fewer slots.
    std::map<EGOAL, IGoalSlot*> Ui(bool withSlots = true) {
        std::map<EGOAL, IGoalSlot*> ui;
        // Without slots the map is empty, which gives goals that are counted but have nowhere to
        // be shown.
        if (withSlots)
            for (auto& [goal, slot] : slots)
                ui[goal] = slot.get();
        return ui;
    }
    // A view of the session's own goal records, not a copy, so a second Init works on the same
    // counts as the running level.
    std::span<Goal> LevelGoals() { return session.Data().Level->Goals; }
    Core::ParticleSystem* Effect(const char* name) {
        auto* ps = screenNode->CreateChild(name)->AddComponent<Core::ParticleSystem>();
        // Emission and particle lifetime add up to 0.5 s, so an effect is surely over after the
        // one second that the test waits.
        ps->duration = 0.3f;
        ps->startLifetime = 0.2f;
        ps->burstCount = 3;
        return ps;
    }
    // Sums over every kind of visual, so comparing two results reveals a piece that was taken or
    // given back without knowing its kind.
    int Occupied() const {
        int n = 0;
        for (int k = 0; k < EVISUAL_KIND_COUNT; ++k)
            n += env.Pool.OccupiedCount(static_cast<EVisualKind>(k));
        return n;
    }
};

// Follows one of two red bricks through both parts of its flight. The goal drops from 5 to 3 at
// the tap, while the slot keeps showing 5 until the bricks land.
TEST_F(GoalFlightsTest, ABrickDropsThenJumpsOntoItsSlotAndIsReleasedThere) {
    LevelSpec levelSpec;
    levelSpec.board = "R R B Y\n";
    levelSpec.goals = {{EGOAL::RED_BRICK, 5}};
    Start(levelSpec);
    const Core::Vector2 slotAt{6.f, 12.f};
    slots[EGOAL::RED_BRICK]->BoardPosition = slotAt;
    auto brick = std::static_pointer_cast<ColoredBrick>(At(0, 0));

    TapFrame(0, 0);
    EXPECT_EQ(goals.GetCount(EGOAL::RED_BRICK), 3) << "counted at the tap";
    EXPECT_EQ(HeadlessVisualPool::StateOf(brick->MBUI)->Sorting, ItemSortHelper::TO_GOALS_BAR);
    EXPECT_FALSE(goals.isFinishedAnims());

    // The drop is 4 cells along easeOutQuad over 0.4 s, cut after 0.2 s: 3 cells down.
    Frames(11);
    EXPECT_NEAR(brick->GetPosition().x, 0.f, 1e-4f);
    // Halfway through the 0.4 s, easeOutQuad gives 1 - (1 - 0.5)^2 = 0.75, and 0.75 * 4 cells = 3
    // below the starting y of 0.
    EXPECT_NEAR(brick->GetPosition().y, -3.f, 1e-3f);

    // The tap frame and the 11 after it are already counted.
    int frames = 12;
    Core::Vector2 last = brick->GetPosition();
    while (!brick->IsReleased() && frames < 3 * SECOND) {
        EXPECT_EQ(slots[EGOAL::RED_BRICK]->value, 5) << "the slot waits for the arrival";
        // Read before the frame runs, so these bounds cover the positions in flight; the landing
        // itself is checked for an exact match after the loop.
        last = brick->GetPosition();
        EXPECT_LE(last.x, slotAt.x) << "never past the slot";
        EXPECT_LE(last.y, slotAt.y) << "never past the slot";
        engine.RunFrame();
        ++frames;
    }
    ASSERT_TRUE(brick->IsReleased());
    EXPECT_EQ(brick->GetPosition(), slotAt) << "it lands on the slot";
    // 0.7 s is 42 frames, and up to three more are allowed for steps that end a frame late.
    EXPECT_GE(frames, 12 + 30) << "0.2 s of drop and 0.5 s of jump";
    EXPECT_LE(frames, 12 + 30 + 3);
    EXPECT_EQ(slots[EGOAL::RED_BRICK]->value, 3) << "both bricks arrived together";
    EXPECT_TRUE(goals.isFinishedAnims());
}

TEST_F(GoalFlightsTest, AKindWithoutASlotIsCountedAndItsItemStillReleased) {
    LevelSpec levelSpec;
    levelSpec.board = "R R B Y\n";
    levelSpec.goals = {{EGOAL::RED_BRICK, 5}};
    Start(levelSpec);
    // Initialising again with an empty slot map takes the slots away while the goals stay those of
    // the level.
    goals.Init(session, screen, Ui(false), LevelGoals());
    auto brick = At(0, 0);
    TapFrame(0, 0);
    EXPECT_EQ(goals.GetCount(EGOAL::RED_BRICK), 3);
    // With the tap frame that is 16 frames, enough for the 0.2 s drop but far short of a full
    // flight of 42. The item is let go without a jump.
    Frames(15);
    EXPECT_TRUE(brick->IsReleased());
    EXPECT_TRUE(goals.isFinishedAnims());
}

// The hit item stays on the board, so a separate piece makes the flight. The test walks through
// the phases in order: squash, return to size while the piece rises, flight, arrival.
TEST_F(GoalFlightsTest, TheRescuePieceRisesFromTheSquashedItemAndFliesWhileTheItemStays) {
    LevelSpec levelSpec;
    levelSpec.board = "HR R R Y\n";
    levelSpec.goals = {{EGOAL::HIT_AND_RESCUE, 2}};
    Start(levelSpec);
    slots[EGOAL::HIT_AND_RESCUE]->BoardPosition = {5.f, 12.f};
    auto rescue = std::static_pointer_cast<HitAndRescueItem>(At(0, 0));
    // Points at the live state of the visual, so later reads see the scale of the current frame.
    const auto* look = HeadlessVisualPool::StateOf(rescue->MBUI);

    // The chain is built from the pool up to the factory and handed to the provider after Start.
    // The board keeps its ordinary items, and what the rules create from here on passes through
    // the spy.
    SpyPool spy{env.Pool};
    CellsSource spyCells{spy, env.Bug};
    ItemEnv spyEnv{spyCells, env.Presentation, env.Bug};
    ItemFactory spyFactory{spyEnv};
    session.Provider().SetItemFactory(&spyFactory);

    TapFrame(1, 0);
    EXPECT_EQ(goals.GetCount(EGOAL::HIT_AND_RESCUE), 1);
    EXPECT_FALSE(goals.isFinishedAnims()) << "flying from the squash on";
    // 0.2 s of squash (12 frames, one more that may overshoot, then the exact end value).
    Frames(13);
    EXPECT_FLOAT_EQ(look->Scale.x, 1.3f);
    EXPECT_FLOAT_EQ(look->Scale.y, 0.7f);

    // Taken one frame before the piece appears, so the difference of one is the piece itself.
    const int before = Occupied();
    Frames(1);
    EXPECT_EQ(Occupied(), before + 1) << "the rescue piece is out";
    ASSERT_TRUE(spy.last);
    const auto* piece = HeadlessVisualPool::StateOf(spy.last);
    // The item stands at (0, 0), so its visual sits at the cell shift alone and the rise can be
    // measured from there.
    const Core::Vector2 shift = env.Cells.Offsets().ShiftByCellOnly;
    EXPECT_EQ(piece->Sorting, ItemSortHelper::BIG_PIECES);
    EXPECT_NEAR(piece->Position.x, shift.x, 1e-4f) << "it leaves from the item";
    EXPECT_GT(piece->Position.y, shift.y);
    Frames(8);
    EXPECT_NEAR(look->Scale.x, 1.f, 1e-4f) << "back to its size in 0.1 s";
    // 1 + 8 + 8 = 17 frames since the piece came out, a little over the 15 that 0.25 s takes, so
    // the rise has reached its exact end of 1.5.
    Frames(8); // the rise: 0.25 s in all
    EXPECT_NEAR(piece->Position.y, shift.y + 1.5f, 1e-4f);
    EXPECT_EQ(piece->Sorting, ItemSortHelper::BIG_PIECES);
    Frames(2);
    EXPECT_EQ(piece->Sorting, ItemSortHelper::TO_GOALS_BAR) << "then it flies";

    int frames = 0;
    while (!goals.isFinishedAnims() && frames < 3 * SECOND) {
        // The goal already went to 1 at the tap, but the slot shows 2 as long as the piece is in
        // the air.
        EXPECT_EQ(slots[EGOAL::HIT_AND_RESCUE]->value, 2);
        engine.RunFrame();
        ++frames;
    }
    EXPECT_TRUE(goals.isFinishedAnims());
    EXPECT_EQ(slots[EGOAL::HIT_AND_RESCUE]->value, 1);
    EXPECT_EQ(Occupied(), before) << "the piece was released on arrival";
    EXPECT_EQ(At(0, 0), rescue);
    EXPECT_FALSE(rescue->IsReleased());
}

TEST_F(GoalFlightsTest, ASlotCelebratesOnceAtATimeAndItsEffectIsFreeAgainAfterward) {
    LevelSpec levelSpec;
    levelSpec.board = "R R B B Y\n";
    levelSpec.goals = {{EGOAL::RED_BRICK, 5}, {EGOAL::BLUE_BRICK, 5}};
    Start(levelSpec);
    slots[EGOAL::RED_BRICK]->BoardPosition = {2.f, 12.f};
    slots[EGOAL::BLUE_BRICK]->BoardPosition = {4.f, 12.f};
    Core::ParticleSystem* first = Effect("fx1");
    Core::ParticleSystem* second = Effect("fx2");
    // A second Init passes in the effects, which the first one in Start did not have.
    goals.Init(session, screen, Ui(), LevelGoals(), {first, second});

    TapFrame(0, 0);
    for (int i = 0; i < SECOND && !goals.isFinishedAnims(); ++i)
        engine.RunFrame();
    ASSERT_TRUE(goals.isFinishedAnims());
    // Two bricks arrived at the red slot together: one effect plays there, the other stays free.
    EXPECT_TRUE(second->IsPlaying());
    EXPECT_FALSE(first->IsPlaying());
    EXPECT_EQ(second->node()->localPosition, Core::Vector3(2.f, 12.f, 0.f));

    goals.MaybeGoalExploded(EItem::BLUE_BRICK, 1); // counted without a flight
    EXPECT_TRUE(first->IsPlaying()) << "another slot takes the free effect";
    EXPECT_EQ(first->node()->localPosition, Core::Vector3(4.f, 12.f, 0.f));
    // Both effects are busy at this moment. The red count goes 5, 3, 2 and finally 1, so every
    // call in this test still has something to count.
    goals.MaybeGoalExploded(EItem::RED_BRICK, 1);

    Frames(SECOND);
    EXPECT_FALSE(first->IsPlaying());
    EXPECT_FALSE(second->IsPlaying());
    goals.MaybeGoalExploded(EItem::RED_BRICK, 1);
    EXPECT_TRUE(first->IsPlaying() || second->IsPlaying()) << "the effects went back to the free stack";
}

} // namespace
} // namespace Velbo::Testing
