#include "ui/MBRotate.h"

#include "core/Node.h"
#include "core/Time.h"

namespace Core::UI::Animation {

void MBRotate::Update() {
    node()->localRotation += Speed * Core::Time::deltaTime();
}

} // namespace Core::UI::Animation
