/*
 * Runs a state machine over named, timed states. Each Advance first lets set triggers switch the
 * state through matching transitions, then adds the time step and walks through finished states to
 * their successors. Names are looked up when used, so a state may refer to one added later; the
 * first state added is the starting one.
 */
#include "core/Animator.h"

#include <algorithm>
#include <cstdio>

#include "core/Node.h"
#include "core/Time.h"

namespace Core {

namespace {
// Gives currentState() a lasting object to refer to while there are no states.
const std::string kNone;
}

int Animator::Find(std::string_view name) const {
    for (size_t i = 0; i < _states.size(); ++i)
        if (_states[i].name == name) return static_cast<int>(i);
    return -1;
}

void Animator::AddState(std::string name, float length, std::string next, bool loop) {
    if (Find(name) >= 0) {
        std::fprintf(stderr, "Animator: state \"%s\" added twice; kept the first\n", name.c_str());
        return;
    }
    _states.push_back({std::move(name), std::max(0.f, length), std::move(next), loop});
    if (_current < 0) _current = 0;
}

void Animator::AddTransition(std::string trigger, std::string to, std::string from) {
    _transitions.push_back({std::move(trigger), std::move(to), std::move(from)});
}

// Restarts the state even if it is already current; an unknown name changes nothing. A
// normalizedTime of 0.5 in a state of length 2 starts at time 1.
void Animator::Play(std::string_view state, float normalizedTime) {
    const int i = Find(state);
    if (i < 0) {
        std::fprintf(stderr, "Animator on \"%s\": no state \"%.*s\"\n", node() ? node()->name().c_str() : "",
                     static_cast<int>(state.size()), state.data());
        return;
    }
    _current = i;
    _time = std::max(0.f, normalizedTime) * _states[i].length;
}

// Setting a trigger twice before it is used counts once.
void Animator::SetTrigger(std::string_view trigger) {
    if (!IsTriggerSet(trigger)) _triggers.emplace_back(trigger);
}

void Animator::ResetTrigger(std::string_view trigger) {
    std::erase_if(_triggers, [&](const std::string& t) { return t == trigger; });
}

bool Animator::IsTriggerSet(std::string_view trigger) const {
    return std::find(_triggers.begin(), _triggers.end(), trigger) != _triggers.end();
}

void Animator::Rebind() {
    _current = _states.empty() ? -1 : 0;
    _time = 0.f;
    _triggers.clear();
}

const std::string& Animator::currentState() const {
    return _current >= 0 ? _states[_current].name : kNone;
}

float Animator::normalizedTime() const {
    if (_current < 0) return 0.f;
    const float len = _states[_current].length;
    // A state of zero length answers 0, which avoids dividing by zero.
    return len > 0.f ? _time / len : 0.f;
}

void Animator::Advance(float dt) {
    if (_current < 0) return;
    // One transition per trigger, first match in the order they were added.
    for (size_t t = 0; t < _triggers.size();) {
        const Transition* hit = nullptr;
        for (const Transition& tr : _transitions)
            if (tr.trigger == _triggers[t] && (tr.from.empty() || tr.from == currentState())) {
                hit = &tr;
                break;
            }
        // A trigger without a matching transition stays set and may fire from a later state.
        if (!hit) {
            ++t;
            continue;
        }
        const std::string to = hit->to;
        _triggers.erase(_triggers.begin() + static_cast<std::ptrdiff_t>(t));
        Play(to);
        // The state may have changed, so triggers skipped before can match now. The loop ends
        // because each match removes one trigger.
        t = 0;
    }
    // A negative step counts as zero, so a negative speed holds the time instead of running it
    // backwards.
    _time += std::max(0.f, dt);
    // Through as many finished states as the time covers; a chain that cycles back with zero length
    // stops after one pass over the states.
    for (size_t guard = 0; guard <= _states.size(); ++guard) {
        const State& s = _states[_current];
        if (_time < s.length) return;
        if (s.loop) {
            _time = s.length > 0.f ? std::fmod(_time, s.length) : 0.f;
            return;
        }
        const int next = s.next.empty() ? -1 : Find(s.next);
        if (next < 0) {
            if (!s.next.empty())
                std::fprintf(stderr, "Animator: state \"%s\" is followed by unknown \"%s\"\n", s.name.c_str(),
                             s.next.c_str());
            _time = s.length;
            return;
        }
        // The excess carries over: at 0.8 in a state of length 1, a step of 0.5 enters the next
        // state at 0.3.
        _time -= s.length;
        _current = next;
    }
}

void Animator::Update() {
    Advance(Time::deltaTime() * speed);
}

} // namespace Core
