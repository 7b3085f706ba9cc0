#pragma once
// What the rules and the items show and play on the game screen: one-shot particles through the
// effects component, sounds through the sound player, the squash of landed items on their scene
// node; the rules' timelines (rocket flights, beams, combinations) are handed to the effects, which
// draw them until the rules end them.
#include <functional>
#include <map>
#include <memory>

#include "board/IItemPresentation.h"
#include "core/Task.h"
#include "gameplay/presentation/IGameEffects.h"

namespace Core {
class Component;
class Node;
} // namespace Core

namespace Velbo {

class MBGameEffects;
class MBSFX;

class ScreenGameEffects final : public IGameEffects {
  public:
    explicit ScreenGameEffects(MBGameEffects& fx) : _fx(fx) {}

    void PlayBricksExplosion(Core::Vector2 lp, ECOLOR clr) override;
    void PlayBricksHited(Core::Vector2 lp) override;
    void PlayBoostedCreated(const ABSItem& booster) override;
    void PlayBoostedCreated(Core::Vector2 lp) override;
    void PlayBubbles(Core::Vector2 lp) override;
    void PlayBalloonExploded(Core::Vector2 lp) override;
    void PlayBigWoodExploded(Core::Vector2 lp) override;
    void PlayBigWoodExploded(Core::Vector2 lp, ECOLOR clr) override;
    void PlayMetalBoxExploded(Core::Vector2 lp) override;
    void PlayBulbExploded(Core::Vector2 lp) override;
    void PlayCoconutExploded(Core::Vector2 lp) override;
    void PlaySpeardExplded(Core::Vector2 lp) override;
    void PlayCansStandExploded(Core::Vector2 lp) override;
    void PlayWrapJellyExploded(Core::Vector2 lp) override;
    void PlayStrongFishExplded(Core::Vector2 lp) override;
    void PlayMagicStandExploded(Core::Vector2 lp) override;
    void PlaySandcastleExploded(Core::Vector2 lp) override;
    void PlayOnOffExploded(Core::Vector2 lp) override;
    void PlayFAHExploded(Core::Vector2 lp) override;
    void PlayOpenClodeExploded(Core::Vector2 lp) override;
    void PlayMagicStandHit(Core::Vector2 lp) override;
    void PlayBig9Goal(Core::Vector2 from) override;
    void PlaySpeard(Core::Vector2 lp) override;
    void PlayBombEffetc(Core::Vector2 lp) override;

    // The rules' paced steps, drawn by the effects until the rules end them.
    void ShowRocketFlight(const RocketFlight& flight) override;
    void ShowColorBallBeams(const ColorBallBeams& beams) override;
    void ShowTwoColourBallRings(const TwoColourBallRings& rings) override;
    void ShowBombAndRocketSpin(const BombAndRocketSpin& spin) override;
    void ShowBombAndBombBlast(const BombAndBombBlast& blast) override;
    void TimelineEnded(const void* timeline) override;

  private:
    MBGameEffects& _fx;
};

class ScreenItemPresentation final : public IItemPresentation {
  public:
    // Animations run as frame tasks of owner; sounds go to sfx when there is one.
    ScreenItemPresentation(Core::Component& owner, MBGameEffects& fx, MBSFX* sfx)
        : _owner(owner), _fx(fx), _sfx(sfx) {}
    ~ScreenItemPresentation() override;

    void PlaySmallWoodExploded(Core::Vector2 lp) override;
    void PlaySmallWoodExploded(Core::Vector2 lp, ECOLOR clr) override;
    void PlayCoconutHit(Core::Vector2 lp) override;
    void PlaySandcastleHit(Core::Vector2 lp) override;
    void PlayFAHHit(Core::Vector2 lp) override;
    void PlaySound(std::string_view clip) override;

    AnimationTicket CrushTransform(IVisualHandle& visual, float down_dis,
                                   std::function<void()> on_end) override;
    void StopAnimation(AnimationTicket ticket) override;

  private:
    Core::Task crush(AnimationTicket ticket, Core::Node* node, float down_dis);

    struct Running {
        std::function<void()> onEnd;
        Core::TaskHandle task;
    };
    Core::Component& _owner;
    MBGameEffects& _fx;
    MBSFX* _sfx;
    std::map<AnimationTicket, Running> _running;
    AnimationTicket _next = 1;
};

} // namespace Velbo
