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
    node()->localScale = _scale * SCALE;
    if (auto* image = node()->GetComponent<Core::UIImage>()) {
        _colour = image->color;
        image->color = {_colour.r * SHADE, _colour.g * SHADE, _colour.b * SHADE, _colour.a};
    }
    _shown = true;
}

void PressedLook::restore() {
    if (!_shown) return;
    _shown = false;
    node()->localScale = _scale;
    if (auto* image = node()->GetComponent<Core::UIImage>()) image->color = _colour;
}

} // namespace Velbo::UI
