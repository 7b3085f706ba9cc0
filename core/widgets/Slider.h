#pragma once
// A value between minValue and maxValue shown by a fill rectangle: the fill's anchorMax.x follows the
// normalised value (fill anchored from the left), set whenever the value is set and each Update.
#include "core/Component.h"

namespace Core {

class RectTransform;

class Slider : public Component {
  public:
    float minValue = 0.f;
    float maxValue = 1.f;
    bool wholeNumbers = false;
    RectTransform* fillRect = nullptr;

    float value() const { return _value; }
    // Clamped to min..max (and rounded when wholeNumbers).
    void SetValue(float v);
    // 0..1 across the range; 0 when the range is empty.
    float normalizedValue() const;
    void SetMaxValue(float v);

    void Update() override { ApplyFill(); }

  private:
    void ApplyFill() const;
    float _value = 0.f;
};

} // namespace Core
