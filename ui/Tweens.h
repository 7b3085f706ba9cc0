#pragma once
// The concrete animations behind Animators. Callers normally use Animators and hold the
// results through AnimPtr / IAnimationPtr; these classes are visible so that composites and
// tests can name them.
#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

#include "core/Math.h"
#include "ui/Animation.h"

namespace Velbo::UI::Animation {

// A tween over `duration` seconds: not started -> running -> end value given -> finished.
// Each running step adds the frame time to the timer first, so the first value is already one
// frame into the tween, and the fraction is not clamped: the last running step may pass 1 by up
// to one frame. The step after the timer has passed `duration` gives the exact end value; the
// next one answers false. A duration that is not positive gives the end value at the first step.
template <class T> class TimedTween : public Anim<T> {
  public:
    enum class EPhase { NOT_STARTED, RUNNING, END_GIVEN, FINISHED };

    EPhase Phase() const { return _phase; }

  protected:
    TimedTween(float duration, EaseFunc ease) : _duration(duration), _ease(std::move(ease)) {}

    float Factor(float fraction) const { return _ease ? _ease(fraction) : fraction; }
    virtual void Begin() {}
    virtual T ValueAt(float fraction) const = 0;
    virtual T EndValue() const = 0;

    bool Advance(float dt) final {
        switch (_phase) {
        case EPhase::NOT_STARTED:
            Begin();
            _timer = 0.f;
            _phase = EPhase::RUNNING;
            [[fallthrough]];
        case EPhase::RUNNING:
            if (_duration > 0.f && _timer <= _duration) {
                _timer += dt;
                this->_current = ValueAt(_timer / _duration);
                return true;
            }
            this->_current = EndValue();
            _phase = EPhase::END_GIVEN;
            return true;
        case EPhase::END_GIVEN:
            _phase = EPhase::FINISHED;
            return false;
        case EPhase::FINISHED:
            return false;
        }
        return false;
    }

  private:
    float _duration;
    EaseFunc _ease;
    float _timer = 0.f;
    EPhase _phase = EPhase::NOT_STARTED;
};

// start + (end - start) * ease(fraction) for float, Core::Vector2 and Core::Vector3.
template <class T> class LerpTween final : public TimedTween<T> {
  public:
    LerpTween(T start, T end, float duration, EaseFunc ease)
        : TimedTween<T>(duration, std::move(ease)), _start(start), _end(end) {}

  protected:
    void Begin() override { _diff = _end - _start; }
    T ValueAt(float fraction) const override { return _start + _diff * this->Factor(fraction); }
    T EndValue() const override { return _end; }

  private:
    T _start;
    T _end;
    T _diff{};
};

// Only alpha moves; red, green and blue stay those of `start`.
class ColorAlphaTween final : public TimedTween<Core::Color> {
  public:
    ColorAlphaTween(Core::Color start, float end_a, float duration, EaseFunc ease)
        : TimedTween<Core::Color>(duration, std::move(ease)), _start(start), _end_a(end_a) {}

  protected:
    void Begin() override { _diff = _end_a - _start.a; }
    Core::Color ValueAt(float fraction) const override {
        return {_start.r, _start.g, _start.b, _start.a + _diff * Factor(fraction)};
    }
    Core::Color EndValue() const override { return {_start.r, _start.g, _start.b, _end_a}; }

  private:
    Core::Color _start;
    float _end_a;
    float _diff = 0.f;
};

// Straight line from `from` to `to` with `jumps` hops of `height` above it; z stays from.z
// while running, the end value is `to` exactly.
class JumpTween final : public TimedTween<Core::Vector3> {
  public:
    JumpTween(Core::Vector3 from, Core::Vector3 to, float height, int jumps, float duration)
        : TimedTween<Core::Vector3>(duration, nullptr), _from(from), _to(to), _height(height), _jumps(jumps) {
    }

  protected:
    void Begin() override { _diff = _to - _from; }
    Core::Vector3 ValueAt(float fraction) const override {
        const float hops = fraction * static_cast<float>(_jumps);
        const float a = hops - std::floor(hops);
        return {_from.x + fraction * _diff.x, _from.y + fraction * _diff.y + 4.f * _height * a * (1.f - a),
                _from.z};
    }
    Core::Vector3 EndValue() const override { return _to; }

  private:
    Core::Vector3 _from;
    Core::Vector3 _to;
    float _height;
    int _jumps;
    Core::Vector3 _diff{};
};

// A thrown body under gravity; never finishes. Needs top.y > 0.
class BallisticsAnim final : public Anim<Core::Vector3> {
  public:
    BallisticsAnim(Core::Vector3 from, Core::Vector3 top, float time_scale)
        : _from(from), _top(top), _time_scale(time_scale) {}

  protected:
    bool Advance(float dt) override;

  private:
    Core::Vector3 _from;
    Core::Vector3 _top;
    float _time_scale;
    bool _started = false;
    float _vx0 = 0.f;
    float _vy0 = 0.f;
    float _t = 0.f;
};

// Damped oscillation along the direction `angle`; the third component is always 0. Finishes
// without a rest value: the last point lies near, not on, start_pos.
class ShakePointAnim final : public Anim<Core::Vector3> {
  public:
    ShakePointAnim(Core::Vector3 start_pos, int count_of_shaks, float strong, float angle, float duration)
        : _start(start_pos), _count(count_of_shaks), _strong(strong), _cos(std::cos(angle)),
          _sin(std::sin(angle)), _duration(duration) {}

  protected:
    bool Advance(float dt) override;

  private:
    Core::Vector3 _start;
    int _count;
    float _strong;
    float _cos;
    float _sin;
    float _duration;
    float _wave = 0.f;
    float _timer = 0.f;
    bool _started = false;
    bool _finished = false;
};

// Members one after another; the current value is that of the member now running. A member
// that finishes hands over to the next within the same step, so the exact end value of one is
// shown for one frame and the next frame shows the next member's first value.
template <class T> class SequenceAnim final : public Anim<T> {
  public:
    explicit SequenceAnim(std::vector<AnimPtr<T>> anims) : _anims(std::move(anims)) {}

  protected:
    bool Advance(float dt) override {
        while (_index < _anims.size()) {
            Anim<T>* member = _anims[_index].get();
            if (member && member->Step(dt)) {
                this->_current = member->Current();
                return true;
            }
            ++_index;
        }
        return false;
    }

  private:
    std::vector<AnimPtr<T>> _anims;
    std::size_t _index = 0;
};

// Every member is stepped exactly once per step, in order, finished ones included; true while
// at least one member gave a value. Members' values are read from the members themselves.
class ParallelAnim final : public IAnimation {
  public:
    explicit ParallelAnim(std::vector<IAnimationPtr> anims) : _anims(std::move(anims)) {}

  protected:
    bool Advance(float dt) override {
        if (_finished) return false;
        bool any = false;
        for (auto& member : _anims)
            if (member && member->Step(dt)) any = true;
        _finished = !any;
        return any;
    }

  private:
    std::vector<IAnimationPtr> _anims;
    bool _finished = false;
};

} // namespace Velbo::UI::Animation
