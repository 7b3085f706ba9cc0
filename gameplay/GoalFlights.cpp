// Flights of counted items to the goals bar, and the celebration that plays on a slot.
#include <algorithm>

#include "board/ItemSortHelper.h"
#include "board/items/SimpleItems.h"
#include "core/Component.h"
#include "core/Node.h"
#include "core/ParticleSystem.h"
#include "core/Time.h"
#include "gameplay/GPItemsProvider.h"
#include "gameplay/GoalsGame.h"
#include "gameplay/LevelSession.h"
#include "ui/Animators.h"

namespace Velbo {

namespace {

using Velbo::UI::Animation::Animators;

constexpr float DROP_CELLS = 4.f;
// With easeOutQuad, half of the time covers three quarters of the way: cut at 0.2 s of 0.4 s, an
// item has dropped about 3 of its 4 cells.
constexpr float DROP_DURATION = 0.4f;
constexpr float DROP_PLAYED = 0.2f; // the drop is cut here, while it is still fast
constexpr float JUMP_HEIGHT_CELLS = -2.f;
constexpr float JUMP_DURATION = 0.5f;
constexpr float TIME_TOLERANCE = 1e-4f; // float error of summed frame steps

constexpr Core::Vector2 RESCUE_SQUASH{1.3f, 0.7f};
constexpr float RESCUE_SQUASH_DURATION = 0.2f;
constexpr float RESCUE_BACK_DURATION = 0.1f;
constexpr float RESCUE_RISE_CELLS = 1.5f;
constexpr float RESCUE_RISE_DURATION = 0.25f;

Core::Vector3 to3(Core::Vector2 v) {
    return {v.x, v.y, 0.f};
}
Core::Vector2 to2(Core::Vector3 v) {
    return {v.x, v.y};
}

} // namespace

// The item is taken by value, so the task keeps its own reference across every wait. The counter
// goes up before the first wait and comes down only after arrive, so isFinishedAnims, which
// waitingForWin polls, stays false until the slot's value has fallen.
Core::Task GoalsGame::_animateGoal(ItemPtr item, IGoalSlot* mb_goal) {
    _animateCounter += 1;
    const float s = CELL_WORLD_SIZE;
    item->SetSorting(ItemSortHelper::TO_GOALS_BAR);

    const Core::Vector3 start = to3(item->GetPosition());
    auto drop = Animators::AnimateVecotor(start, start - Core::Vector3{0.f, DROP_CELLS * s, 0.f},
                                          DROP_DURATION, Animators::easeOutQuad);
    float played = 0.f;
    // At frames of 0.05 s the drop plays four steps. Rounding can leave their sum just under 0.2,
    // and without the tolerance that would buy a fifth step.
    while (played < DROP_PLAYED - TIME_TOLERANCE && drop->Step()) {
        item->SetPosition(to2(drop->Current()));
        played += Core::Time::deltaTime();
        co_await Core::NextFrame{};
    }

    // A kind without a slot is counted all the same; its item only drops.
    if (mb_goal) {
        // The jump starts where the cut drop really left the item, which depends on the frame
        // times, so there is no visible jerk between the two parts.
        const Core::Vector3 from = to3(item->GetPosition());
        const Core::Vector3 to = to3(mb_goal->BoardPosition);
        auto jump = Animators::Jump(from, to, JUMP_HEIGHT_CELLS * s, 1, JUMP_DURATION);
        const auto limit = Animators::Limiter(from, to);
        while (jump->Step()) {
            item->SetPosition(to2(limit(jump->Current())));
            co_await Core::NextFrame{};
        }
    }

    arrive(item, mb_goal);
    _animateCounter -= 1;
}

// Nested counting: this task holds one count and _animateGoal adds its own, so the counter goes 1,
// 2, 1, 0 and never touches zero between the rise and the flight.
Core::Task GoalsGame::_animateRescueGoal(ItemPtr source, IGoalSlot* mb_goal) {
    _animateCounter += 1; // flying from the squash on, so no win is declared in between
    const float s = CELL_WORLD_SIZE;
    auto* rescue = dynamic_cast<HitAndRescueItem*>(source.get());
    // Without a visual the squash is skipped, but the piece still rises and flies.
    const VisualRef ui = rescue ? rescue->MBUI : nullptr;

    if (ui) {
        auto squash = Animators::Animate2float(ui->GetScale(), RESCUE_SQUASH, RESCUE_SQUASH_DURATION,
                                               Animators::easeOutQuad);
        while (squash->Step()) {
            ui->SetScale(squash->Current());
            co_await Core::NextFrame{};
        }
    }

    auto piece = _session->Provider().ProvideHitAndRescueGoal();
    // With no piece to fly, the unit still has to leave the slot, the squashed visual has to
    // regain its scale, and the count taken above has to be given back before this early return.
    if (!piece) {
        if (ui) ui->SetScale({1.f, 1.f});
        if (mb_goal) mb_goal->SetGoalValue(mb_goal->GoalValue() - 1);
        _animateCounter -= 1;
        co_return;
    }
    const Core::Vector3 at = to3(source->GetPosition());
    piece->SetPosition(to2(at));
    piece->SetSorting(ItemSortHelper::BIG_PIECES);

    // Starts from the scale the squash ended on, or from 1 when there is no visual, in which case
    // its values are not used.
    auto back = Animators::Animate2float(ui ? ui->GetScale() : Core::Vector2{1.f, 1.f}, {1.f, 1.f},
                                         RESCUE_BACK_DURATION, Animators::easeInQuad);
    auto rise = Animators::AnimateVecotor(at, at + Core::Vector3{0.f, RESCUE_RISE_CELLS * s, 0.f},
                                          RESCUE_RISE_DURATION, Animators::easeOutBack);
    auto both = Animators::RunInParallel({back, rise});
    // The spring back lasts 0.1 s and the rise 0.25 s; the loop runs until the parallel animation
    // ends and reads both values each frame.
    while (both->Step()) {
        if (ui) ui->SetScale(back->Current());
        piece->SetPosition(to2(rise->Current()));
        co_await Core::NextFrame{};
    }

    // Only the piece is handed on and released on arrival; the source stays with the board.
    co_await _animateGoal(piece, mb_goal);
    _animateCounter -= 1;
}

// An effect on loan is out of _freeAnim while its slot is in _mbGoalWithAnim. Both entries are
// undone together, by _waitGoalEffect or by the fallback below; undoing just one would lose the
// effect or block the slot.
void GoalsGame::_playGoalEffect(IGoalSlot* slot) {
    if (!slot || _freeAnim.empty() || _mbGoalWithAnim.contains(slot)) return;
    Core::ParticleSystem* effect = _freeAnim.back();
    _freeAnim.pop_back();
    if (Core::Node* n = effect->node())
        n->localPosition = {slot->BoardPosition.x, slot->BoardPosition.y, n->localPosition.z};
    effect->Play();
    _mbGoalWithAnim.insert(slot);
    // The slot is marked before the wait starts, so the erase in _waitGoalEffect, whenever it
    // runs, comes after the insert.
    if (_coroutineTarget && _coroutineTarget->StartTask(_waitGoalEffect(effect, slot)).IsValid()) return;
    // Nothing to wait on: the effect is free again at once.
    _mbGoalWithAnim.erase(slot);
    _freeAnim.push_back(effect);
}

Core::Task GoalsGame::_waitGoalEffect(Core::ParticleSystem* effect, IGoalSlot* slot) {
    co_await Core::While{[effect] { return effect->IsPlaying(); }};
    _mbGoalWithAnim.erase(slot);
    // A wait left over from an earlier level must not hand out an effect twice.
    const bool known = std::find(_goalsParti.begin(), _goalsParti.end(), effect) != _goalsParti.end();
    // If Init ran during the wait with the same effects, it has already refilled _freeAnim; a
    // second entry would let two slots share one effect.
    const bool free = std::find(_freeAnim.begin(), _freeAnim.end(), effect) != _freeAnim.end();
    if (known && !free) _freeAnim.push_back(effect);
}

} // namespace Velbo
