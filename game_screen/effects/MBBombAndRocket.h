#pragma once
// A bomb with rockets, drawn as the rules' BombAndRocketSpin (gameplay/timelines) paces it. Reports
// of PlayEffect, stepped once per frame: IN_ANIM each frame while the bomb and the rocket spin for
// 1 s (GetAnimObject() stays empty: one frame); START_EXPLODED once; then IN_ANIM while PSExploded
// plays; the routine ends.
#include <memory>
#include <string>

#include "core/Math.h"
#include "game_screen/effects/EffectLooks.h"
#include "game_screen/effects/EffectRoutine.h"
#include "game_screen/effects/MyEffect.h"
#include "gameplay/timelines/CombinationTimelines.h"

namespace Core {
class ParticleSystem;
}

namespace Velbo {

class MBBombAndRocket : public MyEffect {
  public:
    enum class AnimState : int { IN_ANIM = 0, START_EXPLODED = 1 };

    static std::unique_ptr<Core::Node> Create(const EffectLooks& looks);

    Core::ParticleSystem* PSSource = nullptr;
    Core::ParticleSystem* PSRAYSIN = nullptr;
    Core::ParticleSystem* PSExploded = nullptr;
    Core::Node* Bomb = nullptr;   // sprite "BombSprite"
    Core::Node* Rocket = nullptr; // sprite "RocketHSprite"

    bool IsPlaying() const override;
    void Awake() override;

    EffectRoutine<AnimState> PlayEffect(int cell_x, int cell_y);
    // Drawing a spin someone else advances: BeginShow once, Show every frame after its advance.
    void BeginShow(const BombAndRocketSpin& spin);
    void Show(const BombAndRocketSpin& spin);
    void EndShow() override;
    EffectWait GetAnimObject() const { return _animObj; }

  private:
    void _hideSpin();

    EffectWait _animObj;
    BombAndRocketSpin::Phase _shown = BombAndRocketSpin::Phase::SPIN;
    Core::Vector3 _bombRest, _rocketRest;
};

} // namespace Velbo
