#pragma once
// A small animation state machine: named states with lengths in seconds, each optionally followed by
// another when it ends, and triggers that move to a state. It changes state the same way with or
// without a window, so game code can wait on currentState().
//
// What a caller may rely on:
// - The first state added is the default; Rebind() returns to it (time 0, triggers cleared).
// - Advance(dt) (what Update does with the scaled frame time times speed): a set trigger with a
//   transition from the current state (or from any state) is consumed and the state changes at once;
//   then time runs. A state that reaches its length moves to its `next` with the time left over (and
//   so on through several short states); a looping state starts over; a state without either holds
//   at its end (normalizedTime() 1).
// - A trigger without a transition from the current state stays set until one fires or it is reset.
// - Play() of an unknown state, or a transition to one, is refused with one message.
#include <string>
#include <string_view>
#include <vector>

#include "core/Component.h"

namespace Core {

class Animator final : public Component {
  public:
    struct State {
        std::string name;
        float length = 0.f;
        std::string next; // the state that follows when this one ends; empty holds or loops
        bool loop = false;
    };
    struct Transition {
        std::string trigger;
        std::string to;
        std::string from; // empty: from any state
    };

    float speed = 1.f;

    void AddState(std::string name, float length, std::string next = {}, bool loop = false);
    void AddTransition(std::string trigger, std::string to, std::string from = {});
    const std::vector<State>& states() const { return _states; }

    void Play(std::string_view state, float normalizedTime = 0.f);
    void SetTrigger(std::string_view trigger);
    void ResetTrigger(std::string_view trigger);
    bool IsTriggerSet(std::string_view trigger) const;
    void Rebind();

    const std::string& currentState() const;
    bool IsInState(std::string_view state) const { return currentState() == state; }
    // Time in the current state over its length (0 for a state of length 0 until it moves on).
    float normalizedTime() const;
    float stateTime() const { return _time; }

    void Advance(float dt);
    void Update() override;

  private:
    int Find(std::string_view name) const;
    int _current = -1;
    float _time = 0.f;
    std::vector<State> _states;
    std::vector<Transition> _transitions;
    std::vector<std::string> _triggers;
};

} // namespace Core
