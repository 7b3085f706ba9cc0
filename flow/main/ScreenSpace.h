#pragma once
// Screen-space layers over whichever camera is the main one: a node with this component sits at the
// middle of the main camera's view, its RectTransform spans the screen, and one local unit is one
// reference pixel: Core::UiScale screen pixels, so what hangs in it (the map, the popups, the
// transition cover) is drawn as authored on a 540-wide phone and grows with a larger window in the
// same strip as the game screen's bars. It follows the camera's pixel size every frame, so a resized
// window re-centres and re-sizes the layer (its anchored children follow).
#include "core/Component.h"

namespace Velbo {

class MBFollowMainCamera : public Core::Component {
  public:
    // Screen size in pixels until a main camera gives one.
    int PixelWidth = 540;
    int PixelHeight = 960;

    void Awake() override { Follow(); }
    void LateUpdate() override { Follow(); }
    void Follow();
};

} // namespace Velbo
