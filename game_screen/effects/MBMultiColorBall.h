#pragma once
// Two or more colour balls: the whole board is reached ring by ring from the tapped cell, drawn as
// the rules' TwoColourBallRings (gameplay/timelines) paces it; the effect decides nothing.
//
// Reports of PlayEffect, stepped once per frame: IN_ANIM through the lead-in (the dark background
// fading in, then the in-glow); START_EXPLODED once; then, for r = 1 .. the largest distance to a
// board edge, EXPLODED_CELL for every board cell of the ring at distance r in ring-walk order
// (GetExplodeCell()), a ring per frame 0.1 s apart; then IN_ANIM while PSExploded plays; the
// routine ends. GetAnimObject() stays empty: every IN_ANIM is one frame.
#include <memory>

#include "core/Math.h"
#include "core/Task.h"
#include "game_screen/effects/EffectLooks.h"
#include "game_screen/effects/EffectRoutine.h"
#include "game_screen/effects/MyEffect.h"
#include "gameplay/timelines/CombinationTimelines.h"

namespace Core {
class ParticleSystem;
class SpriteRenderer;
} // namespace Core

namespace Velbo {

class MBMultiColorBall : public MyEffect {
  public:
    enum class AnimState : int { IN_ANIM = 0, EXPLODED_CELL = 1, START_EXPLODED = 2 };
    static constexpr float FADE_IN = TwoColourBallRings::FADE_IN;
    static constexpr float BG_ALPHA = TwoColourBallRings::BG_ALPHA;
    static constexpr float RING_PAUSE = TwoColourBallRings::RING_PAUSE;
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
    // BG draws BGColor over the whole board.
    void LateUpdate() override;

    EffectRoutine<AnimState> PlayEffect(int cell_x, int cell_y);
    // Drawing rings someone else advances: BeginShow once, Show every frame after its advance.
    void BeginShow(const TwoColourBallRings& rings);
    void Show(const TwoColourBallRings& rings);
    void EndShow() override;

    int GetExplodeCell() const { return _expoldeCellIdx; }
    EffectWait GetAnimObject() const { return _animObj; }

  private:
    Core::Task _fadeBG(float to, float duration);

    Core::SpriteRenderer* _bgLook = nullptr;
    EffectWait _animObj;
    int _expoldeCellIdx = -1;
    TwoColourBallRings::Phase _shown = TwoColourBallRings::Phase::FADE_IN;
};

} // namespace Velbo
