#pragma once
// One slot of the goals bar: the goal's icon and the count still to collect, or a check mark once
// the goal is done. The rules write its value (IGoalSlot); flights land on BoardPosition.
#include "core/Component.h"
#include "core/widgets/Graphic.h"
#include "gameplay/GoalsGame.h"

namespace Velbo {

class MBGoal : public Core::Component, public IGoalSlot {
  public:
    enum class State { V = 0, Number = 1 };

    Core::UIImage* Img = nullptr;  // the goal icon
    Core::UIImage* VImg = nullptr; // the check mark
    Core::Text* Txt = nullptr;     // the count

    // Shows the check mark (V) or the count (Number); check-mark animations run on corTarget.
    void ResetState(Core::Component* corTarget, State state);

    int GoalValue() const override { return _goalValue; }
    // Above 0 the count shows it; reaching 0 or less from above 0 shows the check mark, popping in
    // from three times its size over a second.
    void SetGoalValue(int value) override;

    State CurrentState() const { return _state; }

  private:
    Core::Task popCheckMark();

    int _goalValue = 0;
    State _state = State::Number;
    Core::Component* _corTarget = nullptr;
};

} // namespace Velbo
