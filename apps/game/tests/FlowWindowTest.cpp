// The player's game through the window program with no display: what a run leaves in the store
// when it is ended from outside.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "apps/game/tests/GameProcess.h"
#include "storage/PreferenceStore.h"
#include "storage/VBStorage.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* SETTINGS = "main_scene/Popups/Popups/GameSettings";

class FlowWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("velbo-flow-window-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        fs::create_directories(VELBO_SCREENSHOT_DIR);
    }
    void TearDown() override { fs::remove_all(dir); }

    // velbo with the dummy drivers and a data folder of this test; stdout and stderr to a file.
    GameTest::GameProcess Game() const { return GameTest::GameProcess(dir / "data", dir / "out.txt"); }
    pid_t Start(const std::vector<std::string>& args) { return Game().Start(args); }
    std::string Output() const { return Game().Output(); }
    static bool WaitFor(const std::function<bool()>& cond, double seconds) {
        return GameTest::GameProcess::WaitFor(cond, seconds);
    }
    static int Reap(pid_t pid, double seconds) { return GameTest::GameProcess::Reap(pid, seconds); }
    fs::path dir;
};

// The whole app through the real input path: a first run boots into level 1, the bot wins it, the
// won popup leads to the map where the stars fly, play opens the pre-level popup, level 2 is won
// the same way, level 3 is left through the settings' back button, and the run quits on the map.
// A second run over the same data folder opens the map at level 3 with the same coins. Every
// screen and popup on the way is kept under build/screenshots/flow/. (Two levels played at fixed
// steps with every frame drawn: about 2,500 frames, the longest test of the program for a reason.)
TEST_F(FlowWindow, AFirstRunPlaysThroughTheMapAndASecondRunOpensWhereItLeftOff) {
    const fs::path shots = fs::path(VELBO_SCREENSHOT_DIR) / "flow";
    fs::create_directories(shots);
    const std::string P = "main_scene/Popups/Popups", M = "main_scene/MapScreen/Map";
    auto shot = [&](const char* name) {
        fs::remove(shots / name);
        return "screenshot " + (shots / name).string() + "\n";
    };
    const fs::path script = dir / "flow.txt";
    std::ofstream(script) << "wait-frames 3\n"
                          << shot("01-boot.png") << "expect-node main_scene/Game 5\nwait 1.5\n"
                          << shot("02-level1.png") << "expect-node " << P << "/LevelWon 90\nwait 1.5\n"
                          << shot("03-level1-won.png") << "tap-node " << P
                          << "/LevelWon/PopupContainer/Next\n"
                          << "expect-node " << M << " 5\nwait 1.1\n"
                          << shot("04-map-stars-flying.png") << "wait 3\n"
                          << shot("05-map.png") << "tap-node " << M << "/BottomBar/PlayButton\n"
                          << "expect-node " << P << "/StartGame 3\nwait 1.5\n"
                          << shot("06-pre-level.png") << "tap-node " << P << "/StartGame/PopupContainer/Go\n"
                          << "expect-node main_scene/Game 5\nwait 1.5\n"
                          << shot("07-level2.png") << "expect-node " << P << "/LevelWon 120\nwait 1.5\n"
                          << "tap-node " << P << "/LevelWon/PopupContainer/Next\n"
                          << "expect-node " << M << " 5\nwait 4\n"
                          << "tap-node " << M << "/BottomBar/PlayButton\n"
                          << "expect-node " << P << "/StartGame 3\nwait 1.5\n"
                          << "tap-node " << P << "/StartGame/PopupContainer/Go\n"
                          << "expect-node main_scene/Game 5\nwait 1.5\n"
                          << shot("08-level3.png") << "key escape\nexpect-node " << P
                          << "/GameSettings 2\nwait 1.5\n"
                          << shot("09-settings.png") << "tap-node " << P
                          << "/GameSettings/PopupContainer/Back\n"
                          << "expect-node " << M << " 5\nwait 1.5\n"
                          << shot("10-map-after-back.png") << "quit\n";
    const pid_t first = Start({"--seed", "5", "--autoplay", "greedy", "--input-script", script.string()});
    ASSERT_GT(first, 0);
    const int status = Reap(first, 240);
    ASSERT_TRUE(status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0) << Output();
    const std::string out1 = Output();
    const auto ran = nlohmann::json::parse(out1.substr(out1.rfind('{')));
    EXPECT_EQ(ran["screen"], "map") << out1;
    EXPECT_EQ(ran["opened_level"], 3);
    EXPECT_EQ(ran["levels_ended"], 2);
    EXPECT_EQ(out1.find("not active and enabled"), std::string::npos)
        << "a sound or flow found its player off\n"
        << out1;
    for (const char* name :
         {"01-boot.png", "02-level1.png", "03-level1-won.png", "04-map-stars-flying.png", "05-map.png",
          "06-pre-level.png", "07-level2.png", "08-level3.png", "09-settings.png", "10-map-after-back.png"})
        EXPECT_TRUE(fs::exists(shots / name) && fs::file_size(shots / name) > 10000) << name;

    // The second run: the map, at level 3, the coins as they were.
    const fs::path again = dir / "again.txt";
    std::ofstream(again) << "expect-node " << M << "/BottomBar/PlayButton 5\nwait 1\n"
                         << shot("11-second-run-map.png") << "dump-scene\nquit\n";
    const pid_t second = Start({"--input-script", again.string()});
    ASSERT_GT(second, 0);
    const int status2 = Reap(second, 60);
    ASSERT_TRUE(status2 != -1 && WIFEXITED(status2) && WEXITSTATUS(status2) == 0) << Output();
    const std::string out2 = Output();
    const auto next = nlohmann::json::parse(out2.substr(out2.rfind('{')));
    EXPECT_EQ(next["screen"], "map") << out2;
    EXPECT_EQ(next["opened_level"], 3);
    EXPECT_EQ(next["coins"], ran["coins"]);
    EXPECT_NE(out2.find("\"path\":\"" + M + "/BottomBar/PlayButton/Label\",\"kind\":\"text\""),
              std::string::npos);
    EXPECT_NE(out2.find("\"text\":\"Level 3\""), std::string::npos)
        << "the play button names the opened level";
}

