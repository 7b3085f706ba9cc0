#include "ui/popups/PressedLook.h"

#include "core/Node.h"
#include "core/widgets/Button.h"
#include "core/widgets/Graphic.h"

namespace Velbo::UI {

void PressedLook::Update() {
    const Core::Button* button = node()->GetComponent<Core::Button>();
    const bool down = button && button->pressed() && button->interactable;
    if (down == _shown) return;
    if (!down) {
        restore();
        return;
    }
    // Taken at the press, so an animation that moved the button before it is kept.
    _scale = node()->localScale;
    _pressedScale = _scale * SCALE;
    node()->localScale = _pressedScale;
    if (Core::UIImage* image = target()) {
        _colour = image->color;
        _pressedColour = {_colour.r * SHADE, _colour.g * SHADE, _colour.b * SHADE, _colour.a};
        image->color = _pressedColour;
    }
    _shown = true;
}

Core::UIImage* PressedLook::target() const {
    return image ? image : node()->GetComponent<Core::UIImage>();
}

void PressedLook::restore() {
    if (!_shown) return;
    _shown = false;
    // What an animation set meanwhile (a pulse on the button) is its own: left as it is.
    if (node()->localScale == _pressedScale) node()->localScale = _scale;
    if (Core::UIImage* image = target(); image && image->color == _pressedColour) image->color = _colour;
}

} // namespace Velbo::UI
