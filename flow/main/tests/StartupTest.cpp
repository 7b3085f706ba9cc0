// Boot: the operations in their order one per frame, the loading bar's arithmetic, the guarded
// starts, and the main scene asked for once at the end.
#include <gtest/gtest.h>

#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/Engine.h"
#include "core/widgets/Slider.h"
#include "economy/EconomyManager.h"
#include "flow/main/BootScene.h"
#include "flow/main/SceneHost.h"
#include "flow/main/Startup.h"
#include "flow/main/ZNoDestroyGameObj.h"
#include "flow/main/tests/TestStore.h"
#include "level/DataCenter.h"
#include "platform/headless/HeadlessPlatform.h"
#include "services/AdsManager.h"
#include "services/Analytics.h"
#include "services/AnalyticsStartup.h"
#include "services/ConnectionManager.h"
#include "services/NotifcationManager.h"

namespace Velbo {
namespace {

// Keeps the names of the events in the order they arrive and drops their parameters.
struct EventLog final : Analytics::IAnalyticsSink {
    std::vector<std::string> events;
    void LogEvent(std::string_view name, std::span<const Analytics::Parameter>) override {
        events.emplace_back(name);
    }
};

// One recorded frame: the operation counter and the bar as they stand after it, and just the log
// lines that were added during it.
struct Frame {
    int advances;
    float bar;
    std::vector<std::string> lines;
};

// Puts a boot scene on a headless 540 x 960 platform with its log, error and main-scene hooks
// caught by the fixture, so a test can step boot frame by frame. The services are process-wide
// singletons, so the constructor resets them before each test.
class Boot : public ::testing::Test {
  protected:
    Boot() {
        // The store moves only once per process, so records written by one test are still there
        // for the next.
        FlowMainTest::UseFreshStore();
        Analytics::ResetStartup();
        AdsManager::Instance().Reset();
        ConnectionManager::Instance().Reset();
        NotifcationManager::Instance().Reset();
        platform.Attach(engine);
        // The marker hangs on the host's persistent node, not on the boot scene, so one marker can
        // serve several boot scenes in turn.
        marker = host.Persistent().AddComponent<ZNoDestroyGameObj>();
        scene = BuildBootScene(540, 960, marker);
        // The hooks are set before the scene goes to the host and before a frame runs, so no line
        // of an operation is missed.
        scene.Boot->Log = [this](std::string_view l) { lines.emplace_back(l); };
        scene.Boot->LogError = [this](std::string_view l) { errors.emplace_back(l); };
        scene.Boot->LoadMainScene = [this] {
            ++mainLoads;
            host.Load(std::make_unique<Core::Node>("main_scene"));
        };
        // The node tree passes to the host here; the fixture keeps only the plain pointers in
        // scene, such as Boot and Bar.
        host.Load(std::move(scene.Root));
    }

    // Runs frames until the main scene is asked for (or a limit), noting each frame.
    std::vector<Frame> RunBoot() {
        std::vector<Frame> frames;
        // Boot takes nine frames here, eight recorded and one that asks for the main scene. The
        // limit of 30 only ends a boot that never gets there, and the tests then fail on
        // mainLoads.
        for (int i = 0; i < 30 && mainLoads == 0; ++i) {
            // The line count before the frame marks where this frame's own lines begin.
            const std::size_t before = lines.size();
            platform.RunFrame();
            // The frame that asks for the main scene is not recorded, so the result holds only the
            // frames before it.
            if (mainLoads > 0) break;
            frames.push_back({scene.Boot->CurrentOperation(),
                              scene.Bar->value(),
                              {lines.begin() + static_cast<long>(before), lines.end()}});
        }
        return frames;
    }

