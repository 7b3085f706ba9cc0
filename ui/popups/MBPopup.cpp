#include "ui/popups/MBPopup.h"

#include "core/Engine.h"
#include "ui/popups/PopupEntrance.h"

namespace Velbo::UI {

void MBPopupBase::Update() {
    if (Core::Engine* e = Core::Engine::Current(); e && e->input().backPressed()) BackKey();
}

void MBPopupBase::OnDisable() {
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
