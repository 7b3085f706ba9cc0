// A level on the game screen with no display: played to a win by the greedy bot through the mouse,
// its recording replayed by velbo-sim to the same end; screenshots kept for review.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;

// What a finished command left behind: its exit code, or -1 if it never started or ended
// abnormally, and its output with errors mixed in.
struct Outcome {
    int code = -1;
    std::string out;
};

// Runs a command line to its end and blocks meanwhile. There is no time limit here, so each
// command must end by itself, through its script, a frame count or the end of the level.
Outcome RunCommand(const std::string& cmd) {
    Outcome r;
    FILE* p = popen((cmd + " 2>&1").c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf;
    while (fgets(buf.data(), buf.size(), p))
        r.out += buf.data();
    const int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// Gives each test an empty working folder, with the program's data folder inside it. Runs within
// one test therefore share stored progress, while the next test starts as a new player.
class LevelPlay : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("velbo-level-play-" + std::to_string(::getpid()));
        // Clears what an interrupted run with the same process id may have left, since old
        // progress would change which screen a run opens.
        fs::remove_all(dir);
        fs::create_directories(dir);
        fs::create_directories(VELBO_SCREENSHOT_DIR);
    }
    void TearDown() override { fs::remove_all(dir); }
    // Only builds the command line; RunCommand executes it.
    std::string Velbo(const std::string& args) const {
        return "env SDL_VIDEODRIVER=dummy SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy VELBO_DATA_DIR=" +
               (dir / "data").string() + " " + VELBO_GAME_BINARY + " " + args;
    }
    static std::string Shot(const char* name) { return std::string(VELBO_SCREENSHOT_DIR) + "/" + name; }
    // A file that can't be opened reads as an empty string, so the failure shows up in the checks
    // on the content.
    static std::string Read(const fs::path& p) {
        std::ifstream f(p);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }
    fs::path dir;
};

TEST_F(LevelPlay, TheGreedyBotWinsLevelOneOnScreenAndTheRunnerReplaysItToTheSameEnd) {
    const fs::path script = dir / "shots.txt";
    // The first picture is taken after 20 frames, the second after a further 25 seconds, by which
    // time the bot is expected to have won.
    std::ofstream(script) << "wait-frames 20\n"
                             "screenshot "
                          << Shot("level1-start.png")
                          << "\n"
                             "wait 25\n"
                             "screenshot "
                          << Shot("level1-won.png")
                          << "\n"
                             "quit\n";
    // The record holds the taps as a script for velbo-sim; the end state is what its replay is
    // compared with.
    const fs::path record = dir / "level1.script", end = dir / "end.json";
    const Outcome game =
        RunCommand(Velbo("--level 1 --seed 5 --autoplay greedy --fixed-step --input-script " +
                         script.string() + " --record " + record.string() + " --end-state " + end.string()));
    ASSERT_EQ(game.code, 0) << game.out;
    // The run's one line: the level, its result and what it took.
    const auto summary = nlohmann::json::parse(game.out.substr(game.out.rfind('{')));
    EXPECT_EQ(summary["level"], 1);
    EXPECT_EQ(summary["result"], "won") << game.out;
    EXPECT_GT(summary["taps"].get<int>(), 0);

    const std::string recorded = Read(record);
    EXPECT_NE(recorded.find("tap "), std::string::npos) << recorded;
    // Level and seed must match the game's run, or the recorded taps would land on a different
    // board.
    const Outcome sim = RunCommand(std::string(VELBO_SIM_BINARY) + " --level 1 --seed 5 --ease 0 --script " +
                                   record.string());
    ASSERT_EQ(sim.code, 0) << sim.out;
    const auto onScreen = nlohmann::json::parse(Read(end));
    // Searches for the start of the state line instead of the last brace, so objects nested in the
    // line do no harm. rfind picks the final state if several were printed.
    const auto replayed = nlohmann::json::parse(sim.out.substr(sim.out.rfind("{\"type\":\"state\"")));
    // Compares the fields one by one, so a mismatch names the part that differs and other fields
    // may differ freely.
    for (const char* field : {"status", "moves_left", "score", "goals", "layer1", "layer2"})
        EXPECT_EQ(onScreen[field], replayed[field]) << field;

    for (const char* shot : {"level1-start.png", "level1-won.png"}) {
        SDL_Surface* s = IMG_Load(Shot(shot).c_str());
        // Must stop the test here, as the size checks dereference the surface.
        ASSERT_NE(s, nullptr) << shot;
        EXPECT_EQ(s->w, 540);
        EXPECT_EQ(s->h, 960);
        SDL_FreeSurface(s);
    }
}

