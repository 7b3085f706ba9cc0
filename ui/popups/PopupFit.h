#pragma once
// Keeps a popup whole on a short screen. A popup is authored around the centre of the screen-space
// rectangle it stretches over; when that rectangle is smaller than the popup's Content (its panel
// with the ribbon standing out of it and any text around it) plus a margin, the popup's root node
// shrinks as a whole and its rectangle grows by the same factor, so the dimmer still covers the
// whole screen and taps land where things are drawn. Checked every frame, so a resized window
// re-fits a popup that is open.
#include "core/Component.h"
#include "core/Math.h"

namespace Velbo::UI {

class PopupFit : public Core::Component {
  public:
    static constexpr float MARGIN = 12.f; // kept free on every side, in authored pixels

    Core::Vector2 Content; // width and height the popup needs, centred

    void Awake() override { Apply(); }
    void OnEnable() override { Apply(); }
    void Update() override { Apply(); }
    // The root's scale for its parent's rectangle now (1 when it fits as authored).
    float Scale() const;
    void Apply();
};

} // namespace Velbo::UI
