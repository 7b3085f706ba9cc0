/*
 * Adapters between the game's presentation interfaces and the screen's effects component and sound
 * player. ScreenGameEffects keeps no state of its own and passes each call straight on.
 * ScreenItemPresentation does the same for particles and sounds, but it also tracks the squash
 * animations it starts, in a map keyed by ticket. CrushTransform() adds an entry, and crush()
 * removes it at the end or StopAnimation() removes it earlier. Whichever removes it decides
 * whether the end callback runs.
 */
#include "game_screen/screen/ScreenPresentation.h"

#include "board/ABSItem.h"
#include "core/Component.h"
#include "core/Node.h"
#include "game_screen/anim/ItemUIAnimations.h"
#include "game_screen/cells/SceneVisualPool.h"
#include "game_screen/effects/MBGameEffects.h"
#include "game_screen/sound/MBSFX.h"

namespace Velbo {

void ScreenGameEffects::PlayBricksExplosion(Core::Vector2 lp, ECOLOR clr) {
    _fx.PlayBricksExplosion(lp, clr);
}
void ScreenGameEffects::PlayBricksHited(Core::Vector2 lp) {
    _fx.PlayBricksHited(lp);
}
void ScreenGameEffects::PlayBoostedCreated(const ABSItem& booster) {
    // An item stands at its cell's lower-left corner: the sparkle goes to the cell's middle.
    _fx.PlayBoostedCreated(booster.GetPosition() + Core::Vector2{0.5f, 0.5f});
}
// Plays at the point as given, without the half-cell shift of the overload above: a booster
// standing at (3, 4) sparkles at (3.5, 4.5) there, while lp (3, 4) stays (3, 4) here.
void ScreenGameEffects::PlayBoostedCreated(Core::Vector2 lp) {
    _fx.PlayBoostedCreated(lp);
}
void ScreenGameEffects::PlayBubbles(Core::Vector2 lp) {
    _fx.PlayBubbles(lp);
}
void ScreenGameEffects::PlayBalloonExploded(Core::Vector2 lp) {
    _fx.PlayBalloonExploded(lp);
}
void ScreenGameEffects::PlayBigWoodExploded(Core::Vector2 lp) {
    _fx.PlayBigWoodExploded(lp);
}
void ScreenGameEffects::PlayBigWoodExploded(Core::Vector2 lp, ECOLOR clr) {
    _fx.PlayBigWoodExploded(lp, clr);
}
void ScreenGameEffects::PlayMetalBoxExploded(Core::Vector2 lp) {
    _fx.PlayMetalBoxExploded(lp);
}
void ScreenGameEffects::PlayBulbExploded(Core::Vector2 lp) {
    _fx.PlayBulbExploded(lp);
}
void ScreenGameEffects::PlayCoconutExploded(Core::Vector2 lp) {
    _fx.PlayCoconutExploded(lp);
}
void ScreenGameEffects::PlaySpeardExplded(Core::Vector2 lp) {
    _fx.PlaySpeardExplded(lp);
}
void ScreenGameEffects::PlayCansStandExploded(Core::Vector2 lp) {
    _fx.PlayCansStandExploded(lp);
}
void ScreenGameEffects::PlayWrapJellyExploded(Core::Vector2 lp) {
    _fx.PlayWrapJellyExploded(lp);
}
void ScreenGameEffects::PlayStrongFishExplded(Core::Vector2 lp) {
    _fx.PlayStrongFishExplded(lp);
}
void ScreenGameEffects::PlayMagicStandExploded(Core::Vector2 lp) {
    _fx.PlayMagicStandExploded(lp);
}
void ScreenGameEffects::PlaySandcastleExploded(Core::Vector2 lp) {
    _fx.PlaySandcastleExploded(lp);
}
void ScreenGameEffects::PlayOnOffExploded(Core::Vector2 lp) {
    _fx.PlayOnOffExploded(lp);
}
void ScreenGameEffects::PlayFAHExploded(Core::Vector2 lp) {
    _fx.PlayFAHExploded(lp);
}
void ScreenGameEffects::PlayOpenClodeExploded(Core::Vector2 lp) {
    _fx.PlayOpenClodeExploded(lp);
}
void ScreenGameEffects::PlayMagicStandHit(Core::Vector2 lp) {
    _fx.PlayMagicStandHit(lp);
}
// Has no particles of its own: it borrows the uncoloured big wood explosion.
void ScreenGameEffects::PlayBig9Goal(Core::Vector2 from) {
    _fx.PlayBigWoodExploded(from);
}
void ScreenGameEffects::PlaySpeard(Core::Vector2 lp) {
    _fx.PlaySpeard(lp);
}
void ScreenGameEffects::PlayBombEffetc(Core::Vector2 lp) {
    _fx.PlayBombEffetc(lp);
}

void ScreenGameEffects::ShowRocketFlight(const RocketFlight& flight) {
    _fx.FollowRocketFlight(flight);
}
void ScreenGameEffects::ShowColorBallBeams(const ColorBallBeams& beams) {
    _fx.FollowColorBallBeams(beams);
}
void ScreenGameEffects::ShowTwoColourBallRings(const TwoColourBallRings& rings) {
    _fx.FollowTwoColourBallRings(rings);
}
void ScreenGameEffects::ShowBombAndRocketSpin(const BombAndRocketSpin& spin) {
    _fx.FollowBombAndRocketSpin(spin);
}
void ScreenGameEffects::ShowBombAndBombBlast(const BombAndBombBlast& blast) {
    _fx.FollowBombAndBombBlast(blast);
}
// The timeline comes as an untyped pointer, so this one call ends any of the kinds shown above.
void ScreenGameEffects::TimelineEnded(const void* timeline) {
    _fx.EndFollowing(timeline);
}

// The tasks belong to _owner, not to this object, and crush() touches _running when it resumes.
// They are stopped here so that none resumes after the map is gone; their end callbacks are not
// called.
ScreenItemPresentation::~ScreenItemPresentation() {
    for (auto& [ticket, run] : _running)
        run.task.Stop();
}

void ScreenItemPresentation::PlaySmallWoodExploded(Core::Vector2 lp) {
    _fx.PlaySmallWoodExploded(lp);
}
void ScreenItemPresentation::PlaySmallWoodExploded(Core::Vector2 lp, ECOLOR clr) {
    _fx.PlaySmallWoodExploded(lp, clr);
}
void ScreenItemPresentation::PlayCoconutHit(Core::Vector2 lp) {
    _fx.PlayCoconutHit(lp);
}
void ScreenItemPresentation::PlaySandcastleHit(Core::Vector2 lp) {
    _fx.PlaySandcastleHit(lp);
}
void ScreenItemPresentation::PlayFAHHit(Core::Vector2 lp) {
    _fx.PlayFAHHit(lp);
}
void ScreenItemPresentation::PlaySound(std::string_view clip) {
    if (_sfx) _sfx->Play(clip);
}

// Answers 0 when nothing was started, and on_end is then never called. Real tickets count up from
// 1, so 0 cannot be mistaken for a running animation.
AnimationTicket ScreenItemPresentation::CrushTransform(IVisualHandle& visual, float down_dis,
                                                       std::function<void()> on_end) {
    Core::Node* node = SceneVisualPool::NodeOf(&visual);
    if (visual.IsFreed() || !node) return 0;
    const AnimationTicket ticket = _next++;
    auto& run = _running[ticket];
    // The callback waits in the map rather than in the coroutine, so StopAnimation() can drop it
    // together with the entry.
    run.onEnd = std::move(on_end);
    run.task = _owner.StartTask(crush(ticket, node, down_dis));
    if (!run.task.IsValid()) {
        _running.erase(ticket);
        return 0;
    }
    return ticket;
}

Core::Task ScreenItemPresentation::crush(AnimationTicket ticket, Core::Node* node, float down_dis) {
    co_await ItemUIAnimations::CrushTransform(node, down_dis);
    // Looked up again by ticket after the wait, because the entry may have been removed in the
    // meantime.
    auto it = _running.find(ticket);
    if (it == _running.end()) co_return;
    // The callback is moved out and the entry erased before the call. The callback may then start
    // or stop animations freely: stopping its own ticket finds nothing, and does not stop the task
    // it is running in.
    auto onEnd = std::move(it->second.onEnd);
    _running.erase(it);
    if (onEnd) onEnd();
}

// A ticket that is 0, finished or already stopped is ignored. A stopped animation's callback is
// discarded without being called, so a caller waiting for it must do its own follow-up.
void ScreenItemPresentation::StopAnimation(AnimationTicket ticket) {
    auto it = _running.find(ticket);
    if (it == _running.end()) return;
    it->second.task.Stop();
    _running.erase(it);
}

} // namespace Velbo
