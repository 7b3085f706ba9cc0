// The map as the main scene's map screen, over the player's records: a later run opens on it and
// its play button goes through the pre-level popup into the opened level.
#include <gtest/gtest.h>

#include <functional>

#include "core/Camera.h"
#include "core/Engine.h"
#include "core/widgets/Button.h"
#include "core/widgets/Graphic.h"
#include "core/widgets/RectTransform.h"
#include "economy/EconomyManager.h"
#include "economy/IAP.h"
#include "flow/MBPopups.h"
#include "flow/MBStartGame.h"
#include "flow/main/GameScreenEntry.h"
#include "flow/main/MainFlow.h"
#include "flow/main/MainScene.h"
#include "flow/main/SceneHost.h"
#include "flow/main/tests/TestStore.h"
#include "flow/map/MBMap.h"
#include "flow/map/MBPlayButton.h"
#include "flow/map/MapScene.h"
#include "game_screen/layout/GameScreenLayout.h"
#include "game_screen/screen/GameScreen.h"
#include "game_screen/screen/MBGame.h"
#include "level/DataCenter.h"
#include "platform/headless/HeadlessPlatform.h"
#include "services/AdsManager.h"
#include "storage/VBStorage.h"

namespace Velbo {
namespace {

class MapInMainScene : public ::testing::Test {
  protected:
    MapInMainScene() {
        FlowMainTest::UseFreshStore();
        AdsManager::Instance().Reset();
        LevelSet& levels = DataCenter::Instance().LevelSetData;
        if (levels.PlayableCount() == 0) levels.Load();
        EconomyManager::Instance().Init(IAP::DEFAULT_COINS);
        IAP::InitGoodsManager();
        platform.Attach(engine);
    }
    void Open(int openedLevel) {
        VBStorage::Instance().OpenedLevel.SetValue(openedLevel);
        DataCenter::Instance().CurrentGameData = GameData{};
        main = BuildMainScene(engine, 540, 960, BuildMapScreen);
        map = dynamic_cast<MBMap*>(main.Map);
        ASSERT_NE(map, nullptr);
        host.Load(std::move(main.Root));
        platform.RunFrame(); // the main flow starts its first swap
        RunUntil([this] { return !main.Flow->Busy(); });
    }
    bool RunUntil(const std::function<bool()>& cond, int limit = 600) {
        for (int i = 0; i < limit && !cond(); ++i)
            platform.RunFrame();
        return cond();
    }
    // A finger down and up on the button's centre, through the main camera.
    void Tap(const Core::Button* b) {
        const Core::Vector3 w = b->node()->position();
        const Core::Vector3 s = Core::Camera::main()->WorldToScreenPoint(w);
        engine.input().PointerDown({s.x, s.y});
        platform.RunFrame();
        engine.input().PointerUp({s.x, s.y});
        platform.RunFrame();
    }

    Core::Engine engine;
    Headless::HeadlessPlatform platform{540, 960};
    MainScene main;
    SceneHost host{engine};
    MBMap* map = nullptr;
};

TEST_F(MapInMainScene, PlayGoesThroughThePreLevelPopupIntoTheOpenedLevel) {
    Open(6);
    ASSERT_EQ(main.Flow->Current(), map);
    EXPECT_TRUE(map->IsActive());
    EXPECT_EQ(map->BtnText->text, "Level 6");
    EXPECT_EQ(map->PopupsInUse(), main.Popups);
    Tap(map->PlayButton->Btn);
    MBStartGame* popup = main.Popups->StartGame;
    ASSERT_TRUE(popup->node()->activeSelf()) << "the play button did not reach the popup";
    EXPECT_EQ(popup->Title->text, "Level 6");
    ASSERT_TRUE(RunUntil([popup] { return popup->IsIdle(); }));
    Tap(popup->PopupContainer->Find("Go")->GetComponent<Core::Button>());
    ASSERT_TRUE(RunUntil([this] { return main.Flow->Current() == main.Entry && !main.Flow->Busy(); }));
    EXPECT_EQ(DataCenter::Instance().CurrentGameData.LevelIdx, 6);
    EXPECT_FALSE(map->node()->activeSelf());
    EXPECT_FALSE(map->IsActive());
}

// The window turned landscape on the map: the map, the pre-level popup and then the level (laid out
// while hidden) all take the new shape, and the play button and the popup's button still take taps.
TEST_F(MapInMainScene, AWindowResizedOnTheMapCarriesIntoThePopupAndTheLevel) {
    Open(6);
    ASSERT_EQ(main.Flow->Current(), map);
    platform.Resize(1280, 800);
    platform.RunFrames(2);
    // The map's layer spans the window in reference pixels: 600 of the 1280 are its 540-wide strip.
    Core::SyncLayout(engine);
    const Core::Rect layer = map->node()->parent()->GetComponent<Core::RectTransform>()->rect();
    EXPECT_NEAR(layer.width, 1280.f * 540.f / 600.f, 0.1f);
    EXPECT_NEAR(layer.height, 800.f * 540.f / 600.f, 0.1f);
    Tap(map->PlayButton->Btn);
    MBStartGame* popup = main.Popups->StartGame;
    ASSERT_TRUE(popup->node()->activeSelf()) << "the play button did not take the tap";
    ASSERT_TRUE(RunUntil([popup] { return popup->IsIdle(); }));
    const Core::Vector3 at = Core::Camera::main()->WorldToScreenPoint(popup->PopupContainer->position());
    EXPECT_NEAR(at.x, 640.f, 1.f);
    EXPECT_NEAR(at.y, 400.f, 1.f);
    Tap(popup->PopupContainer->Find("Go")->GetComponent<Core::Button>());
    ASSERT_TRUE(RunUntil([this] { return main.Flow->Current() == main.Entry && !main.Flow->Busy(); }));
    EXPECT_EQ(main.Game->Layout().ScreenSize(), (Core::Vector2Int{1280, 800}));
    const MBGameLayout& layout = main.Game->Layout().Layout();
    EXPECT_EQ(main.Entry->Game().Session().Margins.Left, layout.CellLeftToBoard);
    EXPECT_GT(layout.CellLeftToBoard, 3.f) << "a landscape board has room beside it";
}

} // namespace
} // namespace Velbo