TEST_F(LevelPlay, APlayersWinOpensTheNextLevelForTheNextRun) {
    // A first run with no options boots straight into the first level; the bot wins it.
    const Outcome first = RunCommand(Velbo("--autoplay greedy --fixed-step --seed 5"));
    ASSERT_EQ(first.code, 0) << first.out;
    const auto played = nlohmann::json::parse(first.out.substr(first.out.rfind('{')));
    EXPECT_EQ(played["level"], 1);
    ASSERT_EQ(played["result"], "won") << first.out;
    // Winning level 1 opens level 2, and the summary of the same run already reports it.
    EXPECT_EQ(played["opened_level"], 2) << "the win was stored as it happened";

    // The next run, same data folder, no longer starts in a level.
    const Outcome second =
        RunCommand(Velbo("--screenshot " + (dir / "second.png").string() + " --frames 60"));
    ASSERT_EQ(second.code, 0) << second.out;
    const auto next = nlohmann::json::parse(second.out.substr(second.out.rfind('{')));
    EXPECT_EQ(next["opened_level"], 2);
    EXPECT_EQ(next["screen"], "map") << "later runs open the map";
    EXPECT_EQ(next["coins"], played["coins"]);
}

TEST_F(LevelPlay, TheBackKeyOpensTheSettingsAndTheirBackLeavesTheLevel) {
    const std::string popup = "GameScreenUI/HUD/Popups/Popups/GameSettings";
    const fs::path script = dir / "settings.txt", late = dir / "late.png";
    // The script has no quit, so the tap on Back is what should end the run. The last screenshot
    // is a tripwire: it is written only if the program is still going 3 seconds later.
    std::ofstream(script) << "wait-frames 20\n"
                             "key Escape\n"
                             "expect-node "
                          << popup
                          << " 2\n"
                             "wait 1.5\n"
                             "screenshot "
                          << Shot("level3-settings.png")
                          << "\n"
                             "tap-node "
                          << popup
                          << "/PopupContainer/Back\n"
                             "wait 3\n"
                             "screenshot "
                          << late.string() << "\n";
    const Outcome run = RunCommand(Velbo("--level 3 --fixed-step --input-script " + script.string()));
    ASSERT_EQ(run.code, 0) << run.out;
    EXPECT_NE(run.out.find("\"level\":3"), std::string::npos) << run.out;
    // The file lies in the test's own folder, emptied at the start, so finding it means this run
    // wrote it.
    EXPECT_FALSE(fs::exists(late)) << "back to the map ended the run at once";
    EXPECT_TRUE(fs::exists(Shot("level3-settings.png")));
}

TEST_F(LevelPlay, TapCellClicksABoardCellAndBadCellsAreRefusedWithTheirLine) {
    const fs::path good = dir / "tap.txt";
    std::ofstream(good) << "wait-frames 10\n"
                           "# the bottom-left cell; the rules look at it whatever it holds\n"
                           "tap-cell 0 0\n"
                           "wait 2\n"
                           "quit\n";
    // Runs without a bot, so the script's click is the only possible source of taps and the count
    // must be exactly 1.
    const Outcome ok = RunCommand(Velbo("--level 1 --seed 5 --fixed-step --input-script " + good.string()));
    ASSERT_EQ(ok.code, 0) << ok.out;
    const auto summary = nlohmann::json::parse(ok.out.substr(ok.out.rfind('{')));
    EXPECT_EQ(summary["taps"], 1) << "the click reached the rules as one tap";

    const fs::path bad = dir / "bad.txt";
    std::ofstream(bad) << "wait-frames 1\ntap-cell 9 0\n";
    const Outcome refused = RunCommand(Velbo("--level 1 --fixed-step --input-script " + bad.string()));
    // A refused script line fails the whole run with code 1, and the message gives the file, the
    // line and the command.
    EXPECT_EQ(refused.code, 1);
    EXPECT_NE(refused.out.find("bad.txt:2:"), std::string::npos) << refused.out;
    EXPECT_NE(refused.out.find("tap-cell"), std::string::npos) << refused.out;
}

} // namespace
