#pragma once
// The fireworks shown after a won level: the screen darkens, each entry's rocket rises from the
// bottom middle to a random point of the upper half and bursts with a flash, then the
// level-complete text rises from under the screen and, when the last burst is over, falls out again. Every
// activation starts the show afresh; its owner polls State.
#include <vector>

#include "core/Component.h"
#include "core/Math.h"
#include "core/Task.h"

namespace Core {
class Graphic;
class Node;
class ParticleSystem;
class RandomSource;
} // namespace Core

namespace Velbo {

class IGameSounds;

class MBMagicTimeFireworks : public Core::Component {
  public:
    enum class EState { IDLE = 0, TEXT_START_FALLING = 1, FINISH = 2 };

    struct FireworksShooting {
        Core::ParticleSystem* Shooting = nullptr; // the rising rocket
        Core::ParticleSystem* Firework = nullptr; // the burst
        Core::ParticleSystem* Light = nullptr;    // the flash as it bursts
    };

    static constexpr float SHADE_ALPHA = 0.8f;
    static constexpr float SHADE_SECONDS = 0.2f;
    static constexpr float SHOT_SECONDS = 0.5f;
    static constexpr float SHOT_GAP = 0.3f;
    static constexpr float TEXT_SECONDS = 0.5f;

    Core::Graphic* BlackBG = nullptr;
    std::vector<FireworksShooting> FWS;
    // The visible screen in the local space of the shots' parent (this node): left, bottom, width,
    // height. The text's parent is this node too.
    Core::Vector2 ScreenMin;
    Core::Vector2 ScreenSize;
    Core::Node* TextLevelCompleated = nullptr;
    float TextHeight = 60.f;
    IGameSounds* Sounds = nullptr;
    Core::RandomSource* Looks = nullptr;

    EState State = EState::IDLE;

    void OnEnable() override;

  private:
    Core::Task show();
    Core::Task shot(FireworksShooting fw, Core::Vector3 from, Core::Vector3 to, float seconds);
    void reset();
};

} // namespace Velbo
