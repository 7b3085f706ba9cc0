#pragma once
// Two or more colour balls: the whole board is reached ring by ring from the tapped cell.
//
// Reports of PlayEffetc: IN_ANIM (wait on GetAnimObject()) through a lead-in (a fade of 0.5 s, then
// while PSAUREIN plays); START_EXPLODED once; then, for r = 1 .. the largest distance to a board
// edge, EXPLODED_CELL for every index of the ring at distance r in ring-walk order (GetExplodeCell();
// indexes off the board included, consumers skip them), each ring followed by a wait of 0.1 s;
// then IN_ANIM while PSExploded plays; the routine ends.
#include <memory>

#include "core/Math.h"
#include "core/Task.h"
#include "game_screen/effects/EffectLooks.h"
#include "game_screen/effects/EffectRoutine.h"
#include "game_screen/effects/MyEffect.h"

namespace Core {
class ParticleSystem;
}

namespace Velbo {

class MBMultiColorBall : public MyEffect {
  public:
    enum class AnimState : int { IN_ANIM = 0, EXPLODED_CELL = 1, START_EXPLODED = 2 };
    static constexpr float FADE_IN = 0.5f;
    static constexpr float BG_ALPHA = 0.6f;
    static constexpr float RING_PAUSE = 0.1f;
    static constexpr float FADE_OUT = 0.3f;

    static std::unique_ptr<Core::Node> Create(const EffectLooks& looks);

    Core::Node* BG = nullptr;
    Core::Color BGColor{0.f, 0.f, 0.f, 0.f}; // what BG shows
    Core::ParticleSystem* PSSource = nullptr;
    Core::ParticleSystem* PSRAYSIN = nullptr;
    Core::ParticleSystem* PSECOLORENVIRMENT = nullptr;
    Core::ParticleSystem* PSScroll = nullptr;
    Core::ParticleSystem* PSAUREIN = nullptr;
    Core::ParticleSystem* PSExploded = nullptr;

    bool IsPlaying() const override;
    void OnDisable() override;

    EffectRoutine<AnimState> PlayEffetc(int cell_x, int cell_y);

    int GetExplodeCell() const { return _expoldeCellIdx; }
    EffectWait GetAnimObject() const { return _animObj; }

  private:
    Core::Task _fadeBG(float to, float duration);

    EffectWait _animObj;
    int _expoldeCellIdx = -1;
};

} // namespace Velbo
