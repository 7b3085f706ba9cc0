// The level set the game ships: assets/Levels/vb_levels must be exactly what levels/ compiles to,
// pass validation, survive a decompile/compile round trip, load in the game's level set, and keep
// the set's design rules (teaching levels, first appearances, coverage of kinds and goals).
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include <gtest/gtest.h>

#include "apps/levels/LevelSetFiles.h"
#include "apps/levels/LevelSource.h"
#include "apps/levels/tests/LevelGen.h"
#include "level/LevelFile.h"
#include "level/LevelSet.h"

namespace Velbo::Levels {
namespace {

namespace fs = std::filesystem;
using L1 = ECELL_L1_TYPE;
using L2 = ECELL_L2_TYPE;

const fs::path kRoot = VELBO_SOURCE_DIR;
const fs::path kSources = kRoot / "levels";
const fs::path kShipped = kRoot / "assets" / "Levels" / "vb_levels";
const fs::path kTable = kRoot / "levels" / "difficulty.tsv";
constexpr size_t kMinLevels = 500;

std::string joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& l : lines)
        all += l + "\n";
    return all;
}

// The obstacle family of a layer-1 code; empty for bricks, boosters, holes and empty cells.
std::string familyOf(L1 c) {
    // Codes that differ only in state or colour share one name, so a level with BOX_1 and BOX_3
    // holds one family. An obstacle code without a case here comes out as "" and is not seen by
    // the teaching-level test, so a new kind needs its own case.
    switch (c) {
    case L1::BALOON:
        return "balloon";
    case L1::BALOON_RED:
    case L1::BALOON_YELLOW:
    case L1::BALOON_PURPLE:
    case L1::BALOON_BLUE:
    case L1::BALOON_GREEN:
        return "coloured balloon";
    case L1::FALLING_TOY:
        return "toy";
    case L1::BOX_1:
    case L1::BOX_2:
    case L1::BOX_3:
        return "box";
    case L1::BOX_METAL:
        return "metal box";
    case L1::HIT_AND_RESCUE:
        return "hit and rescue";
    case L1::TWO_HITS:
        return "two hits";
    case L1::THREE_HITS:
        return "three hits";
    case L1::SPREAD:
        return "spread";
    case L1::BIG_9_HIT:
        return "nine-hit";
    case L1::BIG_4_CLR_HIT:
        return "four-colour";
    case L1::STRONG_FISH:
        return "strong fish";
    case L1::SANDCASTLE:
        return "sandcastle";
    case L1::ON_OFF:
        return "on/off";
    case L1::BUBBLE_MAKER:
        return "bubble maker";
    case L1::FALLING_AFTER_HIT:
        return "falling after hit";
    case L1::OPEN_CLOSE_OPEN:
    case L1::OPEN_CLOSE_CLOSE:
        return "open/close";
    case L1::MULTI_HIT:
        return "multi-hit";
    default:
        break;
    }
    // Coloured boxes are matched by value, which relies on the enum keeping BOX_RED_1 to
    // BOX_BLUE_3 in one unbroken run; another code placed between them would count as a coloured
    // box.
    const int v = static_cast<int>(c);
    if (v >= static_cast<int>(L1::BOX_RED_1) && v <= static_cast<int>(L1::BOX_BLUE_3)) return "coloured box";
    return "";
}

// Collects names, not codes, so the size of the set is the number of different obstacles in the
// level. On layer 2 only bubbles and jelly count.
std::set<std::string> familiesOf(const Level& level) {
    std::set<std::string> out;
    for (const CellLayer1& c : level.CellsLayer1)
        if (std::string f = familyOf(c.Layer1); !f.empty()) out.insert(f);
    for (const CellLayer2& c : level.CellsLayer2) {
        if (c.Layer2 == L2::BUBBLE) out.insert("bubble");
        if (c.Layer2 == L2::WRAP_JELLY) out.insert("jelly");
    }
    return out;
}

