/*
 * Steps animations by hand with chosen time steps and compares the values they give, so no engine
 * or clock takes part. Step answers true while there is a new value to read from Current and false
 * once the animation has finished. Drain collects such a run for the tests that need the whole
 * list, while others step by themselves to look at values on the way. Step sizes such as 0.125 are
 * exact in binary, which is why many results can be compared without a tolerance.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/Random.h"
#include "ui/Animators.h"

namespace {
using namespace Velbo::UI::Animation;
using Core::Color;
using Core::Vector2;
using Core::Vector3;

// Steps until the animation finishes and answers every value it gave; checks that it stays finished.
template <class T> std::vector<T> Drain(const AnimPtr<T>& anim, float dt, int limit = 10000) {
    std::vector<T> values;
    // The limit keeps an animation that never finishes from hanging the test; the check after the
    // loop then reports it, as one more step still answers true.
    while (static_cast<int>(values.size()) < limit && anim->Step(dt))
        values.push_back(anim->Current());
    // Read before the extra step, so that a change made by stepping a finished animation would
    // show.
    const T last = anim->Current();
    EXPECT_FALSE(anim->Step(dt)) << "a finished animation stays finished";
    EXPECT_EQ(anim->Current(), last) << "and keeps its last value";
    return values;
}

// Counts how often it was stepped; gives `runs` values, then finishes.
class CountingAnim : public Anim<int> {
  public:
    explicit CountingAnim(int runs) : _runs(runs) {}
    int steps = 0;

  protected:
    bool Advance(float) override {
        // Counted before the test for the end, so calls after finishing count as well. With 2 runs
        // the calls give 1, 2 and then false, but steps keeps rising.
        ++steps;
        if (_current >= _runs) return false;
        ++_current;
        return true;
    }

  private:
    int _runs;
};

TEST(Tween, LinearNumberOvershootsOneFrameThenGivesExactEnd) {
    const auto values = Drain(Animators::AnimateNumber(0.f, 10.f, 0.5f), 0.125f);
    // The fractions are 0.25, 0.5, 0.75, 1 and 1.25. At exactly 0.5 s the tween still runs once
    // more, which gives 12.5, and only then closes with the exact 10.
    EXPECT_EQ(values, (std::vector<float>{2.5f, 5.f, 7.5f, 10.f, 12.5f, 10.f}));
}

TEST(Tween, EasedVectorOvershootsWhileRunningAndEndsExactly) {
    const Core::Vector3 from{1, 2, 3}, to{4, -2, 3};
    const auto values = Drain(Animators::AnimateVecotor(from, to, 1.f, Animators::easeOutBack), 0.1f);
    ASSERT_GE(values.size(), 10u);
    bool beyond = false;
    // The final value is left out, since it equals the target. Here x rises and y falls, so being
    // past the target means larger in x and smaller in y.
    for (size_t i = 0; i + 1 < values.size(); ++i)
        beyond |= values[i].x > to.x && values[i].y < to.y;
    EXPECT_TRUE(beyond) << "easeOutBack passes the target on the way";
    EXPECT_EQ(values.back(), to);
    // One factor for every component: the value stays on the line through from and to.
    for (const auto& v : values) {
        // The factor is recovered from x alone and must also explain y. It may exceed 1 during the
        // overshoot.
        const float k = (v.x - from.x) / (to.x - from.x);
        EXPECT_NEAR(v.y, from.y + k * (to.y - from.y), 1e-5f);
        EXPECT_FLOAT_EQ(v.z, 3.f);
    }
}

TEST(Tween, PairSharesOneEasedFactor) {
    const auto values = Drain(Animators::Animate2float({0, 10}, {2, 6}, 0.5f, Animators::easeInQuad), 0.125f);
    ASSERT_EQ(values.size(), 6u);
    // The first step is 0.125 of 0.5 s, a fraction of 0.25, which easeInQuad squares to 0.0625.
    EXPECT_FLOAT_EQ(values[0].x, 2.f * 0.0625f);
    EXPECT_FLOAT_EQ(values[0].y, 10.f - 4.f * 0.0625f);
    EXPECT_FLOAT_EQ(values[1].x, 0.5f);
    EXPECT_FLOAT_EQ(values[4].x, 2.f * 1.5625f) << "the fraction past 1 is eased too";
    EXPECT_EQ(values[5], (Core::Vector2{2, 6}));
}

TEST(Tween, FadeOutMovesOnlyAlpha) {
    const Core::Color red{1, 0, 0, 1};
    const auto values = Drain(Animators::AnimateFadeOut(red, 0.3f), 1.f / 60.f);
    ASSERT_GT(values.size(), 10u);
    float previous = 1.f;
    for (const auto& c : values) {
        EXPECT_EQ(c.r, 1.f);
        EXPECT_EQ(c.g, 0.f);
        EXPECT_EQ(c.b, 0.f);
        EXPECT_LE(c.a, previous + 1e-6f);
        previous = c.a;
    }
    EXPECT_EQ(values.back(), (Core::Color{1, 0, 0, 0}));
}

TEST(Tween, FadeInWithEaseReachesOpaque) {
    const Core::Color clear{0.2f, 0.4f, 0.6f, 0.f};
    auto fade = Animators::AnimateFadeIn(clear, 0.5f, Animators::easeInQuad);
    ASSERT_TRUE(fade->Step(0.25f));
    // Half of the duration, squared by the ease, gives 0.25 and not 0.5.
    EXPECT_FLOAT_EQ(fade->Current().a, 0.25f);
    const auto rest = Drain(fade, 0.25f);
    EXPECT_EQ(rest.back(), (Core::Color{0.2f, 0.4f, 0.6f, 1.f}));
}

TEST(Tween, NonPositiveDurationGivesEndAtOnce) {
    for (float duration : {0.f, -1.f}) {
        const auto values = Drain(Animators::AnimateNumber(3.f, 7.f, duration), 1.f / 60.f);
        // A single value, the end itself: the running steps are skipped, so a caller still gets
        // one frame with the final state.
        EXPECT_EQ(values, std::vector<float>{7.f}) << duration;
    }
}

TEST(Jump, HopsAboveTheLineAndEndsAtTarget) {
    // Two hops over 1 s, so each takes 0.5 s and peaks at its middle, at 0.25 and 0.75. Five
    // running steps, the last past the end, and the exact target make six values.
    const auto values = Drain(Animators::Jump({0, 0, 0}, {4, 0, 5}, 1.f, 2, 1.f), 0.25f);
    ASSERT_EQ(values.size(), 6u);
    EXPECT_EQ(values[0], (Core::Vector3{1, 1, 0})) << "top of the first hop at a quarter";
    EXPECT_EQ(values[1], (Core::Vector3{2, 0, 0})) << "on the line between hops";
    EXPECT_EQ(values[2], (Core::Vector3{3, 1, 0}));
    EXPECT_EQ(values[3], (Core::Vector3{4, 0, 0})) << "z stays at from.z while running";
    EXPECT_EQ(values[5], (Core::Vector3{4, 0, 5})) << "the end value is the target exactly";
}

TEST(Jump, BallisticsRisesToTopHeightFallsAndNeverFinishes) {
    const Core::Vector3 from{1, 2, 3}, top{0.5f, 2.f, 0};
    auto slow = Animators::JumpBallistics(from, top, 1.f);
    auto fast = Animators::JumpBallistics(from, top, 2.f);
    float highest = -1e9f;
    for (int i = 0; i < 2000; ++i) {
        ASSERT_TRUE(slow->Step(0.001f));
        // The fast path is stepped on every second round only. After two rounds slow has run 2 ms
        // and fast 1 ms at double speed, so both should be at the same point.
        if (i % 2 == 1) {
            ASSERT_TRUE(fast->Step(0.001f));
            EXPECT_NEAR(fast->Current().x, slow->Current().x, 1e-3f) << "time_scale speeds the path up";
            EXPECT_NEAR(fast->Current().y, slow->Current().y, 1e-3f);
        }
        highest = std::max(highest, slow->Current().y);
        EXPECT_FLOAT_EQ(slow->Current().z, 3.f);
    }
    // The top height is measured from the start, so the peak lies at 2 + 2 = 4.
    EXPECT_NEAR(highest, from.y + top.y, 1e-3f);
    EXPECT_LT(slow->Current().y, from.y) << "after two seconds it has fallen below its start";
    EXPECT_GT(slow->Current().x, from.x);
}

TEST(Shake, PointOscillatesAlongItsAngleAndStopsNearStart) {
    const Core::Vector3 start{2, 3, 7};
    const float strong = 0.4f, angle = 0.6f;
    auto shake = Animators::ShakePoint(start, 2, strong, angle, 1.f);
    std::vector<Core::Vector3> values;
    while (shake->Step(0.125f))
        values.push_back(shake->Current());
    EXPECT_FALSE(shake->Step(0.125f));
    // Timer before the step 0 .. 1 runs: nine points at fractions 0.125 .. 1.125, no rest value.
    ASSERT_EQ(values.size(), 9u);
    // Projects the offset from the start onto the unit vector of the angle, giving the signed
    // swing along it. The loop below rebuilds each point from that swing, which fails if the point
    // lies off the line.
    auto amplitude = [&](const Core::Vector3& p) {
        return (p.x - start.x) * std::cos(angle) + (p.y - start.y) * std::sin(angle);
    };
    for (const auto& p : values) {
        EXPECT_EQ(p.z, 0.f) << "the third component is always 0";
        const float a = amplitude(p);
        EXPECT_NEAR(p.x, start.x + a * std::cos(angle), 1e-5f) << "on the line along the angle";
        EXPECT_NEAR(p.y, start.y + a * std::sin(angle), 1e-5f);
    }
    // The swing fades with 1 - f, here 0.875, while two full periods over the duration put the
    // sine at its peak.
    EXPECT_NEAR(amplitude(values[0]), 0.875f * strong, 1e-5f);  // sin(pi/2) at f = 0.125
    EXPECT_NEAR(amplitude(values[2]), -0.625f * strong, 1e-5f); // sin(3pi/2) at f = 0.375
    EXPECT_NEAR(amplitude(values[7]), 0.f, 1e-5f);
    // At fraction 1.125 the fading factor has turned negative, 1 - 1.125 = -0.125, while the sine
    // is back at 1, so the last point lies slightly on the other side of the start.
    EXPECT_NEAR(amplitude(values[8]), -0.125f * strong, 1e-5f) << "last point near, not on, the start";
}

TEST(Shake, RandomAngleDrawsOnTheLookSourceOnly) {
    Core::Random::SeedAll(11);
    // Draws from a copy of the game source, which tells the next number without using it up.
    const uint64_t gameNext = Core::RandomSource(Core::Random::Game()).NextU64();
    auto a = Animators::ShakePoint({0, 0, 0}, 3, 1.f, 1.f);
    EXPECT_EQ(Core::Random::Game().NextU64(), gameNext) << "the game source is untouched";

    // Seeded again after a exists and before b does. That both then move alike shows that the
    // direction is drawn at creation and not at the first step.
    Core::Random::SeedAll(11);
    auto b = Animators::ShakePoint({0, 0, 0}, 3, 1.f, 1.f);
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(a->Step(0.05f));
        ASSERT_TRUE(b->Step(0.05f));
        EXPECT_EQ(a->Current(), b->Current()) << "same look seed, same direction";
    }
}

TEST(Shake, NonPositiveDurationShowsNothing) {
    auto shake = Animators::ShakePoint({1, 1, 0}, 2, 1.f, 0.f, 0.f);
    // Unlike a number tween with no duration, which gives its end once, a shake gives no value at
    // all.
    EXPECT_FALSE(shake->Step(0.1f));
}

TEST(Shake, AnimIsADampedSine) {
    const auto ease = Animators::ShakeAnim(2, 3.f);
    EXPECT_NEAR(ease(0.f), 0.f, 1e-6f);
    // 3 * (1 - 0.125) = 2.625, with the sine at its peak.
    EXPECT_NEAR(ease(0.125f), 2.625f, 1e-5f);
    EXPECT_NEAR(ease(0.375f), -1.875f, 1e-5f);
    EXPECT_NEAR(ease(1.f), 0.f, 1e-5f);
}

TEST(Limiter, NeverPassesTheEndInEitherDirection) {
    const auto vec = Animators::Limiter(Core::Vector3{0, 0, 7}, Core::Vector3{5, -5, 7});
    // The side that is capped follows the direction from start to end: x rises, so 6 becomes 5,
    // and y falls, so -6 becomes -5. In a Vector3, z passes unchanged on either side of its end: 9
    // stays 9 here and 1 stays 1 below.
    EXPECT_EQ(vec({6, -6, 9}), (Core::Vector3{5, -5, 9}));
    EXPECT_EQ(vec({3, -2, 1}), (Core::Vector3{3, -2, 1})) << "values short of the end pass unchanged";

    const auto up = Animators::Limiter(0.f, 1.f);
    const auto down = Animators::Limiter(1.f, 0.f);
    EXPECT_EQ(up(1.5f), 1.f);
    EXPECT_EQ(up(0.5f), 0.5f);
    EXPECT_EQ(down(-0.2f), 0.f);
    EXPECT_EQ(down(0.3f), 0.3f);

    const auto pair = Animators::Limiter(Core::Vector2{3, 0}, Core::Vector2{2, 0});
    // x falls from 3 to 2, so 1.9 is lifted to 2, and y may not drop below its 0.
    EXPECT_EQ(pair({1.9f, -0.1f}), (Core::Vector2{2, 0})) << "an unmoving member is held from below";
    EXPECT_EQ(pair({2.5f, 0.1f}), (Core::Vector2{2.5f, 0.1f}));
}

TEST(Composite, SequenceJoinsMembersWithoutGap) {
    // 0.25 s and 0.125 s at 0.125 s per frame: 3 and 2 running steps, each plus its end value.
    auto first = Animators::AnimateNumber(0.f, 1.f, 0.25f);
    auto second = Animators::AnimateNumber(10.f, 20.f, 0.125f);
    const auto values = Drain(Animators::RunInSequnce({first, second}), 0.125f);
    // The first member ends on its exact 1, and the very next step gives 20 from the second: the
    // step that finds a member finished already advances the next one, so no frame is lost.
    EXPECT_EQ(values, (std::vector<float>{0.5f, 1.f, 1.5f, 1.f, 20.f, 30.f, 20.f}));
    // The vector type is spelled out because empty braces would not tell the template its value
    // type.
    EXPECT_TRUE(Drain(Animators::RunInSequnce(std::vector<AnimPtr<float>>{}), 0.1f).empty());
}

TEST(Composite, ParallelStepsEveryMemberOncePerFrame) {
    auto shortTween = Animators::AnimateNumber(0.f, 1.f, 0.5f);
    auto longTween = Animators::AnimateVecotor({0, 0, 0}, {2, 2, 2}, 1.f);
    auto counter = std::make_shared<CountingAnim>(2);
    auto both = Animators::RunInParallel({shortTween, longTween, counter});
    int steps = 0;
    while (both->Step(0.125f)) {
        ++steps;
        EXPECT_EQ(counter->steps, steps) << "finished members are stepped again";
        // The short tween has five running steps, and its sixth gives the exact end; before that
        // its value is still moving.
        if (steps >= 6) {
            EXPECT_EQ(shortTween->Current(), 1.f) << "the short one keeps its end value";
        }
    }
    // 1 s at 0.125 s: nine running steps and the end value.
    EXPECT_EQ(steps, 10);
    EXPECT_EQ(longTween->Current(), (Core::Vector3{2, 2, 2}));
    EXPECT_FALSE(both->Step(0.125f));
    // Ten steps answered true, and the eleventh, which ended the loop, still stepped the members
    // to find them finished. The extra call above adds nothing.
    EXPECT_EQ(counter->steps, 11) << "a finished composite steps nothing";
}

TEST(Composite, SequenceOfSequencesAndParallelOfNothing) {
    auto inner = Animators::RunInSequnce({Animators::AnimateNumber(0.f, 1.f, 0.125f)});
    const auto values =
        Drain(Animators::RunInSequnce({inner, Animators::AnimateNumber(5.f, 6.f, 0.125f)}), 0.125f);
    // A sequence works as a member like any tween: inner gives 1, 2 and its end 1, then the outer
    // one goes on with 6, 7, 6.
    EXPECT_EQ(values, (std::vector<float>{1.f, 2.f, 1.f, 6.f, 7.f, 6.f}));
    EXPECT_FALSE(Animators::RunInParallel({})->Step(0.1f));
}

} // namespace
