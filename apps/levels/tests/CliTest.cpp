// The velbo-levels program run as designers run it: a separate process, its exit status, its
// output and the files it leaves.
#include <sys/wait.h>

#include <algorithm>

#include <gtest/gtest.h>

#include "apps/levels/LevelSource.h"
#include "apps/levels/tests/LevelGen.h"
#include "level/LevelFile.h"

namespace Velbo::Levels {
namespace {

namespace fs = std::filesystem;
using Testing::TempDir;

// What one run left behind; the status stays -1 unless the process exited normally.
struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

// Makes a string one literal shell word. A single quote inside closes the quoting, adds an escaped
// quote and opens it again: it's becomes 'it'\''s'. Spaces, $ and the like then reach the program
// unchanged.
std::string quoted(const std::string& s) {
    std::string q = "'";
    for (char c : s)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// Runs the program through the shell and captures what it prints. The test's own files and the
// captured output live in two separate temporary folders, so a listing of the first shows just
// what the test and the program put there. googletest builds a new fixture for each test, so
// nothing carries over between them.
class Cli : public ::testing::Test {
  protected:
    // `prefix` is shell text run before the program (a cd, a umask, an environment variable).
    Outcome run(const std::vector<std::string>& args, const std::string& prefix = "") {
        // The prefix goes in unquoted because it is meant to be shell code; it must bring its own
        // separator, such as a space, "; " or " && ".
        std::string cmd = prefix + quoted(VELBO_LEVELS_EXE);
        for (const std::string& a : args)
            cmd += " " + quoted(a);
        const fs::path out = _io / "stdout", err = _io / "stderr";
        cmd += " >" + quoted(out.string()) + " 2>" + quoted(err.string());
        // system returns a wait status, not an exit code, so it has to be unpacked with the macros
        // below before it can be compared with 0 or 2.
        const int raw = std::system(cmd.c_str());
        Outcome r;
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        r.out = Testing::ReadText(out);
        r.err = Testing::ReadText(err);
        return r;
    }
    fs::path path(const std::string& name) const { return _dir / name; }

    // Writes levels[0] as 0001.lvl, levels[1] as 0002.lvl and so on, so a level's number in the
    // program's messages is its index here plus one.
    void writeLevels(const fs::path& dir, const std::vector<Level>& levels) {
        fs::create_directories(dir);
        for (size_t i = 0; i < levels.size(); ++i)
            Testing::WriteText(dir / SourceFileName(static_cast<int>(i + 1)), FormatLevelSource(levels[i]));
    }
    // Pads the number to four digits: 7 becomes 0007.lvl. The min keeps the padding at zero for
    // longer numbers, where 4 - size would wrap around to a huge count; 12345 becomes 12345.lvl.
    static std::string SourceFileName(int n) {
        std::string s = std::to_string(n);
        return std::string(4 - std::min<size_t>(4, s.size()), '0') + s + ".lvl";
    }

    TempDir _dir;
    // Holds the captured stdout and stderr, apart from _dir so that they don't turn up in its
    // listings.
    TempDir _io;
};

// The seed is fixed, so the generator produces the same sequence on each run and a failure can be
// repeated.
std::vector<Level> randomLevels(int count, unsigned seed) {
    std::mt19937 rng(seed);
    std::vector<Level> out;
    for (int i = 0; i < count; ++i)
        out.push_back(Testing::RandomPlayableLevel(rng));
    return out;
}

// Compiling, splitting into sources and compiling again must give the same bytes, so neither
// direction may lose or reorder anything.
TEST_F(Cli, CompileDecompileCompileIsByteIdentical) {
    writeLevels(path("src"), randomLevels(250, 99));
    Outcome r = run({"compile", path("src").string(), "-o", path("vb_levels").string()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("250 level(s)"), std::string::npos) << r.out;
    const std::vector<uint8_t> first = Testing::ReadBytes(path("vb_levels"));

    r = run({"decompile", path("vb_levels").string(), "-o", path("again").string() + "/"});
    ASSERT_EQ(r.status, 0) << r.err;
    // One source file per level; a lost or overwritten file would show here before the bytes are
    // compared.
    EXPECT_EQ(Testing::ListNames(path("again")).size(), 250u);
    r = run({"compile", path("again").string(), "-o", path("vb_levels2").string()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Testing::ReadBytes(path("vb_levels2")), first);

    r = run({"validate", path("vb_levels").string()});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("250 level(s), no problems"), std::string::npos) << r.out;
}

// A failed compile must leave the existing output file as it was and no temporary beside it, and
// its message must give the source file and line.
TEST_F(Cli, BadSourceFailsWithItsLineAndLeavesTheOldOutput) {
    writeLevels(path("src"), randomLevels(3, 1));
    Testing::WriteText(path("vb_levels"), "old contents");
    std::string text = Testing::ReadText(path("src") / "0002.lvl");
    text.replace(text.find("moves: "), 7, "moves: 0 //");
    Testing::WriteText(path("src") / "0002.lvl", text);
    const Outcome r = run({"compile", path("src").string(), "-o", path("vb_levels").string()});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find((path("src") / "0002.lvl").string() + ":2: moves: must be above 0"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(Testing::ReadText(path("vb_levels")), "old contents");
    EXPECT_EQ(Testing::ListNames(_dir.path()), (std::vector<std::string>{"src", "vb_levels"}))
        << "no temporary left";

    // --no-check builds it anyway; validate then finds the problem and names level and field.
    EXPECT_EQ(run({"compile", "--no-check", path("src").string(), "-o", path("vb_levels").string()}).status,
              0);
    // The findings of validate are its result and go to standard output, while the compile error
    // above went to standard error.
    const Outcome v = run({"validate", path("vb_levels").string()});
    EXPECT_EQ(v.status, 2);
    EXPECT_NE(v.out.find(path("vb_levels").string() + ": level 2, moves: must be above 0"), std::string::npos)
        << v.out;
}

// One row of the bad-input table below; the name also becomes part of the test's name.
struct UsageCase {
    const char* name;
    std::vector<std::string> args; // "@" is replaced by the test's folder
    const char* message;           // a fragment of what the program says, "@" replaced too
    int lines = 2;                 // at most this many lines on standard error
};
// googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// UsageCase. Without it a failing case would be shown as raw bytes.
void PrintTo(const UsageCase& c, std::ostream* os) {
    *os << c.name;
}

// Joins the fixture with a table row, so each row runs as its own test in fresh folders.
class CliBadInput : public Cli, public ::testing::WithParamInterface<UsageCase> {};

// Every bad input: exit status 2, one short message (never a dump), nothing on standard output.
TEST_P(CliBadInput, ExitsWithStatus2AndSaysWhyInAFewLines) {
    // The files set up here are the ones the table refers to: two good sources, a container of two
    // levels, a backup that is not a level, a plain text file and a damaged container.
    writeLevels(path("src"), randomLevels(2, 4));
    ASSERT_EQ(run({"compile", path("src").string(), "-o", path("vb_levels").string()}).status, 0);
    Testing::WriteText(path("src") / "0001.lvl.bak", "ignored");
    Testing::WriteText(path("README.md"), "# Velbo\n\nA puzzle game with many words in its read-me.\n");
    // A container whose header is right and whose second offset points past its block.
    std::vector<uint8_t> broken = Testing::ReadBytes(path("vb_levels"));
    // Bytes 10 to 13 become FF FF FF 7F, which read as a little-endian number is 0x7FFFFFFF =
    // 2147483647, the offset that the info_broken_offset row expects in its message.
    for (int i = 10; i < 14; ++i)
        broken[i] = i == 13 ? 0x7F : 0xFF;
    Testing::WriteBytes(path("broken"), broken);
    // Puts the test's folder in place of each "@". The search restarts from the beginning after a
    // replacement, so the loop ends only if the folder's own path has no "@" in it.
    auto expand = [&](std::string a) {
        for (size_t at; (at = a.find('@')) != std::string::npos;)
            a.replace(at, 1, _dir.path().string());
        return a;
    };
    std::vector<std::string> args;
    for (const std::string& a : GetParam().args)
        args.push_back(expand(a));
    const Outcome r = run(args);
    EXPECT_EQ(r.status, 2) << r.out << r.err;
    const std::string message = expand(GetParam().message);
    EXPECT_NE(r.err.find(message), std::string::npos) << "wanted: " << message << "\ngot: " << r.err;
    // Output may be piped into a file, so an error must not leave half a result there.
    EXPECT_EQ(r.out, "");
    EXPECT_LE(std::count(r.err.begin(), r.err.end(), '\n'), GetParam().lines) << r.err;
}

// The /dev/zero rows never reach an end of file, so they pass only if reading stops at a limit: 64
// MiB for containers, 1 MiB for sources and maps. The info rows try 0 and 3 against a file of two
// levels, just outside the range on both sides. The last argument builds the test names, so row
// names must be unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, CliBadInput,
    ::testing::Values(
        UsageCase{"no_command", {}, "velbo-levels: a command is required (compile, decompile, validate"},
        UsageCase{
            "unknown_command", {"frob"}, "velbo-levels: unknown command 'frob' (the commands are compile,"},
        UsageCase{"unknown_option",
                  {"validate", "@/vb_levels", "--fast"},
                  "velbo-levels: The following argument was not expected: --fast"},
        UsageCase{"compile_without_output", {"compile", "@/src"}, "velbo-levels: --output is required"},
        UsageCase{
            "compile_missing_folder", {"compile", "@/nothing", "-o", "@/x"}, "@/nothing: no such folder"},
        UsageCase{"compile_into_missing_folder",
                  {"compile", "@/src", "-o", "@/no/x"},
                  "folder @/no does not exist"},
        UsageCase{"validate_missing_file", {"validate", "@/gone"}, "@/gone: no such file"},
        UsageCase{"validate_folder", {"validate", "@/src"}, "@/src: is a folder, not a level file"},
        UsageCase{"validate_text_file",
                  {"validate", "@/README.md"},
                  "@/README.md: not a level container (its header announces"},
        UsageCase{
            "validate_level_source", {"validate", "@/src/0001.lvl"}, "@/src/0001.lvl: not a level container"},
        UsageCase{"validate_endless_input",
                  {"validate", "/dev/zero"},
                  "/dev/zero: larger than 64 MiB, more than any level file holds"},
        UsageCase{"decompile_into_sources",
                  {"decompile", "@/vb_levels", "-o", "@/src"},
                  "@/src: already holds level sources"},
        UsageCase{"decompile_text_file",
                  {"decompile", "@/README.md", "-o", "@/out"},
                  "@/README.md: not a level container"},
        UsageCase{"decompile_endless_input",
                  {"decompile", "/dev/zero", "-o", "@/out"},
                  "/dev/zero: larger than 64 MiB"},
        UsageCase{"info_level_zero",
                  {"info", "@/vb_levels", "0"},
                  "@/vb_levels: no level 0 (the file holds levels 1 to 2)"},
        UsageCase{"info_level_past_end", {"info", "@/vb_levels", "3"}, "no level 3"},
        UsageCase{"info_not_a_number", {"info", "@/vb_levels", "three"}, "velbo-levels: "},
        UsageCase{
            "info_level_source", {"info", "@/src/0001.lvl", "1"}, "@/src/0001.lvl: not a level container"},
        UsageCase{"info_broken_offset",
                  {"info", "@/broken", "2"},
                  "@/broken: level 2: does not read: offset 2147483647 is past the block"},
        UsageCase{"info_endless_input", {"info", "/dev/zero", "1"}, "/dev/zero: larger than 64 MiB"},
        UsageCase{"import_missing_map", {"import-tiled", "@/map.json"}, "@/map.json: no such file"},
        UsageCase{
            "import_not_a_map", {"import-tiled", "@/src/0001.lvl"}, "@/src/0001.lvl: line 1: not valid JSON"},
        UsageCase{"import_endless_input",
                  {"import-tiled", "/dev/zero"},
                  "/dev/zero: larger than 1 MiB, more than any Tiled map holds"},
        UsageCase{"export_bad_source",
                  {"export-tiled", "@/src/0001.lvl.bak", "-o", "@/m.json"},
                  "@/src/0001.lvl.bak:1: ",
                  4},
        UsageCase{"export_container",
                  {"export-tiled", "@/vb_levels", "-o", "@/m.json"},
                  "@/vb_levels: not a level source: it holds binary data"},
        UsageCase{"export_endless_input",
                  {"export-tiled", "/dev/zero", "-o", "@/m.json"},
                  "/dev/zero: larger than 1 MiB"},
        UsageCase{"export_missing_tileset",
                  {"export-tiled", "@/src/0001.lvl", "-o", "@/m.json", "--tileset", "@/none.tsx"},
                  "@/none.tsx: no such file"},
        UsageCase{"tileset_into_missing_folder",
                  {"write-tileset", "@/no/tiles"},
                  "cannot create @/no/tiles: folder @/no does not exist"}),
    [](const ::testing::TestParamInfo<UsageCase>& info) { return std::string(info.param.name); });

// Thirty levels with one problem each, against a limit of 20 lines: the listing is 20 problems
// plus the line that counts the other 10, so 21 lines. The total on standard error still says 30,
// and --all lifts the limit.
TEST_F(Cli, LongProblemListsAreCappedWithACount) {
    std::vector<Level> levels = randomLevels(30, 7);
    for (Level& lv : levels)
        lv.Moves = 0;
    // These sources break the rules on purpose, so the container has to be built with --no-check;
    // the plain compile further down then fails on the same files.
    writeLevels(path("src"), levels);
    ASSERT_EQ(run({"compile", "--no-check", path("src").string(), "-o", path("vb").string()}).status, 0);
    Outcome r = run({"validate", path("vb").string()});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 21) << r.out;
    EXPECT_NE(r.out.find("... and 10 more problem(s)\n"), std::string::npos) << r.out;
    EXPECT_NE(r.err.find(path("vb").string() + ": 30 problem(s)"), std::string::npos) << r.err;
    r = run({"validate", "--all", path("vb").string()});
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 30) << r.out;
    EXPECT_NE(r.out.find("level 30, moves: must be above 0"), std::string::npos) << r.out;

    // Errors that stop a command are capped the same way.
    r = run({"compile", path("src").string(), "-o", path("vb2").string()});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 21) << r.err;
    EXPECT_NE(r.err.find("... and 10 more problem(s)"), std::string::npos) << r.err;
}

TEST_F(Cli, VersionAndHelpNameTheProgramAndTheDefaults) {
    Outcome r = run({"--version"});
    EXPECT_EQ(r.status, 0);
    // rfind with position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(r.out.rfind("velbo-levels ", 0), 0u) << r.out;
    // Longer than the bare name and newline, so some version text must follow, whatever it is.
    EXPECT_GT(r.out.size(), std::string("velbo-levels \n").size()) << r.out;

    r = run({"--help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("Usage: velbo-levels [OPTIONS] SUBCOMMAND"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("import-tiled"), std::string::npos) << r.out;
    r = run({"export-tiled", "--help"});
    EXPECT_NE(r.out.find("Usage: velbo-levels export-tiled"), std::string::npos) << r.out;
    // With no tileset given, the help shows the path found by the run-time search, here the one in
    // the source tree. The expected path is normalised because the comparison is by text.
    EXPECT_NE(r.out.find("--tileset TEXT=" + fs::path(VELBO_SOURCE_DIR).lexically_normal().string() +
                         "/tools/tiled/velbo-cells.tsx"),
              std::string::npos)
        << r.out;
    r = run({"write-tileset", "--help"});
    EXPECT_NE(r.out.find("DIR TEXT=."), std::string::npos) << r.out;
    // The help has to name the same limit that LongProblemListsAreCappedWithACount sees at work.
    r = run({"validate", "--help"});
    EXPECT_NE(r.out.find("the first 20"), std::string::npos) << r.out;
}

// The tileset is found at run time beside the assets the program uses, not at a path fixed
// when it was built.
TEST_F(Cli, ExportFindsTheTilesetBesideTheAssets) {
    writeLevels(path("src"), randomLevels(1, 12));
    fs::create_directories(path("share/velbo/tiled"));
    // A copy of the real file, so that it is accepted as this project's tileset.
    fs::copy_file(std::string(VELBO_SOURCE_DIR) + "/tools/tiled/velbo-cells.tsx",
                  path("share/velbo/tiled/velbo-cells.tsx"));
    fs::create_directories(path("maps"));
    // The assignment stands before the program in the same command, so it applies to that run
    // alone and not to the test process.
    const std::string env = "VELBO_ASSETS_DIR=" + quoted(path("share/velbo").string()) + " ";
    const Outcome r = run(
        {"export-tiled", (path("src") / "0001.lvl").string(), "-o", (path("maps") / "1.json").string()}, env);
    ASSERT_EQ(r.status, 0) << r.err;
    // The map refers to the tileset relative to its own folder: from maps/ one level up, then down
    // into share/. A map and tileset moved together therefore still find each other.
    EXPECT_NE(Testing::ReadText(path("maps") / "1.json")
                  .find("\"source\": \"../share/velbo/tiled/velbo-cells.tsx\""),
              std::string::npos);
}

// New folders must get the mode 0777 less the umask bits: 022 gives 0755, 077 gives 0700 and 002
// gives 0775. A folder made with a fixed or private mode would fail at least one of the three.
TEST_F(Cli, FoldersAreMadeAsMkdirWouldMakeThem) {
    writeLevels(path("src"), randomLevels(2, 13));
    ASSERT_EQ(run({"compile", path("src").string(), "-o", path("vb").string()}).status, 0);
    struct Case {
        const char* umask;
        fs::perms mode;
    };
    for (const Case& c :
         {Case{"022", fs::perms(0755)}, Case{"077", fs::perms(0700)}, Case{"002", fs::perms(0775)}}) {
        // The umask is part of the name, so each round creates a new folder; one left from an
        // earlier round would keep its old mode.
        const fs::path out = path(std::string("out") + c.umask);
        // The umask is set in the child shell, so the test process and the files it writes keep
        // their own.
        const Outcome r = run({"decompile", path("vb").string(), "-o", out.string()},
                              std::string("umask ") + c.umask + "; ");
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(fs::status(out).permissions() & fs::perms::all, c.mode) << c.umask;
        const fs::path tiles = path(std::string("tiles") + c.umask);
        ASSERT_EQ(run({"write-tileset", tiles.string()}, std::string("umask ") + c.umask + "; ").status, 0);
        EXPECT_EQ(fs::status(tiles).permissions() & fs::perms::all, c.mode) << c.umask;
    }
}

TEST_F(Cli, WriteTilesetWithoutAFolderWritesIntoTheCurrentOne) {
    fs::create_directories(path("here"));
    // The && keeps the program from running in the wrong folder if the cd fails. A relative path
    // to the program would no longer resolve after the cd.
    const Outcome r = run({"write-tileset"}, "cd " + quoted(path("here").string()) + " && ");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Testing::ListNames(path("here")),
              (std::vector<std::string>{"velbo-cells.png", "velbo-cells.tsx"}));
}

// The board is uneven on purpose: boxes in the top row, the 2 x 2 item in the bottom left corner,
// so a board printed upside down would be noticed.
TEST_F(Cli, InfoDrawsTheBoardTopRowFirst) {
    const Level lv = Testing::FromSource(
        Testing::Source("colors: RED YELLOW\nmoves: 17\ngoal: BOX 3\ngoal: YELLOW_BRICK 9",
                        {"BX1 BX2 Y Y Y Y Y Y Y", "R R R R R R R R R", "R R R R R R R R R",
                         "R R R R R R R R R", "R R R R R R R R R", "R R R R R R R R R", "R R R R R R R R R",
                         "R +3 +4 R R R R R R", "# N9 +2 R R R R R R"},
                        {"_ _ _ _ _ _ _ _ _", "_ _ _ _ _ _ _ _ _", "_ _ _ _ _ _ _ _ _", "_ _ _ _ _ _ _ _ _",
                         "_ _ _ _ _ _ _ _ _", "_ _ _ _ _ _ _ _ _", "_ _ _ _ _ _ _ _ _", "_ _ _ _ _ _ _ _ _",
                         ". WJ _ _ _ _ _ _ _"}));
    std::vector<uint8_t> bytes;
    // Written directly with LevelFile, not with the compile command, because the goal of three
    // boxes cannot be met with the two on the board. The level is stored twice so that asking for
    // number 2 shows the file's count as well.
    ASSERT_TRUE(LevelFile::Write({lv, lv}, bytes));
    Testing::WriteBytes(path("vb"), bytes);
    const Outcome r = run({"info", path("vb").string(), "2"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("level 2 of 2"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("colors: RED YELLOW\nmoves:  17\ngoals:\n  BOX 3\n  YELLOW_BRICK 9\n"),
              std::string::npos)
        << r.out;
    // Cells are padded to a common width, so the expected text includes the spaces between them.
    const size_t top = r.out.find("  BX1  BX2  Y    Y");
    const size_t bottom = r.out.find("  #    N9   +2   R");
    ASSERT_NE(top, std::string::npos) << r.out;
    ASSERT_NE(bottom, std::string::npos) << r.out;
    EXPECT_LT(top, bottom);
    // The "." and the WJ make two layer-2 cells; "_" marks an absent one and is not counted.
    EXPECT_NE(r.out.find("layer2 (2 cells, top row first):"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("  .    WJ   _"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("  N9    2 x 2 nine-hit item (lower-left cell)"), std::string::npos) << r.out;
    // Two boxes cannot meet a goal of three: info shows the problem as well.
    EXPECT_NE(r.out.find("problems:\n  goal 1 (BOX 3): needs 3 plain boxes"), std::string::npos) << r.out;
}

// Sends each level to a Tiled map and back, once to standard output and once over its own source
// file, and compares both the levels and the bytes compiled from them.
TEST_F(Cli, TiledMapsRoundTripThroughTheProgram) {
    fs::create_directories(path("maps"));
    const std::vector<Level> levels = randomLevels(5, 33);
    writeLevels(path("src"), levels);
    for (int i = 1; i <= 5; ++i) {
        const std::string src = (path("src") / SourceFileName(i)).string();
        const std::string map = (path("maps") / (std::to_string(i) + ".json")).string();
        // The tileset is named explicitly, so this test does not depend on the run-time search.
        Outcome r = run({"export-tiled", src, "-o", map, "--tileset",
                         std::string(VELBO_SOURCE_DIR) + "/tools/tiled/velbo-cells.tsx"});
        ASSERT_EQ(r.status, 0) << r.err;
        r = run({"import-tiled", map});
        ASSERT_EQ(r.status, 0) << r.err;
        // Files count from 1 and the vector from 0, hence i - 1.
        EXPECT_EQ(Testing::FromSource(r.out), levels[i - 1]);
        // Overwrites the original source, so the compile after the loop reads imported files and
        // not those the test wrote.
        r = run({"import-tiled", map, "-o", src});
        ASSERT_EQ(r.status, 0) << r.err;
    }
    // The imported sources compile to the same levels.
    ASSERT_EQ(run({"compile", path("src").string(), "-o", path("vb").string()}).status, 0);
    std::vector<uint8_t> expected;
    ASSERT_TRUE(LevelFile::Write(levels, expected));
    // The expected bytes come from the levels in memory, so an error made in both the export and
    // the import would still show.
    EXPECT_EQ(Testing::ReadBytes(path("vb")), expected);
}

TEST_F(Cli, WriteTilesetWritesBothFiles) {
    const Outcome r = run({"write-tileset", path("tiles").string()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Testing::ListNames(path("tiles")),
              (std::vector<std::string>{"velbo-cells.png", "velbo-cells.tsx"}));
    // The generated .tsx must equal the one kept in the source tree, so a change to the cell codes
    // also needs that file written anew. The picture is checked by name alone.
    EXPECT_EQ(Testing::ReadText(path("tiles") / "velbo-cells.tsx"),
              Testing::ReadText(std::string(VELBO_SOURCE_DIR) + "/tools/tiled/velbo-cells.tsx"));
}

} // namespace
} // namespace Velbo::Levels
