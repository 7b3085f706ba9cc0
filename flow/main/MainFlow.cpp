/*
 * Moves the app between the map and the game screen with one frame task at a time. Start picks the
 * first screen, and the public calls start their coroutine through Run. GoToGame and GoToMap step
 * the transition by hand, so that they can do work while its status is OUT. LevelWonFlow and
 * LostFlow finish by awaiting one of those two inside the same task, so Busy holds until the swap
 * is over. What the next screen needs is left in DataCenter before or during the swap.
 */
#include "flow/main/MainFlow.h"

#include "core/Node.h"
#include "economy/RoyalBlastFeature.h"
#include "flow/MBPopups.h"
#include "flow/MBStartGame.h"
#include "game_screen/flows/LevelEndSeams.h"
#include "game_screen/flows/MBMagicTimeFireworks.h"
#include "level/DataCenter.h"
#include "services/AdsManager.h"
#include "services/VBAnalytics.h"
#include "storage/VBStorage.h"
#include "ui/screens/Transitions.h"

namespace Velbo {

MainFlow* MainFlow::Instance = nullptr;

void MainFlow::Awake() {
    Instance = this;
}

void MainFlow::OnDestroy() {
    // A newer MainFlow may already have taken Instance, and destroying an older one must not clear
    // it.
    if (Instance == this) Instance = nullptr;
}

void MainFlow::Start() {
    if (MBPopups::Instance) MBPopups::Instance->Init();
    if (InitScreens) InitScreens();
    if (Game && Game->node()) Game->node()->SetActive(false);
    if (Map && Map->node()) Map->node()->SetActive(false);

    DataCenter& dc = DataCenter::Instance();
    // A player still on level 1 goes straight into it. From level 2 on the map comes first, with
    // the star and stage fields cleared so that no old reward is found there.
    if (VBStorage::Instance().OpenedLevel.Value == 1) {
        dc.CurrentGameData.LevelIdx = 1;
        Run(GoToGame());
        return;
    }
    RoyalBlastFeature::Instance().MainSceneStarted(VBStorage::Instance().OpenedLevel.Value);
    dc.CurrentMapData.StarsFromGame = 0;
    dc.CurrentMapData.NewRoyalBlastStage = false;
    Run(GoToMap());
}

bool MainFlow::Busy() const {
    return !_flow.IsDone();
}

void MainFlow::Run(Core::Task flow) {
    // Only the newest handle is kept, so Busy speaks for the flow started last.
    _flow = StartTask(std::move(flow));
}

Core::Task MainFlow::GoToGame() {
    // With opened level 2 neither the banner nor the interstitial is tried; with 3 both are.
    const bool ads = VBStorage::Instance().OpenedLevel.Value > 2;
    if (ads) AdsManager::Instance().ShowBanner();
    Core::Task swap = Transitior->GetTransition(_current, Game);
    while (swap.Step()) {
        if (Transitior->GetStatus() == MBTransitiorStatus::OUT) {
            // Only this loop steps the swap, so it stands still during the half second after a
            // shown interstitial. The level is then in place before the next Step.
            if (ads && AdsManager::Instance().ShowInter()) co_await Core::Seconds{0.5f};
            GameData& game = DataCenter::Instance().CurrentGameData;
            game.Level = DataCenter::Instance().LevelSetData.GetLevel(game.LevelIdx);
            VBAnalytics::Instance().LevelStart();
        }
        co_await Core::NextFrame{};
    }
    _current = Game;
}

Core::Task MainFlow::GoToMap() {
    Core::Task swap = Transitior->GetTransition(_current, Map);
    while (swap.Step()) {
        if (Transitior->GetStatus() == MBTransitiorStatus::OUT)
            DataCenter::Instance().CurrentMapData.SUBoost.clear();
        co_await Core::NextFrame{};
    }
    _current = Map;
}

void MainFlow::MapAskPlayGame() {
    DataCenter::Instance().CurrentGameData.LevelIdx = VBStorage::Instance().OpenedLevel.Value;
    Run(GoToGame());
}

void MainFlow::GameAskGoToMap() {
    MapData& map = DataCenter::Instance().CurrentMapData;
    map.StarsFromGame = 0;
    map.NewRoyalBlastStage = false;
    Run(GoToMap());
}

void MainFlow::LevelWon(int stars, bool newRbStage) {
    Run(LevelWonFlow(stars, newRbStage));
}

Core::Task MainFlow::LevelWonFlow(int stars, bool newRbStage) {
    if (MBMagicTimeFireworks* fw = Fireworks) {
        // Off and then on gives a real activation even when the node was already active.
        fw->node()->SetActive(false);
        fw->node()->SetActive(true);
        Core::Until finished{[fw] { return fw->State == MBMagicTimeFireworks::EState::FINISH; }};
        co_await finished;
    }
    MBPopups* popups = MBPopups::Instance;
    // Rate-us and the interstitial exclude each other: ShowInter is reached only when the prompt
    // did not open and the opened level is at least 3. The one second pause follows only an ad
    // that was shown.
    if (popups && popups->TryOpenRateUs()) {
        Core::While rating{[popups] { return popups->InRateUsFlow; }};
        co_await rating;
    } else if (VBStorage::Instance().OpenedLevel.Value >= 3 && AdsManager::Instance().ShowInter()) {
        co_await Core::Seconds{1.f};
    }
    if (ILevelWonPopup* popup = WonPopup) {
        if (!GameShowsWonPopup) {
            if (MBPopups::Instance) MBPopups::Instance->PlaySound("PopupIn");
            popup->Show(stars, DataCenter::Instance().CurrentGameData.Score);
        }
        Core::Until next{[popup] { return popup->GetState() == ILevelWonPopup::State::CONTINUE_CLICKED; }};
        co_await next;
        popup->Hide();
    }
    if (Fireworks) Fireworks->node()->SetActive(false);
    MapData& map = DataCenter::Instance().CurrentMapData;
    // Written before the swap, because GoToMap leaves both fields as they are.
    map.StarsFromGame = stars;
    map.NewRoyalBlastStage = newRbStage;
    co_await GoToMap();
}

void MainFlow::LevelLose() {
    VBAnalytics::Instance().LevelLose();
    VBStorage& storage = VBStorage::Instance();
    storage.LastLevelRetries.SetValue(storage.LastLevelRetries.Value + 1);
    VBAnalytics::Instance().CrashLog("MainFlow:_levelLoseFlow");
    Run(LostFlow());
}

void MainFlow::LevelRetry() {
    VBAnalytics::Instance().LevelRetry();
    if (DataCenter::Instance().CurrentGameData.MovesLeft <= 10) {
        VBStorage& storage = VBStorage::Instance();
        storage.LastLevelRetries.SetValue(storage.LastLevelRetries.Value + 1);
    }
    Run(LostFlow());
}

// Shared by a loss and a restart, so RoyalBlastFeature is told of a lost level in both cases. The
// popup plays as its own task while this loop reads its State once a frame.
Core::Task MainFlow::LostFlow() {
    RoyalBlastFeature::Instance().LevelLose();
    MBPopups* popups = MBPopups::Instance;
    MBStartGame* popup = popups ? popups->StartGame : nullptr;
    if (!popup) {
        co_await GoToMap();
        co_return;
    }
    // Read once, so that the popup and the game started from it use the same level.
    const int opened = VBStorage::Instance().OpenedLevel.Value;
    popup->SetData(opened, MBStartGame::EPopupType::FAILED);
    popups->PlaySound("PopupIn");
    popup->node()->SetActive(true);
    popup->StartTask(popup->Play());
    for (;;) {
        if (popup->State == StartGameState::PLAY_CLICKED) {
            popup->node()->SetActive(false);
            DataCenter::Instance().CurrentGameData.LevelIdx = opened;
            co_await GoToGame();
            co_return;
        }
        if (popup->State == StartGameState::XClicked) {
            popup->node()->SetActive(false);
            DataCenter::Instance().CurrentMapData.StarsFromGame = 0;
            VBAnalytics::Instance().CrashLog("MainFlow:_goToMap");
            co_await GoToMap();
            co_return;
        }
        co_await Core::NextFrame{};
    }
}

} // namespace Velbo
