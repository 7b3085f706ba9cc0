// Draws the level map through the real window back end (dummy video driver, software renderer) at
// its main moments and keeps the pictures under the build folder for a person to look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/Camera.h"
#include "core/Engine.h"
#include "core/Node.h"
#include "core/Theme.h"
#include "core/widgets/RectTransform.h"
#include "economy/LevelReachedFeature.h"
#include "economy/RoyalBlastFeature.h"
#include "economy/StarsReachedFeature.h"
#include "economy/tests/EconomyTestSupport.h"
#include "flow/MBChestBonus.h"
#include "flow/MBPopups.h"
#include "flow/MBStartGame.h"
#include "flow/PopupsScene.h"
#include "flow/map/MBChestButton.h"
#include "flow/map/MBDailyBonusBtn.h"
#include "flow/map/MBMap.h"
#include "flow/map/MBMapPath.h"
#include "flow/map/MBStarsAnimation.h"
#include "flow/map/MapScene.h"
#include "level/GameData.h"
#include "level/ResourceStore.h"
#include "platform/sdl/SdlWindow.h"
#include "storage/VBStorage.h"

#ifndef VELBO_SHOTS_DIR
#define VELBO_SHOTS_DIR "build/screenshots"
#endif

namespace Velbo {
namespace {

namespace fs = std::filesystem;

class MapShots : public ::testing::Test {
  protected:
    void SetUp() override {
        ::setenv("SDL_RENDER_DRIVER", "software", 1);
#ifdef VELBO_HAVE_ART
        std::string themeError;
        Core::Theme::Instance().Load(ResourceStore::DefaultRoot().string(), themeError);
#endif
        Sdl::WindowOptions o;
        o.renderer = "software";
        o.fixedStep = true;
        o.hidden = true;
        std::string error;
        ASSERT_TRUE(window.Open(o, nullptr, error)) << error;
        window.Attach(engine);
        engine.AddRoot(&root);
        Core::Node* camNode = root.CreateChild("Camera");
        camNode->localPosition = {0.f, 0.f, -10.f};
        auto* cam = camNode->AddComponent<Core::Camera>();
        cam->orthographicSize = 480.f;
        cam->MakeMain();
        Core::Node* screen = root.CreateChild("Screen");
        screen->AddComponent<Core::RectTransform>()->sizeDelta = {540.f, 960.f};
        popups = BuildPopups(screen, &run.Goods);
        popups->Sounds = [](std::string_view) {};
        popups->StartGame->SUBoost = &chosen;
        map = BuildMapScene(screen, popups, &run.Economy);
        map->Data = &mapData;
        map->OpenedLevel = &records.OpenedLevel;
        map->Streak = &streak;
        map->Stars = &stars;
        map->LevelChest = &levelChest;
        map->StarChestButton->Feature = &stars;
        map->LevelReachedBtn->Feature = &levelChest;
        map->StarsAnimation->Feature = &stars;
        map->DailyBonusBtn->TimeLeft = [] {
            return TickSpan{std::chrono::hours(7) + std::chrono::minutes(42)};
        };
        map->Sounds = [](std::string_view) {};
        map->LevelCount = [](int opened) { return opened + 30; };
        map->Init();
        fs::create_directories(VELBO_SHOTS_DIR);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            window.RunFrame();
    }
    void Enter(int starsFromGame) {
        mapData.StarsFromGame = starsFromGame;
        map->node()->SetActive(true);
        Core::Task enter = map->BeforeEnter();
        while (enter.Step())
            window.RunFrame();
    }
    void Shoot(const std::string& name) {
        const fs::path file = fs::path(VELBO_SHOTS_DIR) / ("map_" + name + ".png");
        fs::remove(file);
        window.RequestScreenshot(file.string());
        window.RunFrame();
        EXPECT_EQ(window.screenshotError(), "") << name;
        EXPECT_GT(fs::file_size(file), 1000u) << name;
    }

    EconomyTest::TempDir dir;
    Velbo::Storage::PreferenceStore store{dir.Path() / "prefs.db"};
    EconomyTest::GameRun run{store};
    VBStorage records{store};
    RoyalBlastFeature streak{store};
    StarsReachedFeature stars{records.StarsReached};
    LevelReachedFeature levelChest{records};
    MapData mapData;
    std::map<IAP::EGoods, bool> chosen;
    Sdl::SdlWindow window;
    Core::Engine engine;
    Core::Node root{"root"};
    MBPopups* popups = nullptr;
    MBMap* map = nullptr;
};

TEST_F(MapShots, TheMapAtItsMainMoments) {
    records.OpenedLevel.SetValue(14);
    records.StarsReached.SetValue(17);
    Enter(3);
    Frames(40); // the stars pop up and start to fly
    Shoot("stars_flying");
    Frames(200);
    Shoot("idle");
    EXPECT_EQ(stars.ReachedValue(), 20);

    map->Path->SetScroll(map->Path->Scroll() + 700.f);
    Frames(2);
    Shoot("scrolled");

    records.StarsReached.SetValue(30);
    records.OpenedLevel.SetValue(60);
    streak.IsOpen = true;
    streak.LevelWon();
    streak.LevelWon();
    Enter(0);
    Frames(90);
    Shoot("chests_ready_streak");

    map->StarChestClicked();
    Frames(70);
    Shoot("chest_popup");
    // Left with the popup open: the screen goes, and so does its popup.
    map->node()->SetActive(false);
    popups->ChestBonus->node()->SetActive(false);
    Enter(0);
    Frames(70);

    map->PlayClicked();
    Frames(70);
    Shoot("start_game");
    popups->StartGame->node()->SetActive(false);
    map->_TEST_PANEL->SetActive(true);
    Frames(2);
    Shoot("test_panel");
}

} // namespace
} // namespace Velbo
