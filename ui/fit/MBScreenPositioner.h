#pragma once
// Places its object at fractions of the area a screen-change reporter measures (0 … 1 from the
// left and from the bottom), keeping its world z; when it starts and on every ScreenChanged.
#include "ui/fit/MBScreenChangeReporter.h"

namespace Velbo::UI {

class MBScreenPositioner : public MBScreenChangeReporter::Reportered {
  public:
    MBScreenChangeReporter* Reporter = nullptr;
    float RationFromBottom = 0.f;
    float RationFromLeft = 0.f;

    void ScreenChanged(const MBScreenChangeReporter::EventData& data) override;
    void Start() override;
};

} // namespace Velbo::UI
