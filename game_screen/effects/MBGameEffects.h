#pragma once
// The single source of the game screen's particle effects and scripted booster effects. Every
// effect is pooled: one pool per kind, made when the component wakes and trimmed or filled per
// level (StartLevel), so that effects are taken and given back during play, never created at will.
//
// What a caller may rely on:
// - Positions `lp` are in the board's local space: place this component's node in the board frame
//   (at its origin) so that its AnimationTransform, the parent of every free effect, is too.
// - A one-shot particle operation takes a particle system from its pool (nothing happens when the
//   pool is exhausted or this component is inactive), plays it at the position and gives it back by
//   itself once it has stopped playing.
// - A scripted-effect operation takes an effect from its (unlimited) pool, marks it playing,
//   activates it and answers it; the caller then makes its play routine and steps it (see
//   EffectRoutine.h). The effect goes back to its pool by itself once its routine has ended and its
//   particles have stopped. Null only while this component is inactive.
// - EndLevel() stops the watchers and gives every effect back; stop the routines' consumers first.
// - Instance() is the thread's effects component last woken, null when none is alive.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "board/BugReport.h"
#include "board/Enums.h"
#include "core/Math.h"
#include "core/Task.h"
#include "game_screen/effects/CachedItem.h"
#include "game_screen/effects/EffectLooks.h"
#include "game_screen/effects/EffectPool.h"
#include "game_screen/effects/MyEffect.h"

namespace Core {
class ParticleSystem;
}

namespace Velbo {

class MBRocketsEffect;
class MBBeamEffect;
class MBColorBallEffect;
class MBMultiColorBall;
class MBBombAndRocket;
class MBBombAndBomb;
class MBExtraMoveToBoard;
class RocketFlight;
class ColorBallBeams;
class TwoColourBallRings;
class BombAndBombBlast;
class BombAndRocketSpin;

// The pools, in the order they are made and listed.
enum class EEffectPool : int {
    BricksExplosion,
    BricksHited,
    BoostCreated,
    MultiBoost,
    RocketEffetc,
    BombExplosion,
    BeamEffect,
    ColorBallEffect,
    MultiColorBallEffect,
    BombAndRocketEffect,
    BombAndBombtEffect,
    ExtraMoveToBoard,
    BalloonExplosion,
    CastleExplosion,
    CastleHit,
    BigWoodExplosion,
    SmallWoodExplosion,
    Bubbles,
    Speard,
    HitAndRescue,
    WrapJelly,
    MagicBoxStandExpleded,
    MagicStandHit,
    CansStandExploded,
    StrongFishExploded,
    Glasses,
    Coconut,
    CoconutExploded,
    SpeardExploded,
    OnOffChestClose,
    MetalBoxExploded,
    FallingAfterHitHit,
    FallingAfterHitExploded,
    OpenCloseExploded,
    OnOffChestOpen,
    OnOffExplostion,
};
inline constexpr int EFFECT_POOL_COUNT = static_cast<int>(EEffectPool::OnOffExplostion) + 1;

// Makes the node of one new item of a pool (a particle system or a scripted effect on its node).
using EffectPrototype = std::function<std::unique_ptr<Core::Node>()>;
using EffectPrototypes = std::array<EffectPrototype, EFFECT_POOL_COUNT>;
// The prototypes of every pool with these looks.
EffectPrototypes DefaultEffectPrototypes(const EffectLooks& looks = {});

// The two colours a brick explosion of one colour blends between.
struct BricksExplosionColor {
    Core::Color StartColor;
    Core::Color EndColor;
};

// What a level holds of each obstacle kind whose effects are reserved per level.
struct EffectsLevelCounts {
    int balloons = 0;
    int coloredBoxes = 0;   // all coloured boxes
    int coloredBoxes23 = 0; // coloured boxes of 2 or 3 hits
    int bubbles = 0;
    int bubbleMakers = 0;
    int spreads = 0;
    int hitAndRescue = 0;
    int twoHits = 0;
    int wrapJellies = 0;
    int big9Hits = 0;
    int big4Colors = 0;
    int threeHits = 0;
    int strongFish = 0;
    int sandcastles = 0;
    int onOff = 0;
    int metalBoxes = 0;
    int fallingAfterHit = 0;
    int openClose = 0;
};

class MBGameEffects : public Core::Component {
  public:
    using ParticleHandle = std::shared_ptr<CacedItem<Core::ParticleSystem>>;

    explicit MBGameEffects(EffectPrototypes prototypes = DefaultEffectPrototypes(), BugReport bug = {});
    ~MBGameEffects() override;

    static MBGameEffects* Instance();

    // Parent of every free effect; made as a child of this node on waking when not set before.
    Core::Node* AnimationTransform = nullptr;
    BricksExplosionColor REDBricksExplosion, YELLOWBricksExplosion, PURPLEBricksExplosion,
        BLUEBricksExplosion, ORANGEBricksExplosion, GREENBricksExplosion;
    // The entry of a colour (RED for a value outside the six).
    const BricksExplosionColor& ExplosionColors(ECOLOR clr) const;

    void Awake() override;

