/*
 * Drives the simulator's command line from outside, giving it arguments and a command script and
 * checking its exit status, standard output and standard error. Most tests call the program's
 * entry function in process through string streams, and one starts the real binary through a
 * shell. The fixture writes a fresh two-level file for each test, and the expected cell indexes
 * come from the fixed cells of those levels. Output is read as one JSON value per line, so stray
 * text on standard output breaks a test that parses it.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "apps/sim/SimMain.h"
#include "apps/sim/tests/SimTestLevels.h"

using namespace Velbo;
using namespace Velbo::Sim::Testing;

namespace {

struct SimRun {
    int status = 0;
    std::string out, err;
};

// Leaves out the last argument of SimMain, so the program behaves as if its input were piped. A
// test that needs the terminal case calls SimMain itself.
SimRun sim(std::vector<std::string> args, const std::string& script = "") {
    std::istringstream in(script);
    std::ostringstream out, err;
    SimRun r;
    r.status = Velbo::Sim::SimMain(args, in, out, err);
    r.out = out.str();
    r.err = err.str();
    return r;
}

// The parser throws on a line that is not JSON, an empty one included, and the exception fails the
// running test. Parsing is therefore itself a check that nothing else was printed.
std::vector<nlohmann::json> lines(const std::string& text) {
    std::vector<nlohmann::json> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(nlohmann::json::parse(line));
    return out;
}

// Takes its own copy of the level. On the 9 wide board index 30 is x 3, y 3, since 3 * 9 + 3 = 30,
// which is clear of the cells BrickLevel sets.
Level withBubbleMaker(Level level) {
    level.CellsLayer1[30].Layer1 = ECELL_L1_TYPE::BUBBLE_MAKER;
    return level;
}

// The members must stay in this order: they are initialised as declared, and the file is written
// into the folder that dir has just made. The folder and the file go away with dir at the end of
// each test.
class SimCli : public ::testing::Test {
  protected:
    TempDir dir;
    // Level 1 has 20 moves and two goals. Level 2 has 3 moves, a bubble maker and no bubble goal,
    // which the event test depends on.
    std::string file = WriteLevels(dir, {BrickLevel(20, {{EGOAL::RED_BRICK, 30}, {EGOAL::BOX, 1}}),
                                         withBubbleMaker(BrickLevel(3, {{EGOAL::BLUE_BRICK, 99}}))});
};

} // namespace

TEST_F(SimCli, StateLineHasTheContractShape) {
    // WriteLevels returns an empty name when the levels cannot be encoded, so stop here before a
    // confusing complaint about the arguments.
    ASSERT_FALSE(file.empty());
    const SimRun r = sim({"--levels", file, "--level", "1", "--seed", "5"}, "dump\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const auto out = lines(r.out);
    ASSERT_EQ(out.size(), 1u);
    const auto& s = out[0];
    EXPECT_EQ(s["type"], "state");
    EXPECT_EQ(s["level"], 1);
    EXPECT_EQ(s["status"], "IDLE");
    EXPECT_EQ(s["moves_left"], 20);
    EXPECT_EQ(s["score"], 0);
    ASSERT_EQ(s["goals"].size(), 2u);
    EXPECT_EQ(s["goals"][0]["type"], "RED_BRICK");
    EXPECT_EQ(s["goals"][0]["count"], 30);
    ASSERT_EQ(s["layer1"].size(), 81u);
    ASSERT_EQ(s["layer2"].size(), 81u);
    // Index 10 is x 1, y 1, written to the file as BOX_2. The state splits that code into a kind
    // and its hit points.
    EXPECT_EQ(s["layer1"][10]["kind"], "BOX");
    EXPECT_EQ(s["layer1"][10]["hp"], 2);
    EXPECT_EQ(s["layer1"][40]["kind"], "BALOON");
    EXPECT_EQ(s["layer2"][60]["kind"], "BUBBLE");
    // The layers show emptiness differently: an empty layer 2 cell is null, while a hole in layer
    // 1 is an object whose kind is NO_CELL.
    EXPECT_TRUE(s["layer2"][0].is_null());
    EXPECT_EQ(s["layer1"][0]["kind"], "NO_CELL");
    // The file asks for a random brick in cell 1. The state must already name a brick kind,
    // whichever colour the seed gave, so only the ending is checked.
    const std::string k = s["layer1"][1]["kind"];
    EXPECT_NE(k.find("_BRICK"), std::string::npos);
}

TEST_F(SimCli, SameSeedSameOutputAndTapsPlay) {
    // The script opens with a comment and a blank line, then taps the hole at (0, 0), the balloon
    // at (4, 4), which is index 40, and the last cell, index 80.
    const std::string script = "# play a little\n\ntap 0 0\ntap 4 4\ntap 8 8\nframes 30\ndump\n";
    const SimRun a = sim({"--levels", file, "--level", "1", "--seed", "9"}, script);
    const SimRun b = sim({"--levels", file, "--level", "1", "--seed", "9"}, script);
    const SimRun c = sim({"--levels", file, "--level", "1", "--seed", "10"}, script);
    ASSERT_EQ(a.status, 0) << a.err;
    EXPECT_EQ(a.out, b.out);
    // Guards against a seed that is read but has no effect, which the equality above would not
    // notice.
    EXPECT_NE(a.out, c.out);
    // The dump is the last command, so its state is the last line whatever the taps printed before
    // it.
    const auto state = lines(a.out).back();
    EXPECT_EQ(state["type"], "state");
}

// The file holds two levels, so level 7 has to be derived from one of them. The state must still
// carry the number that was asked for.
TEST_F(SimCli, LevelsPastTheFileFollowTheRepeatRule) {
    const SimRun r = sim({"--levels", file, "--level", "7"}, "dump\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(lines(r.out)[0]["level"], 7);
}

TEST_F(SimCli, InGameBoostersHitTheirTargetOrAreRefused) {
    // (1, 1) holds a box of 2 hit points; (0, 0) is a hole, which no hammer can target.
    const SimRun r = sim({"--levels", file, "--level", "1"}, "hammer 1 1\nhammer 0 0\ndump\n");
    // A refused booster is an answer within the game and not a script error, so the run still ends
    // with status 0.
    ASSERT_EQ(r.status, 0) << r.err;
    const auto out = lines(r.out);
    // The hammer that hits prints nothing; the two lines are the refusal of the second hammer and
    // the dump.
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0], nlohmann::json::parse(R"({"type":"refused","command":"hammer"})"));
    EXPECT_EQ(out[1]["layer1"][10]["kind"], "BOX");
    EXPECT_EQ(out[1]["layer1"][10]["hp"], 1);
    EXPECT_EQ(out[1]["moves_left"], 20) << "a booster spends no move";
}

TEST_F(SimCli, EventsArePrintedAsReported) {
    // Level 2 has a bubble maker but no bubble goal: the makers have nothing to blow, which the
    // rules report at the start of play.
    const SimRun r = sim({"--levels", file, "--level", "2", "--events"}, "dump\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const auto out = lines(r.out);
    // The event comes from the start of play, so it stands before the state that the dump prints.
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0],
              nlohmann::json::parse(R"({"type":"event","name":"bug_bblsm_goal_c","params":{"lvl":2}})"));
    EXPECT_EQ(out[1]["type"], "state");
    // The same level without --events must print the state alone.
    const SimRun quiet = sim({"--levels", file, "--level", "2"}, "dump\n");
    EXPECT_EQ(lines(quiet.out).size(), 1u);
}

// Every command line either works or is refused with one line naming what is wrong (exit 2, nothing
// on standard output); help and version answer on standard output.
TEST_F(SimCli, CommandLinesAnswerWithTheirStatusAndOneClearLine) {
    TempDir other;
    const std::string garbage = (other.path() / "garbage").string();
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before the program opens it.
    std::ofstream(garbage) << "this is not a level file at all";
    const std::string folder = other.path().string();
    const std::string script = (other.path() / "ok.script").string();
    std::ofstream(script) << "dump\n";
    struct Case {
        std::vector<std::string> args;
        std::string script;
        int status;
        std::string fragment; // in standard output for status 0, in the error line otherwise
    };
    // Several cases sit on either side of a limit: seed 18446744073709551615 is 2^64-1 and is
    // accepted, one more is refused. /dev/zero never ends, so only a size limit can answer it. In
    // the script "dump, blast 1 1" the first line is valid, yet nothing may be printed, so a
    // script has to be checked as a whole before its first command runs.
    const std::vector<Case> cases = {
        {{"--levels", (other.path() / "missing").string(), "--level", "1"},
         "dump\n",
         2,
         "missing: no such file"},
        {{"--levels", garbage, "--level", "1"}, "dump\n", 2, "garbage"},
        {{"--levels", folder, "--level", "1"}, "dump\n", 2, folder + ": is a folder, not a level file"},
        {{"--levels", "/dev/zero", "--level", "1"}, "dump\n", 2, "/dev/zero: larger than 64 MiB"},
        {{"--levels", file, "--level", "1"}, "dump\nblast 1 1\n", 2, "<stdin>:2: unknown command 'blast'"},
        {{"--levels", file, "--level", "1"}, "tap 1 z\n", 2, ":1: 'z' is not a whole number"},
        {{"--levels", file, "--level", "1"}, "tap 1 12\n", 2, "off the board"},
        {{"--levels", file, "--level", "1"},
         "tap 4 0 # a comment\ndump # another\n",
         0,
         "\"type\":\"state\""},
        {{"--levels", file, "--script", folder}, "", 2, folder + ": is a folder, not a script"},
        {{"--levels", file, "--script", "/dev/zero"}, "", 2, "/dev/zero: larger than 8 MiB"},
        {{"--levels", file, "--script", (other.path() / "nope.txt").string()},
         "",
         2,
         "nope.txt: no such file"},
        {{"--levels", file, "--level", "0"}, "dump\n", 2, "--level: 0 is out of range (1 to 5000)"},
        {{"--levels", file, "--level", "5001"}, "dump\n", 2, "--level: 5001 is out of range (1 to 5000)"},
        {{"--levels", file, "--level", "abc"},
         "dump\n",
         2,
         "--level: 'abc' is not a whole number (1 to 5000)"},
        {{"--levels", file, "--level", "2x"}, "dump\n", 2, "'2x' is not a whole number"},
        {{"--levels", file, "--seed", "-1"},
         "dump\n",
         2,
         "--seed: -1 is out of range (0 to 18446744073709551615)"},
        {{"--levels", file, "--seed", "18446744073709551616"},
         "dump\n",
         2,
         "18446744073709551616 is out of range"},
        {{"--levels", file, "--seed", "18446744073709551615"}, "dump\n", 0, "\"type\":\"state\""},
        {{"--levels", file, "--ease", "1001"}, "dump\n", 2, "--ease: 1001 is out of range (0 to 1000)"},
        {{"--levels", file, "--bot", "clever"}, "", 2, "--bot"},
        {{"--levels", file, "--plays", "3"}, "dump\n", 2, "--plays requires --bot"},
        {{"--levels", file, "--jobs", "2"}, "dump\n", 2, "--jobs requires --bot"},
        {{"--levels", file, "--bot", "greedy", "--script", script}, "", 2, "excludes"},
        {{"--levels", file, "--bot", "greedy", "--events"}, "", 2, "excludes"},
        {{"--demo", "--level", "3"}, "", 2, "--level excludes --demo"},
        {{"--frob"}, "", 2, "--frob"},
        {{"--version"}, "", 0, "velbo-sim " VELBO_VERSION},
        {{"--help"}, "", 0, "velbo-sim [OPTIONS]"},
    };
    for (const auto& c : cases) {
        // The arguments joined into one string, so that a failure tells which case it belongs to.
        std::string shown;
        for (const auto& a : c.args)
            shown += a + " ";
        const SimRun r = sim(c.args, c.script);
        EXPECT_EQ(r.status, c.status) << shown << "\n" << r.err;
        // A successful case must leave standard error empty and show its fragment on standard
        // output. The checks after the continue are for refusals only.
        if (c.status == 0) {
            EXPECT_EQ(r.err, "") << shown;
            EXPECT_NE(r.out.find(c.fragment), std::string::npos)
                << shown << ": " << c.fragment << " not in: " << r.out;
            continue;
        }
        EXPECT_TRUE(r.out.empty()) << shown << ": " << r.out;
        // Exactly one newline means exactly one line of complaint, with no usage text after it.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << shown << ": " << r.err;
        // A reverse search that starts at position 0 can match only there, so this tests that the
        // line begins with the program's name.
        EXPECT_EQ(r.err.rfind("velbo-sim: ", 0), 0u) << shown << ": " << r.err;
        EXPECT_NE(r.err.find(c.fragment), std::string::npos)
            << shown << ": " << c.fragment << " not in: " << r.err;
    }
}

// Needs no level file and so no fixture. It collects the characters drawn on the demo board and
// looks each one up in the printed legend.
TEST(SimDemo, EveryGlyphOnTheBoardIsInTheLegendAndNoneIsAHoleToken) {
    const SimRun r = sim({"--demo"});
    ASSERT_EQ(r.status, 0) << r.err;
    std::istringstream in(r.out);
    std::string legend, line;
    // The legend takes the first two lines of the output; they are joined so that one search
    // covers both.
    std::getline(in, legend);
    std::getline(in, line);
    legend += line;
    std::set<char> drawn;
    // Board rows are the lines indented by two spaces. Their cells stand at columns 2, 4, 6 and so
    // on, and the columns between them are skipped.
    while (std::getline(in, line))
        if (line.rfind("  ", 0) == 0)
            for (size_t i = 2; i < line.size(); i += 2)
                drawn.insert(line[i]);
    // Without this the loop below would pass on an empty set if the row layout changed.
    ASSERT_FALSE(drawn.empty()) << r.out;
    EXPECT_EQ(drawn.count('#'), 0u) << "'#' is a hole in level files";
    for (const char g : drawn) {
        if (g == ' ' || g == '.') continue;
        // Legend entries have the glyph followed by a space, so the space is part of the search.
        // Blank and dot are exempt from needing an entry.
        EXPECT_NE(legend.find(std::string(1, g) + " "), std::string::npos) << g << " in " << legend;
    }
}

TEST_F(SimCli, HelpShowsTheDefaults) {
    const SimRun r = sim({"--help"});
    ASSERT_EQ(r.status, 0);
    // These texts repeat the limits and defaults word for word, so changing an option's range or
    // default means changing them here too.
    for (const char* line :
         {"1 to 5000 (default 1)", "0 to 2^64-1 (default 1)", "0 to 1024 (default 0: every core)",
          "0 to 1000 (default 0, none)", "1 to 1000000 (default 1)"})
        EXPECT_NE(r.out.find(line), std::string::npos) << line << " not in:\n" << r.out;
}

TEST_F(SimCli, ATerminalOnStandardInputIsToldWhereCommandsComeFrom) {
    std::istringstream in("dump\n");
    std::ostringstream out, err;
    // The final true says that standard input is a terminal, which a string stream could not show
    // by itself.
    ASSERT_EQ(Velbo::Sim::SimMain({"--levels", file}, in, out, err, true), 0) << err.str();
    EXPECT_NE(err.str().find("reading commands from standard input"), std::string::npos) << err.str();
    EXPECT_EQ(lines(out.str()).size(), 1u) << "the hint goes to standard error only";
    // A piped script or a bot gets no hint.
    EXPECT_EQ(sim({"--levels", file}, "dump\n").err, "");
    // The terminal flag stays true here and the input is empty: a bot run reads no commands, so
    // the hint would mislead.
    std::istringstream none;
    std::ostringstream botOut, botErr;
    Velbo::Sim::SimMain({"--levels", file, "--bot", "greedy", "--plays", "1"}, none, botOut, botErr, true);
    EXPECT_EQ(botErr.str(), "");
}

TEST_F(SimCli, ProgramRunsFromTheCommandLine) {
    // Standard error is merged into the pipe, so a complaint appears in the failure message, and
    // any text besides JSON fails the parse below.
    const std::string cmd = std::string(VELBO_SIM_BINARY) + " --levels " + file + " --level 1 --seed 3 2>&1";
    // The doubled backslash leaves \n for the shell's printf, which turns it into the newline that
    // ends the command.
    FILE* p = ::popen((std::string("printf 'dump\\n' | ") + cmd).c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    char buf[4096];
    while (size_t n = std::fread(buf, 1, sizeof buf, p))
        out.append(buf, n);
    // A pipeline reports the status of its last command, here the simulator, so 0 means that it
    // ended normally with exit code 0.
    EXPECT_EQ(::pclose(p), 0) << out;
    EXPECT_EQ(lines(out).at(0)["type"], "state");
}

// Compares the whole output text for 1, 4 and 3 jobs. Six plays do not divide evenly among 4
// threads, so a result that depended on how plays are shared out or in which order they finish
// could show here.
TEST_F(SimCli, BotStatisticsDoNotDependOnThreads) {
    const SimRun one =
        sim({"--levels", file, "--level", "1", "--bot", "greedy", "--plays", "6", "--jobs", "1"});
    const SimRun many =
        sim({"--levels", file, "--level", "1", "--bot", "greedy", "--plays", "6", "--jobs", "4"});
    ASSERT_EQ(one.status, 0) << one.err;
    EXPECT_EQ(one.out, many.out);
    const auto j = lines(one.out).at(0);
    EXPECT_EQ(j["type"], "bot");
    EXPECT_EQ(j["plays"], 6);
    EXPECT_GE(j["win_rate"].get<double>(), 0.0);
    // The tenth percentile can never exceed the ninetieth; a swap or an unsorted list would break
    // this.
    EXPECT_LE(j["moves_used"]["p10"].get<int>(), j["moves_used"]["p90"].get<int>());
    const SimRun again =
        sim({"--levels", file, "--level", "1", "--bot", "greedy", "--plays", "6", "--jobs", "3"});
    EXPECT_EQ(one.out, again.out);
}
