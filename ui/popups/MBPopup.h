#pragma once
// The shape every popup shares: a dimmer that catches the touches behind it, the popup's
// rectangle, and a State that only the popup's buttons move, only from IDLE. The flow that opened
// the popup (its owner) reads State every frame and acts; a popup never acts on the game itself.
//
// The back key is read in the update step while the popup is active; what it does is the popup's
// own (BackKey()); popups that ignore it leave BackKey() empty. The topmost popup in IDLE also reads
// the keyboard's focus keys (PopupFocus.h).
#include "core/Component.h"
#include "core/widgets/Graphic.h"
#include "ui/popups/PopupFocus.h"
#include <functional>

namespace Velbo::UI {

class MBPopupBase : public Core::Component {
  public:
    Core::Graphic* TouchBlockerBlack = nullptr; // full-screen dimmer and touch catcher
    Core::Node* PopupContainer = nullptr;       // the panel that drops in
    std::function<void()> ClickSound;           // played by the buttons that act; may be empty

    MBPopupBase() : _focus(*this) {}

    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override { OpenPopups::Closed(this); }

    // Whether the buttons act now (the popup's State is IDLE).
    virtual bool InIdle() const { return false; }
    PopupFocus& Focus() { return _focus; }

  protected:
    virtual void BackKey() {}
    void Click() const {
        if (ClickSound) ClickSound();
    }
    // Makes the dimmer transparent; done on every entrance and when the popup is closed.
    void ResetBlocker();

  private:
    PopupFocus _focus;
};

// A popup with its own state enumeration; EState has ENTER = 0 and IDLE.
template <class E> class MBPopup : public MBPopupBase {
  public:
    using EState = E;
    EState State = EState::ENTER;
    bool IsIdle() const { return State == EState::IDLE; }
    // Popups whose states have no IDLE say themselves when their buttons act.
    bool InIdle() const override {
        if constexpr (requires { EState::IDLE; })
            return State == EState::IDLE;
        else
            return false;
    }

  protected:
    // What a button does: in IDLE, the click sound and the new state; elsewhere nothing.
    bool Act(EState next) {
        if (State != EState::IDLE) return false;
        Click();
        State = next;
        return true;
    }
};

// The plain popup: a close button and nothing else; the back key closes it. Its close plays no
// sound (the game's popups do).
enum class TemplateState : int { ENTER = 0, XClicked = 1, IDLE = 2 };

class MBTemplatePopup : public MBPopup<TemplateState> {
  public:
    void XClicked();
    // Frame task: the standard entrance, ending in IDLE.
    Core::Task PlayEnter();

  protected:
    void BackKey() override { XClicked(); }
};

} // namespace Velbo::UI
