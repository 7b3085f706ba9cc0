#pragma once
// Base of the scripted effects. An effect is playing from StartPlay() (called by the pool that hands
// it out) until its play routine ends, is dropped, or its node is disabled; kinds that leave
// particles behind stay "playing" while those still play (IsPlaying). The pool's watcher gives the
// effect back once IsPlaying() turns false.
#include <cstdint>
#include <functional>
#include <memory>

#include "core/Component.h"

namespace Velbo {

class MBGameEffects;

class MyEffect : public Core::Component {
  public:
    ~MyEffect() override { _play->alive = false; }

    virtual bool IsPlaying() const { return _play->playing; }
    // The flag alone, without particles.
    bool PlayFlag() const { return _play->playing; }
    void StartPlay() {
        _play->playing = true;
        ++_play->serial;
    }

    // The effects source that handed this effect out (beams are taken from it); may be null.
    MBGameEffects* Source = nullptr;

    void OnDisable() override { _play->playing = false; }
    // Ends a play that follows a timeline the rules advance (MBGameEffects::Follow...), once the
    // rules are done with it; kinds with looping particles stop them here.
    virtual void EndShow() { StopPlaying(); }

  protected:
    struct PlayState {
        bool playing = false;
        bool alive = true;
        std::uint64_t serial = 0;
    };
    // Held by a play routine: when the routine ends or is dropped, ends the play it was made for
    // and runs `finish` (what must not outlive the play, such as a looping particle system), unless
    // a later play has begun or the effect is gone.
    class PlayScope {
      public:
        PlayScope(std::shared_ptr<PlayState> s, std::function<void()> finish)
            : _s(std::move(s)), _serial(_s->serial), _finish(std::move(finish)) {}
        PlayScope(const PlayScope&) = delete;
        PlayScope& operator=(const PlayScope&) = delete;
        ~PlayScope() {
            if (!_s->alive || _s->serial != _serial) return;
            _s->playing = false;
            if (_finish) _finish();
        }

      private:
        std::shared_ptr<PlayState> _s;
        std::uint64_t _serial;
        std::function<void()> _finish;
    };
    PlayScope ScopePlay(std::function<void()> finish = {}) { return PlayScope(_play, std::move(finish)); }
    // Ends the play of an effect that has no play routine.
    void StopPlaying() { _play->playing = false; }

  private:
    std::shared_ptr<PlayState> _play = std::make_shared<PlayState>();
};

} // namespace Velbo
