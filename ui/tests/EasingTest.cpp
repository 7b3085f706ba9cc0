/*
 * Checks the easing curves from a table: a row pairs a static function of Animators with an input
 * fraction and the value it should give, and a single test walks the rows and compares. The
 * functions are called through plain pointers, so the curves are tested with no tween, clock or
 * engine. Rows share no state, so their order has no effect and a new point needs only a new row.
 * A failed comparison is reported and the walk goes on, so one run shows every row that is off.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "ui/Animators.h"

namespace {
using A = Velbo::UI::Animation::Animators;

// One point on one curve. The rows fill it by position, so reordering the fields means reordering
// the values in kCases as well.
struct EaseCase {
    // Used only in the failure text. It is typed by hand beside the pointer, so both have to be
    // changed when a row is copied.
    const char* name;
    float (*fn)(float);
    // Not limited to 0..1: easeInQuad at 1.1 expects 1.1 * 1.1 = 1.21, so a curve that clamped its
    // input would fail its row.
    float t;
    // For example, easeInOutCubic at 0.75 is 1 - (2 * 0.25)^3 / 2 = 1 - 0.0625 = 0.9375, and at
    // 1.1 it is 1 + 0.2^3 / 2 = 1.004.
    double expected;
};

// Expected values worked out independently from the closed forms, in double precision. The
// points cover both halves of the in-out forms, every branch of the bounce and a fraction past 1
// (the last running frame of a tween).
const EaseCase kCases[] = {
    {"easeInQuad", &A::easeInQuad, 0.f, 0},
    {"easeInQuad", &A::easeInQuad, 0.25f, 0.0625},
    {"easeInQuad", &A::easeInQuad, 0.75f, 0.5625},
    {"easeInQuad", &A::easeInQuad, 1.f, 1},
    {"easeInQuad", &A::easeInQuad, 1.1f, 1.21},
    {"easeOutQuad", &A::easeOutQuad, 0.f, 0},
    {"easeOutQuad", &A::easeOutQuad, 0.25f, 0.4375},
    {"easeOutQuad", &A::easeOutQuad, 0.75f, 0.9375},
    {"easeOutQuad", &A::easeOutQuad, 1.f, 1},
    {"easeOutQuad", &A::easeOutQuad, 1.1f, 0.99},
    {"easeInBack", &A::easeInBack, 0.f, 0},
    {"easeInBack", &A::easeInBack, 0.25f, -0.0641365625},
    {"easeInBack", &A::easeInBack, 0.5f, -0.0876975},
    {"easeInBack", &A::easeInBack, 1.f, 1},
    {"easeInBack", &A::easeInBack, 1.1f, 1.53689118},
    {"easeOutBack", &A::easeOutBack, 0.f, 0},
    {"easeOutBack", &A::easeOutBack, 0.25f, 0.817409688},
    {"easeOutBack", &A::easeOutBack, 0.5f, 1.0876975},
    {"easeOutBack", &A::easeOutBack, 0.75f, 1.06413656},
    {"easeOutBack", &A::easeOutBack, 1.f, 1},
    {"easeOutBack", &A::easeOutBack, 1.1f, 1.01971738},
    {"easeInOutCubic", &A::easeInOutCubic, 0.f, 0},
    {"easeInOutCubic", &A::easeInOutCubic, 0.25f, 0.0625},
    {"easeInOutCubic", &A::easeInOutCubic, 0.5f, 0.5},
    {"easeInOutCubic", &A::easeInOutCubic, 0.75f, 0.9375},
    {"easeInOutCubic", &A::easeInOutCubic, 1.f, 1},
    {"easeInOutCubic", &A::easeInOutCubic, 1.1f, 1.004},
    {"easeInOutQuart", &A::easeInOutQuart, 0.25f, 0.03125},
    {"easeInOutQuart", &A::easeInOutQuart, 0.5f, 0.5},
    {"easeInOutQuart", &A::easeInOutQuart, 0.75f, 0.96875},
    {"easeInOutQuart", &A::easeInOutQuart, 1.f, 1},
    {"easeInOutQuart", &A::easeInOutQuart, 1.1f, 0.9992},
    {"easeInOutQuint", &A::easeInOutQuint, 0.25f, 0.015625},
    {"easeInOutQuint", &A::easeInOutQuint, 0.5f, 0.5},
    {"easeInOutQuint", &A::easeInOutQuint, 0.75f, 0.984375},
    {"easeInOutQuint", &A::easeInOutQuint, 1.f, 1},
    {"easeInOutQuint", &A::easeInOutQuint, 1.1f, 1.00016},
    {"easeInOutSine", &A::easeInOutSine, 0.f, 0},
    {"easeInOutSine", &A::easeInOutSine, 0.25f, 0.146446609},
    {"easeInOutSine", &A::easeInOutSine, 0.5f, 0.5},
    {"easeInOutSine", &A::easeInOutSine, 0.75f, 0.853553391},
    {"easeInOutSine", &A::easeInOutSine, 1.f, 1},
    {"easeInOutSine", &A::easeInOutSine, 1.1f, 0.975528258},
    {"easeInExpo", &A::easeInExpo, 0.f, 0},
    {"easeInExpo", &A::easeInExpo, 0.25f, 0.00552427173},
    {"easeInExpo", &A::easeInExpo, 0.5f, 0.03125},
    {"easeInExpo", &A::easeInExpo, 1.f, 1},
    {"easeInExpo", &A::easeInExpo, 1.1f, 2},
    {"easeOutExpo", &A::easeOutExpo, 0.f, 0},
    {"easeOutExpo", &A::easeOutExpo, 0.25f, 0.823223305},
    {"easeOutExpo", &A::easeOutExpo, 0.5f, 0.96875},
    {"easeOutExpo", &A::easeOutExpo, 1.f, 1},
    {"easeOutExpo", &A::easeOutExpo, 1.1f, 0.999511719},
    {"easeInQuart", &A::easeInQuart, 0.25f, 0.00390625},
    {"easeInQuart", &A::easeInQuart, 0.75f, 0.31640625},
    {"easeInQuart", &A::easeInQuart, 1.1f, 1.4641},
    {"easeOutQuart", &A::easeOutQuart, 0.f, 0},
    {"easeOutQuart", &A::easeOutQuart, 0.25f, 0.68359375},
    {"easeOutQuart", &A::easeOutQuart, 0.75f, 0.99609375},
    {"easeOutQuart", &A::easeOutQuart, 1.1f, 0.9999},
    {"easeOutBounce", &A::easeOutBounce, 0.f, 0},
    {"easeOutBounce", &A::easeOutBounce, 0.2f, 0.3025},
    {"easeOutBounce", &A::easeOutBounce, 0.5f, 0.76562501},
    {"easeOutBounce", &A::easeOutBounce, 0.8f, 0.939999995},
    {"easeOutBounce", &A::easeOutBounce, 0.95f, 0.984531249},
    {"easeOutBounce", &A::easeOutBounce, 1.f, 1},
    {"easeOutElastic", &A::easeOutElastic, 0.f, 0},
    {"easeOutElastic", &A::easeOutElastic, 0.25f, 0.911611652},
    {"easeOutElastic", &A::easeOutElastic, 0.5f, 1.015625},
    {"easeOutElastic", &A::easeOutElastic, 0.75f, 1.00552427},
    {"easeOutElastic", &A::easeOutElastic, 1.f, 1},
    {"easeOutElastic", &A::easeOutElastic, 1.1f, 1.00024414},
};

TEST(Easing, EveryFunctionFollowsItsFormula) {
    // The tolerance is absolute. 2e-6 is about sixteen float steps at 1, which leaves room for
    // rounding in the curves, yet it is fifty times smaller than the closest any 1.1 row comes to
    // 1 (easeOutQuart, 1e-4 away), so overshoot is still told apart from a plain 1.
    for (const auto& c : kCases)
        EXPECT_NEAR(c.fn(c.t), c.expected, 2e-6) << c.name << "(" << c.t << ")";
}

} // namespace
