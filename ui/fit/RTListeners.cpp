/*
 * Holds the reactions to a size received from an invoker. Each Resize first changes its own
 * rectangle or scale, where it has what it needs, and then calls ReporteSize. That order matters,
 * because ReporteSize reads the rectangle afresh and must pass on the result of the change. A
 * missing rectangle or camera skips the reaction, but ReporteSize is still called.
 */
#include "ui/fit/RTListeners.h"

#include <algorithm>

#include "core/Camera.h"
#include "core/Node.h"
#include "core/widgets/RectTransform.h"
#include "ui/BannerHeight.h"

namespace Velbo::UI {

namespace {
Core::Camera* CameraOr(Core::Camera* given) {
    return given ? given : Core::Camera::main();
}
} // namespace

void JustListener::Resize(float, float) {
    // The received size is ignored; what goes further down is this object's own rectangle size.
    ReporteSize();
}

void RTStretch::Stretch(float p_w, float p_h) {
    if (!Rt()) return;
    // Right and top are negated because they pull inwards from the upper-right corner: for a
    // received width of 200, 0.1 on both sides gives offsets of 20 and -20.
    RT->Stretch({LeftNormal * p_w, BottomNormal * p_h}, {-RightNormal * p_w, -TopNormal * p_h});
}

void RTStretch::Resize(float p_w, float p_h) {
    Stretch(p_w, p_h);
    ReporteSize();
}

void RTCoverScreen::Resize(float, float) {
    const Core::Camera* cam = CameraOr(MainCamera);
    if (Rt() && cam) {
        const float camZ = cam->node() ? cam->node()->position().z : 0.f;
        // Distance along z from camera to object, so the two viewport corners are converted at the
        // object's own depth.
        const float d = node()->position().z - camZ;
        const Core::Vector3 tr = cam->ViewportToWorldPoint({1.f, 1.f, d});
        const Core::Vector3 bl = cam->ViewportToWorldPoint({0.f, 0.f, d});
        RT->anchorMin = {0.f, 0.f};
        RT->anchorMax = {1.f, 1.f};
        RT->sizeDelta = {tr.x - bl.x, tr.y - bl.y};
    }
    ReporteSize();
}

void ScaleFollowRT::ScaleTo(float p_w, float p_h, float w, float h) {
    if (KeapRation) {
        // The smaller factor keeps the whole rectangle inside the received size: 100 by 100 into
        // 300 by 200 gives min(3, 2) = 2.
        const float f = std::min(p_w / w, p_h / h);
        node()->localScale = {f, f, f};
    } else {
        node()->localScale = {p_w / w, p_h / h, 1.f};
    }
}

void ScaleFollowRT::Resize(float p_w, float p_h) {
    if (Rt()) {
        const Core::Rect r = RT->rect();
        ScaleTo(p_w, p_h, r.width, r.height);
    }
    ReporteSize();
}

void ScaleFollowMyRT::Resize(float p_w, float p_h) {
    // Measures by size delta where the base class uses rect(); the two differ when the anchors are
    // stretched.
    if (Rt()) ScaleTo(p_w, p_h, RT->sizeDelta.x, RT->sizeDelta.y);
    ReporteSize();
}

void RTOnAdsBunner::Resize(float, float) {
    const Core::Camera* cam = CameraOr(MainCamera);
    if (cam) {
        const Core::Vector2Int screen{cam->pixelWidth(), cam->pixelHeight()};
        // The height is converted again only when the pixel size changes; otherwise the stored one
        // is reused. The -1 starting values force the first conversion.
        if (!(screen == _last_screen)) {
            _last_screen = screen;
            const float camZ = cam->node() ? cam->node()->position().z : 0.f;
            const float d = node()->position().z - camZ;
            Core::Vector3 bottom = cam->ScreenToWorldPoint({0.f, 0.f, d});
            Core::Vector3 top = cam->ScreenToWorldPoint({0.f, GetBannerHight(), d});
            // Both points go through the parent, so its position cancels out in the subtraction
            // and only its scale and rotation affect the height. Without a parent the height stays
            // in world units.
            if (const Core::Node* parent = node()->parent()) {
                bottom = parent->InverseTransformPoint(bottom);
                top = parent->InverseTransformPoint(top);
            }
            _banner_h = top.y - bottom.y;
        }
    }
    // Applied on every call, even when the conversion was skipped; before any camera was found the
    // strip is 0.
    if (Rt()) RT->Stretch({0.f, _banner_h}, {0.f, 0.f});
    ReporteSize();
}

} // namespace Velbo::UI
