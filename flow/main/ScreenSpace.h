#pragma once
// Screen-space layers over whichever camera is the main one: a node with this component maps one
// local unit to one screen pixel, its origin at the middle of the main camera's view, and its
// RectTransform spans the screen. The popups and the transition cover hang under such layers, so
// they stay over the screen shown whatever camera that screen brings.
#include "core/Component.h"

namespace Velbo {

class MBFollowMainCamera : public Core::Component {
  public:
    // Screen size in pixels; the layer's rectangle.
    int PixelWidth = 540;
    int PixelHeight = 960;

    void Awake() override { Follow(); }
    void LateUpdate() override { Follow(); }
    void Follow();
};

} // namespace Velbo
