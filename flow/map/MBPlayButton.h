#pragma once
// The map's play button: it squashes and springs back when the map lets the player play, shakes its
// label, and shows the winning streak's stage as one marker.
#include <vector>

#include "core/Component.h"
#include "core/Math.h"
#include "core/Task.h"
#include "flow/map/MapSounds.h"

namespace Core {
class Button;
class Node;
class ParticleSystem;
class RectTransform;
class Text;
} // namespace Core

namespace Velbo {

class MBPlayButton : public Core::Component {
  public:
    Core::RectTransform* RT = nullptr;
    Core::Button* Btn = nullptr;
    Core::Text* Text = nullptr;
    Core::ParticleSystem* PS = nullptr;   // the glow when it comes alive
    Core::ParticleSystem* PSRB = nullptr; // the burst when a new streak marker shows
    std::vector<Core::Node*> RBStages;    // marker i stands for stage i + 1
    // The label's vertical shake, in the label's units.
    float LabelShakeStrength = 1.f;
    MapSoundFunc Sounds;

    void Awake() override;
    void OnEnable() override;

    // Frame task: squash, the new streak marker (rb_stage > 0), release, glow, label shake.
    Core::Task PlayActive(bool play_sfx, int rb_stage);
    // Shows the marker of stage (none for 0).
    void UpdateRbStage(int stage);
    // The marker shown, 0 for none.
    int ShownRbStage() const;

    Core::Vector2 RestSize() const { return _originalRect; }
    Core::Vector3 LabelRest() const { return _originalTxtPos; }

  private:
    Core::Vector2 _originalRect;
    Core::Vector3 _originalTxtPos;
};

} // namespace Velbo
