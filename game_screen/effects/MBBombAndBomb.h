#pragma once
// Two bombs combined. Reports of PlayEffetc: IN_ANIM (wait on GetAnimObject(): 1 s, then one frame
// at a time while the effect shakes for 2 s); START_EXPLODED once; then IN_ANIM while PSExploded
// plays; the routine ends.
#include <memory>

#include "game_screen/effects/EffectLooks.h"
#include "game_screen/effects/EffectRoutine.h"
#include "game_screen/effects/MyEffect.h"

namespace Core {
class ParticleSystem;
}

namespace Velbo {

class MBBombAndBomb : public MyEffect {
  public:
    enum class AnimState : int { IN_ANIM = 0, START_EXPLODED = 1 };
    static constexpr float LEAD_IN = 1.f;
    static constexpr float SHAKE = 2.f;

    static std::unique_ptr<Core::Node> Create(const EffectLooks& looks);

    Core::ParticleSystem* PSin = nullptr;
    Core::ParticleSystem* PSExploded = nullptr;

    bool IsPlaying() const override;

    EffectRoutine<AnimState> PlayEffetc(int cell_x, int cell_y);
    EffectWait GetAnimObject() const { return _animObj; }

  private:
    EffectWait _animObj;
};

} // namespace Velbo
