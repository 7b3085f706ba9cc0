// The main flow over the real main scene (game screen, popups, fade cover) with a stand-in map
// screen: which screen the app opens on, when the level is fetched, the retry rule, the lost and
// won flows' ways back.
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "core/Engine.h"
#include "core/widgets/Graphic.h"
#include "economy/EconomyManager.h"
#include "economy/IAP.h"
#include "flow/MBPopups.h"
#include "flow/MBRateUsPopup.h"
#include "flow/MBStartGame.h"
#include "flow/main/GameScreenEntry.h"
#include "flow/main/MainFlow.h"
#include "flow/main/MainScene.h"
#include "flow/main/SceneHost.h"
#include "flow/main/tests/TestStore.h"
#include "game_screen/flows/LevelEndSeams.h"
#include "game_screen/layout/GameScreenLayout.h"
#include "game_screen/screen/GameScreen.h"
#include "level/DataCenter.h"
#include "platform/headless/HeadlessPlatform.h"
#include "services/AdsManager.h"
#include "storage/VBStorage.h"
#include "ui/screens/Transitions.h"

namespace Velbo {
namespace {

// Counts how often the swap enters and leaves the map, without building a real map screen.
class StandInMap : public MBTransitioner {
  public:
    int enters = 0, exits = 0;
    Core::Task BeforeEnter() override {
        ++enters;
        co_return;
    }
    void AfterExit() override { ++exits; }
};

// Records what the won flow asks of its popup. Show moves it to IDLE and nothing here goes
// further, so a test sets CONTINUE_CLICKED by hand to play the part of the player's click.
class StandInWonPopup : public ILevelWonPopup {
  public:
    int shows = 0, hides = 0, stars = 0;
    State state = State::ENTER;
    void Show(int s, int) override {
        ++shows;
        stars = s;
        state = State::IDLE;
    }
    void Hide() override { ++hides; }
    State GetState() const override { return state; }
};

// Runs the real scene frame by frame on the headless platform. A test calls Open first, then the
// MainFlow method under test, and then runs frames until the flow is idle or a condition holds.
class Flow : public ::testing::Test {
  protected:
    // The managers are singletons that outlive a test, so the store and the ads are reset for each
    // one. The levels are loaded only if an earlier test has not done so.
    Flow() {
        FlowMainTest::UseFreshStore();
        AdsManager::Instance().Reset();
        LevelSet& levels = DataCenter::Instance().LevelSetData;
        if (levels.PlayableCount() == 0) levels.Load();
        EconomyManager::Instance().Init(IAP::DEFAULT_COINS);
        IAP::InitGoodsManager();
        platform.Attach(engine);
    }

    // The stored values are set before the scene is loaded, since MainFlow::Start reads
    // OpenedLevel on its first frame to choose the screen. On return the first swap has ended,
    // unless the frame limit was hit.
    void Open(int openedLevel) {
        VBStorage::Instance().OpenedLevel.SetValue(openedLevel);
        VBStorage::Instance().LastLevelRetries.SetValue(0);
        DataCenter::Instance().CurrentGameData = GameData{};
        main = BuildMainScene(engine, 540, 960, [this](Core::Node& parent, int, int) {
            map = parent.AddComponent<StandInMap>();
            return map;
        });
        main.Flow->WonPopup = &wonPopup;
        main.Flow->GameShowsWonPopup = false;
        // The host takes over the node tree while main keeps the game screen and the pointers into
        // the tree.
        host.Load(std::move(main.Root));
        RunUntilIdle();
    }
    // Frames until no flow runs (a swap or a level-end flow), at most `limit`.
    int RunUntilIdle(int limit = 600) {
        int n = 0;
        // At least one frame runs before Busy is asked: just after a load Start has not run yet,
        // and the flow would look idle.
        do {
            platform.RunFrame();
            ++n;
        } while (main.Flow->Busy() && n < limit);
        return n;
    }
    bool RunUntil(const std::function<bool()>& cond, int limit = 600) {
        // The condition is tested before each frame, so one that already holds costs no frame, and
        // once more after the last.
        for (int i = 0; i < limit && !cond(); ++i)
            platform.RunFrame();
        return cond();
    }
    float CoverAlpha() const { return main.Fade->CoverAlpha(); }
    MBStartGame& RetryPopup() const { return *main.Popups->StartGame; }
    int Retries() const { return VBStorage::Instance().LastLevelRetries.Value; }
    GameData& Handed() const { return DataCenter::Instance().CurrentGameData; }

