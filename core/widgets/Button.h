#pragma once
// A tappable node. Its hit area is the node's RectTransform, else its BoxCollider2D. A click is a
// touch that begins on the button and ends on it while it is interactable; it fires once, at the end
// of the touch: onClick runs (in the input step), clickCount grows and clicked() is true for the rest
// of that frame. Taps go to the topmost hit in draw order (see PointerInput.h).
#include <functional>

#include "core/Component.h"
#include "core/Math.h"

namespace Core {

class Button : public Component {
  public:
    bool interactable = true;
    std::function<void()> onClick;
    int clickCount = 0;

    // The world point is on the button's hit area.
    bool HitTest(Vector3 world) const;
    // Clicked in the current frame.
    bool clicked() const;
    // Held down by the touch in progress.
    bool pressed() const { return _pressed; }

    // Called by the pointer dispatch.
    void Press() { _pressed = true; }
    void Release(bool over);
    void OnDisable() override { _pressed = false; }

  private:
    bool _pressed = false;
    int _clickedFrame = -1;
};

} // namespace Core
