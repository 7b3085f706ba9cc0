/*
 * Converts fractions of the measured area into a world position, at start and on each screen
 * change.
 */
#include "ui/fit/MBScreenPositioner.h"

#include "core/Node.h"

namespace Velbo::UI {

void MBScreenPositioner::Start() {
    if (Reporter) ScreenChanged(Reporter->GetData());
}

void MBScreenPositioner::ScreenChanged(const MBScreenChangeReporter::EventData& data) {
    const Core::Vector2 W = data.WorldSize, BL = data.WorldBottomLeft;
    // With a left edge at -5, a width of 10 and a fraction of 0.25, x becomes -2.5.
    node()->SetPosition({BL.x + W.x * RationFromLeft, BL.y + W.y * RationFromBottom, node()->position().z});
}

} // namespace Velbo::UI
