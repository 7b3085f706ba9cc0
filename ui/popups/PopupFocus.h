#pragma once
// Keyboard focus inside popups. Tab moves a visible ring forward through the buttons of the
// topmost open popup, Shift+Tab back, both wrapping round; Enter or Space presses the button the
// ring is on, as a tap would. Only the popup enabled last reads the keys, and only in IDLE, so a
// popup waiting under another (the pre-level popup under its buy popup) or entering ignores them.
//
// The order is reading order on screen (rows from the top, left to right in a row); buttons that
// are hidden or not interactable are skipped, and a focused button that goes away loses the ring.
// Nothing shows until the first Tab: mouse players never see the ring.
#include <string>
#include <vector>

namespace Core {
class Button;
class Input;
class Node;
} // namespace Core

namespace Velbo::UI {

class MBPopupBase;

// The popups open now, in the order they were enabled.
class OpenPopups {
  public:
    static void Opened(MBPopupBase* popup);
    static void Closed(MBPopupBase* popup);
    static MBPopupBase* Topmost();
};

class PopupFocus {
  public:
    // The theme sprite of the ring, sliced around the focused button.
    static inline const std::string RING_SPRITE = "Focus.Ring";
    static constexpr float RING_MARGIN = 10.f; // how far the ring stands out of the button

    explicit PopupFocus(MBPopupBase& popup) : _popup(popup) {}
    PopupFocus(const PopupFocus&) = delete;
    PopupFocus& operator=(const PopupFocus&) = delete;

    // Reads Tab, Shift+Tab, Enter and Space for the popup (which must be topmost and in IDLE).
    void HandleKeys(const Core::Input& input);
    // The buttons Tab walks, in order.
    std::vector<Core::Button*> Order() const;
    Core::Button* Focused() const { return _focused; }
    // Moves the ring by step through Order() (1 forward, -1 back).
    void Move(int step);
    // Presses the focused button; false when none is there to press.
    bool Press();
    void Clear();
    Core::Node* Ring() const { return _ring; }

  private:
    bool usable(const Core::Button* b) const;
    void focus(Core::Button* b);

    MBPopupBase& _popup;
    Core::Button* _focused = nullptr;
    Core::Node* _ring = nullptr;
};

} // namespace Velbo::UI