// Loads the shipped container once for the whole suite and shares it through static members. Tests
// must treat these as read-only, since a change would carry over into the tests that run later.
class ShippedLevels : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        std::string error;
        _loaded = LoadContainer(kShipped, _bytes, _contents, error);
        _loadError = error;
    }
    // A fatal failure in SetUp keeps the test body from running, so the tests can use the records
    // without checking the load again.
    void SetUp() override {
        ASSERT_TRUE(_loaded) << kShipped << ": " << _loadError;
        ASSERT_TRUE(_contents.Errors().empty()) << kShipped << " has unreadable records";
    }
    static const std::vector<LevelFile::Record>& records() { return _contents.Records; }

    static inline bool _loaded = false;
    static inline std::string _loadError;
    static inline std::vector<uint8_t> _bytes;
    static inline LevelFile::Contents _contents;
};

TEST_F(ShippedLevels, ValidateCommandFindsNoProblem) {
    Testing::TempDir io;
    const fs::path out = io / "output";
    // The quotes keep paths with spaces in one shell word, and 2>&1 follows the file redirection
    // so that stderr lands in the file too.
    const std::string cmd = std::string("'") + VELBO_LEVELS_EXE + "' validate '" + kShipped.string() +
                            "' >'" + out.string() + "' 2>&1";
    const int raw = std::system(cmd.c_str());
    const std::string printed = Testing::ReadText(out);
    // The value from system is a packed wait status; WEXITSTATUS has meaning only after WIFEXITED
    // has confirmed a normal exit.
    ASSERT_TRUE(WIFEXITED(raw)) << cmd;
    EXPECT_EQ(WEXITSTATUS(raw), 0) << printed;
    EXPECT_NE(printed.find("no problems"), std::string::npos) << printed;
    EXPECT_TRUE(ValidateContainer(kShipped, _bytes).empty()) << joined(ValidateContainer(kShipped, _bytes));
}

TEST_F(ShippedLevels, ShippedFileIsAFreshCompileOfTheSources) {
    std::vector<uint8_t> fresh;
    std::vector<std::string> errors;
    ASSERT_TRUE(CompileSources(kSources, true, fresh, errors)) << joined(errors);
    if (fresh != _bytes) {
        // name the first level that differs, so the stale file is easy to trace
        const LevelFile::Contents now = LevelFile::ReadAll(fresh);
        // Stops at the first unequal record or at the end of the shorter list. If 500 records
        // match and the fresh compile has one more, i ends at 500 and the message names level 501.
        size_t i = 0;
        while (i < now.Records.size() && i < records().size() && now.Records[i].Level == records()[i].Level)
            ++i;
        FAIL() << "assets/Levels/vb_levels is not a compile of levels/ (first difference: level " << i + 1
               << "): compile levels/ again";
    }

    // and every source reads as the record it became
    std::vector<SourceFile> files;
    ASSERT_TRUE(ListSourceFiles(kSources, files, errors)) << joined(errors);
    // Sources and records are paired by position, so the counts must agree before the loop indexes
    // both, and the files must be listed in level order.
    ASSERT_EQ(files.size(), records().size());
    for (size_t i = 0; i < files.size(); ++i) {
        Level fromSource;
        ASSERT_TRUE(ReadSourceFile(files[i].Path, true, fromSource, errors)) << joined(errors);
        EXPECT_TRUE(fromSource == records()[i].Level) << files[i].Path;
    }
}

TEST_F(ShippedLevels, DecompileAndCompileGiveTheSameBytes) {
    std::vector<std::pair<std::string, std::string>> sources;
    std::vector<std::string> errors;
    ASSERT_TRUE(DecompileContainer(kShipped, sources, errors)) << joined(errors);
    ASSERT_EQ(sources.size(), records().size());

    Testing::TempDir dir;
    for (size_t i = 0; i < sources.size(); ++i) {
        ParsedSource parsed;
        std::vector<SourceError> parseErrors;
        ASSERT_TRUE(ParseLevelSource(sources[i].second, parsed, parseErrors)) << sources[i].first;
        EXPECT_TRUE(parsed.Level == records()[i].Level) << sources[i].first;
        Testing::WriteText(dir / sources[i].first, sources[i].second);
    }
    std::vector<uint8_t> again;
    ASSERT_TRUE(CompileSources(dir.path(), true, again, errors)) << joined(errors);
    EXPECT_TRUE(again == _bytes) << "decompiled sources compile to other bytes";
}

