// Draws each popup, entered, through the real window back end (dummy video driver, software
// renderer) and keeps the pictures under the build folder for a person to look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "core/Camera.h"
#include "core/Engine.h"
#include "core/Node.h"
#include "core/Theme.h"
#include "core/Time.h"
#include "core/widgets/Canvas.h"
#include "core/widgets/RectTransform.h"
#include "economy/DailyBonusFeature.h"
#include "economy/tests/EconomyTestSupport.h"
#include "flow/MBBuyGoodPopup.h"
#include "flow/MBChestBonus.h"
#include "flow/MBDailyBonusPopup.h"
#include "flow/MBGameSettings.h"
#include "flow/MBLevelLose.h"
#include "flow/MBLevelWon.h"
#include "flow/MBPopups.h"
#include "flow/MBRateUsPopup.h"
#include "flow/MBRoyalBalastPopup.h"
#include "flow/MBStartGame.h"
#include "flow/PopupsScene.h"
#include "level/GameData.h"
#include "level/ResourceStore.h"
#include "platform/sdl/SdlWindow.h"
#include "storage/WallClock.h"

#ifndef VELBO_SHOTS_DIR
// The path is relative, so the pictures land under the directory the test runs from unless the
// build defines VELBO_SHOTS_DIR itself.
#define VELBO_SHOTS_DIR "build/screenshots"
#endif

namespace Velbo {
namespace {

namespace fs = std::filesystem;

class PopupShots : public ::testing::Test {
  protected:
    // The work is done here and not in a constructor because ASSERT_TRUE needs a void function; if
    // the window cannot open, the test body is skipped. The driver variable is set first, so that
    // SDL finds it when the window is opened.
    void SetUp() override {
        ::setenv("SDL_RENDER_DRIVER", "software", 1);
#ifdef VELBO_HAVE_ART
        std::string themeError;
        Core::Theme::Instance().Load(ResourceStore::DefaultRoot().string(), themeError);
#endif
        std::string error;
        ASSERT_TRUE(window.Open(Sdl::WindowOptions::Offscreen(540, 960), nullptr, error)) << error;
        window.Attach(engine);
        engine.AddRoot(&root);
        Core::Node* camNode = root.CreateChild("Camera");
        camNode->localPosition = {0.f, 0.f, -10.f};
        auto* cam = camNode->AddComponent<Core::Camera>();
        // Half the height of the view: 960 / 2 = 480 makes one world unit one pixel, which the 540
        // by 960 screen rectangle below counts on.
        cam->orthographicSize = 480.f;
        cam->backgroundColor = {0.35f, 0.6f, 0.85f, 1.f};
        cam->MakeMain();
        screen = root.CreateChild("Screen");
        screen->AddComponent<Core::RectTransform>()->sizeDelta = {540.f, 960.f};
        // Something behind the popups, so that the dimmer shows.
        Core::Node* bg = screen->CreateChild("Behind");
        bg->AddComponent<Core::RectTransform>()->Stretch({40.f, 40.f}, {-40.f, -40.f});
        bg->AddComponent<Core::Canvas>();
        bg->AddComponent<Core::UIImage>()->color = {0.95f, 0.8f, 0.3f, 1.f};
        popups = BuildPopups(screen, &run.Goods);
        popups->Sounds = [](std::string_view) {};
        popups->OnBoughtBoost = [](std::string_view) {};
        fs::create_directories(VELBO_SHOTS_DIR);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            window.RunFrame();
    }
    // Waits for the entrance, then draws one frame into the picture.
    void Shoot(const std::function<bool()>& idle, const std::string& name) {
        // The condition is asked before each frame, so one that already holds costs no frame, and
        // one that does not come true ends after 120.
        for (int i = 0; i < 120 && !idle(); ++i)
            window.RunFrame();
        // ASSERT leaves Shoot but not the test that called it, so the popups after a stuck one are
        // still drawn.
        ASSERT_TRUE(idle()) << name << " never reached IDLE";
        const fs::path file = fs::path(VELBO_SHOTS_DIR) / ("popup_" + name + ".png");
        // A picture left from an earlier run would pass the size check below. Removing a file that
        // is not there is no error.
        fs::remove(file);
        window.RequestScreenshot(file.string());
        window.RunFrame();
        EXPECT_EQ(window.screenshotError(), "") << name;
        EXPECT_GT(fs::file_size(file), 1000u) << name;
    }

