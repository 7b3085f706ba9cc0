/*
 * Gives the three presentation interfaces bodies that ignore their arguments and do nothing, so
 * rules code can call through an interface reference without first asking whether a screen is
 * there. The final classes keep no state and hand out one common instance through Shared().
 */
#pragma once
// Presentation that shows and plays nothing: what the rules use until a screen gives its own, and
// what the headless runner plays with.
#include "gameplay/presentation/ICellHints.h"
#include "gameplay/presentation/IGameEffects.h"
#include "gameplay/presentation/IGameSounds.h"

namespace Velbo {

// Shows nothing; a screen that draws only some effects derives from it and overrides those.
class SilentGameEffects : public IGameEffects {
  public:
    void PlayBricksExplosion(Core::Vector2, ECOLOR) override {}
    void PlayBricksHited(Core::Vector2) override {}
    // A subclass that overrides just one of the two overloads hides the other for calls made
    // through the subclass type; calls through IGameEffects still reach both.
    void PlayBoostedCreated(const ABSItem&) override {}
    void PlayBoostedCreated(Core::Vector2) override {}
    void PlayBubbles(Core::Vector2) override {}
    void PlayBalloonExploded(Core::Vector2) override {}
    void PlayBigWoodExploded(Core::Vector2) override {}
    void PlayBigWoodExploded(Core::Vector2, ECOLOR) override {}
    void PlayMetalBoxExploded(Core::Vector2) override {}
    void PlayBulbExploded(Core::Vector2) override {}
    void PlayCoconutExploded(Core::Vector2) override {}
    void PlaySpeardExplded(Core::Vector2) override {}
    void PlayCansStandExploded(Core::Vector2) override {}
    void PlayWrapJellyExploded(Core::Vector2) override {}
    void PlayStrongFishExplded(Core::Vector2) override {}
    void PlayMagicStandExploded(Core::Vector2) override {}
    void PlaySandcastleExploded(Core::Vector2) override {}
    void PlayOnOffExploded(Core::Vector2) override {}
    void PlayFAHExploded(Core::Vector2) override {}
    void PlayOpenClodeExploded(Core::Vector2) override {}
    void PlayMagicStandHit(Core::Vector2) override {}
    void PlayBig9Goal(Core::Vector2) override {}
};

// PlayBombEffetc has no override in SilentGameEffects, so here it runs the body IGameEffects
// itself supplies.
class NoGameEffects final : public SilentGameEffects {
  public:
    static NoGameEffects& Shared();
};

class NoGameSounds final : public IGameSounds {
  public:
    static NoGameSounds& Shared();
    void Play(std::string_view) override {}
    void PlayRandom(std::string_view) override {}
};

class NoCellHints final : public ICellHints {
  public:
    static NoCellHints& Shared();
    // The brick is left as it was: a hint that another presentation put on it stays, because
    // nothing is removed here.
    void ClearHint(ColoredBrick&) override {}
    void updateHint(ColoredBrick&, ECOLOR) override {}
    void updateHintForRocket(ColoredBrick&) override {}
    void updateHintForBomb(ColoredBrick&) override {}
    void updateHintForColorball(ColoredBrick&, ECOLOR) override {}
};

} // namespace Velbo