TEST_F(ShippedLevels, GameLevelSetPlaysEveryRecordAndRepeatsPastTheEnd) {
    LevelSet set;
    std::vector<std::string> bugs;
    // Both hooks are set before LoadBytes, so that what the loader reports through them lands in
    // bugs. The views are copied into strings, as the text behind them may not outlive the call.
    set.GlobalBug = [&](std::string_view name) { bugs.emplace_back(name); };
    set.LogError = [&](std::string_view line) { bugs.emplace_back(line); };
    const LevelSet::LoadReport report = set.LoadBytes(_bytes);
    ASSERT_TRUE(report.Errors.empty()) << joined(report.Errors);
    EXPECT_TRUE(bugs.empty()) << joined(bugs);
    const int n = static_cast<int>(records().size());
    // RepeatFrom is a level number counted from 1. If the set did not reach it, the last check
    // would index past the records. With 500 levels, asking for 501 must give level RepeatFrom
    // again.
    ASSERT_GE(n, set.RepeatFrom);
    EXPECT_EQ(set.PlayableCount(), n);
    for (int i = 1; i <= n; ++i)
        ASSERT_TRUE(set.GetLevel(i) == records()[i - 1].Level) << "level " << i;
    EXPECT_TRUE(set.GetLevel(n + 1) == records()[set.RepeatFrom - 1].Level);
}

TEST_F(ShippedLevels, SetIsLargeEnoughAndCoversEveryCodeAndGoal) {
    EXPECT_GE(records().size(), kMinLevels);
    std::set<int> l1, l2, goals;
    for (const auto& r : records()) {
        for (const CellLayer1& c : r.Level.CellsLayer1)
            l1.insert(static_cast<int>(c.Layer1));
        for (const CellLayer2& c : r.Level.CellsLayer2)
            l2.insert(static_cast<int>(c.Layer2));
        for (const Goal& g : r.Level.Goals)
            goals.insert(ToInt(g.GoalType));
    }
    // Walks the raw values from 0 up to the count, so a newly added code fails here until a
    // shipped level uses it.
    for (int c = 0; c < ECELL_L1_COUNT; ++c)
        EXPECT_TRUE(l1.count(c)) << "no shipped level uses layer-1 code " << ToString(static_cast<L1>(c));
    for (int c = 0; c < ECELL_L2_COUNT; ++c)
        EXPECT_TRUE(l2.count(c)) << "no shipped level uses layer-2 code " << ToString(static_cast<L2>(c));
    for (int g = 0; g < EGOAL_COUNT; ++g)
        EXPECT_TRUE(goals.count(g)) << "no shipped level has a goal " << ToString(static_cast<EGOAL>(g));
}

TEST_F(ShippedLevels, TeachingLevelsHoldOnlyBricksAndBoostersAndEachObstacleFirstComesAlone) {
    ASSERT_GE(records().size(), 10u);
    for (int i = 0; i < 10; ++i) {
        const std::set<std::string> f = familiesOf(records()[i].Level);
        // The streamed part runs only on failure, when f has an entry, so begin() is not
        // dereferenced on an empty set.
        EXPECT_TRUE(f.empty()) << "level " << i + 1 << " already has " << *f.begin();
    }
    std::map<std::string, int> firstSeen;
    for (size_t i = 0; i < records().size(); ++i) {
        const std::set<std::string> f = familiesOf(records()[i].Level);
        // New kinds are collected before firstSeen changes. If a level brings the first box beside
        // a toy seen earlier, f has two names and the check fails; once both have had their own
        // level they may be mixed.
        std::vector<std::string> fresh;
        for (const std::string& kind : f)
            if (!firstSeen.count(kind)) fresh.push_back(kind);
        for (const std::string& kind : fresh) {
            firstSeen[kind] = static_cast<int>(i + 1);
            EXPECT_EQ(f.size(), 1u) << kind << " first appears in level " << i + 1
                                    << " next to other obstacles";
        }
    }
}

