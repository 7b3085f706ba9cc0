/*
 * Builds a complete map in the constructor, points its data and hooks at the fixture's members,
 * and only then initialises it and runs a first frame. A test changes those members, calls Enter
 * to run the entry coroutine to its end, and then moves time on with Frames, Seconds or Tap. The
 * hooks append to logs that the test reads back. The feature popups are coroutines that wait on an
 * open flag, so the test decides when the map's flow may continue.
 */
#pragma once
// The level map on a 540 x 960 headless screen (one world unit a pixel, origin at the centre) over
// a fresh player's store: its record, coins, goods, streak and chests are the fixture's own, the
// feature popups are hooks that log their calls, and the sounds, breadcrumbs and requests to play
// are logged. Taps go through the real input path.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "core/Camera.h"
#include "core/Engine.h"
#include "core/Node.h"
#include "core/widgets/Button.h"
#include "core/widgets/RectTransform.h"
#include "economy/Gifts.h"
#include "economy/LevelReachedFeature.h"
#include "economy/RoyalBlastFeature.h"
#include "economy/StarsReachedFeature.h"
#include "economy/tests/EconomyTestSupport.h"
#include "flow/MBPopups.h"
#include "flow/MBStartGame.h"
#include "flow/PopupsScene.h"
#include "flow/map/MBChestButton.h"
#include "flow/map/MBDailyBonusBtn.h"
#include "flow/map/MBMap.h"
#include "flow/map/MBStarsAnimation.h"
#include "flow/map/MapScene.h"
#include "level/GameData.h"
#include "platform/headless/HeadlessPlatform.h"
#include "storage/VBStorage.h"

namespace Velbo::MapTest {

// The rate by which tests turn seconds into frame counts: 2 seconds are 120 frames.
inline constexpr int FPS = 60;

class MapFixture : public ::testing::Test {
  protected:
    MapFixture() {
        engine.AddRoot(&root);
        auto* cam = root.CreateChild("Camera")->AddComponent<Core::Camera>();
        // An orthographic size is half the view's height, so 480 fits the 960 pixel screen at one
        // unit a pixel.
        cam->orthographicSize = 480.f;
        cam->MakeMain();
        screen = root.CreateChild("Screen");
        screen->AddComponent<Core::RectTransform>()->sizeDelta = {540.f, 960.f};
        platform.Attach(engine);
        // Built before the map, because BuildMapScene takes the popups as an argument.
        popups = BuildPopups(screen, &run.Goods);
        popups->Sounds = [this](std::string_view clip) { sounds.emplace_back(clip); };
        popups->StartGame->SUBoost = &chosen;
        map = BuildMapScene(screen, popups, &run.Economy);
        map->Data = &mapData;
        map->OpenedLevel = &records.OpenedLevel;
        map->Streak = &streak;
        map->Stars = &starChest;
        map->LevelChest = &levelChest;
        map->StarChestButton->Feature = &starChest;
        map->LevelReachedBtn->Feature = &levelChest;
        map->StarsAnimation->Feature = &starChest;
        // Reads the member at each call, so a test can change `timeLeft` after the map is built.
        map->DailyBonusBtn->TimeLeft = [this] { return timeLeft; };
        map->GiveGift = [this](const Gifts::Gift& g) { Gifts::GiveGift(g, run.Economy, run.Goods); };
        map->ChestGifts = [this] { return chestGifts; };
        map->AskPlayGame = [this] { ++playAsked; };
        map->Breadcrumb = [this](std::string_view c) { crumbs.emplace_back(c); };
        map->Sounds = [this](std::string_view clip) { sounds.emplace_back(clip); };
        // Puts the path's end 30 levels past the opened one: with level 25 opened there are 55.
        map->LevelCount = [](int opened) { return opened + 30; };
        map->PASS = "12121122";
        // The lambda is no coroutine itself. It returns the task of a member function, whose frame
        // keeps its own copy of `from` and does not depend on the lambda's captures.
        map->RunStreakPopup = [this](int from) { return streakPopup(from); };
        // The `starChest` parameter is a flag that hides the member of the same name inside this
        // lambda.
        map->RunChestPopup = [this](std::vector<Gifts::Gift> g, bool starChest) {
            chestKinds.push_back(starChest);
            return chestPopup(std::move(g));
        };
        map->RunDailyBonusPopup = [this](std::vector<Gifts::Gift>* out) { return dailyPopup(out); };
        // Comes after all the assignments above, so Init and the first frame find every pointer
        // and hook in place.
        map->Init();
        platform.RunFrame();
    }

