/*
 * Fits the object to a measured world area, either through its scale or through its size delta.
 * Start, Update and ScreenChanged all lead to Fit, which finds the rectangle and picks FitScale or
 * FitRect by FitMethod. FitScale also records the size delta it worked from, and Update compares
 * against that to notice when the rectangle itself has been resized.
 */
#include "ui/fit/MBScreenFitter.h"

#include <algorithm>
#include <limits>

#include "core/Node.h"
#include "core/widgets/RectTransform.h"
#include "ui/fit/FitMath.h"

namespace Velbo::UI {

void MBScreenFitter::Start() {
    _rt = node()->GetComponent<Core::RectTransform>();
    if (Reporter) Fit(Reporter->GetData());
}

void MBScreenFitter::Update() {
    // Only SCALE depends on the current size delta; RECTTRANSFORM overwrites it, so there is
    // nothing to follow.
    if (FitMethod != EFIT_METHOD::SCALE || !_rt || !Reporter) return;
    if (!Approximately(_rt->sizeDelta, _last_rt_size)) Fit(Reporter->GetData());
}

void MBScreenFitter::ScreenChanged(const MBScreenChangeReporter::EventData& data) {
    Fit(data);
}

void MBScreenFitter::Fit(const MBScreenChangeReporter::EventData& data) {
    // Looked up here too, because ScreenChanged or Fit can be called before Start.
    if (!_rt) _rt = node() ? node()->GetComponent<Core::RectTransform>() : nullptr;
    if (!_rt) return;
    if (FitMethod == EFIT_METHOD::SCALE)
        FitScale(data.WorldSize);
    else
        FitRect(data.WorldSize);
}

void MBScreenFitter::FitScale(Core::Vector2 W) {
    const Core::Vector2 s = _rt->sizeDelta;
    // Stored before the empty check, so Update does not refit an empty rectangle every frame.
    _last_rt_size = s;
    if (s.x == 0.f || s.y == 0.f) return; // nothing to scale to a size
    float L = std::numeric_limits<float>::max();
    // The largest uniform factor at which both sides still fit the area; it caps the two SYNC
    // cases below.
    if (StayInScreen) L = std::min(W.x / s.x, W.y / s.y);
    float fx = 1.f, fy = 1.f;
    switch (RealtiveTo) {
    case ERELATIVE_TO::WIDTH_AND_HEIGHT:
        fx = RatioX * W.x / s.x;
        fy = RatioY * W.y / s.y;
        break;
    case ERELATIVE_TO::SYNC_W_TO_H:
        // One factor for both axes keeps the proportions: a 5 by 5 rectangle in a 10 by 20 area
        // with RatioY 1 wants 4, but L is 2, so it ends 10 by 10.
        fx = fy = std::min(RatioY * W.y / s.y, L);
        break;
    case ERELATIVE_TO::SYNC_H_TO_W:
        fx = fy = std::min(RatioX * W.x / s.x, L);
        break;
    case ERELATIVE_TO::WIDTH:
    case ERELATIVE_TO::HEIGHT:
        break;
    }
    SetWorldScale(*node(), {fx, fy, fx});
}

void MBScreenFitter::FitRect(Core::Vector2 W) {
    float L = std::numeric_limits<float>::max();
    // The SYNC cases make a square, so its side is capped by the area's shorter side: in a 10 by
    // 20 area a wanted height of 20 becomes 10 by 10.
    if (StayInScreen) L = std::min(W.x, W.y);
    float width = 0.f, height = 0.f;
    switch (RealtiveTo) {
    case ERELATIVE_TO::WIDTH_AND_HEIGHT:
        width = RatioX * W.x;
        height = RatioY * W.y;
        if (StayInScreen) {
            width = std::min(width, W.x);
            height = std::min(height, W.y);
        }
        break;
    case ERELATIVE_TO::SYNC_W_TO_H:
        width = height = std::min(RatioY * W.y, L);
        break;
    case ERELATIVE_TO::SYNC_H_TO_W:
        width = height = std::min(RatioX * W.x, L);
        break;
    case ERELATIVE_TO::WIDTH:
    case ERELATIVE_TO::HEIGHT:
        break;
    }
    _rt->sizeDelta = {width, height};
}

} // namespace Velbo::UI