TEST_F(FlowWindow, EndingTheProgramMidLevelKeepsWhatWasStoredAndClosesTheStore) {
    for (int sig : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(sig == SIGTERM ? "SIGTERM" : "SIGINT");
        fs::remove_all(dir / "data");
        const fs::path marker = dir / "muted.png";
        fs::remove(marker);
        // Into level 1, sound effects switched off in the settings, back to the level; then it idles.
        const fs::path script = dir / "mute.txt";
        std::ofstream(script) << "wait 1.5\n"
                                 "key escape\n"
                                 "expect-node "
                              << SETTINGS << " 2\nwait 1.5\ntap-node " << SETTINGS
                              << "/PopupContainer/Sfx\n"
                                 "wait 0.2\ntap-node "
                              << SETTINGS << "/PopupContainer/Continue\nwait 0.5\nscreenshot "
                              << marker.string() << "\nwait 600\n";
        const pid_t pid = Start({"--input-script", script.string()});
        ASSERT_GT(pid, 0);
        ASSERT_TRUE(WaitFor([&] { return fs::exists(marker); }, 60)) << Output();
        ::kill(pid, sig);
        const int status = Reap(pid, 20);
        ASSERT_NE(status, -1) << "the program did not end on the signal";
        ASSERT_TRUE(WIFEXITED(status)) << "ended by the signal instead of leaving its loop\n" << Output();
        EXPECT_EQ(WEXITSTATUS(status), 0) << Output();
        // A cleanly closed store leaves no write-ahead log behind.
        const fs::path db = dir / "data" / Velbo::Storage::PreferenceStore::DefaultFile().filename();
        ASSERT_TRUE(fs::exists(db));
        EXPECT_FALSE(fs::exists(db.string() + "-wal") && fs::file_size(db.string() + "-wal") > 0);
        Velbo::Storage::PreferenceStore store(db);
        EXPECT_EQ(store.GetInt(Velbo::VBStorage::KEY_SFX_MUTED), 1);
        EXPECT_EQ(store.GetInt(Velbo::VBStorage::KEY_OPENED_LEVEL), 1);
        EXPECT_EQ(store.GetInt("core_coins"), 200) << "the starting coins";
    }
}

// A level opened directly on a fresh data folder has the starting coins a boot would grant, so the
// lost flow's "Play On" can be paid for while testing a level.
TEST_F(FlowWindow, ADirectLevelOnAFreshDataFolderStartsWithTheStartingCoins) {
    const pid_t pid = Start({"--level", "3", "--autoplay", "greedy"});
    const int status = Reap(pid, 60);
    ASSERT_NE(status, -1) << "the level did not end";
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << Output();
    Velbo::Storage::PreferenceStore store(dir / "data" /
                                          Velbo::Storage::PreferenceStore::DefaultFile().filename());
    EXPECT_EQ(store.GetInt("core_coins"), 200) << Output();
}

} // namespace
