#pragma once
// One count of one of the rules' locks, given back when the token is released or destroyed. A
// task keeps its tokens as locals, so a task stopped half-way (its frame destroyed) gives its
// locks back too; such a quiet give-back skips the end-of-move checks that an explicit release
// to zero runs (the next release to zero runs them). A lock forced open by the rules (a level
// left, moves bought while a count was stuck) turns the tokens of before into no-ops.
#include <cstdint>
#include <utility>

namespace Velbo {

class RulesCore;

enum class ELock : uint8_t {
    TOUCH = 0,    // taps are ignored
    WIN_LOSE = 1, // the win/loss judgement, the shuffle and the obstacles' turn wait
    FALLING = 2,  // no column starts falling
    HINTS = 3,    // the hint refresh pauses
};
inline constexpr int ELOCK_COUNT = 4;

class [[nodiscard]] LockToken {
  public:
    LockToken() = default;
    LockToken(LockToken&& o) noexcept
        : _gp(std::exchange(o._gp, nullptr)), _lock(o._lock), _epoch(o._epoch) {}
    LockToken& operator=(LockToken&& o) noexcept {
        if (this != &o) {
            giveBack(false);
            _gp = std::exchange(o._gp, nullptr);
            _lock = o._lock;
            _epoch = o._epoch;
        }
        return *this;
    }
    LockToken(const LockToken&) = delete;
    LockToken& operator=(const LockToken&) = delete;
    ~LockToken() { giveBack(false); }

    // Gives the count back now; the last touch or win/lose count runs the end-of-move checks.
    void Release() { giveBack(true); }
    bool Held() const { return _gp != nullptr; }

  private:
    friend class RulesCore;
    LockToken(RulesCore& core, ELock lock, uint32_t epoch) : _gp(&core), _lock(lock), _epoch(epoch) {}
    void giveBack(bool withChecks);

    RulesCore* _gp = nullptr;
    ELock _lock = ELock::TOUCH;
    uint32_t _epoch = 0;
};

} // namespace Velbo
