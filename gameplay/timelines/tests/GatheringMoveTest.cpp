// The gathering move of an item, run on a component through the real frame loop at 1/60 s.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "board/ABSItem.h"
#include "core/Engine.h"
#include "core/Node.h"
#include "core/Random.h"
#include "core/Time.h"
#include "gameplay/timelines/GatheringMove.h"
#include "gameplay/timelines/tests/TaskRun.h"

namespace {
using Core::Vector2;
using Core::Vector3;
using Velbo::GatheringMove;

// Records every position it is given.
class TrackedItem : public Velbo::ABSItem {
  public:
    explicit TrackedItem(Vector2 pos) : ABSItem(Velbo::EItem::RED_BRICK), _pos(pos) {}
    Vector2 GetPosition() const override { return _pos; }
    void SetPosition(Vector2 pos) override {
        _pos = pos;
        trail.push_back(pos);
    }
    void SetSorting(int) override {}
    std::vector<Vector2> trail;

  protected:
    void _innerReleaseImp() override {}

  private:
    Vector2 _pos;
};

using GatheringMoveTest = Velbo::Testing::TaskRun;

TEST_F(GatheringMoveTest, BrickRecoilsAQuarterCellThenGathersExactlyOnDestination) {
    const Vector2 dest{2, 4};
    auto item = std::make_shared<TrackedItem>(Vector2{3, 4});
    const float took = RunToEnd(board->StartTask(GatheringMove::MoveItem(item, dest, 0.3f)));

    const auto& trail = item->trail;
    ASSERT_GT(trail.size(), 10u);
    // Recoil: x rises to exactly 3.25 and never beyond. Its fraction is not clamped, so the running
    // value after fraction 1 dips a little before the exact end value is given.
    size_t reached = 0, turn = 0;
    while (reached < trail.size() && trail[reached].x != 3.25f)
        ++reached;
    ASSERT_LT(reached, trail.size()) << "the recoil ends exactly a quarter cell further right";
    for (size_t i = 0; i < trail.size(); ++i)
        if (trail[i].x == 3.25f) turn = i;
    EXPECT_LE(turn - reached, 2u);
    EXPECT_NEAR(static_cast<float>(reached + 1) / 60.f, 0.15f, 1.5f / 60.f)
        << "the recoil takes half the time";
    for (size_t i = 0; i < trail.size(); ++i) {
        EXPECT_EQ(trail[i].y, 4.f) << i;
        EXPECT_LE(trail[i].x, 3.25f) << i;
        EXPECT_GE(trail[i].x, dest.x) << "never passes the destination, frame " << i;
        if (i > 0 && i <= reached) {
            EXPECT_GE(trail[i].x, trail[i - 1].x) << "moves away first, frame " << i;
        }
        if (i > reached && i <= turn) {
            EXPECT_GT(trail[i].x, 3.24f) << i;
        }
        if (i > turn) {
            EXPECT_LE(trail[i].x, trail[i - 1].x) << "then towards it, frame " << i;
        }
    }
    EXPECT_EQ(trail.back(), dest) << "last position is the destination exactly";
    EXPECT_EQ(item->GetPosition(), dest);
    EXPECT_GE(trail.size() - turn, 9u) << "the gathering half takes its time too";
    // Each half runs its 0.15 s, one frame past it and one frame of its exact end value.
    EXPECT_GE(took, 0.3f);
    EXPECT_LE(took, 0.3f + 5.f / 60.f);
}

TEST_F(GatheringMoveTest, RecoilIsCellScaledAwayFromDestinationInBothAxes) {
    auto item = std::make_shared<TrackedItem>(Vector2{1, 1});
    RunToEnd(board->StartTask(GatheringMove::MoveItem(item, {3, 2}, 0.7f)));
    float minX = 9, minY = 9;
    for (const auto& p : item->trail) {
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
    }
    EXPECT_FLOAT_EQ(minX, 0.5f);
    EXPECT_FLOAT_EQ(minY, 0.75f);
    EXPECT_EQ(item->trail.back(), (Vector2{3, 2}));
}

TEST_F(GatheringMoveTest, ReleasedBrickIsNoLongerMoved) {
    auto item = std::make_shared<TrackedItem>(Vector2{5, 0});
    auto h = board->StartTask(GatheringMove::MoveItem(item, {4, 0}, 0.3f));
    engine.RunFrames(5);
    item->Release();
    const size_t moves = item->trail.size();
    engine.RunFrames(2);
    EXPECT_TRUE(h.IsDone());
    EXPECT_EQ(item->trail.size(), moves);
}

} // namespace
