/*
 * Clamps the value, then turns it into the fill's width: both setters end in ApplyFill, which
 * touches only the x anchors.
 */
#include "core/widgets/Slider.h"

#include <algorithm>
#include <cmath>

#include "core/widgets/RectTransform.h"

namespace Core {

void Slider::SetValue(float v) {
    // std::clamp needs its low bound first, so a reversed range such as 10 to 0 is ordered here.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    _value = v;
    ApplyFill();
}

void Slider::SetMaxValue(float v) {
    maxValue = v;
    SetValue(_value);
}

float Slider::normalizedValue() const {
    const float range = maxValue - minValue;
    if (range == 0.f) return 0.f;
    return std::clamp((_value - minValue) / range, 0.f, 1.f);
}

void Slider::ApplyFill() const {
    if (!fillRect) return;
    fillRect->anchorMin.x = 0.f;
    fillRect->anchorMax.x = normalizedValue();
}

} // namespace Core
