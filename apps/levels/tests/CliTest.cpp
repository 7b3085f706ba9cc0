// The velbo-levels program run as designers run it: a separate process, its exit status, its
// output and the files it leaves.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include "apps/levels/LevelSource.h"
#include "apps/levels/tests/LevelGen.h"
#include "level/LevelFile.h"

namespace Velbo::Levels {
namespace {

namespace fs = std::filesystem;
using Testing::TempDir;

struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

std::string quoted(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

class Cli : public ::testing::Test {
  protected:
    Outcome run(const std::vector<std::string>& args) {
        std::string cmd = quoted(VELBO_LEVELS_EXE);
        for (const std::string& a : args) cmd += " " + quoted(a);
        const fs::path out = _io / "stdout", err = _io / "stderr";
        cmd += " >" + quoted(out.string()) + " 2>" + quoted(err.string());
        const int raw = std::system(cmd.c_str());
        Outcome r;
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        r.out = Testing::ReadText(out);
        r.err = Testing::ReadText(err);
        return r;
    }
    fs::path path(const std::string& name) const { return _dir / name; }

    void writeLevels(const fs::path& dir, const std::vector<Level>& levels) {
        fs::create_directories(dir);
        for (size_t i = 0; i < levels.size(); ++i)
            Testing::WriteText(dir / SourceFileName(static_cast<int>(i + 1)), FormatLevelSource(levels[i]));
    }
    static std::string SourceFileName(int n) {
        std::string s = std::to_string(n);
        return std::string(4 - std::min<size_t>(4, s.size()), '0') + s + ".lvl";
    }

    TempDir _dir;
    TempDir _io;
};

std::vector<Level> randomLevels(int count, unsigned seed) {
    std::mt19937 rng(seed);
    std::vector<Level> out;
    for (int i = 0; i < count; ++i) out.push_back(Testing::RandomPlayableLevel(rng));
    return out;
}

TEST_F(Cli, CompileDecompileCompileIsByteIdentical) {
    writeLevels(path("src"), randomLevels(250, 99));
    Outcome r = run({"compile", path("src").string(), "-o", path("vb_levels").string()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("250 level(s)"), std::string::npos) << r.out;
    const std::vector<uint8_t> first = Testing::ReadBytes(path("vb_levels"));

    r = run({"decompile", path("vb_levels").string(), "-o", path("again").string() + "/"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Testing::ListNames(path("again")).size(), 250u);
    r = run({"compile", path("again").string(), "-o", path("vb_levels2").string()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Testing::ReadBytes(path("vb_levels2")), first);

    r = run({"validate", path("vb_levels").string()});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("250 level(s), no problems"), std::string::npos) << r.out;
}

TEST_F(Cli, BadSourceFailsWithItsLineAndLeavesTheOldOutput) {
    writeLevels(path("src"), randomLevels(3, 1));
    Testing::WriteText(path("vb_levels"), "old contents");
    std::string text = Testing::ReadText(path("src") / "0002.lvl");
    text.replace(text.find("moves: "), 7, "moves: 0 //");
    Testing::WriteText(path("src") / "0002.lvl", text);
    const Outcome r = run({"compile", path("src").string(), "-o", path("vb_levels").string()});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find((path("src") / "0002.lvl").string() + ":2: moves: must be above 0"), std::string::npos)
        << r.err;
    EXPECT_EQ(Testing::ReadText(path("vb_levels")), "old contents");
    EXPECT_EQ(Testing::ListNames(_dir.path()), (std::vector<std::string>{"src", "vb_levels"})) << "no temporary left";

    // --no-check builds it anyway; validate then finds the problem and names level and field.
    EXPECT_EQ(run({"compile", "--no-check", path("src").string(), "-o", path("vb_levels").string()}).status, 0);
    const Outcome v = run({"validate", path("vb_levels").string()});
    EXPECT_EQ(v.status, 2);
    EXPECT_NE(v.out.find(path("vb_levels").string() + ": level 2, moves: must be above 0"), std::string::npos) << v.out;
}

struct UsageCase {
    const char* name;
    std::vector<std::string> args; // "@" is replaced by the test's folder
    const char* message;
};
void PrintTo(const UsageCase& c, std::ostream* os) { *os << c.name; }

class CliBadInput : public Cli, public ::testing::WithParamInterface<UsageCase> {};

TEST_P(CliBadInput, ExitsWithStatus2AndSaysWhy) {
    writeLevels(path("src"), randomLevels(2, 4));
    ASSERT_EQ(run({"compile", path("src").string(), "-o", path("vb_levels").string()}).status, 0);
    Testing::WriteText(path("src") / "0001.lvl.bak", "ignored");
    std::vector<std::string> args;
    for (std::string a : GetParam().args) {
        if (const size_t at = a.find('@'); at != std::string::npos) a.replace(at, 1, _dir.path().string());
        args.push_back(a);
    }
    const Outcome r = run(args);
    EXPECT_EQ(r.status, 2) << r.out << r.err;
    std::string message = GetParam().message;
    if (const size_t at = message.find('@'); at != std::string::npos) message.replace(at, 1, _dir.path().string());
    EXPECT_NE(r.err.find(message), std::string::npos) << "wanted: " << message << "\ngot: " << r.err;
}

INSTANTIATE_TEST_SUITE_P(
    Table, CliBadInput,
    ::testing::Values(
        UsageCase{"no_command", {}, "A subcommand is required"},
        UsageCase{"unknown_option", {"validate", "@/vb_levels", "--fast"}, "--fast"},
        UsageCase{"compile_without_output", {"compile", "@/src"}, "--output is required"},
        UsageCase{"compile_missing_folder", {"compile", "@/nothing", "-o", "@/x"}, "@/nothing: no such folder"},
        UsageCase{"compile_into_missing_folder", {"compile", "@/src", "-o", "@/no/x"}, "folder @/no does not exist"},
        UsageCase{"validate_missing_file", {"validate", "@/gone"}, "@/gone: no such file"},
        UsageCase{"validate_not_a_container", {"validate", "@/src/0001.lvl"}, "problem(s)"},
        UsageCase{"decompile_into_sources", {"decompile", "@/vb_levels", "-o", "@/src"}, "@/src: already holds level sources"},
        UsageCase{"decompile_not_a_container", {"decompile", "@/src/0001.lvl", "-o", "@/out"}, "@/src/0001.lvl: "},
        UsageCase{"info_level_zero", {"info", "@/vb_levels", "0"}, "@/vb_levels: no level 0 (the file holds levels 1 to 2)"},
        UsageCase{"info_level_past_end", {"info", "@/vb_levels", "3"}, "no level 3"},
        UsageCase{"info_not_a_number", {"info", "@/vb_levels", "three"}, "three"},
        UsageCase{"import_missing_map", {"import-tiled", "@/map.json"}, "@/map.json: no such file"},
        UsageCase{"import_not_a_map", {"import-tiled", "@/src/0001.lvl"}, "@/src/0001.lvl: line 1: not valid JSON"},
        UsageCase{"export_bad_source", {"export-tiled", "@/src/0001.lvl.bak", "-o", "@/m.json"}, "@/src/0001.lvl.bak:1: "},
        UsageCase{"export_missing_tileset",
                  {"export-tiled", "@/src/0001.lvl", "-o", "@/m.json", "--tileset", "@/none.tsx"},
                  "@/none.tsx: no such file"}),
    [](const ::testing::TestParamInfo<UsageCase>& info) { return std::string(info.param.name); });

TEST_F(Cli, InfoDrawsTheBoardTopRowFirst) {
    const Level lv = Testing::FromSource(Testing::Source(
        "colors: RED YELLOW\nmoves: 17\ngoal: BOX 3\ngoal: YELLOW_BRICK 9",
        {"BX1 BX2 Y Y Y Y Y Y Y", "R R R R R R R R R", "R R R R R R R R R", "R R R R R R R R R", "R R R R R R R R R",
         "R R R R R R R R R", "R R R R R R R R R", "R +3 +4 R R R R R R", "# N9 +2 R R R R R R"},
        {"_ _ _ _ _ _ _ _ _", "_ _ _ _ _ _ _ _ _", "_ _ _ _ _ _ _ _ _", "_ _ _ _ _ _ _ _ _", "_ _ _ _ _ _ _ _ _",
         "_ _ _ _ _ _ _ _ _", "_ _ _ _ _ _ _ _ _", "_ _ _ _ _ _ _ _ _", ". WJ _ _ _ _ _ _ _"}));
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(LevelFile::Write({lv, lv}, bytes));
    Testing::WriteBytes(path("vb"), bytes);
    const Outcome r = run({"info", path("vb").string(), "2"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("level 2 of 2"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("colors: RED YELLOW\nmoves:  17\ngoals:\n  BOX 3\n  YELLOW_BRICK 9\n"), std::string::npos) << r.out;
    const size_t top = r.out.find("  BX1  BX2  Y    Y");
    const size_t bottom = r.out.find("  #    N9   +2   R");
    ASSERT_NE(top, std::string::npos) << r.out;
    ASSERT_NE(bottom, std::string::npos) << r.out;
    EXPECT_LT(top, bottom);
    EXPECT_NE(r.out.find("layer2 (2 cells, top row first):"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("  .    WJ   _"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("  N9    2 x 2 nine-hit item (lower-left cell)"), std::string::npos) << r.out;
    // Two boxes cannot meet a goal of three: info shows the problem as well.
    EXPECT_NE(r.out.find("problems:\n  goal 1 (BOX 3): needs 3 plain boxes"), std::string::npos) << r.out;
}

TEST_F(Cli, TiledMapsRoundTripThroughTheProgram) {
    fs::create_directories(path("maps"));
    const std::vector<Level> levels = randomLevels(5, 33);
    writeLevels(path("src"), levels);
    for (int i = 1; i <= 5; ++i) {
        const std::string src = (path("src") / SourceFileName(i)).string();
        const std::string map = (path("maps") / (std::to_string(i) + ".json")).string();
        Outcome r = run({"export-tiled", src, "-o", map, "--tileset",
                     std::string(VELBO_SOURCE_DIR) + "/tools/tiled/velbo-cells.tsx"});
        ASSERT_EQ(r.status, 0) << r.err;
        r = run({"import-tiled", map});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(Testing::FromSource(r.out), levels[i - 1]);
        r = run({"import-tiled", map, "-o", src});
        ASSERT_EQ(r.status, 0) << r.err;
    }
    // The imported sources compile to the same levels.
    ASSERT_EQ(run({"compile", path("src").string(), "-o", path("vb").string()}).status, 0);
    std::vector<uint8_t> expected;
    ASSERT_TRUE(LevelFile::Write(levels, expected));
    EXPECT_EQ(Testing::ReadBytes(path("vb")), expected);
}

TEST_F(Cli, WriteTilesetWritesBothFiles) {
    const Outcome r = run({"write-tileset", path("tiles").string()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Testing::ListNames(path("tiles")), (std::vector<std::string>{"velbo-cells.png", "velbo-cells.tsx"}));
    EXPECT_EQ(Testing::ReadText(path("tiles") / "velbo-cells.tsx"),
              Testing::ReadText(std::string(VELBO_SOURCE_DIR) + "/tools/tiled/velbo-cells.tsx"));
}

TEST_F(Cli, HelpExitsCleanly) {
    const Outcome r = run({"--help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("import-tiled"), std::string::npos);
}

} // namespace
} // namespace Velbo::Levels
