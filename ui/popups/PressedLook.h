#pragma once
// A button's pressed look: while the touch that began on it is held there, the button shrinks a
// little and its image darkens; both come back as the touch ends or the button goes away (unless an
// animation of the button's own changed them meanwhile). A tap
// then shows it was taken even when the popup reacts only a moment later, or not at all (a popup
// still entering ignores its buttons).
#include "core/Colour.h"
#include "core/Component.h"
#include "core/Math.h"

namespace Core {
class UIImage;
}

namespace Velbo::UI {

class PressedLook : public Core::Component {
  public:
    static constexpr float SCALE = 0.93f; // of the button's size
    static constexpr float SHADE = 0.82f; // of the image's red, green and blue

    // The image darkened: the button's own when null (a button drawn by a child, as a booster's
    // round plate under its icon, names that child's).
    Core::UIImage* image = nullptr;

    void Update() override;
    void OnDisable() override { restore(); }
    bool Shown() const { return _shown; }

  private:
    void restore();
    Core::UIImage* target() const;

    bool _shown = false;
    Core::Vector3 _scale, _pressedScale;
    Core::Colour _colour, _pressedColour;
};

} // namespace Velbo::UI
