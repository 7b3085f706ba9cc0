#pragma once
// The stars of a won level: each pops up where it rests, flies into the star chest's button and,
// as it lands, adds one star to the chest.
#include <vector>

#include "core/Component.h"
#include "core/Math.h"
#include "core/Task.h"
#include "flow/map/MapSounds.h"

namespace Core {
class Node;
}

namespace Velbo {

class MBStarChestButton;
class StarsReachedFeature;

class MBStarsAnimation : public Core::Component {
  public:
    std::vector<Core::Node*> Stars;
    MBStarChestButton* StarChestButton = nullptr;
    // Null: the player's star chest.
    StarsReachedFeature* Feature = nullptr;
    MapSoundFunc Sounds;

    void Awake() override;
    void OnEnable() override;

    // Frame task: starsCount stars (at most Stars.size()) launched 0.3 s apart; ends when all landed.
    Core::Task RunAnim(int starsCount);
    int InAnim() const { return _in_anim; }

  private:
    Core::Task flight(Core::Node* star);
    Core::Task pulseButton(float seconds);
    StarsReachedFeature& feature() const;

    Core::Vector3 _starsButtonOriginalScale{1.f, 1.f, 1.f};
    std::vector<Core::Vector3> _originalPos;
    int _in_anim = 0;
};

} // namespace Velbo
