/*
 * Builds the tweens, jumps, throws and shakes, and computes the path points of the last two
 * itself. Making an animation runs no step: nothing moves until a consumer steps the object, which
 * keeps its own timer. The throw and the shake prepare their derived values on the first step and
 * add the frame time before computing a point, so the first point is already one frame in.
 * Limiters are separate functions that the consumer applies to each value it reads.
 */
#include "ui/Animators.h"

#include <algorithm>
#include <cmath>

#include "core/Random.h"

namespace Velbo::UI::Animation {

namespace {
constexpr float TWO_PI = 6.2831855f;
constexpr float GRAVITY = 9.81f;

// Limits only the side of the target, so a dip behind the start passes through. From 0 to 10, 12
// becomes 10 but -2 stays; from 10 to 0, -1 becomes 0.
float clampTowards(float v, float start, float end) {
    return start < end ? std::min(v, end) : std::max(v, end);
}
} // namespace

AnimPtr<float> Animators::AnimateNumber(float start, float end, float duration) {
    // A null ease makes TimedTween::Factor return the fraction itself, which gives a linear tween.
    return std::make_shared<LerpTween<float>>(start, end, duration, nullptr);
}
AnimPtr<float> Animators::AnimateNumber(float start, float end, float duration, EaseFunc ease_func) {
    return std::make_shared<LerpTween<float>>(start, end, duration, std::move(ease_func));
}
AnimPtr<Core::Vector2> Animators::Animate2float(Core::Vector2 start, Core::Vector2 end, float duration,
                                                EaseFunc ease_func) {
    return std::make_shared<LerpTween<Core::Vector2>>(start, end, duration, std::move(ease_func));
}
AnimPtr<Core::Vector3> Animators::AnimateVecotor(Core::Vector3 start, Core::Vector3 end, float duration) {
    return std::make_shared<LerpTween<Core::Vector3>>(start, end, duration, nullptr);
}
AnimPtr<Core::Vector3> Animators::AnimateVecotor(Core::Vector3 start, Core::Vector3 end, float duration,
                                                 EaseFunc ease_func) {
    return std::make_shared<LerpTween<Core::Vector3>>(start, end, duration, std::move(ease_func));
}
AnimPtr<Core::Color> Animators::AnimateColorA(Core::Color start, float end_a, float duration) {
    return std::make_shared<ColorAlphaTween>(start, end_a, duration, nullptr);
}
AnimPtr<Core::Color> Animators::AnimateColorA(Core::Color start, float end_a, float duration,
                                              EaseFunc ease_func) {
    return std::make_shared<ColorAlphaTween>(start, end_a, duration, std::move(ease_func));
}
AnimPtr<Core::Color> Animators::AnimateFadeIn(Core::Color start, float duration, EaseFunc ease_func) {
    // The fade begins at start's own alpha: from 0.5 it covers only the remaining 0.5, still over
    // the full duration.
    return AnimateColorA(start, 1.f, duration, std::move(ease_func));
}
AnimPtr<Core::Color> Animators::AnimateFadeOut(Core::Color start, float duration, EaseFunc ease_func) {
    return AnimateColorA(start, 0.f, duration, std::move(ease_func));
}

AnimPtr<Core::Vector3> Animators::Jump(Core::Vector3 from, Core::Vector3 to, float height, int jumps,
                                       float duration) {
    return std::make_shared<JumpTween>(from, to, height, jumps, duration);
}
AnimPtr<Core::Vector3> Animators::JumpBallistics(Core::Vector3 from, Core::Vector3 top, float time_scale) {
    return std::make_shared<BallisticsAnim>(from, top, time_scale);
}
AnimPtr<Core::Vector3> Animators::ShakePoint(Core::Vector3 start_pos, int count_of_shaks, float strong,
                                             float angle, float duration) {
    return std::make_shared<ShakePointAnim>(start_pos, count_of_shaks, strong, angle, duration);
}
AnimPtr<Core::Vector3> Animators::ShakePoint(Core::Vector3 start_pos, int count_of_shaks, float strong,
                                             float duration) {
    // Drawn once, when the animation is made, so the whole shake stays on one line.
    const float angle = Core::Random::Look().Range(0.f, TWO_PI);
    return ShakePoint(start_pos, count_of_shaks, strong, angle, duration);
}
EaseFunc Animators::ShakeAnim(int count_of_shaks, float strong) {
    const float wave = TWO_PI * static_cast<float>(count_of_shaks);
    // The factor is 0 at t = 0 and about 0 at t = 1, so a tween eased by it swings around its
    // start and shows its end value only on its closing step. With strong 2 and one wave, t = 0.25
    // gives 1.5 * 1.
    return [wave, strong](float t) { return (strong - strong * t) * std::sin(t * wave); };
}

std::function<Core::Vector3(Core::Vector3)> Animators::Limiter(Core::Vector3 start, Core::Vector3 end) {
    return [start, end](Core::Vector3 v) {
        // Each axis picks its own direction, so x may be rising while y falls.
        return Core::Vector3{clampTowards(v.x, start.x, end.x), clampTowards(v.y, start.y, end.y), v.z};
    };
}
std::function<float(float)> Animators::Limiter(float a, float b) {
    return [a, b](float v) { return clampTowards(v, a, b); };
}
std::function<Core::Vector2(Core::Vector2)> Animators::Limiter(Core::Vector2 start, Core::Vector2 end) {
    return [start, end](Core::Vector2 v) {
        return Core::Vector2{clampTowards(v.x, start.x, end.x), clampTowards(v.y, start.y, end.y)};
    };
}

bool BallisticsAnim::Advance(float dt) {
    if (!_started) {
        // top.y is a height above _from, not a position: this launch speed makes the path peak at
        // _from.y + top.y. For top.y = 19.62 the speed is 19.62 and the peak comes at s = 2.
        _vy0 = std::sqrt(2.f * GRAVITY * _top.y);
        _vx0 = _top.x / std::sqrt(_top.y / (2.f * GRAVITY));
        _t = 0.f;
        _started = true;
    }
    _t += dt;
    const float s = _t * _time_scale;
    _current = {_from.x + s * _vx0, _from.y + _vy0 * s - 0.5f * GRAVITY * s * s, _from.z};
    return true;
}

bool ShakePointAnim::Advance(float dt) {
    if (_finished) return false;
    if (!_started) {
        _wave = static_cast<float>(_count) * TWO_PI;
        _timer = 0.f;
        _started = true;
    }
    // A non-positive duration would divide by zero: such a shake has nothing to show.
    if (_duration <= 0.f || _timer > _duration) {
        _finished = true;
        return false;
    }
    _timer += dt;
    const float f = _timer / _duration;
    const float amplitude = (_strong - f * _strong) * std::sin(_wave * f);
    _current = {_start.x + amplitude * _cos, _start.y + amplitude * _sin, 0.f};
    return true;
}

} // namespace Velbo::UI::Animation