    // One-shot particles.
    void PlayBricksExplosion(Core::Vector2 lp, ECOLOR clr);
    void PlayBricksHited(Core::Vector2 lp);
    void PlayBoostedCreated(Core::Node* p); // as a child of p, at its origin
    void PlayBoostedCreated(Core::Vector2 lp);
    // Plays under p and answers the handle (null when none could be had); the caller frees it.
    ParticleHandle PlayMultiBoost(Core::Node* p);
    void PlayBombEffetc(Core::Vector2 lp);
    void PlayBalloonExploded(Core::Vector2 lp);
    void PlaySandcastleExploded(Core::Vector2 lp);
    void PlaySandcastleHit(Core::Vector2 lp);
    void PlayBigWoodExploded(Core::Vector2 lp);
    void PlayBigWoodExploded(Core::Vector2 lp, ECOLOR clr); // the colour does not change the look
    void PlaySmallWoodExploded(Core::Vector2 lp);
    void PlaySmallWoodExploded(Core::Vector2 lp, ECOLOR clr);
    void PlayBubbles(Core::Vector2 lp);
    void PlaySpeard(Core::Vector2 lp);
    void PlayHitAndRescue(Core::Vector2 lp);
    void PlayWrapJellyExploded(Core::Vector2 lp);
    void PlayMagicStandExploded(Core::Vector2 lp);
    void PlayMagicStandHit(Core::Vector2 lp);
    void PlayCansStandExploded(Core::Vector2 lp);
    void PlayStrongFishExplded(Core::Vector2 lp);
    void PlayBulbExploded(Core::Vector2 lp);
    void PlayCoconutHit(Core::Vector2 lp);
    void PlayCoconutExploded(Core::Vector2 lp);
    void PlaySpeardExplded(Core::Vector2 lp);
    void PlayChestClose(Core::Vector2 lp);
    void PlayMetalBoxExploded(Core::Vector2 lp);
    void PlayFAHHit(Core::Vector2 lp);
    void PlayFAHExploded(Core::Vector2 lp);
    void PlayOpenClodeExploded(Core::Vector2 lp);
    void PlayChestOpen(Core::Vector2 lp);
    void PlayOnOffExploded(Core::Vector2 lp);

    // Scripted effects.
    MBRocketsEffect* PlayRocketEffetc();
    MBBeamEffect* PlayBeamEffetc();
    MBColorBallEffect* PlayColorBallEffetc();
    MBMultiColorBall* PlayMultiColorBallEffetc();
    MBBombAndRocket* PlayBombAndRocketEffetc();
    MBBombAndBomb* PlayBombAndBombEffetc();
    MBExtraMoveToBoard* ProvideMBExtraMoveToBoard();

    // The paced booster steps the rules advance (IGameEffects::Show...): an effect from its pool
    // draws the timeline every frame, after the rules have advanced it, until EndFollowing with
    // the same object (the rules' TimelineEnded). Nothing is drawn while this is inactive.
    void FollowRocketFlight(const RocketFlight& flight);
    void FollowColorBallBeams(const ColorBallBeams& beams);
    void FollowTwoColourBallRings(const TwoColourBallRings& rings);
    void FollowBombAndBombBlast(const BombAndBombBlast& blast);
    void FollowBombAndRocketSpin(const BombAndRocketSpin& spin);
    void EndFollowing(const void* timeline);
    int FollowingCount() const { return static_cast<int>(_following.size()); }
    // The effect drawing that timeline, null when none does.
    MyEffect* Follower(const void* timeline) const {
        const auto it = _following.find(timeline);
        return it == _following.end() ? nullptr : it->second.effect;
    }

    // Per-level reservations of the obstacle pools (a kind the level lacks clears its pool).
    void StartLevel(const EffectsLevelCounts& counts);
    void EndLevel();

    // The pools, for logs and tests.
    IEffectPool& Pool(EEffectPool which) { return *_factories[static_cast<size_t>(which)]; }
    const std::vector<std::unique_ptr<IEffectPool>>& Factories() const { return _factories; }

  private:
    template <class T> EffectPool<T>& pool(EEffectPool which) {
        return static_cast<EffectPool<T>&>(*_factories[static_cast<size_t>(which)]);
    }
    EffectPool<Core::ParticleSystem>& particles(EEffectPool which) {
        return pool<Core::ParticleSystem>(which);
    }
    Core::ParticleSystem* _playParticle(EEffectPool which, Core::Vector2 lp);
    template <class T> T* _playScripted(EEffectPool which);
    void _reserveOrClear(EEffectPool which, bool present, int count);
    Core::Task _playParti(ParticleHandle handle);
    Core::Task _playEffect(std::shared_ptr<ICachedItem> handle, MyEffect* effect);
    template <class T, class Timeline> void _follow(EEffectPool which, const Timeline& timeline);
    template <class T, class Timeline> static Core::Task _showEachFrame(T* fx, const Timeline* timeline);
    void _endAllFollowing();

    struct Following {
        MyEffect* effect;
        Core::TaskHandle task;
    };
    std::unordered_map<const void*, Following> _following;

    EffectPrototypes _prototypes;
    BugReport _bug;
    std::vector<std::unique_ptr<IEffectPool>> _factories;
};

} // namespace Velbo
