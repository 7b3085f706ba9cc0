/*
 * Drives the out-of-moves offer from the moment its node is enabled until State says
 * CONTINUE_CLICKED or QUIT. The game screen works through LoseSeam: SetData stores the price, Show
 * enables the node, which starts playEnter, and GetState translates State for polling. Clicks
 * count only in IDLE, or in AYS for continuing and closing. _showBoard is kept apart from State,
 * which stays IDLE while the board is looked at. Disabling the node calls ResetView, which
 * prepares the next offer.
 */
#include "flow/MBLevelLose.h"

#include "core/Node.h"
#include "core/widgets/RectTransform.h"
#include "economy/EconomyManager.h"
#include "ui/Animators.h"
#include "ui/popups/PopupEntrance.h"

namespace Velbo {

using Velbo::UI::Animation::Animators;

// Stages count from 1 and crowns from 0, so stage 2 shows GOCrowns[1] alone. Stage 0, or one
// beyond the list, hides them all.
void MBAYS::UpdateState(int rb_stage) {
    for (std::size_t i = 0; i < GOCrowns.size(); ++i)
        if (GOCrowns[i]) GOCrowns[i]->SetActive(rb_stage > 0 && rb_stage == static_cast<int>(i) + 1);
}

namespace {

void setShown(Core::Component* c, bool shown) {
    if (c && c->node()) c->node()->SetActive(shown);
}

// Where the container sits just outside the left edge of the screen, in its parent's space.
float startLeftOfScreen(const Core::Node& container) {
    // With a parent whose rect starts at -540 and a container 800 wide, the result is -540 - 400 =
    // -940, which puts the right edge of a container centred on its position at -540. A missing
    // RectTransform counts as 0.
    float left = 0.f;
    if (const Core::Node* parent = container.parent())
        if (auto* prt = parent->GetComponent<Core::RectTransform>()) left = prt->rect().x;
    float half = 0.f;
    if (auto* rt = container.GetComponent<Core::RectTransform>()) half = rt->rect().width * 0.5f;
    return left - half;
}

} // namespace

void MBLevelLose::SetData(int mm_cost) {
    // Stored before showNote, which compares the balance with it.
    _price = mm_cost;
    for (Core::Text* t : {CoinsCount, AysCoinsCount})
        if (t) t->text = std::to_string(mm_cost);
    showNote();
}

void MBLevelLose::showNote() {
    if (!NotEnoughCoins) return;
    const int balance = Balance ? Balance() : EconomyManager::Instance().Coins();
    // A balance equal to the price covers it: at a price of 900 the note shows for 899 and not for
    // 900.
    NotEnoughCoins->SetActive(balance < _price);
}

void MBLevelLose::ResetView() {
    if (TapHere) {
        // Transparent, so that the entrance can fade the hint in from nothing.
        TapHere->color.a = 0.f;
        TapHere->text = TapToSee;
    }
    ResetBlocker();
    if (TouchBlockerBlack) TouchBlockerBlack->node()->SetActive(true);
    setShown(GameBlackWindow, false);
    setShown(ReturnToPopup, false);
    setShown(ShowBoard, true);
    _showBoard = false;
}

void MBLevelLose::OnEnable() {
    MBPopup::OnEnable();
    StartTask(playEnter());
}

void MBLevelLose::OnDisable() {
    MBPopup::OnDisable();
    ResetView();
}

Core::Task MBLevelLose::playEnter() {
    // ResetView leaves these three nodes alone, so the entrance puts them right: the last offer
    // may have ended on the confirmation panel, or with the container hidden for the board view.
    if (Plus5Moves) Plus5Moves->SetActive(true);
    if (Ays) Ays->SetActive(false);
    if (PopupContainer) PopupContainer->SetActive(true);
    // Checked again here because the balance may have changed since SetData.
    showNote();
    State = EState::ENTER;
    std::vector<Velbo::UI::Animation::IAnimationPtr> parts;
    Velbo::UI::Animation::AnimPtr<Core::Colour> shade, hint;
    Velbo::UI::Animation::AnimPtr<Core::Vector3> slide;
    if (TouchBlockerBlack) {
        shade = Animators::AnimateColorA(TouchBlockerBlack->color, Velbo::UI::POPUP_SHADE_ALPHA,
                                         Velbo::UI::POPUP_SHADE_SECONDS);
        parts.push_back(shade);
    }
    if (PopupContainer) {
        const float startX = startLeftOfScreen(*PopupContainer);
        PopupContainer->localPosition = {startX, 0.f, 0.f};
        slide = Animators::AnimateVecotor({startX, 0.f, 0.f}, {}, Velbo::UI::POPUP_DROP_SECONDS,
                                          Animators::easeOutBack);
        parts.push_back(slide);
    }
    if (TapHere) {
        hint = Animators::AnimateColorA(TapHere->color, 1.f, 1.f);
        parts.push_back(hint);
    }
    // Stepping the group advances its parts; shade, slide and hint are kept beside it to read
    // their values, and stay null where the widget is missing.
    auto all = Animators::RunInParallel(std::move(parts));
    for (;;) {
        co_await Core::NextFrame{};
        const bool running = all->Step();
        if (shade) TouchBlockerBlack->color = shade->Current();
        if (slide) PopupContainer->localPosition = slide->Current();
        if (hint) TapHere->color = hint->Current();
        // Leaving only after the values are copied makes sure the last step reaches the widgets.
        if (!running) break;
    }
    State = EState::IDLE;
}

void MBLevelLose::TapHereClicked() {
    if (State != EState::IDLE) return;
    Click();
    _showBoard = !_showBoard;
    if (TapHere) TapHere->text = _showBoard ? TapToReturn : TapToSee;
    if (TouchBlockerBlack) TouchBlockerBlack->node()->SetActive(!_showBoard);
    if (PopupContainer) PopupContainer->SetActive(!_showBoard);
    setShown(GameBlackWindow, _showBoard);
    setShown(ReturnToPopup, _showBoard);
    setShown(ShowBoard, !_showBoard);
}

void MBLevelLose::XClicked() {
    if (State == EState::AYS) {
        State = EState::QUIT; // closing the confirmation gives up
        return;
    }
    if (State != EState::IDLE) return;
    Click();
    const int stage = StreakStage ? StreakStage() : 0;
    // A running streak leads to the confirmation first; without one, closing quits at once.
    if (stage > 0) {
        if (AYSmb) AYSmb->UpdateState(stage);
        if (Plus5Moves) Plus5Moves->SetActive(false);
        if (Ays) Ays->SetActive(true);
        State = EState::AYS;
    } else {
        State = EState::QUIT;
    }
}

void MBLevelLose::BackKey() {
    // While the board is looked at the popup is away: the back key brings it back first, so that
    // giving up (or its confirmation) is never decided out of sight.
    if (_showBoard) {
        TapHereClicked();
        return;
    }
    XClicked();
}

void MBLevelLose::ContinueClicked() {
    // The offer and the confirmation each have a continue, hence the two states.
    if (State != EState::IDLE && State != EState::AYS) return;
    Click();
    State = EState::CONTINUE_CLICKED;
}

void MBLevelLose::LoseSeam::Show() {
    popup.node()->SetActive(true);
}

void MBLevelLose::LoseSeam::Hide() {
    popup.node()->SetActive(false);
}

ILevelLosePopup::State MBLevelLose::LoseSeam::GetState() const {
    switch (popup.State) {
    case EState::ENTER:
        return State::ENTER;
    case EState::CONTINUE_CLICKED:
        return State::CONTINUE_CLICKED;
    case EState::QUIT:
        return State::QUIT;
    default:
        // AYS lands here too, so the lost flow keeps waiting while the player decides.
        return State::IDLE; // the offer or its confirmation is up
    }
}

} // namespace Velbo
