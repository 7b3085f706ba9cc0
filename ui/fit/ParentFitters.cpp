/*
 * Resizes, rescales or moves objects to match a parent's rectangle, or a rectangle to match its
 * sprite. ParentSizeFollower finds the parent's rectangle in Start, polls its size delta in Update
 * and passes changes to the subclass's FitTo. MBSpriteRendererRTFitter stands apart: it runs the
 * same Fit at start and in each frame, and Fit itself decides whether anything changed.
 */
#include "ui/fit/ParentFitters.h"

#include <algorithm>

#include "core/Node.h"
#include "core/render/SpriteRenderer.h"
#include "core/widgets/RectTransform.h"
#include "ui/SpriteSizes.h"
#include "ui/fit/FitMath.h"

namespace Velbo::UI {

void ParentSizeFollower::Start() {
    _p_rt = node()->parent() ? node()->parent()->GetComponent<Core::RectTransform>() : nullptr;
    if (!_p_rt) return;
    last_p_rt = _p_rt->sizeDelta;
    FitTo(last_p_rt);
}

void ParentSizeFollower::Update() {
    // While AutoFitter is off last_p_rt is left untouched, so a change made meanwhile is picked up
    // once it is turned on again.
    if (!AutoFitter || !_p_rt) return;
    if (Approximately(_p_rt->sizeDelta, last_p_rt)) return;
    last_p_rt = _p_rt->sizeDelta;
    FitTo(last_p_rt);
}

Core::RectTransform* MBParentRT::GetRT() {
    if (!_rt && node()) _rt = node()->GetComponent<Core::RectTransform>();
    return _rt;
}

void MBParentRT::FitTo(Core::Vector2 P) {
    Core::RectTransform* rt = GetRT();
    if (!rt) return;
    float w = RatioX * P.x, h = RatioY * P.y;
    if (KeepInParentRT) {
        w = std::min(w, P.x);
        h = std::min(h, P.y);
    }
    if (Method == METHOD::CHANGE_RT) {
        // KeepRatio makes the rectangle a square of the smaller side: 80 by 50 becomes 50 by 50.
        if (KeepRatio) w = h = std::min(w, h);
        rt->sizeDelta = {w, h};
        return;
    }
    // A zero side gives the factor 0 instead of a division by zero.
    float sx = rt->sizeDelta.x == 0.f ? 0.f : w / rt->sizeDelta.x;
    float sy = rt->sizeDelta.y == 0.f ? 0.f : h / rt->sizeDelta.y;
    // Here KeepRatio means one factor for both axes, so the rectangle keeps its own proportions.
    if (KeepRatio) sx = sy = std::min(sx, sy);
    node()->localScale = {sx, sy, 0.f};
}

void MBParentRTPositioner::FitTo(Core::Vector2 P) {
    const Core::Vector2 pivot = _p_rt->pivot;
    // Subtracting the pivot's share turns a distance from the parent's corner into a local
    // position: with a width of 200 and pivot 0.5, a ratio of 0 gives -100 and 0.5 gives 0.
    node()->localPosition = {P.x * RatioFromLeft - P.x * pivot.x, P.y * RatioFromBottom - P.y * pivot.y,
                             node()->position().z};
}

void MBSpriteRenderTileSizeByParent::FitTo(Core::Vector2 P) {
    if (!sr) sr = node()->GetComponent<Core::SpriteRenderer>();
    if (!sr || sr->sprite.empty()) return;
    sr->size = {P.x * RatioX, P.y * RatioY};
}

void MBSpriteRendererRTFitter::Start() {
    rt = node()->GetComponent<Core::RectTransform>();
    sr = node()->GetComponent<Core::SpriteRenderer>();
    Fit();
}

void MBSpriteRendererRTFitter::Update() {
    if (AutoFitter) Fit();
}

void MBSpriteRendererRTFitter::Fit() {
    if (!rt || !sr || sr->sprite.empty()) return;
    const std::optional<Core::Vector2> size = SpriteNaturalSize(sr->sprite);
    if (!size) return;
    // The size delta is written only when the sprite or its natural size changes, so a size set
    // elsewhere stays until then.
    if (sr->sprite == _last_sprite && Approximately(*size, _last_s_rect)) return;
    _last_sprite = sr->sprite;
    _last_s_rect = *size;
    rt->sizeDelta = *size;
}

} // namespace Velbo::UI
