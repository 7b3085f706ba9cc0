#pragma once
// Lazy value sequences stepped once per frame by their consumer.
//
// Step() advances one frame and answers true when a new value is available through Current(),
// false once the sequence has finished; after the first false every later Step() is false and
// Current() keeps its last value. A sequence cannot be rewound: make a new one for each run.
// Step() uses the scaled frame time of the thread's current engine (Core::Time::deltaTime(), 0
// with no engine); Step(dt) takes it explicitly (composites pass theirs on to their members).
#include <functional>
#include <memory>

#include "core/Time.h"

namespace Velbo::UI::Animation {

// An animation whose values are not read (the parallel composite, a frame task run as a member).
class IAnimation {
  public:
    virtual ~IAnimation() = default;
    bool Step(float dt) { return Advance(dt); }
    bool Step() { return Advance(Core::Time::deltaTime()); }

  protected:
    virtual bool Advance(float dt) = 0;
};

template <class T> class Anim : public IAnimation {
  public:
    using value_type = T;
    const T& Current() const { return _current; }

  protected:
    T _current{};
};

template <class T> using AnimPtr = std::shared_ptr<Anim<T>>;
using IAnimationPtr = std::shared_ptr<IAnimation>;

// Maps the fraction of a tween (not clamped) to the factor applied to end - start.
using EaseFunc = std::function<float(float)>;

} // namespace Velbo::UI::Animation
