/*
 * Joins the game screen to the main flow. Init hangs callbacks on MBGame; after that BeforeEnter
 * seeds and starts a level, OpenSettings runs the settings popup as a task, and a level's end is
 * passed on to MainFlow. InputHeld is the state shared with the game: it is on while the popup is
 * open, on again after a retry or back pick, and released by AfterExit.
 */
#include "flow/main/GameScreenEntry.h"

#include "core/Camera.h"
#include "core/Node.h"
#include "flow/MBGameSettings.h"
#include "flow/MBPopups.h"
#include "flow/main/MainFlow.h"
#include "game_screen/flows/EndCardPopup.h"
#include "game_screen/layout/GameScreenLayout.h"
#include "game_screen/screen/GameScreen.h"
#include "level/DataCenter.h"

namespace Velbo {

MBGame& MBGameScreenEntry::Game() const {
    // Screen is not checked here, so callers must know it is set.
    return Screen->Game();
}

void MBGameScreenEntry::showScreen(bool shown) {
    if (!Screen) return;
    Screen->Layout().Root().SetActive(shown);
    // The sound players stay: the map and the popups play their clips through them.
    for (Core::Node* part : Screen->Root().children())
        if (part->name() != "Sounds" && part->name() != "Music") part->SetActive(shown);
}

void MBGameScreenEntry::Init() {
    if (!Screen) return;
    MBGame& game = Screen->Game();
    game.OpenSettings = [this] {
        // _settingsOpen stops a second popup; InputHeld also refuses one after a pick, while the
        // flow is leaving the level.
        if (!_settingsOpen && !Game().InputHeld) StartTask(settingsFlow());
    };
    game.OnLevelEnd = [this](MBGame::Outcome outcome) {
        // Called first, and even when there is no MainFlow.
        if (OnLevelEnd) OnLevelEnd(outcome);
        MainFlow* flow = MainFlow::Instance;
        if (!flow) return;
        if (outcome == MBGame::Outcome::WON)
            flow->LevelWon(3, Game().NewRbStage());
        else
            flow->LevelLose();
    };
}

void MBGameScreenEntry::OnDestroy() {
    if (!Screen) return;
    Screen->Game().SetEndPopups(&Screen->EndCard().WonPopup(), &Screen->EndCard().LosePopup());
}

Core::Task MBGameScreenEntry::BeforeEnter() {
    if (!Screen) co_return;
    Screen->Camera().MakeMain();
    _levelSeed = Seed;
    // Moved on before the wait, with unsigned wrap-around: a Seed of 1 deals this level with 1 and
    // leaves 7806831264735756412 for the next.
    Seed = Seed * 6364136223846793005ull + 1442695040888963407ull;
    MBGame& game = Screen->Game();
    game.Seed = _levelSeed;
    Screen->HideEndCard();
    co_await game.BeforeEnter();
}

void MBGameScreenEntry::AfterExit() {
    _settingsOpen = false;
    // A settings flow stopped here does not reach its own closing lines, so the flag, the popup
    // and the held input are all reset in this method.
    StopAllTasks();
    if (Popups && Popups->GameSettings) Popups->GameSettings->node()->SetActive(false);
    if (Screen) {
        Screen->Game().InputHeld = false;
        Screen->Game().AfterExit();
        Screen->HideEndCard();
    }
}

Core::Task RunLevelSettings(MBGame& game, MBPopups& popups, MBGameSettings::EState& chosen) {
    using S = MBGameSettings::EState;
    // Stands as the answer when there is no popup or the level ends under it, so the caller then
    // does nothing.
    chosen = S::XClicked;
    MBGameSettings* settings = popups.GameSettings;
    if (!settings) co_return;
    game.InputHeld = true;
    popups.PlaySound("PopupIn");
    settings->node()->SetActive(true);
    // The entrance runs as the popup's own task, so a pick is noticed even while it plays.
    settings->StartTask(settings->PlayEnter());
    while (settings->State != S::XClicked && settings->State != S::RETRY && settings->State != S::BACK) {
        if (game.IsOver()) break; // the level ended under the popup
        co_await Core::NextFrame{};
    }
    // Tested again because the level may be over by the time a pick is seen; the pick is then
    // dropped.
    if (!game.IsOver()) chosen = settings->State;
    settings->node()->SetActive(false);
    game.InputHeld = false;
}

Core::Task MBGameScreenEntry::settingsFlow() {
    if (!Popups || !Screen) co_return;
    MBGame& game = Screen->Game();
    _settingsOpen = true;
    MBGameSettings::EState picked{};
    co_await RunLevelSettings(game, *Popups, picked);
    _settingsOpen = false;
    MainFlow* flow = MainFlow::Instance;
    if (!flow || game.IsOver()) co_return;
    using S = MBGameSettings::EState;
    if (picked == S::RETRY) {
        // The retry rule reads the moves left of the level being given up.
        DataCenter::Instance().CurrentGameData.MovesLeft = game.Session().Data().MovesLeft;
        // RunLevelSettings has just released the input; it is held again so that the level takes
        // no moves while the flow replaces it.
        game.InputHeld = true;
        flow->LevelRetry();
    } else if (picked == S::BACK) {
        game.InputHeld = true;
        flow->GameAskGoToMap();
    }
}

} // namespace Velbo