// levels/difficulty.tsv: what the bots measured on the shipped moves of every level.
struct Measured {
    int plays = 0;
    // Share of plays won, from 0 to 1; the default lies outside that range and cannot pass for a
    // measured rate.
    double winRate = -1.0;
    int medianMoves = 0;
    // The move limit the bots played with, kept to detect rows measured before the level changed.
    int moves = 0;
};

// Sets error on failure and leaves it untouched on success, so the caller must pass an empty
// string. Keys are the level number, counted from 1, and the bot name; if a pair occurs twice, the
// later row wins.
std::map<std::pair<int, std::string>, Measured> readTable(std::string& error) {
    std::map<std::pair<int, std::string>, Measured> rows;
    std::ifstream in(kTable);
    if (!in) {
        error = kTable.string() + ": cannot be read";
        return rows;
    }
    std::string line;
    std::getline(in, line);
    // Fields are read by position, so a moved or added column must be refused here before its
    // values end up in the wrong members.
    if (line != "level\tbot\tplays\twin_rate\tmedian_moves\tmoves") {
        error = kTable.string() + ":1: unexpected header '" + line + "'";
        return rows;
    }
    for (int n = 2; std::getline(in, line); ++n) {
        std::istringstream fields(line);
        int level = 0;
        std::string bot;
        Measured m;
        if (!(fields >> level >> bot >> m.plays >> m.winRate >> m.medianMoves >> m.moves)) {
            error = kTable.string() + ":" + std::to_string(n) + ": malformed row '" + line + "'";
            // Rows already read are dropped, so a malformed table does not pass as a shorter one.
            return {};
        }
        rows[{level, bot}] = m;
    }
    return rows;
}

TEST_F(ShippedLevels, MeasuredTableMatchesTheShippedMovesAndKeepsTheCurve) {
    std::string error;
    const auto table = readTable(error);
    ASSERT_TRUE(error.empty()) << error;
    for (size_t i = 0; i < records().size(); ++i) {
        const int level = static_cast<int>(i + 1);
        const Level& shipped = records()[i].Level;
        for (const char* bot : {"greedy", "lookahead"}) {
            const auto it = table.find({level, bot});
            // Stops the test when a row is absent, which is why the table.at calls below do not
            // throw.
            ASSERT_NE(it, table.end()) << "level " << level << " was not measured with the " << bot << " bot";
            const Measured& m = it->second;
            // A level edited from 25 to 24 moves fails here until its row is measured again, since
            // the old win rate belongs to the old limit.
            EXPECT_EQ(m.moves, shipped.Moves)
                << "level " << level << ": measured on other moves; measure it again";
            EXPECT_GE(m.plays, std::string(bot) == "greedy" ? 100 : 20) << "level " << level << " " << bot;
            EXPECT_LE(m.medianMoves, shipped.Moves) << "level " << level << " " << bot;
        }
        EXPECT_GT(table.at({level, "lookahead"}).winRate, 0.0)
            << "the lookahead bot never wins level " << level;
        const double greedy = table.at({level, "greedy"}).winRate;
        // A greedy win rate of 0.95 passes at level 20 but is too easy at level 21, where the band
        // is 0.30 to 0.92.
        if (level <= 20) {
            EXPECT_GE(greedy, 0.90) << "level " << level << " is too hard for the first levels";
        } else {
            EXPECT_GE(greedy, 0.30) << "level " << level << " is far too hard";
            EXPECT_LE(greedy, 0.92) << "level " << level << " is far too easy";
        }
    }
    // Both bots have been found for each level by now, so 500 levels need exactly 1000 rows; a
    // surplus row belongs to another level or bot.
    EXPECT_EQ(table.size(), 2 * records().size()) << "the table measures levels that are not shipped";
}

} // namespace
} // namespace Velbo::Levels
