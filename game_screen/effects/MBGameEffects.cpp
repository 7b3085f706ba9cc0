/*
 * Serves the game screen's effects from a row of pools, one per EEffectPool value, built in Awake
 * and indexed by that value afterwards, so Awake has to run before anything is played. A play call
 * takes an item from its pool, sets it up and starts a watcher task that holds the handle and
 * frees it once the item stops playing. Timelines advanced elsewhere go through _follow, which
 * adds a second task that redraws the effect every frame and is remembered in _following under the
 * timeline's address. StartLevel fills or empties the pools that begin with no items, and EndLevel
 * ends the drawing tasks, then the watchers, then frees whatever is still out.
 */
#include "game_screen/effects/MBGameEffects.h"

#include <algorithm>

#include "core/Node.h"
#include "core/ParticleSystem.h"
#include "core/Random.h"
#include "core/Theme.h"
#include "game_screen/effects/MBBeamEffect.h"
#include "game_screen/effects/MBBombAndBomb.h"
#include "game_screen/effects/MBBombAndRocket.h"
#include "game_screen/effects/MBColorBallEffect.h"
#include "game_screen/effects/MBExtraMoveToBoard.h"
#include "game_screen/effects/MBMultiColorBall.h"
#include "game_screen/effects/MBRocketsEffect.h"
#include "gameplay/timelines/ColorBallBeams.h"
#include "gameplay/timelines/CombinationTimelines.h"
#include "gameplay/timelines/RocketFlight.h"

