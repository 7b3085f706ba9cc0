#pragma once
// The velbo program run as a child process with no display (dummy video, software drawing, no
// sound), its progress in a data folder of the test, its stdout and stderr kept in one file.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace GameTest {

class GameProcess {
  public:
    // dataDir: the player's folder; the output goes to outFile.
    GameProcess(std::filesystem::path dataDir, std::filesystem::path outFile)
        : _data(std::move(dataDir)), _out(std::move(outFile)) {}

    // Starts velbo --data DIR --fixed-step ARGS...; the child's id, or -1.
    pid_t Start(const std::vector<std::string>& args) const {
        std::vector<std::string> env = {"SDL_VIDEODRIVER=dummy", "SDL_RENDER_DRIVER=software",
                                        "SDL_AUDIODRIVER=dummy", "VELBO_ASSETS_DIR=" + Assets()};
        std::vector<std::string> argv = {VELBO_GAME_BINARY, "--data", _data.string(), "--fixed-step"};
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
        const std::string out = _out.string();
        posix_spawn_file_actions_addopen(&fa, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&fa, 1, 2);
        pid_t pid = -1;
        const int rc = posix_spawn(&pid, cargv[0], &fa, nullptr, cargv.data(), cenv.data());
        posix_spawn_file_actions_destroy(&fa);
        EXPECT_EQ(rc, 0) << "cannot start " << VELBO_GAME_BINARY;
        return rc == 0 ? pid : -1;
    }

    std::string Output() const {
        std::ifstream f(_out);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }

    static std::string Assets() {
        const char* a = std::getenv("VELBO_ASSETS_DIR");
        return a ? a : "assets";
    }

    static bool WaitFor(const std::function<bool()>& cond, double seconds) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!cond()) {
            if (std::chrono::steady_clock::now() > until) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return true;
    }

    // The wait status, or -1 when it did not end in time (then it is killed).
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

    // Runs velbo to its end; true when it exited with 0 within `seconds`.
    bool Run(const std::vector<std::string>& args, double seconds) const {
        const pid_t pid = Start(args);
        if (pid <= 0) return false;
        const int status = Reap(pid, seconds);
        return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

  private:
    std::filesystem::path _data, _out;
};

} // namespace GameTest
