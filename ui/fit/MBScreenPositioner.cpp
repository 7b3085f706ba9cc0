#include "ui/fit/MBScreenPositioner.h"

#include "core/Node.h"

namespace Core::UI {

void MBScreenPositioner::Start() {
    if (Reporter) ScreenChanged(Reporter->GetData());
}

void MBScreenPositioner::ScreenChanged(const MBScreenChangeReporter::EventData& data) {
    const Vector2 W = data.WorldSize, BL = data.WorldBottomLeft;
    node()->SetPosition({BL.x + W.x * RationFromLeft, BL.y + W.y * RationFromBottom, node()->position().z});
}

} // namespace Core::UI
