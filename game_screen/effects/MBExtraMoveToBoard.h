#pragma once
// The spark of a leftover move flying onto the board in the magic time, drawn as the rules'
// ExtraMoveSpark (gameplay/timelines) paces it. Reports of PlayEffect, stepped once per frame:
// IN_ANIM each frame of a 0.5 s linear flight from `from` to `to` (world positions, x and y;
// AnimationObj stays empty: one frame); ARRIVED once; then IN_ANIM while MAINPS plays; the routine
// ends.
#include <memory>

#include "core/Math.h"
#include "game_screen/effects/EffectLooks.h"
#include "game_screen/effects/EffectRoutine.h"
#include "game_screen/effects/MyEffect.h"
#include "gameplay/timelines/ExtraMoveSpark.h"

namespace Core {
class ParticleSystem;
class SpriteRenderer;
} // namespace Core

namespace Velbo {

class MBExtraMoveToBoard : public MyEffect {
  public:
    enum class EAnimState : int { IN_ANIM = 0, ARRIVED = 1 };
    static constexpr float FLIGHT = ExtraMoveSpark::FLIGHT;

    static std::unique_ptr<Core::Node> Create(const EffectLooks& looks);

    Core::ParticleSystem* MAINPS = nullptr;
    Core::ParticleSystem* Stars = nullptr;
    EffectWait AnimationObj;

    bool IsPlaying() const override;

    EffectRoutine<EAnimState> PlayEffect(Core::Vector3 from, Core::Vector3 to);
    void OnDisable() override;

  private:
    Core::SpriteRenderer* _spark = nullptr;
};

} // namespace Velbo
