// Item animations run on a component through the real frame loop at 1/60 s.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "core/Engine.h"
#include "core/Node.h"
#include "core/Random.h"
#include "core/Time.h"
#include "game_screen/anim/ItemUIAnimations.h"
#include "gameplay/timelines/tests/TaskRun.h"

namespace {
using Core::Vector2;
using Core::Vector3;
using Velbo::ItemUIAnimations;

using ItemAnims = Velbo::Testing::TaskRun;

TEST_F(ItemAnims, LandingBouncesAFewHundredthsAndSettles) {
    Core::Node cell("cell");
    // The uneven x and z values would reveal a task that writes more than y.
    cell.localPosition = {2, 3, 0.5f};
    float highest = 3.f;
    const float took = RunToEnd(board->StartTask(ItemUIAnimations::LandingAfterFaliing(&cell)), [&] {
        highest = std::max(highest, cell.localPosition.y);
        EXPECT_EQ(cell.localPosition.x, 2.f);
        EXPECT_EQ(cell.localPosition.z, 0.5f);
    });
    // The peak is 3 + 0.05, which the first half of the bounce must reach exactly and not merely
    // approach.
    EXPECT_FLOAT_EQ(highest, 3.05f);
    EXPECT_EQ(cell.localPosition, (Vector3{2, 3, 0.5f}));
    // The tolerance is 4.5 frames, room for the frames spent on starting and on changing from one
    // half to the other.
    EXPECT_NEAR(took, 0.2f, 4.5f / 60.f);
}

TEST_F(ItemAnims, CrushSquashesDipsAndComesBackToUnitScaleAndStartY) {
    Core::Node cell("cell");
    cell.localPosition = {1, 6, 0.25f};
    // A starting scale other than 1 tells a return to unit scale apart from a return to the
    // starting scale.
    cell.localScale = {0.9f, 0.9f, 0.9f};
    float lowest = 6.f;
    bool squashed = false;
    const float took = RunToEnd(board->StartTask(ItemUIAnimations::CrushTransform(&cell, 0.3f)), [&] {
        lowest = std::min(lowest, cell.localPosition.y);
        // Exact equality is intended: some frame must show the full squash, not a value near it.
        squashed |= cell.localScale == Vector3{1.2f, 0.8f, 0.f};
        EXPECT_EQ(cell.localPosition.x, 1.f);
    });
    EXPECT_TRUE(squashed);
    EXPECT_FLOAT_EQ(lowest, 5.7f);
    EXPECT_EQ(cell.localScale, (Vector3{1, 1, 1}));
    EXPECT_EQ(cell.localPosition, (Vector3{1, 6, 0.25f}));
    EXPECT_NEAR(took, 0.2f, 4.5f / 60.f);
}

TEST_F(ItemAnims, ShakeStaysOnOneDirectionAndEndsExactlyAtItsStart) {
    Core::Random::SeedAll(3);
    // Draws from a copy of the game source, so the expected next number is known without advancing
    // the real one. If the shake used the game source, the comparison after the start would
    // differ.
    const uint64_t gameNext = Core::RandomSource(Core::Random::Game()).NextU64();
    Core::Node bar("bar");
    const Vector3 q{0.5f, -2.f, 4.f};
    bar.localPosition = q;
    auto h = board->StartTask(ItemUIAnimations::ShakeTransform(&bar, 1.5f));
    EXPECT_EQ(Core::Random::Game().NextU64(), gameNext) << "the angle comes from the look source";

    std::vector<Vector3> points;
    const float took = RunToEnd(h, [&] {
        // The finished task has put the bar back at z = 4, which would fail the z check below, so
        // that sample is left out.
        if (!h.IsDone()) points.push_back(bar.localPosition);
    });
    // 1.5 s at 60 frames per second is about 90 samples; 80 leaves some slack and still proves
    // that the shake ran its length.
    ASSERT_GT(points.size(), 80u);
    float largest = 0.f;
    Vector3 dir{};
    for (const auto& p : points) {
        EXPECT_EQ(p.z, 0.f) << "local z is 0 while shaking";
        const Vector3 off = p - Vector3{q.x, q.y, 0.f};
        const float len = off.Magnitude();
        EXPECT_LE(len, 0.1f + 1e-6f);
        // The longest offset gives the direction, because rounding disturbs it least.
        if (len > largest) {
            largest = len;
            dir = off / len;
        }
    }
    // Guards against a shake that hardly moves, which would pass the line test trivially. At 1/60
    // s steps the first sample has f = 1/90 and an offset of about 0.097.
    EXPECT_GT(largest, 0.08f);
    for (const auto& p : points) {
        const Vector3 off = p - Vector3{q.x, q.y, 0.f};
        // The cross product with the unit direction is the distance from the line, so offsets to
        // either side of the start pass alike.
        EXPECT_NEAR(off.x * dir.y - off.y * dir.x, 0.f, 1e-5f) << "every offset lies on one line";
    }
    EXPECT_EQ(bar.localPosition, q);
    EXPECT_NEAR(took, 1.5f, 2.5f / 60.f);
}

TEST_F(ItemAnims, StoppedShakeLeavesTheTransformWhereItWas) {
    Core::Node bar("bar");
    bar.localPosition = {1, 1, 1};
    auto h = board->StartTask(ItemUIAnimations::ShakeTransform(&bar, 2.f));
    // Seven frames are far less than 2 s, so the task is stopped while it is still shaking.
    engine.RunFrames(7);
    const Vector3 at = bar.localPosition;
    h.Stop();
    // Further frames would show any movement left over after the stop.
    engine.RunFrames(3);
    EXPECT_EQ(bar.localPosition, at);
}

} // namespace