    // What the main flow does: the screen's object active, its BeforeEnter run to its end.
    void Enter(int starsFromGame = 0, bool newStage = false) {
        // Both values are written on every entry, before the map is activated, so a plain Enter()
        // also clears what an earlier win left behind.
        mapData.StarsFromGame = starsFromGame;
        mapData.NewRoyalBlastStage = newStage;
        map->node()->SetActive(true);
        enter = map->BeforeEnter();
        // Step answers true while the coroutine has more to do, and a frame is run between steps
        // so that its waits can end.
        while (enter.Step())
            platform.RunFrame();
    }
    void Frames(int n) { platform.RunFrames(n); }
    // Adding a half before the cast rounds to the nearest frame: 1.5 seconds give 90.5, cut to 90.
    void Seconds(float s) { Frames(static_cast<int>(s * FPS + 0.5f)); }
    void Tap(const Core::Button* b) {
        const Core::Vector3 w = b->node()->position();
        // Moves the origin from the screen's centre to its corner by half of 540 and half of 960,
        // so world (0, 0) becomes (270, 480).
        const Core::Vector2 at{w.x + 270.f, w.y + 480.f};
        engine.input().PointerDown(at);
        // Press and release each get a frame of their own, so a tap moves time on by two frames.
        platform.RunFrame();
        engine.input().PointerUp(at);
        platform.RunFrame();
    }
    int Count(std::string_view clip) const {
        int c = 0;
        for (const auto& s : sounds)
            c += s == clip;
        return c;
    }
    bool StartGameOpen() const { return popups->StartGame->node()->activeSelf(); }
    Core::Vector2 PlaySize() const { return map->PlayButton->RT->sizeDelta; }
    bool PlayAtRest() const {
        const Core::Vector2 s = PlaySize(), r = map->PlayButton->RestSize();
        // Exact comparison is intended: an animation counts as over only once the size is
        // precisely the rest size again.
        return s.x == r.x && s.y == r.y;
    }

    // The feature popups: each stays open until the test lets it close.
    Core::Task streakPopup(int from) {
        streakFrom.push_back(from);
        // Taken as the popup starts, so a test can tell whether the stars had landed before it
        // opened.
        starsAtStreakPopup = starChest.ReachedValue();
        streakOpen = true;
        const Core::Until closed{[this] { return !streakOpen; }};
        co_await closed;
    }
    Core::Task chestPopup(std::vector<Gifts::Gift> g) {
        chestShown.push_back(g);
        chestOpen = true;
        const Core::Until closed{[this] { return !chestOpen; }};
        co_await closed;
    }
    // `out` is written only after the popup closes, so it must stay valid through the whole wait,
    // and a test may fill `dailyCollected` while the popup is open.
    Core::Task dailyPopup(std::vector<Gifts::Gift>* out) {
        dailyOpen = true;
        const Core::Until closed{[this] { return !dailyOpen; }};
        co_await closed;
        *out = dailyCollected;
    }

    // Members are built in the order declared and destroyed in reverse: the directory must exist
    // before the store opens its file there, and the store and records before the features that
    // refer to them.
    EconomyTest::TempDir dir;
    Velbo::Storage::PreferenceStore store{dir.Path() / "prefs.db"};
    EconomyTest::GameRun run{store};
    VBStorage records{store};
    RoyalBlastFeature streak{store};
    StarsReachedFeature starChest{records.StarsReached};
    LevelReachedFeature levelChest{records};
    MapData mapData;
    std::map<IAP::EGoods, bool> chosen;
    TickSpan timeLeft{TickSpan::zero()};
    std::vector<Gifts::Gift> chestGifts{{Gifts::EGift::COINS_PACK, 7}, {Gifts::EGift::BST_HAMMER, 1}};
    std::vector<Gifts::Gift> dailyCollected;
    std::vector<bool> chestKinds; // of each chest popup asked for: the star chest's or not

    Core::Engine engine;
    Core::Node root{"root"};
    Core::Node* screen = nullptr;
    Velbo::Headless::HeadlessPlatform platform{540, 960};
    MBPopups* popups = nullptr;
    MBMap* map = nullptr;
    // Held as a member so the entry task outlives Enter. Being declared after the engine, nodes
    // and platform, it is destroyed before them.
    Core::Task enter;

    std::vector<std::string> sounds;
    std::vector<std::string> crumbs;
    int playAsked = 0;
    std::vector<int> streakFrom;
    // -1 means the streak popup has not opened, which keeps that apart from opening with 0 stars.
    int starsAtStreakPopup = -1;
    bool streakOpen = false;
    std::vector<std::vector<Gifts::Gift>> chestShown;
    bool chestOpen = false;
    bool dailyOpen = false;
};

} // namespace Velbo::MapTest
