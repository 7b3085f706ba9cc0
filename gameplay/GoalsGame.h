#pragma once
// Counts a level's goals down as the rules clear and hit items, adds the score each counted unit
// brings, and sends counted items to the goals bar, whose slots show what is left.
//
// A goal's count falls when the item is counted; its slot's value falls when a flying item
// arrives there (at once when nothing flies). An item handed to MaybeGoalExploded(item) belongs to
// its flight from then on: the flight releases it.
#include <map>
#include <set>
#include <span>
#include <vector>

#include "board/ABSItem.h"
#include "board/Enums.h"
#include "core/Math.h"
#include "core/Task.h"
#include "level/Level.h"

namespace Core {
class Component;
class ParticleSystem;
} // namespace Core

namespace Velbo {

class LevelSession;

// One slot of the goals bar (the screen's goal entry).
class IGoalSlot {
  public:
    virtual ~IGoalSlot() = default;
    virtual int GoalValue() const = 0;
    virtual void SetGoalValue(int value) = 0;

    // Where flights to this slot land and its celebration plays, in the board's space (that of
    // the cell container); the screen sets it when it lays out the goals bar.
    Core::Vector2 BoardPosition{};
};

class GoalsGame {
  public:
    // session: the level whose score the counted units add to; it must outlive the level.
    // goals: the level's own goal records, counted down in place; they must outlive the level.
    // goalsUI: the slot of each goal kind (a kind without a slot is counted all the same).
    // Flights run as frame tasks of coroutineTarget.
    // goalsParti: the goals bar's celebration effects; one plays on a slot when a unit arrives
    // there, unless the slot has one playing or none is free. They are moved to the slot's
    // BoardPosition (their node's local position), so they hang in the board's space.
    void Init(LevelSession& session, Core::Component* coroutineTarget, std::map<EGOAL, IGoalSlot*> goalsUI,
              std::span<Goal> goals, std::vector<Core::ParticleSystem*> goalsParti = {});

    // The count of the first goal of that kind; 0 when the level has none.
    int GetCount(EGOAL goal) const;
    // The goal of the item's kind grows by count (at most to 255, what a goal record holds), and
    // its slot's value too; nothing when the level has no such goal.
    void AddToGoal(EItem item, int count);
    // Counts count units of the goal of kind item without a flight. Answers whether anything was
    // counted (false without such a goal, when it is already at 0, or for a count below 1).
    bool MaybeGoalExploded(EItem item, int count);
    // Counts one unit for item, which then flies to its slot (a hit-and-rescue item stays on the
    // board and a rescue piece flies instead). Answers false, leaving the item to the caller, when
    // the item counts for no goal or its goal is missing or done.
    bool MaybeGoalExploded(const ItemPtr& item);
    // No item is flying to the goals bar.
    bool isFinishedAnims() const { return _animateCounter == 0; }

    // Every goal has reached zero.
    bool isFinishGoals = false;
    // Automatic test mode: the goals are never finished.
    void _TEST_monkey(bool v) { _monkey_test = v; }

    static EGOAL _convertItemTypeToGoal(EItem item);
    // Score of one counting call, whatever the count.
    static int _giveGoalScore(EGOAL goal);

  private:
    LevelSession* _session = nullptr;
    // The goal of the item's kind (the last one when a kind repeats), or null; is_other_count_0
    // tells whether every goal of another kind is at 0.
    Goal* _getGoal(EItem itemType, bool& is_other_count_0);
    IGoalSlot* slotOf(EGOAL goal) const;
    void countDone(Goal& g, bool is_other_count_0);
    void startFlight(Core::Task flight, const ItemPtr& item, IGoalSlot* slot);
    void arrive(const ItemPtr& item, IGoalSlot* slot);

    // Flights and celebrations (GoalFlights.cpp). A flight drops the item 4 cells along
    // easeOutQuad over 0.4 s of which the first 0.2 s play, then jumps once onto the slot (height
    // -2 cells, 0.5 s, never passing the slot); it arrives when the jump has ended.
    Core::Task _animateGoal(ItemPtr item, IGoalSlot* mb_goal);
    // The hit-and-rescue item squashes and springs back while a rescue piece rises 1.5 cells from
    // it; the piece then flies as above. Counts as flying from its start.
    Core::Task _animateRescueGoal(ItemPtr source, IGoalSlot* mb_goal);
    // A free celebration effect plays on the slot unless one plays there already.
    void _playGoalEffect(IGoalSlot* slot);
    Core::Task _waitGoalEffect(Core::ParticleSystem* effect, IGoalSlot* slot);

    std::vector<Core::ParticleSystem*> _goalsParti;
    std::vector<Core::ParticleSystem*> _freeAnim; // a stack: the last one goes first
    std::set<IGoalSlot*> _mbGoalWithAnim;

    std::span<Goal> _goals;
    std::map<EGOAL, IGoalSlot*> _goalsUI;
    Core::Component* _coroutineTarget = nullptr;
    int _animateCounter = 0;
    bool _monkey_test = false;
};

} // namespace Velbo
