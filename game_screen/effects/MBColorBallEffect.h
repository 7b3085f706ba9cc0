#pragma once
// A colour ball firing at the bricks of its colour.
//
// PlayEffetc shuffles the targets in place on the game source given (the caller sees the new order and
// hits them in it) before anything plays. Reports of the routine:
// - BEAMARRIVED_TO_CELL: the beam to GetBeamOnCell() has arrived. The k-th beam (k from 1) leaves
//   0.05 * k s after the first step and flies 0.5 s. The routine passes over the targets in order:
//   an arrived one is reported, one not yet arrived makes it wait a frame (IN_ANIM), and passes
//   repeat until every beam has arrived (arrived targets are reported again in every later pass).
// - IN_ANIM: wait on GetAnimObject(): 0.5 s after the last pass, then while PSAUREIN plays.
// - START_EXPLODED, once, when the beams are gone: the consumer blasts the targets now.
// - then IN_ANIM while PSExploded plays; the routine ends.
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

namespace Core {
class ParticleSystem;
}

namespace Velbo {

class MBBeamEffect;

class MBColorBallEffect : public MyEffect {
  public:
    enum class AnimState : int { IN_ANIM = 0, BEAMARRIVED_TO_CELL = 1, START_EXPLODED = 2 };
    static constexpr float BEAM_DELAY_STEP = 0.05f;
    static constexpr float BEAM_FLIGHT = 0.5f;
    static constexpr float AFTER_BEAMS = 0.5f;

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

    EffectRoutine<AnimState> PlayEffetc(int cell_x, int cell_y, std::vector<Core::Vector2Int>& targets,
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
    Core::Task _beamFlight(int i, float delay, Core::Vector3 from, Core::Vector3 to);
    Core::Task _breathing();

    int _colToCheck = -1;
    Core::Vector2Int _beamOnCellBCell{-1, -1};
    std::vector<Core::Vector2Int> _targets;
    std::vector<MBBeamEffect*> _beamsEffect;
    std::vector<bool> _beamArrived;
    EffectWait _animObj;
    Core::TaskHandle _breath;
};

} // namespace Velbo
