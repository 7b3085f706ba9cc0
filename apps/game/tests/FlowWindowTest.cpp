// The player's game through the window program with no display: what a run leaves in the store
// when it is ended from outside.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "storage/PreferenceStore.h"
#include "storage/VBStorage.h"

extern char** environ;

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

    // Starts velbo with the dummy drivers and a data folder of this test; stdout and stderr to a file.
    pid_t Start(const std::vector<std::string>& args) {
        std::vector<std::string> env = {"SDL_VIDEODRIVER=dummy", "SDL_RENDER_DRIVER=software",
                                        "SDL_AUDIODRIVER=dummy", "VELBO_ASSETS_DIR=" + assets()};
        std::vector<std::string> argv = {VELBO_GAME_BINARY, "--data", (dir / "data").string(),
                                         "--fixed-step"};
        argv.insert(argv.end(), args.begin(), args.end());
        std::vector<char*> cargv, cenv;
        for (auto& a : argv)
            cargv.push_back(a.data());
        cargv.push_back(nullptr);
        for (auto& e : env)
            cenv.push_back(e.data());
        cenv.push_back(nullptr);
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        const std::string out = (dir / "out.txt").string();
        posix_spawn_file_actions_addopen(&fa, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&fa, 1, 2);
        pid_t pid = -1;
        const int rc = posix_spawn(&pid, cargv[0], &fa, nullptr, cargv.data(), cenv.data());
        posix_spawn_file_actions_destroy(&fa);
        EXPECT_EQ(rc, 0);
        return pid;
    }
    static std::string assets() {
        const char* a = std::getenv("VELBO_ASSETS_DIR");
        return a ? a : "assets";
    }
    std::string Output() const {
        std::ifstream f(dir / "out.txt");
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }
    static bool WaitFor(const std::function<bool()>& cond, double seconds) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!cond()) {
            if (std::chrono::steady_clock::now() > until) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return true;
    }
    // The exit status, or -1 when it did not end in time (then it is killed).
    static int Reap(pid_t pid, double seconds) {
        int status = 0;
        const bool ended = WaitFor([&] { return ::waitpid(pid, &status, WNOHANG) == pid; }, seconds);
        if (!ended) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return -1;
        }
        return status;
    }
    fs::path dir;
};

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

} // namespace
