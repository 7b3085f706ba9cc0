/*
 * Switches a goal slot between its count and its check mark. ResetState() sets the look for a
 * level and names the component that runs the animation; SetGoalValue() then flips the slot once
 * the count runs out.
 */
#include "game_screen/hud/MBGoal.h"

#include <string>

#include "core/Node.h"
#include "ui/Animators.h"

namespace Velbo {

namespace {
void show(Core::Component* c, bool on) {
    if (c && c->node()) c->node()->SetActive(on);
}
} // namespace

void MBGoal::ResetState(Core::Component* corTarget, State state) {
    _corTarget = corTarget;
    _state = state;
    show(VImg, state == State::V);
    show(Txt, state == State::Number);
    if (VImg && VImg->node()) VImg->node()->localScale = {1.f, 1.f, 1.f};
}

void MBGoal::SetGoalValue(int value) {
    // Values 3, 1, 0, -1 show "3", "1" and then the check mark; the -1 starts no second pop,
    // because the stored value is no longer above 0.
    if (value > 0) {
        if (Txt) Txt->text = std::to_string(value);
    } else if (_goalValue > 0) {
        _state = State::V;
        show(VImg, true);
        show(Txt, false);
        if (_corTarget) _corTarget->StartTask(popCheckMark());
    }
    _goalValue = value;
}

Core::Task MBGoal::popCheckMark() {
    using Velbo::UI::Animation::Animators;
    Core::Node* mark = VImg ? VImg->node() : nullptr;
    if (!mark) co_return;
    constexpr float seconds = 1.f;
    auto scale = Animators::AnimateNumber(3.f, 1.f, seconds, Animators::easeOutBack);
    mark->localScale = {3.f, 3.f, 1.f};
    // Shows the mark at three times its size for a frame before the shrinking starts.
    co_await Core::NextFrame{};
    while (scale->Step()) {
        mark->localScale = {scale->Current(), scale->Current(), 1.f};
        co_await Core::NextFrame{};
    }
    mark->localScale = {1.f, 1.f, 1.f};
}

} // namespace Velbo
