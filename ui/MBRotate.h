#pragma once
// Spins its node about its own z axis by Speed degrees per second of scaled frame time.
#include "core/Component.h"

namespace Velbo::UI::Animation {

class MBRotate : public Core::Component {
  public:
    float Speed = 1.f; // degrees per second

    void Update() override;
};

} // namespace Velbo::UI::Animation
