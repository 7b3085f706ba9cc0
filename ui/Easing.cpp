// Easing functions of Animators. The fraction is not clamped: callers may pass values a little
// past 1 on the last running frame of a tween.
#include <cmath>

#include "ui/Animators.h"

namespace Velbo::UI::Animation {

namespace {
constexpr float BACK_C1 = 1.70158f;
// The added 1 makes easeInBack(1) equal BACK_C3 - BACK_C1 = 1.
constexpr float BACK_C3 = BACK_C1 + 1.f;
} // namespace

float Animators::easeInQuad(float t) {
    return t * t;
}

float Animators::easeOutQuad(float t) {
    return 1.f - (1.f - t) * (1.f - t);
}

float Animators::easeInBack(float t) {
    return BACK_C3 * t * t * t - BACK_C1 * t * t;
}

// Mirror of easeInBack, 1 - easeInBack(1 - t), computed in double; it overshoots, giving about
// 1.088 at t = 0.5.
float Animators::easeOutBack(float t) {
    const double u = static_cast<double>(t) - 1.0;
    return static_cast<float>(1.0 + 2.70158 * u * u * u + 1.70158 * u * u);
}

float Animators::easeInOutCubic(float t) {
    return t < 0.5f ? 4.f * t * t * t : 1.f - std::pow(-2.f * t + 2.f, 3.f) / 2.f;
}

float Animators::easeInOutQuart(float t) {
    // Past 1 the even power turns the value back below 1, about 0.9992 at t = 1.1, while the odd
    // powers of the cubic and quint forms carry it above 1.
    return t < 0.5f ? 8.f * t * t * t * t : 1.f - std::pow(-2.f * t + 2.f, 4.f) / 2.f;
}

float Animators::easeInOutQuint(float t) {
    return t < 0.5f ? 16.f * t * t * t * t * t : 1.f - std::pow(-2.f * t + 2.f, 5.f) / 2.f;
}

float Animators::easeInOutSine(float t) {
    return -(std::cos(Core::PI * t) - 1.f) / 2.f;
}

float Animators::easeInExpo(float t) {
    // The formula gives about 0.001 at t = 0, so exact zero needs its own case.
    return t == 0.f ? 0.f : std::pow(2.f, 10.f * t - 10.f);
}

float Animators::easeOutExpo(float t) {
    return t == 1.f ? 1.f : 1.f - std::pow(2.f, -10.f * t);
}

float Animators::easeInQuart(float t) {
    return t * t * t * t;
}

float Animators::easeOutQuart(float t) {
    return 1.f - std::pow(1.f - t, 4.f);
}

// Each branch is the same parabola, shifted in t and raised, and neighbouring branches meet at 1.
// For t = 0.5 the shifted t is about -0.0455 and the result about 0.766.
float Animators::easeOutBounce(float t) {
    constexpr float n = 7.5625f;
    if (t < 0.36363637f) return n * t * t;
    if (t < 0.72727275f) {
        t -= 0.54545456f;
        return n * t * t + 0.75f;
    }
    if (static_cast<double>(t) < 0.9090909090909091) {
        t -= 0.8181818f;
        return n * t * t + 0.9375f;
    }
    t -= 0.95454544f;
    return n * t * t + 0.984375f;
}

float Animators::easeOutElastic(float t) {
    constexpr float c4 = 2.f * Core::PI / 3.f;
    if (t == 0.f) return 0.f;
    if (t == 1.f) return 1.f;
    return std::pow(2.f, -10.f * t) * std::sin((10.f * t - 0.75f) * c4) + 1.f;
}

} // namespace Velbo::UI::Animation
