/*
 * Assembles the main scene and wires its parts together with plain pointers. BuildMainScene makes
 * the game screen, the optional map, the popups, the cover and last MainFlow, because the flow is
 * given pointers to all the others. Root owns the nodes and Game owns the game screen; the other
 * members of MainScene only point into them. The set-up that needs initialised popups is not run
 * here but stored in InitScreens for MainFlow::Start.
 */
#include "flow/main/MainScene.h"

#include "board/EZSortingEnum.h"
#include "core/Camera.h"
#include "core/Theme.h"
#include "core/widgets/Canvas.h"
#include "core/widgets/Graphic.h"
#include "core/widgets/RectTransform.h"
#include "flow/MBGameSettings.h"
#include "flow/MBLevelLose.h"
#include "flow/MBLevelWon.h"
#include "flow/MBPopups.h"
#include "flow/PopupsScene.h"
#include "flow/main/GameScreenEntry.h"
#include "flow/main/MainFlow.h"
#include "flow/main/ScreenSpace.h"
#include "game_screen/flows/EndCardPopup.h"
#include "game_screen/screen/GameScreen.h"
#include "game_screen/screen/MBGame.h"
#include "game_screen/sound/MBBGMusic.h"
#include "game_screen/sound/MBSFX.h"
#include "ui/screens/Transitions.h"

namespace Velbo {

// These are defined here, where GameScreen is a complete type; the header only declares it, and
// unique_ptr needs the full type to delete it.
MainScene::MainScene() = default;
MainScene::MainScene(MainScene&&) noexcept = default;
MainScene& MainScene::operator=(MainScene&&) noexcept = default;
MainScene::~MainScene() {
    // The controller leaves before the screen it drives.
    Root.reset();
    Game.reset();
}

namespace {

// The size passed in serves until a main camera reports its own; from then on MBFollowMainCamera
// overwrites it.
Core::Node* screenLayer(Core::Node& parent, const char* name, int w, int h) {
    Core::Node* layer = parent.CreateChild(name);
    layer->AddComponent<Core::RectTransform>()->sizeDelta = {static_cast<float>(w), static_cast<float>(h)};
    auto* follow = layer->AddComponent<MBFollowMainCamera>();
    follow->PixelWidth = w;
    follow->PixelHeight = h;
    return layer;
}

} // namespace

MainScene BuildMainScene(Core::Engine& engine, int pixelWidth, int pixelHeight, const MapBuilder& buildMap) {
    MainScene scene;
    scene.Root = std::make_unique<Core::Node>("main_scene");
    Core::Node& root = *scene.Root;

    scene.Game = GameScreen::Create(engine, pixelWidth, pixelHeight);
    Core::Node* gameNode = root.CreateChild("Game");
    scene.Entry = gameNode->AddComponent<MBGameScreenEntry>();
    scene.Entry->Screen = scene.Game.get();

    // With an empty builder scene.Map stays null and no MapScreen node is made.
    if (buildMap) {
        Core::Node* mapParent = root.CreateChild("MapScreen");
        scene.Map = buildMap(*mapParent, pixelWidth, pixelHeight);
    }

    Core::Node* popupsLayer = screenLayer(root, "Popups", pixelWidth, pixelHeight);
    scene.Popups = BuildPopups(popupsLayer);
    scene.Entry->Popups = scene.Popups;

    Core::Node* coverLayer = screenLayer(root, "Transition", pixelWidth, pixelHeight);
    coverLayer->AddComponent<Core::Canvas>()->sortingOrder = ToInt(EZSortingEnum::TRANISTION);
    Core::Node* coverNode = coverLayer->CreateChild("Cover");
    coverNode->AddComponent<Core::RectTransform>()->Stretch();
    auto* cover = coverNode->AddComponent<Core::UIImage>();
    cover->color = Core::Theme::Instance().GetColour("Board.BG", {0.12f, 0.14f, 0.3f, 1.f});
    scene.Fade = coverLayer->AddComponent<MBFadeTransitioner>(static_cast<Core::Graphic*>(cover));
    scene.Fade->FadeInDuraion = 0.3f;
    scene.Fade->FadeOutDuraion = 0.3f;

    Core::Node* flowNode = root.CreateChild("MainFlow");
    scene.Flow = flowNode->AddComponent<MainFlow>();
    scene.Flow->Game = scene.Entry;
    scene.Flow->Map = scene.Map;
    scene.Flow->Transitior = scene.Fade;
    // The game screen's won flow plays the fireworks and hands over; the won popup is the main
    // flow's, after any rate-us prompt or interstitial. The lost offer stays the game screen's.
    if (MBLevelWon* won = scene.Popups ? scene.Popups->LevelWon : nullptr) {
        MBLevelLose* lose = scene.Popups->LevelLose;
        // The null won popup leaves the win to MainFlow, which shows the popup itself. Without a
        // LevelLose the end card's lose popup steps in.
        scene.Game->Game().SetEndPopups(nullptr, lose ? &lose->Seam() : &scene.Game->EndCard().LosePopup());
        scene.Flow->WonPopup = &won->Seam();
        scene.Flow->GameShowsWonPopup = false;
    } else {
        // Here the game screen opens the end card itself, so MainFlow skips Show but still waits
        // for the continue click and then calls Hide.
        scene.Flow->WonPopup = &scene.Game->EndCard().WonPopup();
        scene.Flow->GameShowsWonPopup = true;
    }
    MBGameScreenEntry* entry = scene.Entry;
    MBPopups* popups = scene.Popups;
    // A booster tapped with no stock opens the buy popup, the board holding its input meanwhile.
    if (popups) {
        MBGame* game = &scene.Game->Game();
        // The captures point at the game and the popups, not at the local scene, so they still
        // hold after scene is moved out to the caller.
        game->BuyGoodFlow = [popups, game](EGoods kind, bool& bought) {
            return popups->BuyGoodFlowHolding(kind, game->InputHeld, bought);
        };
    }
    // The sound players are looked up when this runs, not when the scene is built, and a player
    // that does not exist leaves its switch unset.
    scene.Flow->InitScreens = [entry, popups] {
        if (MBGameSettings* settings = popups ? popups->GameSettings : nullptr) {
            if (MBSFX::Instance) settings->Sfx = MuteSwitch::Of(*MBSFX::Instance);
            if (MBBGMusic::Instance) settings->Music = MuteSwitch::Of(*MBBGMusic::Instance);
        }
        entry->Init();
    };
    return scene;
}

} // namespace Velbo
