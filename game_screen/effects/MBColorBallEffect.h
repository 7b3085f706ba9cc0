#pragma once
// A colour ball firing at the bricks of its colour, drawn as the rules' ColorBallBeams
// (gameplay/timelines) paces it: the beams, the in-glow and the explosion show when the timeline
// says; the effect decides nothing of its own.
//
// PlayEffect shuffles the targets in place on the game source given (the caller sees the new order and
// hits them in it) before anything plays. Reports of the routine, stepped once per frame:
// - BEAMARRIVED_TO_CELL: the beam to GetBeamOnCell() has arrived (reported again in every later
//   pass of the ball over its targets, as the timeline reports it).
// - START_EXPLODED, once, when the beams are gone: the consumer blasts the targets now.
// - IN_ANIM ends every frame (GetAnimObject() stays empty: one frame); the routine ends once the
//   explosion has stopped.
#include <memory>
#include <string>
#include <vector>

#include "board/Enums.h"
#include "core/Math.h"
#include "core/Random.h"
#include "core/Task.h"
#include "game_screen/effects/EffectLooks.h"
#include "game_screen/effects/EffectRoutine.h"
#include "game_screen/effects/MyEffect.h"
#include "gameplay/timelines/ColorBallBeams.h"

namespace Core {
class ParticleSystem;
class SpriteRenderer;
} // namespace Core

namespace Velbo {

class MBBeamEffect;

class MBColorBallEffect : public MyEffect {
  public:
    enum class AnimState : int { IN_ANIM = 0, BEAMARRIVED_TO_CELL = 1, START_EXPLODED = 2 };

    static std::unique_ptr<Core::Node> Create(const EffectLooks& looks);

    Core::ParticleSystem* PSSource = nullptr;
    Core::ParticleSystem* PSRAYSIN = nullptr;
    Core::ParticleSystem* PSAUREIN = nullptr;
    Core::ParticleSystem* PSExploded = nullptr;
    Core::ParticleSystem* BricksExploded = nullptr;
    Core::Node* Img = nullptr;
    std::string ImgSprite; // the colour ball's sprite while it shows

    bool IsPlaying() const override;
    void OnDisable() override;

    // Drawing beams someone else advances: BeginShow once, Show every frame after its advance.
    void BeginShow(const ColorBallBeams& beams);
    void Show(const ColorBallBeams& beams);
    void EndShow() override;

    EffectRoutine<AnimState> PlayEffect(int cell_x, int cell_y, std::vector<Core::Vector2Int>& targets,
                                        ECOLOR color_ball, Core::RandomSource& game);

    Core::Vector2Int GetBeamOnCell() const { return _beamOnCellBCell; }
    int GetCallToCheck() const { return _colToCheck; }
    EffectWait GetAnimObject() const { return _animObj; }
    // The targets in the order the beams fly.
    const std::vector<Core::Vector2Int>& Targets() const { return _targets; }
    // Beams in flight or arrived, by target (null: not shot yet).
    const std::vector<MBBeamEffect*>& Beams() const { return _beamsEffect; }

  private:
    EffectRoutine<AnimState> _play(int cell_x, int cell_y, ECOLOR color_ball);
    Core::Task _breathing();

    Core::SpriteRenderer* _imgLook = nullptr;
    Core::Vector3 _centre;
    ECOLOR _colour = ECOLOR::RED;
    ColorBallBeams::Phase _shown = ColorBallBeams::Phase::BEAMS;
    int _colToCheck = -1;
    Core::Vector2Int _beamOnCellBCell{-1, -1};
    std::vector<Core::Vector2Int> _targets;
    std::vector<MBBeamEffect*> _beamsEffect;
    EffectWait _animObj;
    Core::TaskHandle _breath;
};

} // namespace Velbo
