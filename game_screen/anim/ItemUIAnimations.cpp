/*
 * Coroutines that move or scale a node a little each frame and then wait for the next one. The
 * landing and crush tasks build number and vector animators, step the composite that holds them
 * and copy the current values into the node. The shake computes its offset directly from elapsed
 * time. All of them take the node's local position at their first step as the base, so two running
 * on the same node would overwrite each other. The node must outlive the task, which keeps only a
 * raw pointer.
 */
#include "game_screen/anim/ItemUIAnimations.h"

#include <cmath>

#include "board/BoardGeometry.h"
#include "core/Node.h"
#include "core/Random.h"
#include "core/Time.h"
#include "ui/Animators.h"

namespace Velbo {

namespace {
using Velbo::UI::Animation::Animators;

constexpr float TWO_PI = 6.2831855f;
constexpr float SHAKE_WAVE = 125.66370614359172f; // 40 pi: 20 oscillations
constexpr float SHAKE_STRENGTH = 0.1f;
constexpr float LANDING_HEIGHT = 0.05f;
constexpr float LANDING_HALF_TIME = 0.1f;
constexpr float CRUSH_HALF_TIME = 0.1f;
} // namespace

Core::Task ItemUIAnimations::LandingAfterFaliing(Core::Node* transform) {
    const float y0 = transform->localPosition.y;
    const float top = y0 + LANDING_HEIGHT * CELL_WORLD_SIZE;
    auto bounce = Animators::RunInSequnce({
        Animators::AnimateNumber(y0, top, LANDING_HALF_TIME, Animators::easeOutQuad),
        Animators::AnimateNumber(top, y0, LANDING_HALF_TIME, Animators::easeInQuad),
    });
    // Step comes before Current, so each value read belongs to the present frame, and the loop
    // ends when the sequence has nothing more to give.
    while (bounce->Step()) {
        transform->localPosition.y = bounce->Current();
        co_await Core::NextFrame{};
    }
}

Core::Task ItemUIAnimations::CrushTransform(Core::Node* transform, float down_dis) {
    const float y0 = transform->localPosition.y;
    const Core::Vector3 squashed{1.2f, 0.8f, 0.f};

    // Starts from whatever scale the node has now, so a node that is already scaled does not jump.
    auto scaleDown =
        Animators::AnimateVecotor(transform->localScale, squashed, CRUSH_HALF_TIME, Animators::easeOutQuad);
    auto dip = Animators::AnimateNumber(y0, y0 - down_dis, CRUSH_HALF_TIME, Animators::easeOutQuad);
    // Only the composite is stepped; it advances both children, whose values are then read one by
    // one.
    auto crush = Animators::RunInParallel({scaleDown, dip});
    while (crush->Step()) {
        transform->localScale = scaleDown->Current();
        transform->localPosition.y = dip->Current();
        co_await Core::NextFrame{};
    }

    // The way back ends at unit scale, not at the scale the node had before: a node that started
    // at 0.9 ends at 1.
    auto scaleUp =
        Animators::AnimateVecotor(squashed, {1.f, 1.f, 1.f}, CRUSH_HALF_TIME, Animators::easeOutQuad);
    auto rise = Animators::AnimateNumber(y0 - down_dis, y0, CRUSH_HALF_TIME, Animators::easeOutQuad);
    auto restore = Animators::RunInParallel({scaleUp, rise});
    while (restore->Step()) {
        transform->localScale = scaleUp->Current();
        transform->localPosition.y = rise->Current();
        co_await Core::NextFrame{};
    }
}

Core::Task ItemUIAnimations::ShakeTransform(Core::Node* t_shaked, float duration) {
    const Core::Vector3 q = t_shaked->localPosition;
    // The angle is drawn once, so the whole shake stays on one line through the starting point.
    const float angle = Core::Random::Look().Range(0.f, TWO_PI);
    const float dx = std::cos(angle), dy = std::sin(angle);
    float timer = 0.f;
    while (true) {
        timer += Core::Time::deltaTime();
        // The duration is tested before the division below; zero or less skips the shake and goes
        // straight to the final restore.
        if (duration <= 0.f || timer > duration) break;
        const float f = timer / duration;
        // The amplitude falls linearly to zero. At f = 0.0125 the sine's argument is pi / 2, so
        // the offset is 0.1 * 0.9875 = 0.09875, close to the largest one possible.
        const float offset = SHAKE_STRENGTH * (1.f - f) * std::sin(SHAKE_WAVE * f);
        t_shaked->localPosition = {q.x + offset * dx, q.y + offset * dy, 0.f};
        co_await Core::NextFrame{};
    }
    // Restores the saved position exactly, including the z that was held at 0 during the shake.
    t_shaked->localPosition = q;
}

} // namespace Velbo