    // Order matters: store opens its file inside dir and run is built over store, so they are made
    // in this order and destroyed in the reverse one.
    EconomyTest::TempDir dir;
    Velbo::Storage::PreferenceStore store{dir.Path() / "prefs.db"};
    EconomyTest::GameRun run{store};
    Sdl::SdlWindow window;
    Core::Engine engine;
    Core::Node root{"root"};
    Core::Node* screen = nullptr;
    MBPopups* popups = nullptr;
};

TEST_F(PopupShots, EachPopupEntered) {
    std::map<IAP::EGoods, bool> chosen{{IAP::EGoods::SU_BST_BOMB, true}};
    // Uses up the stock, so that the click on this boost below opens the purchase popup.
    while (run.Get(IAP::EGoods::SU_BST_COLORFULL).TryTake()) {
    }
    MBStartGame* start = popups->StartGame;
    start->SUBoost = &chosen;
    start->StreakStage = [] { return 2; };
    start->SetData(14, MBStartGame::EPopupType::FAILED);
    start->node()->SetActive(true);
    start->StartTask(start->Play());
    Shoot([start] { return start->IsIdle(); }, "start_game");

    start->BoostClicked(*start->ColorballBoost);
    Shoot([this] { return popups->BuyGoodPopup->IsIdle(); }, "buy_good");
    // Leaves exactly 50 coins, whatever the player started with; the refused picture counts on the
    // price being higher.
    ASSERT_TRUE(run.Economy.TryTakeCoins(run.Economy.Coins() - 50));
    popups->BuyGoodPopup->BuyClicked();
    // Shoot asks for idle before its first frame, so the click gets two frames to act first.
    Frames(2);
    Shoot([this] { return popups->BuyGoodPopup->IsIdle(); }, "buy_good_refused");
    popups->BuyGoodPopup->XClicked();
    Frames(3);
    start->node()->SetActive(false);

    MBGameSettings* settings = popups->GameSettings;
    // One switch on and the other off puts both looks into one picture. The setters are empty
    // because nothing here toggles them.
    settings->Music = {[] { return true; }, [](bool) {}};
    settings->Sfx = {[] { return false; }, [](bool) {}};
    settings->node()->SetActive(true);
    settings->StartTask(settings->PlayEnter());
    Shoot([settings] { return settings->IsIdle(); }, "settings");
    settings->node()->SetActive(false);

    GameData data;
    data.LevelIdx = 23;
    Level level;
    level.Goals = {{EGOAL::RED_BRICK, 20}, {EGOAL::BALOON, 8}, {EGOAL::BOX, 6}};
    data.Level = level;
    MBLevelWon* won = popups->LevelWon;
    won->Data = &data;
    won->Seam().Show(3, 4200);
    Shoot([won] { return won->IsIdle(); }, "level_won");
    won->Seam().Hide();

    MBLevelLose* lose = popups->LevelLose;
    int stage = 2;
    lose->StreakStage = [&stage] { return stage; };
    // 150 coins against the 200 set below leaves the player 50 short, so the picture shows the
    // offer that cannot be paid.
    lose->Balance = [] { return 150; };
    lose->Seam().SetData(200);
    lose->Seam().Show();
    Shoot([lose] { return lose->IsIdle(); }, "out_of_moves");
    lose->Focus().Move(1);
    lose->Focus().Move(1);
    Shoot([lose] { return lose->Focus().Focused() != nullptr; }, "out_of_moves_keyboard");
    lose->Focus().Clear();
    lose->TapHereClicked();
    Shoot([lose] { return lose->ShowingBoard(); }, "out_of_moves_board");
    // The same click works both ways: the first showed the board, this one brings the offer back
    // before it is closed.
    lose->TapHereClicked();
    // With a streak stage of 2 closing asks first, in state AYS; with the stage of 0 in
    // LostFlowPopupTest.cpp it ends the level at once.
    lose->XClicked();
    Shoot([lose] { return lose->State == LevelLoseState::AYS; }, "out_of_moves_streak");
    lose->Seam().Hide();
}

TEST_F(PopupShots, RewardPopups) {
    // The pictures are of poses at rest: four times the speed gets there in a quarter of the frames.
    Core::Time::SetTimeScale(4.f);
    // At four times the speed the 64 entrance frames and the 60 of the one-second step take 124 /
    // 4 = 31.
    constexpr int ENTRANCE_AND_STEP_FRAMES = (64 + 60) / 4;
    // Daily bonus: three days collected, the fourth ready; then waiting for the fifth.
    ManualClock clock{TicksFromDate(2026, 5, 4, 10)};
    DailyBonusFeature feature(run.User, &clock);
    run.User.DailyBonusDay.SetValue(3);
    run.User.DailyBonusLastCollcetedTime.SetValue(clock.UtcNowTicks() - 25 * TicksPerHour);
    MBDailyBonusPopup* daily = popups->DailyBonusPopup;
    daily->Feature = &feature;
    daily->node()->SetActive(true);
    daily->StartTask(daily->PlayEnter());
    Shoot([daily] { return daily->IsIdle(); }, "daily_bonus_ready");
    daily->CollectedBonus();
    daily->node()->SetActive(false);
    // 3 h 25 min after the claim just made, the wait has 24:00 - 3:25 = 20 h 35 min to go.
    clock.Advance(3 * TicksPerHour + 25 * 60 * TicksPerSecond);
    daily->node()->SetActive(true);
    daily->StartTask(daily->PlayEnter());
    Shoot([daily] { return daily->IsIdle(); }, "daily_bonus_waiting");
    daily->node()->SetActive(false);

    // Winning streak: stage 1 to 2, shot once the step has settled.
    MBRoyalBalastPopup* streak = popups->RoyalBalastPopup;
    streak->node()->SetActive(true);
    streak->StartTask(streak->PlayEnter(1));
    Frames(ENTRANCE_AND_STEP_FRAMES);
    Shoot([streak] { return streak->IsIdle() && streak->ShownStage() == 2; }, "royal_blast");
    streak->node()->SetActive(false);

    // Chest: closed, then its two gifts out.
    MBChestBonus* chest = popups->ChestBonus;
    chest->node()->SetActive(true);
    chest->StartTask(chest->PlayEnter({{Gifts::EGift::COINS_PACK, 7}, {Gifts::EGift::SU_BST_COLORFULL, 1}}));
    Shoot([chest] { return chest->State == ChestBonusState::SHOULD_OPEN; }, "chest_closed");
    chest->ButtonClicked();
    Shoot([chest] { return chest->State == ChestBonusState::SHOULD_COLLECT; }, "chest_open");
    chest->node()->SetActive(false);

    MBRateUsPopup* rate = popups->RateUs;
    rate->node()->SetActive(true);
    rate->StartTask(rate->PlayEnter());
    Shoot([rate] { return rate->IsIdle(); }, "rate_us");
    // The scale is global and would speed up tests run later in the same process.
    Core::Time::SetTimeScale(1.f);
}

} // namespace
} // namespace Velbo
