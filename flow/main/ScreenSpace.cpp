/*
 * Fits a layer to the main camera, turning its pixel size into reference units and then into world
 * units.
 */
#include "flow/main/ScreenSpace.h"

#include "core/Camera.h"
#include "core/Node.h"
#include "core/widgets/RectTransform.h"
#include "core/widgets/UiScale.h"

namespace Velbo {

void MBFollowMainCamera::Follow() {
    Core::Node* n = node();
    if (!n) return;
    Core::Camera* cam = Core::Camera::main();
    // A camera that has not been told its screen yet (1 x 1) keeps the size given.
    if (cam && cam->pixelWidth() > 1 && cam->pixelHeight() > 1) {
        PixelWidth = cam->pixelWidth();
        PixelHeight = cam->pixelHeight();
    }
    if (PixelWidth <= 0 || PixelHeight <= 0) return;
    const float w = static_cast<float>(PixelWidth), h = static_cast<float>(PixelHeight);
    const float k = Core::UiScale::Of(w, h);
    if (auto* rt = n->GetComponent<Core::RectTransform>()) rt->sizeDelta = {w / k, h / k};
    if (!cam) return;
    // World units for one local unit. With a view 9.6 high, 1920 pixels and k = 2 this gives 0.01,
    // and the 960 unit high rect covers 9.6 again.
    const float perUnit = cam->ViewSize().y / h * k;
    const Core::Vector3 at = cam->position();
    n->localPosition = {at.x, at.y, 0.f};
    n->localScale = {perUnit, perUnit, 1.f};
}

} // namespace Velbo
