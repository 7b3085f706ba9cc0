/*
 * Pins down the text form of a level in both directions: what ParseLevelSource accepts and
 * reports, and what FormatLevelSource writes back. Testing::Source joins entry lines with board
 * rows given top first; the text then goes either straight to the parser, to inspect errors,
 * heading and line numbers, or through Testing::FromSource, to compare whole levels. Round trips
 * chain formatter and parser, so a change of syntax has to reach both together. The bad inputs sit
 * in one parameter table whose expected line numbers depend on the layout Source gives.
 */
#include <gtest/gtest.h>

#include "apps/levels/LevelSource.h"
#include "apps/levels/tests/LevelGen.h"

namespace Velbo::Levels {
namespace {

using L1 = ECELL_L1_TYPE;
using L2 = ECELL_L2_TYPE;
using Testing::Source;

const std::vector<std::string> kBricks(9, "R R R R R R R R R");

TEST(LevelSource, BoardReadsAsItLooksTopRowFirst) {
    const std::string text =
        Source("// a comment line\n"
               "colors: RED B green\n" // names or letters, any case of name is not accepted
               "moves: 30   // trailing comment\n"
               "goal: BOX 3\n"
               "goal: RED_BRICK 12\n",
               {"#    _    _    _    _    _    _    _    _", "BX1  BX2  BX3  .    .    .    .    .    .",
                "R    R    R    R    R    R    R    R    R", "R    R    R    R    R    R    R    R    R",
                "R    R    R    R    R    R    R    R    R", "R    R    R    R    R    R    R    R    R",
                "R    R    R    R    R    R    R    R    R", "?    +3   +4   R    R    R    R    R    R",
                "RH   N9   +2   BOX_RED_2 .  R  R  R  G"},
               {"_ _ _ _ _ _ _ _ _", "_ _ _ _ _ _ _ _ _", "_ _ _ _ _ _ _ _ _", "_ _ _ _ _ _ _ _ _",
                "_ _ _ _ _ _ _ _ _", "_ _ _ _ _ _ _ _ _", "_ _ _ _ _ _ _ _ _", "_ _ _ _ _ _ _ _ _",
                "BU WJ . _ _ _ _ _ _"});
    // "green" is not a colour name: colours are upper case.
    ParsedSource parsed;
    std::vector<SourceError> errors;
    EXPECT_FALSE(ParseLevelSource(text, parsed, errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].Line, 2);
    EXPECT_NE(errors[0].Message.find("unknown colour 'green'"), std::string::npos);

    std::string fixed = text;
    // Both words have five letters and the first match is in the colour line, so nothing else in
    // the text moves.
    fixed.replace(fixed.find("green"), 5, "GREEN");
    const Level lv = Testing::FromSource(fixed);
    EXPECT_TRUE(lv.ActiveColors.RED && lv.ActiveColors.BLUE && lv.ActiveColors.GREEN);
    EXPECT_FALSE(lv.ActiveColors.YELLOW || lv.ActiveColors.PURPLE || lv.ActiveColors.ORANGE);
    EXPECT_EQ(lv.Moves, 30);
    ASSERT_EQ(lv.Goals.size(), 2u);
    EXPECT_EQ(lv.Goals[0], (Goal{EGOAL::BOX, 3}));
    EXPECT_EQ(lv.Goals[1], (Goal{EGOAL::RED_BRICK, 12}));
    // Bottom row of the text is y 0; the top row holds only its first cell.
    ASSERT_EQ(lv.CellsLayer1.size(), 8u * 9 + 1);
    // Cells are stored row by row from the bottom left, so the index is y * 9 + x. BX3 stands in
    // the second text row, which is y 7, at x 2: 7 * 9 + 2 = 65.
    EXPECT_EQ(lv.CellsLayer1[0].Layer1, L1::ROCKET_H);
    EXPECT_EQ(lv.CellsLayer1[1].Layer1, L1::BIG_9_HIT);
    EXPECT_EQ(lv.CellsLayer1[3].Layer1, L1::BOX_RED_2);
    EXPECT_EQ(lv.CellsLayer1[8].Layer1, L1::GREEN_BRICK);
    EXPECT_EQ(lv.CellsLayer1[9].Layer1, L1::RANDOM_BRCIK);
    EXPECT_EQ(lv.CellsLayer1[10].Layer1, L1::BIG_3);
    EXPECT_EQ(lv.CellsLayer1[7 * 9 + 2].Layer1, L1::BOX_3);
    // '#' is a stored cell holding NO_CELL, while '_' stores nothing. The top row therefore adds
    // one entry, at 8 * 9 + 0 = 72, and the size is 73.
    EXPECT_EQ(lv.CellsLayer1[72].Layer1, L1::NO_CELL);
    ASSERT_EQ(lv.CellsLayer2.size(), 3u);
    EXPECT_EQ(lv.CellsLayer2[0].Layer2, L2::BUBBLE);
    EXPECT_EQ(lv.CellsLayer2[1].Layer2, L2::WRAP_JELLY);
    EXPECT_EQ(lv.CellsLayer2[2].Layer2, L2::NO_CELL);
}

// Without rows for layer 2 the parser must leave the list empty, not fill it with 81 NO_CELL
// entries, and the formatter must then omit the section.
TEST(LevelSource, LeftOutLayer2MeansNoLayer2Cells) {
    const Level lv = Testing::FromSource(Source("colors: RED\nmoves: 5\ngoal: RED_BRICK 5", kBricks));
    EXPECT_EQ(lv.CellsLayer1.size(), 81u);
    EXPECT_TRUE(lv.CellsLayer2.empty());
    EXPECT_EQ(FormatLevelSource(lv).find("layer2"), std::string::npos);
}

TEST(LevelSource, WindowsLineEndsAndByteOrderMarkAreRead) {
    const std::string unix = Source("colors: RED\nmoves: 5\ngoal: RED_BRICK 5", kBricks);
    // These bytes are the UTF-8 byte order mark. If the parser did not skip them, they would
    // become part of the first key, 'colors'.
    std::string windows = "\xEF\xBB\xBF";
    for (char c : unix)
        windows += c == '\n' ? std::string("\r\n") : std::string(1, c);
    EXPECT_EQ(Testing::FromSource(windows), Testing::FromSource(unix));
}

TEST(LevelSource, FormatThenParseGivesTheSameLevelForManyLevels) {
    // The fixed seed makes the engine yield the same numbers on each run, so a failing level can
    // be reproduced.
    std::mt19937 rng(7);
    for (int i = 0; i < 300; ++i) {
        const Level lv = Testing::RandomPlayableLevel(rng);
        const std::string text = FormatLevelSource(lv, {"Level " + std::to_string(i + 1)});
        const Level back = Testing::FromSource(text);
        ASSERT_EQ(back, lv) << text;
        EXPECT_EQ(FormatLevelSource(back, {"Level " + std::to_string(i + 1)}), text);
    }
}

TEST(LevelSource, EmptyAndZeroLevelsSurviveTheText) {
    Level lv;
    lv.CellsLayer1.assign(81, {L1::NO_CELL});
    // One stored NO_CELL differs from an empty list; if the formatter dropped it, the level would
    // come back without layer 2 and compare unequal.
    lv.CellsLayer2.assign(1, {L2::NO_CELL});
    EXPECT_EQ(Testing::FromSource(FormatLevelSource(lv)), lv); // no colours, no goals, 0 moves
}

struct BadSource {
    const char* name;
    std::string text;
    // Counted from 1; 0 is expected for faults of the whole text, such as a missing section or
    // binary data.
    int line;
    const char* message;
};
// GoogleTest finds this overload through the namespace of BadSource; without it, a failure would
// print the struct as raw bytes.
void PrintTo(const BadSource& c, std::ostream* os) {
    *os << c.name;
}

std::string withRow(int row, const std::string& replacement) {
    std::vector<std::string> rows = kBricks;
    rows[row] = replacement;
    return Source("colors: RED\nmoves: 5\ngoal: RED_BRICK 5", rows);
}

class LevelSourceErrors : public ::testing::TestWithParam<BadSource> {};

TEST_P(LevelSourceErrors, NamesTheLineAndWhatIsWrong) {
    const BadSource& c = GetParam();
    ParsedSource parsed;
    std::vector<SourceError> errors;
    EXPECT_FALSE(ParseLevelSource(c.text, parsed, errors)) << c.text;
    ASSERT_FALSE(errors.empty());
    bool found = false;
    // Line and message part must match in the same error; other errors beside it do not fail the
    // test.
    for (const SourceError& e : errors)
        if (e.Line == c.line && e.Message.find(c.message) != std::string::npos) found = true;
    std::string all;
    for (const SourceError& e : errors)
        all += std::to_string(e.Line) + ": " + e.Message + "\n";
    EXPECT_TRUE(found) << "wanted line " << c.line << ": " << c.message << "\ngot:\n" << all;
    EXPECT_TRUE(parsed.Level.CellsLayer1.empty()) << "a failed parse leaves no half level";
}

const std::string kHead = "colors: RED\nmoves: 5\ngoal: RED_BRICK 5\n";

// Names become part of the test names, so they must be unique and use only letters, digits and
// underscores. In binary_data the first line takes 12 bytes and 'moves: 3' another 8, so the first
// bad byte is at offset 20, counted from 0 over the whole text. nul_byte gives its length because
// the string would otherwise end at the first NUL.
INSTANTIATE_TEST_SUITE_P(
    Table, LevelSourceErrors,
    ::testing::Values(
        BadSource{"unknown_token", withRow(2, "R R R R XX R R R R"), 7,
                  "cell (x 4, y 6): unknown layer1 token 'XX'"},
        BadSource{"layer2_token_on_layer1", withRow(8, "BU R R R R R R R R"), 13, "(it is a layer-2 token)"},
        BadSource{"short_row", withRow(0, "R R R R R R R R"), 5, "has 8 cells; every row has 9"},
        BadSource{"long_row", withRow(8, "R R R R R R R R R R"), 13, "has 10 cells"},
        BadSource{"eight_rows",
                  kHead + "layer1:\n" +
                      [] {
                          // Eight good rows leave no bad row to point at, so the error is expected
                          // on the 'layer1:' line.
                          std::string rows;
                          for (int i = 0; i < 8; ++i)
                              rows += "R R R R R R R R R\n";
                          return rows;
                      }(),
                  4, "layer1 has 8 rows; 9 are needed"},
        BadSource{"tenth_row", withRow(0, "R R R R R R R R R") + "R R R R R R R R R\n", 14,
                  "a 10th row for layer1"},
        BadSource{"absent_before_stored", withRow(8, "R _ R R R R R R R"), 13,
                  "cell (x 2, y 0) of layer1 is stored but cell (x 1, y 0) before it is '_'"},
        BadSource{"no_moves", Source("colors: RED\ngoal: RED_BRICK 5", kBricks), 0, "no 'moves:' line"},
        BadSource{"no_layer1", "colors: RED\nmoves: 3\n", 0, "no 'layer1:' section"},
        BadSource{"moves_too_big", Source("colors: RED\nmoves: 300", kBricks), 2,
                  "moves '300' is not a whole number"},
        BadSource{"moves_not_number", Source("colors: RED\nmoves: many", kBricks), 2, "moves 'many'"},
        BadSource{"moves_twice", Source("colors: RED\nmoves: 3\nmoves: 4", kBricks), 3,
                  "appears again (first on line 2)"},
        BadSource{"unknown_goal", Source("colors: RED\nmoves: 3\ngoal: DRAGONS 2", kBricks), 3,
                  "unknown goal kind 'DRAGONS'"},
        BadSource{"goal_last", Source("colors: RED\nmoves: 3\ngoal: LAST 2", kBricks), 3,
                  "unknown goal kind 'LAST'"},
        BadSource{"goal_without_count", Source("colors: RED\nmoves: 3\ngoal: BOX", kBricks), 3,
                  "'KIND COUNT'"},
        BadSource{"goal_count_too_big", Source("colors: RED\nmoves: 3\ngoal: BOX 256", kBricks), 3,
                  "goal count '256'"},
        BadSource{"unknown_colour", Source("colors: RED PINK\nmoves: 3", kBricks), 1,
                  "unknown colour 'PINK'"},
        BadSource{"colour_twice", Source("colors: RED R\nmoves: 3", kBricks), 1, "colour RED listed twice"},
        BadSource{"unknown_entry", "colours: RED\n" + withRow(0, "R R R R R R R R R"), 1,
                  "unknown entry 'colours'"},
        BadSource{"stray_text", "hello\n" + withRow(0, "R R R R R R R R R"), 1, "unexpected text 'hello'"},
        BadSource{"row_on_key_line", kHead + "layer1: R R R\n", 4, "rows start on the line after 'layer1:'"},
        BadSource{"binary_data",
                  std::string("colors: RED\nmoves: 3\x01\x02\n", 23) + withRow(0, "R R R R R R R R R"), 0,
                  "not a level source: it holds binary data (line 2, byte 20)"},
        BadSource{"nul_byte", std::string("\0\0\x08\x02", 4), 0,
                  "not a level source: it holds binary data (line 1, byte 0)"},
        BadSource{"broken_utf8", "// caf\xC3\n" + withRow(0, "R R R R R R R R R"), 0,
                  "binary data (line 1, byte 6)"},
        BadSource{"layer2_unknown", Source(kHead, kBricks, std::vector<std::string>(9, "R . . . . . . . .")),
                  15, "unknown layer2 token 'R' (it is a layer-1 token)"}),
    [](const ::testing::TestParamInfo<BadSource>& info) { return std::string(info.param.name); });

// The comment lines above the first entry are the level's heading; later comments are not.
TEST(LevelSource, HeadingIsTheCommentAboveTheFirstEntry) {
    const std::string body = Source("colors: RED\nmoves: 5 // not a title\ngoal: RED_BRICK 5", kBricks);
    struct Case {
        std::string text;
        std::vector<std::string> heading;
    };
    // The third text holds the fine points: blank lines around the block are skipped, spaces
    // around the words are trimmed, and a bare '//' stays as an empty heading line. The last puts
    // the comment on the first entry's own line, where it is no heading; substr drops the old
    // colors line so that the key does not appear twice.
    const Case cases[] = {
        {body, {}},
        {"// Level 54: Big crates take nine hits\n" + body, {"Level 54: Big crates take nine hits"}},
        {"\n  //   Two lines  \n//\n// café\n\n" + body, {"Two lines", "", "café"}},
        {"colors: RED // Level 1\n" + body.substr(body.find('\n') + 1), {}},
    };
    for (const Case& c : cases) {
        ParsedSource parsed;
        std::vector<SourceError> errors;
        ASSERT_TRUE(ParseLevelSource(c.text, parsed, errors)) << c.text;
        EXPECT_EQ(parsed.Heading, c.heading) << c.text;
        ParsedSource again;
        ASSERT_TRUE(ParseLevelSource(FormatLevelSource(parsed.Level, parsed.Heading), again, errors));
        EXPECT_EQ(again.Heading, c.heading) << "the heading survives the canonical text";
    }
}

TEST(LevelSource, ReportsEveryBadLineNotOnlyTheFirst) {
    std::vector<std::string> rows = kBricks;
    rows[0] = "R R R R R R R R QQ";
    rows[5] = "R R";
    ParsedSource parsed;
    std::vector<SourceError> errors;
    EXPECT_FALSE(ParseLevelSource(Source("colors: RED\nmoves: x", rows), parsed, errors));
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_EQ(errors[0].Line, 2);
    EXPECT_EQ(errors[1].Line, 4);
    EXPECT_EQ(errors[2].Line, 9);
}

TEST(LevelSource, ProblemLinesPointAtTheirRow) {
    ParsedSource parsed;
    std::vector<SourceError> errors;
    ASSERT_TRUE(ParseLevelSource(Source(kHead, kBricks), parsed, errors));
    Problem cell{Problem::Where::Layer1, 0, "x"}; // bottom row: the last row line
    EXPECT_EQ(parsed.Lines.LineOf(cell), 13);
    cell.Index = 80; // top row
    EXPECT_EQ(parsed.Lines.LineOf(cell), 5);
    EXPECT_EQ(parsed.Lines.LineOf({Problem::Where::Goal, 0, "x"}), 3);
    EXPECT_EQ(parsed.Lines.LineOf({Problem::Where::Moves, -1, "x"}), 2);
}

} // namespace
} // namespace Velbo::Levels