    // Declared ahead of the platform and the host, which are both given it, so it is destroyed
    // after them.
    Core::Engine engine;
    Headless::HeadlessPlatform platform{540, 960};
    SceneHost host{engine};
    ZNoDestroyGameObj* marker = nullptr;
    BootScene scene;
    std::vector<std::string> lines, errors;
    int mainLoads = 0;
};

// With a full bar of 9 and seven operations, each advance is worth 9/7. The set-up takes the first
// advance, so the sixth operation makes the seventh one and fills the bar: 7 x 9/7 = 9.
TEST_F(Boot, TheBarFillsByNineSeventhsAndIsFullFromTheSixthOperation) {
    // What the bar reads as the first operation starts: the set-up advance alone.
    float barAtFirstOperation = -1.f;
    // Replaces the fixture's hook but still fills lines, which RunBoot needs to cut out each
    // frame's part.
    scene.Boot->Log = [&](std::string_view l) {
        // No lines yet means that the first operation is just logging. It does so before its own
        // advance, so the bar should stand at 9/7, about 1.286.
        if (lines.empty()) barAtFirstOperation = scene.Bar->value();
        lines.emplace_back(l);
    };
    std::vector<Frame> frames = RunBoot();
    ASSERT_EQ(mainLoads, 1);
    ASSERT_EQ(scene.Boot->OperationsCount(), 7);
    EXPECT_FLOAT_EQ(scene.Bar->maxValue, 9.f);
    EXPECT_FLOAT_EQ(scene.Bar->minValue, 0.f);
    EXPECT_NEAR(barAtFirstOperation, 9.f / 7.f, 1e-5f);
    // The set-up advance and the first operation share the first frame's end; then one operation
    // per frame, the closing advance, and the main scene one frame later.
    struct Want {
        int advances;
        float bar;
    };
    // The counter goes on to 8 and 9 while the bar stays at its maximum; 8 x 9/7 would be about
    // 10.29.
    const std::vector<Want> want = {{2, 18.f / 7.f}, {3, 27.f / 7.f}, {4, 36.f / 7.f}, {5, 45.f / 7.f},
                                    {6, 54.f / 7.f}, {7, 9.f},        {8, 9.f},        {9, 9.f}};
    ASSERT_EQ(frames.size(), want.size());
    for (std::size_t i = 0; i < frames.size(); ++i) {
        EXPECT_EQ(frames[i].advances, want[i].advances) << "frame " << i + 1;
        EXPECT_NEAR(frames[i].bar, want[i].bar, 1e-5f) << "frame " << i + 1;
    }
}

TEST_F(Boot, OperationsRunOnePerFrameInTheirOrderThenTheMainSceneLoadsOnce) {
    std::vector<Frame> frames = RunBoot();
    // One row per frame, compared exactly, so a service that moves to another frame or logs an
    // extra line fails the test. An empty row is a frame that must log nothing.
    const std::vector<std::vector<std::string>> want = {
        {"<StartUp> Core.Connection.ConnectionManager"},
        {"<StartUp> Core.NotifcationManager"},
        {"<StartUp> Analytics"},
        {}, // the coin balance
        {"<StartUp> AdsManager"},
        {}, // days in the game
        {}, // records, goods, level set
        {}, // the closing advance
    };
    ASSERT_EQ(frames.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i)
        EXPECT_EQ(frames[i].lines, want[i]) << "frame " << i + 1;
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(mainLoads, 1);
    EXPECT_EQ(host.Scene()->name(), "main_scene");
    // Three more frames show that the request is not repeated once the main scene is in.
    platform.RunFrames(3);
    EXPECT_EQ(mainLoads, 1);
}

TEST_F(Boot, EveryServiceIsStartedOnThePersistentObject) {
    EventLog sink;
    // The sink is in place for the whole boot, so the comparison of its events below also shows
    // that boot itself sent none to it.
    Analytics::ScopedSink scoped(&sink);
    RunBoot();
    ASSERT_EQ(mainLoads, 1);
    EXPECT_TRUE(marker->IsStarted());
    EXPECT_TRUE(ConnectionManager::Instance().Started());
    EXPECT_TRUE(NotifcationManager::Instance().Started());
    EXPECT_TRUE(Analytics::Started());
    EXPECT_TRUE(AdsManager::Instance().Started());
    EXPECT_EQ(AdsManager::Instance().InterCooldown(), 90);
    EXPECT_GE(EconomyManager::Instance().Coins(), 0) << "the starting coins were granted";
    LevelSet& levels = DataCenter::Instance().LevelSetData;
    EXPECT_GT(levels.PlayableCount(), 0);
    // The level set's problems reach the analytics as "bug_" events.
    ASSERT_TRUE(levels.GlobalBug);
    // The hook is called by hand with a bare name; the "bug_" prefix is added on the way to the
    // sink.
    levels.GlobalBug("read_lvls");
    EXPECT_EQ(sink.events, std::vector<std::string>{"bug_read_lvls"});
    // The persistent object outlived the boot scene.
    EXPECT_EQ(host.Persistent().GetComponent<ZNoDestroyGameObj>(), marker);
}

// Boots three times on the same host: with analytics failing, with ads failing, and with both. The
// scene built by the fixture is replaced before it has run a frame.
TEST_F(Boot, AThrowingAnalyticsOrAdsStartIsLoggedAndBootStillReachesTheMainScene) {
    struct Case {
        bool analyticsThrows, adsThrows;
    };
    for (const Case c : {Case{true, false}, Case{false, true}, Case{true, true}}) {
        SCOPED_TRACE(testing::Message()
                     << "analytics throws " << c.analyticsThrows << ", ads throw " << c.adsThrows);
        // The second case expects analytics to start again, so the resets have to clear both the
        // started state and the throwing provider left by the case before.
        Analytics::ResetStartup();
        AdsManager::Instance().Reset();
        if (c.analyticsThrows) Analytics::StartProvider = [] { throw std::runtime_error("no sdk here"); };
        if (c.adsThrows)
            AdsManager::Instance().StartProvider = [](int) { throw std::runtime_error("no mediation"); };
        errors.clear();
        // The hooks belong to the Boot object, so each new scene needs them set again.
        Boot::scene = BuildBootScene(540, 960, marker);
        scene.Boot->LogError = [this](std::string_view l) { errors.emplace_back(l); };
        scene.Boot->Log = [](std::string_view) {};
        // Has to be zero before RunBoot, whose loop does not run at all while mainLoads is above
        // zero.
        mainLoads = 0;
        scene.Boot->LoadMainScene = [this] {
            ++mainLoads;
            host.Load(std::make_unique<Core::Node>("main_scene"));
        };
        host.Load(std::move(scene.Root));
        RunBoot();
        EXPECT_EQ(mainLoads, 1);
        // A failed start logs two errors, its own message and then the exception's text. Analytics
        // runs before ads, so when both fail the four lines come in that order.
        std::vector<std::string> want;
        if (c.analyticsThrows)
            want.insert(want.end(), {"<StartUp> Analytics failed to start", "no sdk here"});
        if (c.adsThrows) want.insert(want.end(), {"<StartUp> AdsManager failed to start", "no mediation"});
        EXPECT_EQ(errors, want);
        EXPECT_EQ(Analytics::Started(), !c.analyticsThrows);
        EXPECT_EQ(AdsManager::Instance().Started(), !c.adsThrows);
        // The operations after the failed one still ran.
        EXPECT_TRUE(AdsManager::Instance().Started() || c.adsThrows);
        EXPECT_GT(DataCenter::Instance().LevelSetData.PlayableCount(), 0);
    }
}

} // namespace
} // namespace Velbo
