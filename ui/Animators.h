#pragma once
// Time-based value animations and easing functions. Every operation makes a new animation
// holding no reference to what it animates; its consumer steps it once per frame, reads
// Current() and applies the value itself:
//
//   auto move = Animators::AnimateVecotor(from, to, 0.3f, Animators::easeOutBack);
//   auto fade = Animators::AnimateFadeOut(colour, 0.3f);
//   auto both = Animators::RunInParallel({move, fade});
//   while (both->Step()) { node->localPosition = move->Current(); ...; co_await Core::NextFrame{}; }
//
// Tweens run `duration` seconds of frame time (see TimedTween for the exact steps); a running
// value may overshoot its target for the last running frame (pass it through a Limiter when that
// matters), and the last value is always the exact end value. Pairs are Core::Vector2, vectors are
// Core::Vector3, colours are RGBA.
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include "core/Math.h"
#include "ui/Animation.h"
#include "ui/Tweens.h"

namespace Velbo::UI::Animation {

class Animators {
  public:
    Animators() = delete;

    static AnimPtr<float> AnimateNumber(float start, float end, float duration);
    static AnimPtr<float> AnimateNumber(float start, float end, float duration, EaseFunc ease_func);
    static AnimPtr<Core::Vector2> Animate2float(Core::Vector2 start, Core::Vector2 end, float duration,
                                                EaseFunc ease_func);
    static AnimPtr<Core::Vector3> AnimateVecotor(Core::Vector3 start, Core::Vector3 end, float duration);
    static AnimPtr<Core::Vector3> AnimateVecotor(Core::Vector3 start, Core::Vector3 end, float duration,
                                                 EaseFunc ease_func);
    static AnimPtr<Core::Color> AnimateColorA(Core::Color start, float end_a, float duration);
    static AnimPtr<Core::Color> AnimateColorA(Core::Color start, float end_a, float duration,
                                              EaseFunc ease_func);
    static AnimPtr<Core::Color> AnimateFadeIn(Core::Color start, float duration,
                                              EaseFunc ease_func = nullptr);
    static AnimPtr<Core::Color> AnimateFadeOut(Core::Color start, float duration,
                                               EaseFunc ease_func = nullptr);

    // `jumps` hops of `height` above the line from `from` to `to`.
    static AnimPtr<Core::Vector3> Jump(Core::Vector3 from, Core::Vector3 to, float height, int jumps,
                                       float duration);
    // Endless thrown-body path; the consumer stops stepping it. Needs top.y > 0.
    static AnimPtr<Core::Vector3> JumpBallistics(Core::Vector3 from, Core::Vector3 top, float time_scale);
    // Damped oscillation of `count_of_shaks` waves along `angle` (radians); z of every point is 0.
    static AnimPtr<Core::Vector3> ShakePoint(Core::Vector3 start_pos, int count_of_shaks, float strong,
                                             float angle, float duration);
    // As above along a random direction drawn from the look source.
    static AnimPtr<Core::Vector3> ShakePoint(Core::Vector3 start_pos, int count_of_shaks, float strong,
                                             float duration);
    // t -> (strong - strong * t) * sin(t * 2pi * count_of_shaks).
    static EaseFunc ShakeAnim(int count_of_shaks, float strong);

    // Clamps so that a value of a move from `start` to `end` never passes `end` (x and y for
    // vectors, z passes unchanged; both members for pairs).
    static std::function<Core::Vector3(Core::Vector3)> Limiter(Core::Vector3 start, Core::Vector3 end);
    static std::function<float(float)> Limiter(float a, float b);
    static std::function<Core::Vector2(Core::Vector2)> Limiter(Core::Vector2 start, Core::Vector2 end);

    template <class T> static AnimPtr<T> RunInSequnce(std::vector<AnimPtr<T>> anims) {
        return std::make_shared<SequenceAnim<T>>(std::move(anims));
    }
    template <class T> static AnimPtr<T> RunInSequnce(std::initializer_list<AnimPtr<T>> anims) {
        return std::make_shared<SequenceAnim<T>>(std::vector<AnimPtr<T>>(anims));
    }
    static IAnimationPtr RunInParallel(std::vector<IAnimationPtr> anims) {
        return std::make_shared<ParallelAnim>(std::move(anims));
    }

    // Easing functions of the fraction t (not clamped).
    static float easeInQuad(float t);
    static float easeOutQuad(float t);
    static float easeInBack(float t);
    static float easeOutBack(float t);
    static float easeInOutCubic(float t);
    static float easeInOutQuart(float t);
    static float easeInOutQuint(float t);
    static float easeInOutSine(float t);
    static float easeInExpo(float t);
    static float easeOutExpo(float t);
    static float easeInQuart(float t);
    static float easeOutQuart(float t);
    static float easeOutBounce(float t);
    static float easeOutElastic(float t);
};

} // namespace Velbo::UI::Animation