    Core::Engine engine;
    Headless::HeadlessPlatform platform{540, 960};
    StandInWonPopup wonPopup;
    MainScene main;
    SceneHost host{engine};
    StandInMap* map = nullptr;
};

TEST_F(Flow, AFirstRunGoesStraightIntoLevelOneWithNoAdTried) {
    Open(1);
    EXPECT_EQ(main.Flow->Current(), main.Entry);
    EXPECT_EQ(map->enters, 0) << "the map is not shown first";
    EXPECT_EQ(main.Entry->Game().Session().Data().LevelIdx, 1);
    EXPECT_TRUE(main.Entry->Game().InEnter() || !main.Entry->Game().IsOver());
    // Opened level 1 is below the limit in GoToGame, so neither kind of ad is asked for.
    EXPECT_EQ(AdsManager::Instance().BannerTries(), 0);
    EXPECT_EQ(AdsManager::Instance().InterTries(), 0);
    EXPECT_FLOAT_EQ(CoverAlpha(), 0.f);
}

TEST_F(Flow, ALaterRunOpensTheMapWithNoStarsToShow) {
    // Left-over rewards are planted first, to show that Start clears them before the map is
    // entered.
    DataCenter::Instance().CurrentMapData.StarsFromGame = 3;
    DataCenter::Instance().CurrentMapData.NewRoyalBlastStage = true;
    Open(5);
    EXPECT_EQ(main.Flow->Current(), map);
    EXPECT_EQ(map->enters, 1);
    EXPECT_FALSE(main.Entry->node()->activeSelf());
    // The game screen's board and bars follow its entry; its sound players stay for the map.
    EXPECT_FALSE(main.Game->Layout().Root().activeSelf());
    ASSERT_NE(main.Game->Root().Find("HUD"), nullptr);
    EXPECT_FALSE(main.Game->Root().Find("HUD")->activeInHierarchy());
    ASSERT_NE(main.Game->Root().Find("Sounds"), nullptr);
    EXPECT_TRUE(main.Game->Root().Find("Sounds")->activeInHierarchy());
    EXPECT_EQ(DataCenter::Instance().CurrentMapData.StarsFromGame, 0);
    EXPECT_FALSE(DataCenter::Instance().CurrentMapData.NewRoyalBlastStage);
    EXPECT_EQ(AdsManager::Instance().InterTries(), 0);
}

TEST_F(Flow, TheLevelIsFetchedWhileCoveredAfterAnyInterstitial) {
    struct Case {
        bool interShown;
        // At 60 frames a second the 0.5 s wait takes 30 frames.
        int minFramesAfterCovered; // the 0.5 s wait when an interstitial shows
    };
    for (const Case c : {Case{false, 0}, Case{true, 30}}) {
        SCOPED_TRACE(c.interShown ? "interstitial shown" : "no interstitial");
        Open(5);
        // Clears the counts from opening the app, so that the single tries expected below belong
        // to this one swap.
        AdsManager::Instance().Reset();
        AdsManager::Instance().InterProvider = [c] { return c.interShown; };
        // Emptied so that a value appearing later can only come from the fetch inside the swap.
        Handed().Level.reset();
        main.Flow->MapAskPlayGame();
        std::optional<int> coveredAt, fetchedAt;
        float alphaAtFetch = -1.f;
        for (int frame = 0; frame < 300 && main.Flow->Busy(); ++frame) {
            // Both samples are taken before the frame is run, so they see the state left by the
            // frame before. Without an interstitial cover and fetch may fall on the same index, a
            // difference of 0.
            if (!coveredAt && main.Fade->GetStatus() == MBTransitiorStatus::OUT) coveredAt = frame;
            if (!fetchedAt && Handed().Level) {
                fetchedAt = frame;
                alphaAtFetch = CoverAlpha();
            }
            platform.RunFrame();
        }
        ASSERT_TRUE(coveredAt && fetchedAt);
        EXPECT_GE(*fetchedAt - *coveredAt, c.minFramesAfterCovered);
        EXPECT_FLOAT_EQ(alphaAtFetch, 1.f);
        EXPECT_EQ(Handed().LevelIdx, 5) << "the map plays the opened level";
        EXPECT_EQ(main.Flow->Current(), main.Entry);
        EXPECT_EQ(main.Entry->Game().Session().Data().LevelIdx, 5) << "the game entered the new level";
        EXPECT_EQ(AdsManager::Instance().BannerTries(), 1);
        EXPECT_EQ(AdsManager::Instance().InterTries(), 1);
        // Takes this case's scene off the engine and then drops its game screen, before the next
        // Open builds new ones.
        host.Load(nullptr);
        main = MainScene();
    }
}

TEST_F(Flow, ARetryCountsOnlyWithTenMovesOrFewerLeftWhileALossAlwaysCounts) {
    struct Case {
        const char* name;
        bool loss;
        int movesLeft;
        // Retries expected on top of the starting 2: a restart with 10 moves left ends at 3, one
        // with 11 stays at 2. A loss with 12 left still ends at 3, as LevelLose does not look at
        // the moves.
        int added;
    } cases[] = {
        {"retry with 11 moves left", false, 11, 0},       {"retry with 10 moves left", false, 10, 1},
        {"retry with 0 moves left", false, 0, 1},         {"loss", true, 0, 1},
        {"loss with moves bought and left", true, 12, 1},
    };
    Open(4);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set anew for each case, so the counts do not add up across the table.
        VBStorage::Instance().LastLevelRetries.SetValue(2);
        Handed().MovesLeft = c.movesLeft;
        if (c.loss)
            main.Flow->LevelLose();
        else
            main.Flow->LevelRetry();
        EXPECT_EQ(Retries(), 2 + c.added);
        // Either way the retry popup opens for the opened level, in its failed form.
        ASSERT_TRUE(RunUntil([&] { return RetryPopup().IsIdle(); }));
        EXPECT_TRUE(RetryPopup().node()->activeSelf());
        EXPECT_EQ(RetryPopup().PopupType(), MBStartGame::EPopupType::FAILED);
        EXPECT_EQ(RetryPopup().LevelIdx(), 4);
        // Closing the popup ends the waiting loop in LostFlow, so the next case starts with no
        // flow running.
        RetryPopup().XClicked();
        RunUntilIdle();
    }
}

TEST_F(Flow, TheRetryPopupPlaysTheOpenedLevelAgainOrGoesBackToTheMap) {
    Open(6);
    main.Flow->MapAskPlayGame();
    RunUntilIdle();
    ASSERT_EQ(main.Flow->Current(), main.Entry);

    main.Flow->LevelLose();
    ASSERT_TRUE(RunUntil([&] { return RetryPopup().IsIdle(); }));
    Handed().Level.reset();
    RetryPopup().PlayClicked();
    RunUntilIdle();
    EXPECT_FALSE(RetryPopup().node()->activeSelf());
    EXPECT_EQ(main.Flow->Current(), main.Entry);
    EXPECT_TRUE(Handed().Level.has_value()) << "played again: the level was fetched anew";
    EXPECT_EQ(Handed().LevelIdx, 6);
    // Still the one entry from Open: playing again goes from game to game without passing the map.
    EXPECT_EQ(map->enters, 1);

    // A planted value; the popup's X branch has to zero it, because GoToMap does not touch the
    // stars.
    DataCenter::Instance().CurrentMapData.StarsFromGame = 2;
    main.Flow->LevelLose();
    ASSERT_TRUE(RunUntil([&] { return RetryPopup().IsIdle(); }));
    RetryPopup().XClicked();
    RunUntilIdle();
    EXPECT_FALSE(RetryPopup().node()->activeSelf());
    EXPECT_EQ(main.Flow->Current(), map);
    EXPECT_EQ(map->enters, 2);
    EXPECT_EQ(DataCenter::Instance().CurrentMapData.StarsFromGame, 0);
}

TEST_F(Flow, GoingBackToTheMapDropsTheChosenBoostsAndTheStars) {
    Open(5);
    main.Flow->MapAskPlayGame();
    RunUntilIdle();
    MapData& mapData = DataCenter::Instance().CurrentMapData;
    mapData.SUBoost[EGoods::SU_BST_BOMB] = true;
    mapData.StarsFromGame = 3;
    main.Flow->GameAskGoToMap();
    RunUntilIdle();
    EXPECT_EQ(main.Flow->Current(), map);
    EXPECT_TRUE(mapData.SUBoost.empty());
    EXPECT_EQ(mapData.StarsFromGame, 0);
    // The one exit is from the swap into the game; coming back only enters the map again.
    EXPECT_EQ(map->exits, 1);
}

TEST_F(Flow, WhenRateUsOpensAfterAWinNoInterstitialIsTried) {
    Open(25);
    main.Flow->MapAskPlayGame();
    RunUntilIdle();
    AdsManager::Instance().Reset();
    // An interstitial would be shown if asked for, and level 25 is past the limit of 3, so zero
    // tries can only mean that the open prompt kept the flow out of the ad branch.
    AdsManager::Instance().InterProvider = [] { return true; };
    main.Flow->LevelWon(3, false);
    ASSERT_TRUE(RunUntil([&] { return main.Popups->RateUs->IsIdle(); }));
    EXPECT_TRUE(main.Popups->InRateUsFlow);
    EXPECT_EQ(wonPopup.shows, 0) << "the won popup waits for the rate-us flow";
    main.Popups->RateUs->XClicked();
    ASSERT_TRUE(RunUntil([&] { return wonPopup.shows == 1; }));
    EXPECT_EQ(AdsManager::Instance().InterTries(), 0);
}

TEST_F(Flow, AWinShowsTheWonPopupUntilNextThenTheMapGetsTheStars) {
    struct Case {
        int openedLevel;
        int interTries;
    };
    // The two sides of the limit in LevelWonFlow: opened level 2 tries no interstitial, 3 tries
    // one.
    for (const Case c : {Case{2, 0}, Case{3, 1}}) {
        SCOPED_TRACE(testing::Message() << "opened level " << c.openedLevel);
        wonPopup = StandInWonPopup();
        Open(c.openedLevel);
        main.Flow->MapAskPlayGame();
        RunUntilIdle();
        // Entering the game with opened level 3 has already tried an interstitial, so the counts
        // start again here and cover the win alone.
        AdsManager::Instance().Reset();
        main.Flow->LevelWon(3, true);
        ASSERT_TRUE(RunUntil([&] { return wonPopup.shows == 1; }));
        EXPECT_EQ(wonPopup.stars, 3);
        EXPECT_EQ(AdsManager::Instance().InterTries(), c.interTries)
            << "the interstitial comes before the popup";
        // Half a second of frames with the popup in IDLE, in which the flow must neither hide it
        // nor leave the game.
        platform.RunFrames(30);
        EXPECT_EQ(wonPopup.hides, 0) << "the popup waits for the player";
        EXPECT_EQ(main.Flow->Current(), main.Entry);
        wonPopup.state = ILevelWonPopup::State::CONTINUE_CLICKED;
        RunUntilIdle();
        EXPECT_EQ(wonPopup.hides, 1);
        EXPECT_EQ(main.Flow->Current(), map);
        // The arguments of LevelWon arrive unchanged, since the won flow writes them after the
        // popup and GoToMap leaves them alone.
        EXPECT_EQ(DataCenter::Instance().CurrentMapData.StarsFromGame, 3);
        EXPECT_TRUE(DataCenter::Instance().CurrentMapData.NewRoyalBlastStage);
        host.Load(nullptr);
        main = MainScene();
    }
}

} // namespace
} // namespace Velbo
