/*
 * Keeps the level's goal records, its score and the goals bar in step with what the rules clear,
 * and settles when the goals are finished. Until Init has bound a level the goal list is empty and
 * nothing counts. Each counting call asks _getGoal for the record and, in the same pass, whether
 * the other kinds are at 0, which countDone then uses. The record and the score change inside the
 * call, while the slot follows at once for a plain count, or through arrive when a flight ends.
 */
#include "gameplay/GoalsGame.h"

#include <algorithm>

#include "core/Component.h"
#include "gameplay/LevelSession.h"

namespace Velbo {

namespace {
constexpr int MAX_GOAL_COUNT = 255; // a goal record holds one unsigned byte
}

void GoalsGame::Init(LevelSession& session, Core::Component* coroutineTarget,
                     std::map<EGOAL, IGoalSlot*> goalsUI, std::span<Goal> goals,
                     std::vector<Core::ParticleSystem*> goalsParti) {
    _session = &session;
    _coroutineTarget = coroutineTarget;
    _goalsUI = std::move(goalsUI);
    _goals = goals;
    // _playGoalEffect uses an effect without a null check, so nulls must not enter the pool.
    std::erase(goalsParti, nullptr);
    _goalsParti = std::move(goalsParti);
    // All effects start free; _goalsParti stays the full roster that _waitGoalEffect checks
    // against.
    _freeAnim = _goalsParti;
    _mbGoalWithAnim.clear();
    _animateCounter = 0;
    isFinishGoals = false;
}

EGOAL GoalsGame::_convertItemTypeToGoal(EItem item) {
    // Guards the conversion against numbers outside the enum; LAST then reads as "no goal" in
    // _getGoal.
    if (ToInt(item) < 0 || ToInt(item) >= EITEM_COUNT) return EGOAL::LAST;
    return EItemToEGoal(item);
}

// For example, one call that counts three SPREAD units adds 1, while three calls of one unit add
// 3.
int GoalsGame::_giveGoalScore(EGOAL goal) {
    switch (goal) {
    case EGOAL::RED_BRICK:
    case EGOAL::YELLOW_BRICK:
    case EGOAL::PURPLE_BRICK:
    case EGOAL::BLUE_BRICK:
    case EGOAL::ORANGE_BRICK:
    case EGOAL::GREEN_BRICK:
        return 0;
    case EGOAL::FALLING_TOY:
        return 250;
    case EGOAL::SPREAD:
        return 1;
    case EGOAL::BIG_9_HIT:
    case EGOAL::BIG_4_CLR_HIT:
    case EGOAL::SANDCASTLE:
        return 200;
    default:
        return 500;
    }
}

int GoalsGame::GetCount(EGOAL goal) const {
    for (const Goal& g : _goals) {
        if (g.GoalType == goal) return g.Count;
    }
    return 0;
}

Goal* GoalsGame::_getGoal(EItem itemType, bool& is_other_count_0) {
    const EGOAL kind = _convertItemTypeToGoal(itemType);
    if (kind == EGOAL::LAST) {
        // False, so that a kind without a goal can never look like the one that completes the
        // level.
        is_other_count_0 = false;
        return nullptr;
    }
    Goal* found = nullptr;
    is_other_count_0 = true;
    for (Goal& g : _goals) {
        if (g.GoalType == kind) {
            found = &g;
        } else if (g.Count != 0) {
            is_other_count_0 = false;
        }
    }
    return found;
}

IGoalSlot* GoalsGame::slotOf(EGOAL goal) const {
    const auto it = _goalsUI.find(goal);
    return it == _goalsUI.end() ? nullptr : it->second;
}

void GoalsGame::countDone(Goal& g, bool is_other_count_0) {
    // Must run after the record has been lowered. The flag still holds then, because it speaks
    // only of other kinds.
    if (is_other_count_0 && g.Count == 0 && !_monkey_test) isFinishGoals = true;
}

void GoalsGame::AddToGoal(EItem item, int count) {
    bool other = false;
    Goal* g = _getGoal(item, other);
    if (!g || count <= 0) return;
    // At 250, adding 10 stops at 255, so the slot grows by 5 and not by 10.
    const int grown = std::min(MAX_GOAL_COUNT, g->Count + count);
    const int added = grown - g->Count;
    g->Count = static_cast<uint8_t>(grown);
    // Changed relative to its own value, since the slot may still show units whose items are in
    // flight.
    if (IGoalSlot* slot = slotOf(g->GoalType)) slot->SetGoalValue(slot->GoalValue() + added);
}

bool GoalsGame::MaybeGoalExploded(EItem item, int count) {
    bool other = false;
    Goal* g = _getGoal(item, other);
    if (!g || g->Count == 0 || count <= 0) return false;
    // A count of 5 against 3 left takes 3, so the unsigned byte cannot wrap.
    const int n = std::min<int>(count, g->Count);
    g->Count = static_cast<uint8_t>(g->Count - n);
    _session->Data().Score += _giveGoalScore(g->GoalType);
    countDone(*g, other);
    if (IGoalSlot* slot = slotOf(g->GoalType)) {
        slot->SetGoalValue(slot->GoalValue() - n);
        _playGoalEffect(slot);
    }
    return true;
}

bool GoalsGame::MaybeGoalExploded(const ItemPtr& item) {
    if (!item) return false;
    bool other = false;
    Goal* g = _getGoal(item->ItemType, other);
    if (!g || g->Count == 0) return false;
    _session->Data().Score += _giveGoalScore(g->GoalType);
    g->Count = static_cast<uint8_t>(g->Count - 1);
    countDone(*g, other);
    IGoalSlot* slot = slotOf(g->GoalType);
    if (item->ItemType == EItem::HIT_AND_RESCUE) {
        // Null in place of the item tells startFlight not to release it when no task can run, as
        // the source stays on the board.
        startFlight(_animateRescueGoal(item, slot), nullptr, slot);
    } else {
        startFlight(_animateGoal(item, slot), item, slot);
    }
    return true;
}

void GoalsGame::startFlight(Core::Task flight, const ItemPtr& item, IGoalSlot* slot) {
    if (_coroutineTarget && _coroutineTarget->StartTask(std::move(flight)).IsValid()) return;
    // Nowhere to fly: the item arrives at once, so it is still released and the slot counts.
    if (item)
        arrive(item, slot);
    else if (slot)
        slot->SetGoalValue(slot->GoalValue() - 1);
}

void GoalsGame::arrive(const ItemPtr& item, IGoalSlot* slot) {
    if (slot) {
        _playGoalEffect(slot);
        slot->SetGoalValue(slot->GoalValue() - 1);
    }
    // The item may have been released during its flight; this keeps it from being released twice.
    if (!item->IsReleased()) item->Release();
}

} // namespace Velbo
