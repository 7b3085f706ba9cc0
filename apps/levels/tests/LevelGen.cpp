/*
 * Makes random levels that pass CheckLevel, and gives the tests their text and file helpers. A
 * level is drawn rather freely, goals that CheckLevel objects to are dropped, and the level is
 * returned once a second CheckLevel finds nothing; otherwise the draw starts over. Linking this
 * code into a test program also registers an environment that empties the font caches after the
 * tests.
 */
#include "apps/levels/tests/LevelGen.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <stdlib.h>

#include "apps/levels/LevelChecks.h"
#include "apps/levels/LevelSource.h"
#include "apps/levels/TilesetImage.h"

namespace Velbo::Levels::Testing {
namespace fs = std::filesystem;
using L1 = ECELL_L1_TYPE;

namespace {

// Tests that draw the tileset fill the font caches; empty them before the leak check runs.
class FontCacheEnvironment : public ::testing::Environment {
  public:
    void TearDown() override { ReleaseFontCaches(); }
};
// The variable exists so that the registration runs during static initialisation, before the tests
// start. GoogleTest takes ownership of the environment, so it must not be deleted here.
const auto* const kFontCaches = ::testing::AddGlobalTestEnvironment(new FontCacheEnvironment);

// Both ends are included. Adding or moving a call shifts the random sequence, so a fixed seed then
// yields other levels.
int pick(std::mt19937& rng, int lo, int hi) {
    return std::uniform_int_distribution<int>(lo, hi)(rng);
}
} // namespace

Level RandomPlayableLevel(std::mt19937& rng) {
    // A failed attempt is discarded whole; the generator state moves on, so the next attempt
    // differs.
    for (;;) {
        Level lv;
        for (int c = 0; c < 6; ++c)
            lv.ActiveColors.Set(static_cast<ECOLOR>(c), pick(rng, 0, 2) > 0);
        // All six colours stay off once in 3^6 = 729 draws on average, and a level without colours
        // is a problem.
        if (lv.ActiveColors.Count() == 0) lv.ActiveColors.Set(static_cast<ECOLOR>(pick(rng, 0, 5)), true);
        lv.Moves = static_cast<uint8_t>(pick(rng, 1, 255));

        const int n1 = pick(rng, 0, 3) == 0 ? pick(rng, 1, BOARD_CELLS) : BOARD_CELLS;
        // Mostly bricks, then any code that stands on a single cell.
        for (int i = 0; i < n1; ++i) {
            L1 code;
            // Anchors and bubble makers are redrawn because they depend on other parts of the
            // level: a free block, or a bubble goal. Both are placed further down.
            do {
                code = pick(rng, 0, 2) == 0
                           ? static_cast<L1>(pick(rng, 0, ECELL_L1_COUNT - 1))
                           : static_cast<L1>(pick(rng, ToInt(L1::RANDOM_BRCIK), ToInt(L1::GREEN_BRICK)));
            } while (IsBigAnchor(code) || code == L1::BUBBLE_MAKER);
            lv.CellsLayer1.push_back({code});
        }
        // A few 2 x 2 items on free 2 x 2 blocks.
        std::vector<bool> taken(n1, false);
        const int bigs = pick(rng, 0, 3);
        for (int b = 0; b < bigs; ++b) {
            const int x = pick(rng, 0, BOARD_WIDTH - 2), y = pick(rng, 0, BOARD_WIDTH - 2);
            const int a = y * BOARD_WIDTH + x;
            const int cells[] = {a, a + 1, a + BOARD_WIDTH, a + BOARD_WIDTH + 1};
            // The test against n1 comes first and keeps the lookup in `taken` within range. A
            // block that does not fit is skipped, so fewer than `bigs` items may result.
            if (std::any_of(std::begin(cells), std::end(cells), [&](int c) { return c >= n1 || taken[c]; }))
                continue;
            const L1 anchors[] = {L1::BIG_9_HIT, L1::BIG_4_CLR_HIT, L1::SANDCASTLE};
            const L1 covers[] = {L1::BIG_2, L1::BIG_3, L1::BIG_4, L1::EMPTY_CELL};
            lv.CellsLayer1[a].Layer1 = anchors[pick(rng, 0, 2)];
            for (int k = 1; k < 4; ++k)
                lv.CellsLayer1[cells[k]].Layer1 = covers[pick(rng, 0, 3)];
            for (int c : cells)
                taken[c] = true;
        }
        // Plain covered codes left outside any item would be harmless but confusing; turn them into bricks.
        for (int i = 0; i < n1; ++i)
            if (!taken[i] && PlacesNothing(lv.CellsLayer1[i].Layer1) &&
                lv.CellsLayer1[i].Layer1 != L1::EMPTY_CELL)
                lv.CellsLayer1[i].Layer1 = L1::RED_BRICK;

        const int n2 = pick(rng, 0, 2) == 0 ? 0 : pick(rng, 1, BOARD_CELLS);
        for (int i = 0; i < n2; ++i)
            lv.CellsLayer2.push_back(
                {static_cast<ECELL_L2_TYPE>(pick(rng, 0, 3) == 0 ? pick(rng, 1, 2) : 0)});

        const bool maker = n1 > 0 && pick(rng, 0, 4) == 0;
        // May hit part of a 2 x 2 item; whether such a level stands is left to the last
        // CheckLevel.
        if (maker) lv.CellsLayer1[pick(rng, 0, n1 - 1)].Layer1 = L1::BUBBLE_MAKER;

        // Goals of random kinds; those the board cannot meet are dropped again.
        std::vector<bool> used(EGOAL_COUNT, false);
        const int goals = pick(rng, 1, 5);
        for (int g = 0; g < goals; ++g) {
            const int kind = pick(rng, 0, EGOAL_COUNT - 1);
            if (used[kind]) continue;
            used[kind] = true;
            lv.Goals.push_back({static_cast<EGOAL>(kind), static_cast<uint8_t>(pick(rng, 1, 12))});
        }
        // Gives the maker something to blow: layer 2 holds at most 81 bubbles, well below 200.
        if (maker && !used[ToInt(EGOAL::BUBBLE)]) lv.Goals.push_back({EGOAL::BUBBLE, 200});
        std::vector<Goal> kept;
        const std::vector<Problem> problems = CheckLevel(lv);
        // Survivors are copied instead of erasing the others in place, because p.Index refers to
        // positions in the unfiltered list.
        for (int g = 0; g < static_cast<int>(lv.Goals.size()); ++g)
            if (std::none_of(problems.begin(), problems.end(), [&](const Problem& p) {
                    return p.Place == Problem::Where::Goal && p.Index == g;
                }))
                kept.push_back(lv.Goals[g]);
        lv.Goals = kept;
        // Needed again since dropping goals may leave none, and problems outside the goals are
        // still there.
        if (CheckLevel(lv).empty()) return lv;
    }
}

Level FromSource(std::string_view text) {
    ParsedSource parsed;
    std::vector<SourceError> errors;
    if (!ParseLevelSource(text, parsed, errors)) {
        std::string all;
        for (const SourceError& e : errors)
            all += "line " + std::to_string(e.Line) + ": " + e.Message + "\n";
        // ADD_FAILURE works in a function that returns a value, where a fatal ASSERT would not
        // compile.
        ADD_FAILURE() << "source does not parse:\n" << all << text;
        return Level{};
    }
    return parsed.Level;
}

std::string Source(std::string_view header, const std::vector<std::string>& layer1,
                   const std::vector<std::string>& layer2) {
    std::string out(header);
    if (!out.empty() && out.back() != '\n') out += '\n';
    out += "layer1:\n";
    for (const std::string& row : layer1)
        out += row + "\n";
    if (!layer2.empty()) {
        out += "layer2:\n";
        for (const std::string& row : layer2)
            out += row + "\n";
    }
    return out;
}

TempDir::TempDir() {
    std::string tmpl = (fs::temp_directory_path() / "velbo-levels-test-XXXXXX").string();
    // mkdtemp writes the final name over the X characters, so `tmpl` has to be a writable string.
    if (::mkdtemp(tmpl.data()) == nullptr) ADD_FAILURE() << "cannot create a temporary folder";
    _path = tmpl;
}

TempDir::~TempDir() {
    std::error_code ec;
    // With an error code the removal does not throw for file system errors, which matters in a
    // destructor.
    fs::remove_all(_path, ec);
}

void WriteText(const fs::path& file, std::string_view text) {
    std::ofstream out(file, std::ios::binary);
    out << text;
    if (!out) ADD_FAILURE() << "cannot write " << file;
}

// A file that cannot be opened reads as an empty string, without a test failure.
std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream buf;
    buf << in.rdbuf();
    return buf.str();
}

std::vector<uint8_t> ReadBytes(const fs::path& file) {
    const std::string s = ReadText(file);
    return {s.begin(), s.end()};
}

void WriteBytes(const fs::path& file, const std::vector<uint8_t>& bytes) {
    WriteText(file, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::vector<std::string> ListNames(const fs::path& dir) {
    std::vector<std::string> out;
    std::error_code ec;
    // A folder that cannot be opened gives an empty list; iteration order is unspecified, hence
    // the sort.
    for (const auto& e : fs::directory_iterator(dir, ec))
        out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace Velbo::Levels::Testing
