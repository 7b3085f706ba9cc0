#pragma once
// Two bombs combined, drawn as the rules' BombAndBombBlast (gameplay/timelines) paces it: a lead-in
// of 1 s, a shake of 2 s, the blast. Reports of PlayEffect, stepped once per frame: IN_ANIM (one
// frame; GetAnimObject() stays empty); START_EXPLODED once; IN_ANIM while PSExploded plays; the
// routine ends.
#include <memory>
#include <vector>

#include "core/Task.h"
#include "game_screen/effects/EffectLooks.h"
#include "game_screen/effects/EffectRoutine.h"
#include "game_screen/effects/MyEffect.h"
#include "gameplay/timelines/CombinationTimelines.h"

namespace Core {
class ParticleSystem;
}

namespace Velbo {

class MBBombAndBomb : public MyEffect {
  public:
    enum class AnimState : int { IN_ANIM = 0, START_EXPLODED = 1 };
    static constexpr float LEAD_IN = BombAndBombBlast::LEAD_IN;
    static constexpr float SHAKE = BombAndBombBlast::SHAKE;

    static std::unique_ptr<Core::Node> Create(const EffectLooks& looks);

    Core::ParticleSystem* PSin = nullptr;
    Core::ParticleSystem* PSExploded = nullptr;
    // The two bombs drawn until they blow ("BombSprite").
    std::vector<Core::Node*> Bombs;

    bool IsPlaying() const override;

    EffectRoutine<AnimState> PlayEffect(int cell_x, int cell_y);
    // Drawing a blast someone else advances: BeginShow once, Show every frame after its advance.
    void BeginShow(const BombAndBombBlast& blast);
    void Show(const BombAndBombBlast& blast);
    void EndShow() override;
    EffectWait GetAnimObject() const { return _animObj; }

  private:
    void _showBombs(bool on);

    EffectWait _animObj;
    Core::Vector3 _rest;
    Core::Task _shake;
    BombAndBombBlast::Phase _shown = BombAndBombBlast::Phase::START;
};

} // namespace Velbo
