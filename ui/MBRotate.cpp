/*
 * Scales each turn by frame time, so spin speed ignores frame rate.
 */
#include "ui/MBRotate.h"

#include "core/Node.h"
#include "core/Time.h"

namespace Velbo::UI::Animation {

void MBRotate::Update() {
    node()->localRotation += Speed * Core::Time::deltaTime();
}

} // namespace Velbo::UI::Animation
