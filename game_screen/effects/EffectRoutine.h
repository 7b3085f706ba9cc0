#pragma once
// The play routine of a scripted effect: a coroutine that reports, state by state, what happens on
// the board. Its consumer steps it and acts on each state; a state meaning "wait" comes with a wait
// object saying what to wait for (EffectWait), which the consumer awaits in its own frame task:
//
//   auto play = fx->PlayEffect(x, y);
//   while (play.Step()) {
//       if (play.State() == AnimState::IN_ANIM) co_await WaitFor(fx->GetAnimObject());
//       else ...act on the state, then step again at once
//   }
//
// What a caller may rely on:
// - Nothing runs until the first Step(). Step() runs the routine to its next state and answers true,
//   or answers false once it has ended (and for ever after). State() is the last state reported.
// - Destroying a routine that has not ended destroys its coroutine (its locals are destroyed); the
//   effect then ends its play as if the routine had run out.
// - A routine only reads the frame time when stepped; it never waits by itself.
#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

#include "core/Task.h"

namespace Velbo {

// What an effect asks its consumer to wait for before stepping again.
struct EffectWait {
    enum class Kind { NONE, SECONDS, WHILE };
    Kind kind = Kind::NONE; // NONE: one frame
    float seconds = 0.f;
    std::function<bool()> cond;

    static EffectWait Seconds(float s) { return {Kind::SECONDS, s, {}}; }
    static EffectWait While(std::function<bool()> c) { return {Kind::WHILE, 0.f, std::move(c)}; }
    bool IsEmpty() const { return kind == Kind::NONE; }
};

// A frame task that waits as `wait` says: one frame, seconds of scaled time, or while the
// condition holds (a condition already false does not wait).
Core::Task WaitFor(EffectWait wait);

template <class S> class EffectRoutine {
  public:
    struct promise_type {
        S state{};
        std::exception_ptr error;

        EffectRoutine get_return_object() noexcept {
            return EffectRoutine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        std::suspend_always yield_value(S s) noexcept {
            state = s;
            return {};
        }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
    };

    EffectRoutine() = default;
    EffectRoutine(EffectRoutine&& o) noexcept : _h(std::exchange(o._h, {})) {}
    EffectRoutine& operator=(EffectRoutine&& o) noexcept {
        if (this != &o) {
            Destroy();
            _h = std::exchange(o._h, {});
        }
        return *this;
    }
    EffectRoutine(const EffectRoutine&) = delete;
    EffectRoutine& operator=(const EffectRoutine&) = delete;
    ~EffectRoutine() { Destroy(); }

    bool Step() {
        if (!_h || _h.done()) return false;
        _h.resume();
        if (_h.promise().error) std::rethrow_exception(std::exchange(_h.promise().error, {}));
        return !_h.done();
    }
    S State() const { return _h ? _h.promise().state : S{}; }
    bool IsDone() const { return !_h || _h.done(); }

  private:
    explicit EffectRoutine(std::coroutine_handle<promise_type> h) : _h(h) {}
    void Destroy() noexcept {
        if (_h) _h.destroy();
        _h = {};
    }
    std::coroutine_handle<promise_type> _h;
};

} // namespace Velbo
