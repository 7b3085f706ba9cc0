#pragma once
// One beam of a colour ball: a line from the ball to a head that flies to the target cell.
// Playing from when the pool hands it out until Stop().
#include <array>
#include <memory>

#include "core/Colour.h"
#include "core/Math.h"
#include "game_screen/effects/EffectLooks.h"
#include "game_screen/effects/MyEffect.h"

namespace Core {
class LineRenderer;
class ParticleSystem;
} // namespace Core

namespace Velbo {

class MBBeamEffect : public MyEffect {
  public:
    static std::unique_ptr<Core::Node> Create(const EffectLooks& looks);

    // The line's two points, in the board's space.
    std::array<Core::Vector3, 2> LinePoints{};
    Core::ParticleSystem* PSHead = nullptr;

    // Loops the head's particles and starts the line at lfrom, aimed at lto.
    void Aim(Core::Vector3 lfrom, Core::Vector3 lto);
    // Puts the head (and the line's end) at this fraction of the way, as the ball's beams say.
    void Follow(float progress);
    // Stops the head's particles, folds the line to (0, 0) and ends the beam's play.
    void Stop();
    // Stops the head's particles.
    void ResetBeam();
    // Tints the line with the colour of the ball that shoots it.
    void Paint(Core::Colour colour);

  private:
    // The line renderer draws LinePoints, nothing while they are folded.
    void _drawLine();

    Core::LineRenderer* _line = nullptr;
    Core::Vector3 _from, _to;
};

} // namespace Velbo