namespace Velbo {

namespace {

// One slot per thread: a component woken on one thread is not seen by Instance() on another.
thread_local MBGameEffects* t_instance = nullptr;

// One row of POOLS. Awake passes initWith and maxItems to the pool's builder, and uses pool both
// to find the prototype and to choose the item type.
struct PoolSpec {
    EEffectPool pool;
    int initWith;
    int maxItems;
};
constexpr int U = UNLIMITED_ITEMS;
// Items made on waking and the limit of each pool, in pool order.
constexpr std::array<PoolSpec, EFFECT_POOL_COUNT> POOLS{{
    {EEffectPool::BricksExplosion, 30, U},
    {EEffectPool::BricksHited, 30, U},
    {EEffectPool::BoostCreated, 1, U},
    {EEffectPool::MultiBoost, 2, U},
    {EEffectPool::RocketEffetc, 30, U},
    {EEffectPool::BombExplosion, 30, 30},
    {EEffectPool::BeamEffect, 20, U},
    {EEffectPool::ColorBallEffect, 1, U},
    {EEffectPool::MultiColorBallEffect, 1, U},
    {EEffectPool::BombAndRocketEffect, 1, U},
    {EEffectPool::BombAndBombtEffect, 1, U},
    {EEffectPool::ExtraMoveToBoard, 5, U},
    {EEffectPool::BalloonExplosion, 0, 5},
    {EEffectPool::CastleExplosion, 0, 5},
    {EEffectPool::CastleHit, 0, 5},
    {EEffectPool::BigWoodExplosion, 0, 5},
    {EEffectPool::SmallWoodExplosion, 0, 5},
    {EEffectPool::Bubbles, 0, 5},
    {EEffectPool::Speard, 0, 1},
    {EEffectPool::HitAndRescue, 0, 10},
    {EEffectPool::WrapJelly, 0, 5},
    {EEffectPool::MagicBoxStandExpleded, 0, 5},
    {EEffectPool::MagicStandHit, 0, 10},
    {EEffectPool::CansStandExploded, 0, 10},
    {EEffectPool::StrongFishExploded, 0, 10},
    {EEffectPool::Glasses, 0, 10},
    {EEffectPool::Coconut, 0, 10},
    {EEffectPool::CoconutExploded, 0, 10},
    {EEffectPool::SpeardExploded, 0, 10},
    {EEffectPool::OnOffChestClose, 0, U},
    {EEffectPool::MetalBoxExploded, 0, 10},
    {EEffectPool::FallingAfterHitHit, 0, 10},
    {EEffectPool::FallingAfterHitExploded, 0, 10},
    {EEffectPool::OpenCloseExploded, 0, 10},
    {EEffectPool::OnOffChestOpen, 0, 10},
    {EEffectPool::OnOffExplostion, 0, 10},
}};

// A one-shot particle effect drawn with the theme's look of its own name.
EffectPrototype ParticlePrototype(const char* name, ParticleLook look) {
    // The lambda keeps the name as a bare pointer and runs whenever a pool needs a new item, so
    // the name must outlive the pools; the callers here pass string literals. The look is copied
    // in. A theme name set in the look wins over the effect's own name.
    return [name, look] {
        auto n = NewEffectNode(name);
        auto* ps = n->AddComponent<Core::ParticleSystem>();
        ApplyLook(*ps, look);
        DrawLook(*ps, look, look.theme ? look.theme : name);
        return n;
    };
}

} // namespace

// Fills the table in two passes: first every pool gets a one-shot particle prototype with the
// common look, then the pools with a look or a scripted class of their own are overwritten. NAMES
// is read by position, so it must keep the order of EEffectPool; a name inserted in the wrong
// place would shift the looks of all pools after it.
EffectPrototypes DefaultEffectPrototypes(const EffectLooks& looks) {
    EffectPrototypes p;
    static constexpr std::array<const char*, EFFECT_POOL_COUNT> NAMES{"BricksExplosion",
                                                                      "BricksHited",
                                                                      "BoostCreated",
                                                                      "MultiBoost",
                                                                      "RocketEffetc",
                                                                      "BombExplosion",
                                                                      "BeamEffect",
                                                                      "ColorBallEffect",
                                                                      "MultiColorBallEffect",
                                                                      "BombAndRocketEffect",
                                                                      "BombAndBombtEffect",
                                                                      "ExtraMoveToBoard",
                                                                      "BalloonExplosion",
                                                                      "CastleExplosion",
                                                                      "CastleHit",
                                                                      "BigWoodExplosion",
                                                                      "SmallWoodExplosion",
                                                                      "Bubbles",
                                                                      "Speard",
                                                                      "HitAndRescue",
                                                                      "WrapJelly",
                                                                      "MagicBoxStandExpleded",
                                                                      "MagicStandHit",
                                                                      "CansStandExploded",
                                                                      "StrongFishExploded",
                                                                      "Glasses",
                                                                      "Coconut",
                                                                      "CoconutExploded",
                                                                      "SpeardExploded",
                                                                      "OnOffChestClose",
                                                                      "MetalBoxExploded",
                                                                      "FallingAfterHitHit",
                                                                      "FallingAfterHitExploded",
                                                                      "OpenCloseExploded",
                                                                      "OnOffChestOpen",
                                                                      "OnOffExplostion"};
    // Covers every slot, so a pool added to the enum and to NAMES works as a plain particle effect
    // without an override below.
    for (int i = 0; i < EFFECT_POOL_COUNT; ++i)
        p[static_cast<size_t>(i)] = ParticlePrototype(NAMES[static_cast<size_t>(i)], looks.OneShot);
    // The reference return type matters: without it the lambda would return a copy, and the
    // assignments below would leave the table unchanged.
    auto at = [&p](EEffectPool which) -> EffectPrototype& { return p[static_cast<size_t>(which)]; };
    at(EEffectPool::BricksExplosion) = ParticlePrototype("BricksExplosion", looks.BricksExplosion);
    at(EEffectPool::MultiBoost) = ParticlePrototype("MultiBoost", looks.MultiBoost);
    // The looks are captured by value in this and the following lambdas, because the prototypes
    // run long after this call, and the argument may be the temporary made for the default
    // parameter.
    at(EEffectPool::RocketEffetc) = [looks] { return MBRocketsEffect::Create(looks); };
    at(EEffectPool::BeamEffect) = [looks] { return MBBeamEffect::Create(looks); };
    at(EEffectPool::ColorBallEffect) = [looks] { return MBColorBallEffect::Create(looks); };
    at(EEffectPool::MultiColorBallEffect) = [looks] { return MBMultiColorBall::Create(looks); };
    at(EEffectPool::BombAndRocketEffect) = [looks] { return MBBombAndRocket::Create(looks); };
    at(EEffectPool::BombAndBombtEffect) = [looks] { return MBBombAndBomb::Create(looks); };
    at(EEffectPool::ExtraMoveToBoard) = [looks] { return MBExtraMoveToBoard::Create(looks); };
    return p;
}

// Reads the six brick colours from the theme once, here; explosions use these stored entries, so a
// later change of the theme does not reach a component already made. No pool exists until Awake.
MBGameEffects::MBGameEffects(EffectPrototypes prototypes, BugReport bug)
    : _prototypes(std::move(prototypes)), _bug(std::move(bug)) {
    // Shards in the brick's own colour, some lighter.
    const Core::Theme& theme = Core::Theme::Instance();
    const Core::Color white{1.f, 1.f, 1.f, 1.f};
    const std::pair<BricksExplosionColor*, const char*> bricks[] = {
        {&REDBricksExplosion, "Brick.RED"},       {&YELLOWBricksExplosion, "Brick.YELLOW"},
        {&PURPLEBricksExplosion, "Brick.PURPLE"}, {&BLUEBricksExplosion, "Brick.BLUE"},
        {&ORANGEBricksExplosion, "Brick.ORANGE"}, {&GREENBricksExplosion, "Brick.GREEN"}};
    for (const auto& [entry, name] : bricks) {
        entry->StartColor = theme.GetColour(name, white);
        // Half of the way from the brick's colour to white, per channel: a channel of 0.2 gives
        // 0.2 + (1 - 0.2) * 0.5 = 0.6, and a channel already at 1 stays at 1. StartColor has to be
        // set first, as the line above does.
        entry->EndColor = entry->StartColor + (white - entry->StartColor) * 0.5f;
    }
}

// Clears the slot when it still points here. If A woke and then B, destroying A leaves B as the
// instance; destroying B sets null and does not bring A back.
MBGameEffects::~MBGameEffects() {
    if (t_instance == this) t_instance = nullptr;
}

MBGameEffects* MBGameEffects::Instance() {
    return t_instance;
}

const BricksExplosionColor& MBGameEffects::ExplosionColors(ECOLOR clr) const {
    switch (clr) {
    case ECOLOR::YELLOW:
        return YELLOWBricksExplosion;
    case ECOLOR::PURPLE:
        return PURPLEBricksExplosion;
    case ECOLOR::BLUE:
        return BLUEBricksExplosion;
    case ECOLOR::ORANGE:
        return ORANGEBricksExplosion;
    case ECOLOR::GREEN:
        return GREENBricksExplosion;
    // RED has no case of its own and is answered here too.
    default:
        return REDBricksExplosion;
    }
}

// Builds all pools afresh in the order of POOLS. Pool() and pool<T>() index _factories by the enum
// value, so the rows of POOLS must stand in enum order: a swapped pair would hand out the wrong
// kind of effect.
void MBGameEffects::Awake() {
    t_instance = this;
    // A node assigned before waking is kept, which lets the owner choose where free effects live.
    if (!AnimationTransform) AnimationTransform = node()->CreateChild("AnimationTransform");
    // Waking a second time must replace the pools; without this the new ones would be appended
    // behind the old, and the indices would go on reaching the old ones.
    _factories.clear();
    for (const PoolSpec& poolEntry : POOLS) {
        EffectPoolBuilder b(AnimationTransform, _bug);
        b.InitWith(poolEntry.initWith).MaxItems(poolEntry.maxItems);
        // Copied so that the pool's creator holds its own prototype and does not refer back to
        // _prototypes. An empty prototype yields a null node instead of the exception that calling
        // an empty std::function throws.
        EffectPrototype make = _prototypes[static_cast<size_t>(poolEntry.pool)];
        auto create = [make] { return make ? make() : nullptr; };
        // The type built here must match the type that the play methods ask for with the same pool
        // value, because pool<T>() casts without a check. A new scripted effect therefore needs a
        // case here as well as its play method; left to the default it would be built as a
        // ParticleSystem pool and then cast to something else.
        switch (poolEntry.pool) {
        case EEffectPool::RocketEffetc:
            _factories.push_back(b.Build<MBRocketsEffect>(create));
            break;
        case EEffectPool::BeamEffect:
            _factories.push_back(b.Build<MBBeamEffect>(create));
            break;
        case EEffectPool::ColorBallEffect:
            _factories.push_back(b.Build<MBColorBallEffect>(create));
            break;
        case EEffectPool::MultiColorBallEffect:
            _factories.push_back(b.Build<MBMultiColorBall>(create));
            break;
        case EEffectPool::BombAndRocketEffect:
            _factories.push_back(b.Build<MBBombAndRocket>(create));
            break;
        case EEffectPool::BombAndBombtEffect:
            _factories.push_back(b.Build<MBBombAndBomb>(create));
            break;
        case EEffectPool::ExtraMoveToBoard:
            _factories.push_back(b.Build<MBExtraMoveToBoard>(create));
            break;
        default:
            _factories.push_back(b.Build<Core::ParticleSystem>(create));
            break;
        }
    }
}

// ---- one-shot particles ---------------------------------------------------------------------

Core::Task MBGameEffects::_playParti(ParticleHandle handle) {
    // The coroutine holds its own share of the handle, so the item stays reachable while it waits,
    // although the caller has moved its handle away.
    Core::ParticleSystem* ps = handle->Item;
    ps->node()->SetActive(true);
    ps->Play();
    // Named first: g++ 12 destroys a lambda temporary of a co_await operand twice.
    Core::While playing{[handle, ps] { return !handle->IsReleased() && ps->IsPlaying(); }};
    co_await std::move(playing);
    if (!handle->IsReleased()) handle->Free(); // else EndLevel gave it back already
}

// Common path of the one-shot effects that need nothing but a position. A null answer means that
// nothing was started; the methods that call this ignore the result, so a missing effect passes
// silently.
Core::ParticleSystem* MBGameEffects::_playParticle(EEffectPool which, Core::Vector2 lp) {
    if (!isActiveAndEnabled()) return nullptr;
    ParticleHandle h = particles(which).Provide();
    if (!h) return nullptr;
    // Fetched before the handle is moved into the task below, after which h is empty.
    Core::ParticleSystem* ps = h->Item;
    ps->node()->localPosition = {lp.x, lp.y, 0.f};
    StartTask(_playParti(std::move(h)));
    return ps;
}

// Does the work of _playParticle itself because the colour must be set between taking the item and
// playing it.
void MBGameEffects::PlayBricksExplosion(Core::Vector2 lp, ECOLOR clr) {
    if (!isActiveAndEnabled()) return;
    ParticleHandle h = particles(EEffectPool::BricksExplosion).Provide();
    if (!h) return;
    const BricksExplosionColor& c = ExplosionColors(clr);
    const float t = Core::Random::Look().Value();
    // Picks one point between the two colours for this explosion: with a channel running from 0.6
    // to 0.8, t = 0.5 gives 0.7. It is set on every play because a pooled item still carries the
    // colour of its last use.
    h->Item->startColor = c.StartColor + (c.EndColor - c.StartColor) * t;
    h->Item->startColors.clear(); // the brick's colour, not the look's own
    h->Item->node()->localPosition = {lp.x, lp.y, 0.f};
    StartTask(_playParti(std::move(h)));
}

void MBGameEffects::PlayBricksHited(Core::Vector2 lp) {
    _playParticle(EEffectPool::BricksHited, lp);
}

void MBGameEffects::PlayBoostedCreated(Core::Node* p) {
    if (!isActiveAndEnabled() || !p) return;
    ParticleHandle h = particles(EEffectPool::BoostCreated).Provide();
    if (!h) return;
    Core::Node* n = h->Item->node();
    // Moves the item out of AnimationTransform so that it follows p. The position is reset after
    // the move, since it is then read relative to p.
    n->SetParent(p);
    n->localPosition = {};
    StartTask(_playParti(std::move(h)));
}

void MBGameEffects::PlayBoostedCreated(Core::Vector2 lp) {
    _playParticle(EEffectPool::BoostCreated, lp);
}

// Starts no watcher, unlike the other particle methods: the effect stays out until the caller
// frees the handle or EndLevel frees all occupied items. That is why activation and Play happen
// here and not in _playParti.
MBGameEffects::ParticleHandle MBGameEffects::PlayMultiBoost(Core::Node* p) {
    if (!isActiveAndEnabled() || !p) return nullptr;
    ParticleHandle h = particles(EEffectPool::MultiBoost).Provide();
    if (!h) return nullptr;
    Core::Node* n = h->Item->node();
    n->SetParent(p);
    n->localPosition = {};
    n->SetActive(true);
    h->Item->Play();
    return h;
}

// BombExplosion is the one pool filled on waking that also has a limit, 30, so a very large chain
// of blasts can find it exhausted and go without the particles.
void MBGameEffects::PlayBombEffetc(Core::Vector2 lp) {
    _playParticle(EEffectPool::BombExplosion, lp);
}
void MBGameEffects::PlayBalloonExploded(Core::Vector2 lp) {
    _playParticle(EEffectPool::BalloonExplosion, lp);
}
void MBGameEffects::PlaySandcastleExploded(Core::Vector2 lp) {
    _playParticle(EEffectPool::CastleExplosion, lp);
}
void MBGameEffects::PlaySandcastleHit(Core::Vector2 lp) {
    _playParticle(EEffectPool::CastleHit, lp);
}
void MBGameEffects::PlayBigWoodExploded(Core::Vector2 lp) {
    _playParticle(EEffectPool::BigWoodExplosion, lp);
}
// Forwards to the colourless form, so both overloads share one pool and its limit.
void MBGameEffects::PlayBigWoodExploded(Core::Vector2 lp, ECOLOR) {
    PlayBigWoodExploded(lp);
}
void MBGameEffects::PlaySmallWoodExploded(Core::Vector2 lp) {
    _playParticle(EEffectPool::SmallWoodExplosion, lp);
}
void MBGameEffects::PlaySmallWoodExploded(Core::Vector2 lp, ECOLOR) {
    PlaySmallWoodExploded(lp);
}
void MBGameEffects::PlayBubbles(Core::Vector2 lp) {
    _playParticle(EEffectPool::Bubbles, lp);
}
// This pool holds a single item, so a second call while the first is still playing shows nothing.
void MBGameEffects::PlaySpeard(Core::Vector2 lp) {
    _playParticle(EEffectPool::Speard, lp);
}
void MBGameEffects::PlayHitAndRescue(Core::Vector2 lp) {
    _playParticle(EEffectPool::HitAndRescue, lp);
}
void MBGameEffects::PlayWrapJellyExploded(Core::Vector2 lp) {
    _playParticle(EEffectPool::WrapJelly, lp);
}
void MBGameEffects::PlayMagicStandExploded(Core::Vector2 lp) {
    _playParticle(EEffectPool::MagicBoxStandExpleded, lp);
}
void MBGameEffects::PlayMagicStandHit(Core::Vector2 lp) {
    _playParticle(EEffectPool::MagicStandHit, lp);
}
void MBGameEffects::PlayCansStandExploded(Core::Vector2 lp) {
    _playParticle(EEffectPool::CansStandExploded, lp);
}
void MBGameEffects::PlayStrongFishExplded(Core::Vector2 lp) {
    _playParticle(EEffectPool::StrongFishExploded, lp);
}
// Draws on the Glasses pool, which StartLevel reserves according to twoHits.
void MBGameEffects::PlayBulbExploded(Core::Vector2 lp) {
    _playParticle(EEffectPool::Glasses, lp);
}
// Coconut and CoconutExploded are both reserved according to threeHits.
void MBGameEffects::PlayCoconutHit(Core::Vector2 lp) {
    _playParticle(EEffectPool::Coconut, lp);
}
void MBGameEffects::PlayCoconutExploded(Core::Vector2 lp) {
    _playParticle(EEffectPool::CoconutExploded, lp);
}
void MBGameEffects::PlaySpeardExplded(Core::Vector2 lp) {
    _playParticle(EEffectPool::SpeardExploded, lp);
}
void MBGameEffects::PlayChestClose(Core::Vector2 lp) {
    _playParticle(EEffectPool::OnOffChestClose, lp);
}
void MBGameEffects::PlayMetalBoxExploded(Core::Vector2 lp) {
    _playParticle(EEffectPool::MetalBoxExploded, lp);
}
// The two FAH methods use the FallingAfterHit pools, reserved together from fallingAfterHit.
void MBGameEffects::PlayFAHHit(Core::Vector2 lp) {
    _playParticle(EEffectPool::FallingAfterHitHit, lp);
}
void MBGameEffects::PlayFAHExploded(Core::Vector2 lp) {
    _playParticle(EEffectPool::FallingAfterHitExploded, lp);
}
void MBGameEffects::PlayOpenClodeExploded(Core::Vector2 lp) {
    _playParticle(EEffectPool::OpenCloseExploded, lp);
}
void MBGameEffects::PlayChestOpen(Core::Vector2 lp) {
    _playParticle(EEffectPool::OnOffChestOpen, lp);
}
void MBGameEffects::PlayOnOffExploded(Core::Vector2 lp) {
    _playParticle(EEffectPool::OnOffExplostion, lp);
}

// ---- scripted effects -----------------------------------------------------------------------

Core::Task MBGameEffects::_playEffect(std::shared_ptr<ICachedItem> handle, MyEffect* effect) {
    // Watches through the untyped ICachedItem, so one coroutine serves all scripted classes; the
    // effect is passed beside it for IsPlaying. The release check comes first, so an item already
    // given back is not asked whether it plays. The wait is a named variable for the reason given
    // in _playParti.
    Core::While playing{[handle, effect] { return !handle->IsReleased() && effect->IsPlaying(); }};
    co_await std::move(playing);
    if (!handle->IsReleased()) handle->Free();
}

// Common path of the scripted effects. T must be the type Awake built for that pool.
template <class T> T* MBGameEffects::_playScripted(EEffectPool which) {
    if (!isActiveAndEnabled()) return nullptr;
    auto h = pool<T>(which).Provide();
    if (!h) return nullptr;
    T* fx = h->Item;
    fx->Source = this;
    // Must come before the watcher starts: the caller makes its routine only after this returns,
    // and an effect not yet marked as playing would look finished at the watcher's first check and
    // go straight back to the pool.
    fx->StartPlay();
    fx->node()->SetActive(true);
    StartTask(_playEffect(std::move(h), fx));
    return fx;
}

MBRocketsEffect* MBGameEffects::PlayRocketEffetc() {
    return _playScripted<MBRocketsEffect>(EEffectPool::RocketEffetc);
}
MBBeamEffect* MBGameEffects::PlayBeamEffetc() {
    return _playScripted<MBBeamEffect>(EEffectPool::BeamEffect);
}
MBColorBallEffect* MBGameEffects::PlayColorBallEffetc() {
    return _playScripted<MBColorBallEffect>(EEffectPool::ColorBallEffect);
}
MBMultiColorBall* MBGameEffects::PlayMultiColorBallEffetc() {
    return _playScripted<MBMultiColorBall>(EEffectPool::MultiColorBallEffect);
}
MBBombAndRocket* MBGameEffects::PlayBombAndRocketEffetc() {
    return _playScripted<MBBombAndRocket>(EEffectPool::BombAndRocketEffect);
}
MBBombAndBomb* MBGameEffects::PlayBombAndBombEffetc() {
    return _playScripted<MBBombAndBomb>(EEffectPool::BombAndBombtEffect);
}
// The caller goes on with PlayEffect(from, to). Once that routine is over, the effect's IsPlaying
// still holds while MAINPS plays, so the watcher lets the particles run out before freeing it.
MBExtraMoveToBoard* MBGameEffects::ProvideMBExtraMoveToBoard() {
    return _playScripted<MBExtraMoveToBoard>(EEffectPool::ExtraMoveToBoard);
}

// ---- timelines the rules advance ------------------------------------------------------------

template <class T, class Timeline> Core::Task MBGameEffects::_showEachFrame(T* fx, const Timeline* timeline) {
    // Draws at once and then once per frame. The loop has no exit of its own: it runs until its
    // task is stopped, and it reads the timeline through a bare pointer, so the timeline must stay
    // alive until EndFollowing has been called for it.
    for (;;) {
        fx->Show(*timeline);
        co_await Core::NextFrame{};
    }
}

template <class T, class Timeline> void MBGameEffects::_follow(EEffectPool which, const Timeline& timeline) {
    // Following the same object again replaces its effect; otherwise the entry would be
    // overwritten below while the old drawing task ran on with no way to stop it from here.
    EndFollowing(&timeline);
    T* fx = _playScripted<T>(which);
    // Nothing is recorded in this case, so the later EndFollowing for this timeline finds no entry
    // and does nothing.
    if (!fx) return;
    fx->BeginShow(timeline);
    // The drawing task is started on the effect, not on this component, so it is separate from the
    // watcher that _playScripted started here. The key is the timeline's address: EndFollowing
    // must be given the same object, not a copy.
    _following[&timeline] = {fx, fx->StartTask(_showEachFrame(fx, &timeline))};
}

void MBGameEffects::FollowRocketFlight(const RocketFlight& flight) {
    _follow<MBRocketsEffect>(EEffectPool::RocketEffetc, flight);
}
void MBGameEffects::FollowColorBallBeams(const ColorBallBeams& beams) {
    _follow<MBColorBallEffect>(EEffectPool::ColorBallEffect, beams);
}
void MBGameEffects::FollowTwoColourBallRings(const TwoColourBallRings& rings) {
    _follow<MBMultiColorBall>(EEffectPool::MultiColorBallEffect, rings);
}
void MBGameEffects::FollowBombAndBombBlast(const BombAndBombBlast& blast) {
    _follow<MBBombAndBomb>(EEffectPool::BombAndBombtEffect, blast);
}
void MBGameEffects::FollowBombAndRocketSpin(const BombAndRocketSpin& spin) {
    _follow<MBBombAndRocket>(EEffectPool::BombAndRocketEffect, spin);
}

void MBGameEffects::EndFollowing(const void* timeline) {
    const auto it = _following.find(timeline);
    // An unknown or already ended timeline is accepted, which lets _follow call this without
    // checking first.
    if (it == _following.end()) return;
    // Copied out because erasing the entry invalidates the iterator. With the entry gone first,
    // Follower() no longer reports the effect while it is being ended.
    Following f = it->second;
    _following.erase(it);
    // Stopped before EndShow, so that no further frame is drawn from a timeline that its owner may
    // now destroy.
    f.task.Stop();
    f.effect->EndShow(); // its watcher gives it back once its particles have stopped
}

void MBGameEffects::_endAllFollowing() {
    // Each pass removes the entry it names, so the loop ends. Taking begin() anew each time avoids
    // holding an iterator across the erase.
    while (!_following.empty())
        EndFollowing(_following.begin()->first);
}

// ---- levels ---------------------------------------------------------------------------------

void MBGameEffects::_reserveOrClear(EEffectPool which, bool present, int count) {
    // The count is ignored when the kind is absent.
    IEffectPool& p = Pool(which);
    if (present)
        p.Reserve(count);
    else
        p.ClearCache();
}

// Handles exactly the pools whose row in POOLS starts with 0 items; the twelve filled in Awake are
// left as they are. Call it before play begins, since it may clear pools.
void MBGameEffects::StartLevel(const EffectsLevelCounts& c) {
    using P = EEffectPool;
    // One item per balloon up to the pool's limit of 5: 2 balloons reserve 2, and 8 reserve 5.
    _reserveOrClear(P::BalloonExplosion, c.balloons > 0, std::min(c.balloons, 5));
    // A level with makers but no bubbles at the start still needs the effect, so either count is
    // enough.
    _reserveOrClear(P::Bubbles, c.bubbles > 0 || c.bubbleMakers > 0, 5);
    _reserveOrClear(P::BigWoodExplosion, c.coloredBoxes > 0, std::min(c.coloredBoxes, 5));
    // Needs boxes of 2 or 3 hits, while the big explosion above is reserved for coloured boxes of
    // any kind.
    _reserveOrClear(P::SmallWoodExplosion, c.coloredBoxes > 0 && c.coloredBoxes23 > 0,
                    std::min(c.coloredBoxes23, 5));
    _reserveOrClear(P::Speard, c.spreads > 0, 1);
    _reserveOrClear(P::SpeardExploded, c.spreads > 0, 5);
    _reserveOrClear(P::HitAndRescue, c.hitAndRescue > 0, 10);
    _reserveOrClear(P::Glasses, c.twoHits > 0, 10);
    _reserveOrClear(P::Coconut, c.threeHits > 0, 10);
    _reserveOrClear(P::CoconutExploded, c.threeHits > 0, 5);
    _reserveOrClear(P::WrapJelly, c.wrapJellies > 0, 6);
    _reserveOrClear(P::MagicBoxStandExpleded, c.big4Colors > 0, 2);
    _reserveOrClear(P::MagicStandHit, c.big4Colors > 0, 4);
    _reserveOrClear(P::CansStandExploded, c.big9Hits > 0, 2);
    _reserveOrClear(P::StrongFishExploded, c.strongFish > 0, 5);
    // Here the count is a minimum: a single castle still reserves 3.
    _reserveOrClear(P::CastleExplosion, c.sandcastles > 0, std::max(c.sandcastles, 3));
    _reserveOrClear(P::CastleHit, c.sandcastles > 0, std::max(c.sandcastles, 3));
    _reserveOrClear(P::OnOffChestOpen, c.onOff > 0, std::max(c.onOff, 5));
    _reserveOrClear(P::OnOffExplostion, c.onOff > 0, std::max(c.onOff, 5));
    // Takes the plain count, with no floor or cap, and its pool has no limit: 12 such obstacles
    // reserve 12.
    _reserveOrClear(P::OnOffChestClose, c.onOff > 0, c.onOff);
    _reserveOrClear(P::MetalBoxExploded, c.metalBoxes > 0, std::max(c.metalBoxes, 10));
    _reserveOrClear(P::FallingAfterHitHit, c.fallingAfterHit > 0, 5);
    _reserveOrClear(P::FallingAfterHitExploded, c.fallingAfterHit > 0, 5);
    _reserveOrClear(P::OpenCloseExploded, c.openClose > 0, 5);
}

// The order matters. The drawing tasks belong to the effects, so they are ended through _following
// before this component's own tasks are stopped. With the watchers gone nothing else would return
// the items, so the loop frees them all, including handles that PlayMultiBoost gave to a caller.
void MBGameEffects::EndLevel() {
    _endAllFollowing();
    StopAllTasks();
    for (auto& f : _factories)
        f->FreeAllOccupied();
}

} // namespace Velbo
