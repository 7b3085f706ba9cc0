/*
 * Shows the won popup with the level's number and its goals. Enabling the node starts playEnter,
 * which fills in the texts and pictures, holds the container back until the frame is over and then
 * plays the entrance up to IDLE. The game screen shows, hides and polls the popup through WonSeam.
 */
#include "flow/MBLevelWon.h"

#include <algorithm>
#include <string>

#include "core/Node.h"
#include "core/widgets/RectTransform.h"
#include "game_screen/hud/MBGoalsAssets.h"
#include "level/DataCenter.h"
#include "ui/popups/PopupEntrance.h"

namespace Velbo {

void MBLevelWon::OnEnable() {
    MBPopup::OnEnable();
    StartTask(playEnter());
}

void MBLevelWon::OnDisable() {
    MBPopup::OnDisable();
    // Hidden here as well, so the container is not already up when the node is next enabled.
    if (PopupContainer) PopupContainer->SetActive(false);
}

void MBLevelWon::showGoals() {
    const GameData& data = Data ? *Data : DataCenter::Instance().CurrentGameData;
    if (!data.Level) return; // nothing changes when no level is set
    const auto& goals = data.Level->Goals;
    // Goals beyond the available images are left out, and spare images are hidden.
    const std::size_t shownCount = std::min(goals.size(), Goals.size());
    for (std::size_t i = 0; i < Goals.size(); ++i) {
        Core::UIImage* img = Goals[i];
        if (!img) continue;
        const bool shown = i < shownCount;
        img->node()->SetActive(shown);
        if (!shown) continue;
        img->sprite = MBGoalsAssets::GetAssets(goals[i].GoalType);
        // Centres the row on 0: three goals get offsets -1, 0 and 1, two get -0.5 and 0.5, each
        // times GoalSpacing. With no goals this line is not reached, so shownCount - 1 cannot wrap
        // around.
        const float offset = static_cast<float>(i) - static_cast<float>(shownCount - 1) * 0.5f;
        img->node()->localPosition.x = offset * GoalSpacing;
        if (auto* rt = img->node()->GetComponent<Core::RectTransform>())
            rt->anchoredPosition.x = offset * GoalSpacing;
    }
}

Core::Task MBLevelWon::playEnter() {
    State = EState::ENTER;
    const GameData& data = Data ? *Data : DataCenter::Instance().CurrentGameData;
    if (LevelTxt) LevelTxt->text = "Level " + std::to_string(data.LevelIdx);
    showGoals();
    // The frame that enabled the popup finishes first (the screen under it may still move).
    if (PopupContainer) PopupContainer->SetActive(false);
    co_await Core::EndOfFrame{};
    if (PopupContainer) PopupContainer->SetActive(true);
    // No dimmer is passed, so only the container is given to the entrance.
    co_await Velbo::UI::StandardEntrance(nullptr, PopupContainer);
    State = EState::IDLE;
}

void MBLevelWon::WonSeam::Show(int, int) {
    popup.node()->SetActive(true);
}

void MBLevelWon::WonSeam::Hide() {
    popup.node()->SetActive(false);
}

ILevelWonPopup::State MBLevelWon::WonSeam::GetState() const {
    switch (popup.State) {
    case EState::IDLE:
        return State::IDLE;
    case EState::NextClicked:
        return State::CONTINUE_CLICKED;
    // Whatever is neither IDLE nor NextClicked is reported as still entering.
    default:
        return State::ENTER;
    }
}

} // namespace Velbo
