#pragma once
// The one-shot effects the rules ask the game screen to play. None of them changes the board;
// each plays at a position in the board's space (a cell centre unless a caller says otherwise)
// and goes back to its pool by itself. The game screen implements it with its effect pools;
// the headless runner plays nothing (NoGameEffects); tests record the calls.
#include "board/ABSItem.h"
#include "board/Enums.h"
#include "core/Math.h"

namespace Velbo {

class RocketFlight;
class ColorBallBeams;
class TwoColourBallRings;
class BombAndRocketSpin;
class BombAndBombBlast;

class IGameEffects {
  public:
    virtual ~IGameEffects() = default;

    virtual void PlayBricksExplosion(Core::Vector2 lp, ECOLOR clr) = 0;
    virtual void PlayBricksHited(Core::Vector2 lp) = 0;
    // On a booster just made from a group.
    virtual void PlayBoostedCreated(const ABSItem& booster) = 0;
    virtual void PlayBubbles(Core::Vector2 lp) = 0;

    // Obstacles breaking.
    virtual void PlayBalloonExploded(Core::Vector2 lp) = 0;
    virtual void PlayBigWoodExploded(Core::Vector2 lp) = 0;
    virtual void PlayBigWoodExploded(Core::Vector2 lp, ECOLOR clr) = 0;
    virtual void PlayMetalBoxExploded(Core::Vector2 lp) = 0;
    virtual void PlayBulbExploded(Core::Vector2 lp) = 0;
    virtual void PlayCoconutExploded(Core::Vector2 lp) = 0;
    virtual void PlaySpeardExplded(Core::Vector2 lp) = 0;
    virtual void PlayCansStandExploded(Core::Vector2 lp) = 0;
    virtual void PlayWrapJellyExploded(Core::Vector2 lp) = 0;
    virtual void PlayStrongFishExplded(Core::Vector2 lp) = 0;
    virtual void PlayMagicStandExploded(Core::Vector2 lp) = 0;
    virtual void PlaySandcastleExploded(Core::Vector2 lp) = 0;
    virtual void PlayOnOffExploded(Core::Vector2 lp) = 0;
    virtual void PlayFAHExploded(Core::Vector2 lp) = 0;
    virtual void PlayOpenClodeExploded(Core::Vector2 lp) = 0;

    // Obstacles hit without breaking.
    virtual void PlayMagicStandHit(Core::Vector2 lp) = 0;
    // A piece thrown off the nine-hit stand from where it stood.
    virtual void PlayBig9Goal(Core::Vector2 from) = 0;

    // Obstacles' own turn: a spreading item grows into a cell.
    virtual void PlaySpeard(Core::Vector2) {}

    // Boosters: a bomb going off, and the flash of a combination forming at a cell centre.
    virtual void PlayBombEffetc(Core::Vector2) {}
    virtual void PlayBoostedCreated(Core::Vector2) {}
    // A big blast shakes the screen's bars and board for so many seconds.
    virtual void PlayScreenShake(float) {}

    // The paced booster steps, for drawing. The rules own and advance each from its Show call
    // until TimelineEnded with the same object (also when its task is stopped); the screen draws
    // what it reads there and decides nothing.
    virtual void ShowRocketFlight(const RocketFlight&) {}
    virtual void ShowColorBallBeams(const ColorBallBeams&) {}
    virtual void ShowTwoColourBallRings(const TwoColourBallRings&) {}
    virtual void ShowBombAndRocketSpin(const BombAndRocketSpin&) {}
    virtual void ShowBombAndBombBlast(const BombAndBombBlast&) {}
    virtual void TimelineEnded(const void*) {}
};

// Shows a timeline from its construction to its end of scope, the task frame it lives in.
template <class T> class ShownTimeline {
  public:
    ShownTimeline(IGameEffects& fx, const T& timeline, void (IGameEffects::*show)(const T&))
        : _fx(fx), _timeline(timeline) {
        (_fx.*show)(_timeline);
    }
    ~ShownTimeline() { _fx.TimelineEnded(&_timeline); }
    ShownTimeline(const ShownTimeline&) = delete;
    ShownTimeline& operator=(const ShownTimeline&) = delete;

  private:
    IGameEffects& _fx;
    const T& _timeline;
};

} // namespace Velbo
