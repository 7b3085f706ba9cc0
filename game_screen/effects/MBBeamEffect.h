#pragma once
// One beam of a colour ball: a line from the ball to a head that flies to the target cell.
// Playing from when the pool hands it out until Stop().
#include <array>
#include <memory>

#include "core/Math.h"
#include "core/Task.h"
#include "game_screen/effects/EffectLooks.h"
#include "game_screen/effects/MyEffect.h"

namespace Core {
class ParticleSystem;
}

namespace Velbo {

class MBBeamEffect : public MyEffect {
  public:
    static std::unique_ptr<Core::Node> Create(const EffectLooks& looks);

    // The line's two points, in the board's space.
    std::array<Core::Vector3, 2> LinePoints{};
    Core::ParticleSystem* PSHead = nullptr;

    // Loops the head's particles and moves the head from lfrom to lto in duration (easeOutExpo),
    // the line's end following it; ends the frame after the head has arrived.
    Core::Task ShootBeam(Core::Vector3 lfrom, Core::Vector3 lto, float duration);
    // Stops the head's particles, folds the line to (0, 0) and ends the beam's play.
    void Stop();
    // Stops the head's particles.
    void ResetBeam();
};

} // namespace Velbo
