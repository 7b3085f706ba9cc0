// Draws the level map through the real window back end (dummy video driver, software renderer) at
// its main moments and keeps the pictures under the build folder for a person to look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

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
#include "flow/displays/MBWallet.h"
#include "flow/main/ScreenSpace.h"
#include "flow/map/MBChestButton.h"
#include "flow/map/MBDailyBonusBtn.h"
#include "flow/map/MBMap.h"
#include "flow/map/MBMapPath.h"
#include "flow/map/MBPlayButton.h"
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
        std::string error;
        ASSERT_TRUE(window.Open(Sdl::WindowOptions::Offscreen(540, 960), nullptr, error)) << error;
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

// The map as the main scene hangs it, in a layer that follows the window, while the window changes
// shape: the bars run edge to edge, the wallet, the daily bonus and the play button keep their
// places on them, the chests and the path sit in the strip between, everything grows with the
// strip (a landscape window gets a lower bottom bar), and the opened level stays where it was in the
// view.
TEST_F(MapShots, TheMapFollowsTheWindowIntoEveryShape) {
    Core::Node* screen = root.Find("Screen");
    ASSERT_NE(screen, nullptr);
    screen->AddComponent<MBFollowMainCamera>();
    records.OpenedLevel.SetValue(14);
    Enter(0);
    Frames(90);
    struct Box {
        float x0, y0, x1, y1; // logical pixels, y down
        bool Inside(const Box& o) const {
            return x0 >= o.x0 - 1.f && y0 >= o.y0 - 1.f && x1 <= o.x1 + 1.f && y1 <= o.y1 + 1.f;
        }
        std::string Text() const {
            return std::to_string(int(x0)) + "," + std::to_string(int(y0)) + " to " +
                   std::to_string(int(x1)) + "," + std::to_string(int(y1));
        }
    };
    Core::Camera* cam = Core::Camera::main();
    auto boxOf = [&](const Core::Node* n) {
        Core::SyncLayout(engine);
        Core::Vector3 c[4];
        n->GetComponent<Core::RectTransform>()->GetWorldCorners(c);
        const Core::Vector2 a = window.ToLogical(cam->WorldToScreenPoint(c[0]).xy());
        const Core::Vector2 b = window.ToLogical(cam->WorldToScreenPoint(c[2]).xy());
        return Box{a.x, b.y, b.x, a.y};
    };
    auto levelHeight = [&](const Box& view) {
        const Box node = boxOf(map->Path->NodeOf(14));
        return (view.y1 - (node.y0 + node.y1) / 2.f) / (view.y1 - view.y0);
    };
    const float entered = levelHeight(boxOf(map->Path->Viewport->node()));
    // The top bar's pieces, each measured from the middle of the window's top edge: on a phone, and
    // then scaled with the strip at every shape.
    const Core::Node* pieces[] = {map->Wallet->node(), map->DailyBonusBtn->node()};
    auto offset = [&](const Core::Node* n, const Box& win) {
        const Box b = boxOf(n);
        return Core::Vector2{(b.x0 + b.x1) / 2.f - win.x1 / 2.f, (b.y0 + b.y1) / 2.f};
    };
    std::vector<Core::Vector2> onPhone;
    for (const Core::Node* n : pieces)
        onPhone.push_back(offset(n, {0.f, 0.f, 540.f, 960.f}));
    struct Shape {
        int w, h;
        float scale; // window pixels per reference pixel
    };
    const Shape shapes[] = {
        {1280, 800, 600.f / 540.f}, {1920, 1080, 1.5f}, {800, 1280, 800.f / 540.f}, {540, 960, 1.f}};
    for (const Shape& sh : shapes) {
        const std::string name = std::to_string(sh.w) + "x" + std::to_string(sh.h);
        SCOPED_TRACE(name);
        std::string error;
        ASSERT_TRUE(window.Resize(sh.w, sh.h, error)) << error;
        Frames(3);
        Shoot("resized_" + name);
        const Box win{0.f, 0.f, static_cast<float>(sh.w), static_cast<float>(sh.h)};
        const Box top = boxOf(map->node()->Find("TopBar")), bottom = boxOf(map->node()->Find("BottomBar"));
        EXPECT_NEAR(top.x0, 0.f, 1.f);
        EXPECT_NEAR(top.x1, win.x1, 1.f);
        EXPECT_NEAR(top.y0, 0.f, 1.f);
        EXPECT_NEAR(bottom.x1 - bottom.x0, win.x1, 1.f);
        EXPECT_NEAR(bottom.y1, win.y1, 1.f);
        EXPECT_NEAR(top.y1 - top.y0, 128.f * sh.scale, 1.f);
        // Wider than tall, the bottom bar is lower, so more of the path shows.
        const bool wide = sh.w > sh.h;
        EXPECT_NEAR(bottom.y1 - bottom.y0, (wide ? 124.f : 176.f) * sh.scale, 1.f);
        // The play button in the middle, half over the bar's top edge.
        const Box play = boxOf(map->PlayButton->node());
        EXPECT_NEAR((play.x0 + play.x1) / 2.f, win.x1 / 2.f, 1.f);
        EXPECT_NEAR((play.y0 + play.y1) / 2.f, bottom.y0 - 4.f * sh.scale, 1.f);
        EXPECT_TRUE(play.Inside(win));
        for (size_t i = 0; i < std::size(pieces); ++i) {
            const Core::Vector2 at = offset(pieces[i], win);
            EXPECT_NEAR(at.x, onPhone[i].x * sh.scale, 1.f) << pieces[i]->name();
            EXPECT_NEAR(at.y, onPhone[i].y * sh.scale, 1.f) << pieces[i]->name();
            EXPECT_TRUE(boxOf(pieces[i]).Inside(win)) << pieces[i]->name();
        }
        // The chests under the top bar, clear of the bottom one, on the strip's left.
        for (const Core::Node* chest : {map->StarChestButton->node(), map->LevelReachedBtn->node()}) {
            const Box b = boxOf(chest);
            EXPECT_GE(b.y0, top.y1 - 1.f) << chest->name();
            EXPECT_LE(b.y1, bottom.y0 + 1.f) << chest->name();
            EXPECT_GE(b.x0, (win.x1 - 540.f * sh.scale) / 2.f - 1.f) << chest->name();
        }
        // The path's view fills the room between the bars; the opened level keeps its place in it.
        const Box view = boxOf(map->Path->Viewport->node());
        EXPECT_TRUE(view.Inside(win));
        EXPECT_NEAR(levelHeight(view), entered, 2.f / (view.y1 - view.y0));
    }
}

} // namespace
} // namespace Velbo
