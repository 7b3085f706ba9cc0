#include "flow/main/ScreenSpace.h"

#include "core/Camera.h"
#include "core/Node.h"
#include "core/widgets/RectTransform.h"

namespace Velbo {

void MBFollowMainCamera::Follow() {
    Core::Node* n = node();
    if (!n) return;
    if (auto* rt = n->GetComponent<Core::RectTransform>())
        rt->sizeDelta = {static_cast<float>(PixelWidth), static_cast<float>(PixelHeight)};
    Core::Camera* cam = Core::Camera::main();
    if (!cam || PixelHeight <= 0) return;
    const float perPixel = cam->ViewSize().y / static_cast<float>(PixelHeight);
    const Core::Vector3 at = cam->position();
    n->localPosition = {at.x, at.y, 0.f};
    n->localScale = {perPixel, perPixel, 1.f};
}

} // namespace Velbo
