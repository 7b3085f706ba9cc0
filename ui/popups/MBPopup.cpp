/*
 * Ties a popup's enabled time to its place in OpenPopups, feeds it the back key and focus keys
 * each frame, and brackets the entrance with ENTER and IDLE.
 */
#include "ui/popups/MBPopup.h"

#include "core/Engine.h"
#include "ui/popups/PopupEntrance.h"

namespace Velbo::UI {

void MBPopupBase::Update() {
    Core::Engine* e = Core::Engine::Current();
    if (!e) return;
    if (e->input().backPressed()) BackKey();
    if (OpenPopups::Topmost() == this && InIdle()) _focus.HandleKeys(e->input());
}

void MBPopupBase::OnEnable() {
    OpenPopups::Opened(this);
}

void MBPopupBase::OnDisable() {
    OpenPopups::Closed(this);
    // Focus is dropped here, so a reopened popup starts without a ring.
    _focus.Clear();
    ResetBlocker();
}

void MBPopupBase::ResetBlocker() {
    if (TouchBlockerBlack) TouchBlockerBlack->color.a = 0.f;
}

void MBTemplatePopup::XClicked() {
    if (State == EState::IDLE) State = EState::XClicked;
}

Core::Task MBTemplatePopup::PlayEnter() {
    ResetBlocker();
    State = EState::ENTER;
    co_await StandardEntrance(TouchBlockerBlack, PopupContainer);
    State = EState::IDLE;
}

} // namespace Velbo::UI
