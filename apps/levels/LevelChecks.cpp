/*
 * Examines one decoded level and returns a list of everything wrong with it, without changing the
 * level. CheckLevel first tests counts and cell codes, then tallies the board once and holds each
 * goal of a known kind against that tally. Problems carry a place and a zero-based index instead
 * of finished text, and Location turns these into words when given the same level. The Record flag
 * separates levels that break the file format from levels that merely cannot be played as
 * intended, so callers can filter on it.
 */
#include "apps/levels/LevelChecks.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "apps/levels/CellTokens.h"

namespace Velbo::Levels {
namespace {

using L1 = ECELL_L1_TYPE;
std::string str(int v) {
    return std::to_string(v);
}

// The cast to unsigned char is needed because tolower has undefined behaviour for negative values,
// which a plain char can hold.
std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// How many of each layer-1 code stand on the board, and the bubbles over board cells.
struct BoardCounts {
    // Indexed by the numeric layer-1 code, so a code must pass IsValid before it is used here or
    // in of().
    std::array<int, ECELL_L1_COUNT> codes{};
    int bubbles = 0;
    // Board index of the first bubble maker, or -1 without one; it gives a complaint about the
    // makers a cell to point at.
    int firstMaker = -1;

    int of(L1 c) const { return codes[ToInt(c)]; }
    int of(std::initializer_list<L1> cs) const {
        int n = 0;
        for (L1 c : cs)
            n += of(c);
        return n;
    }
};

// Tallies at most BOARD_CELLS cells, so a level that stores too many is still counted without the
// surplus. Cells with unknown codes are left out, because they would index outside the array;
// checkLayer1 reports them.
BoardCounts countBoard(const Level& level) {
    BoardCounts n;
    const int n1 = std::min<int>(static_cast<int>(level.CellsLayer1.size()), BOARD_CELLS);
    for (int i = 0; i < n1; ++i) {
        const L1 c = level.CellsLayer1[i].Layer1;
        if (!IsValid(c)) continue;
        ++n.codes[ToInt(c)];
        if (c == L1::BUBBLE_MAKER && n.firstMaker < 0) n.firstMaker = i;
    }
    // Bounded by n1 as well, because the loop looks up the layer-1 cell under each bubble. A
    // bubble over a cell that layer 1 does not store, or over a hole, therefore does not count.
    const int n2 = std::min<int>(static_cast<int>(level.CellsLayer2.size()), n1);
    for (int i = 0; i < n2; ++i)
        if (level.CellsLayer2[i].Layer2 == ECELL_L2_TYPE::BUBBLE &&
            level.CellsLayer1[i].Layer1 != L1::NO_CELL)
            ++n.bubbles;
    return n;
}

std::string goalText(const Goal& g) {
    return std::string(ToString(g.GoalType)) + " " + str(g.Count);
}

// Units a board can give to an obstacle goal: `per` units for each of the listed codes.
struct Supply {
    // An initializer_list does not own its elements, so a Supply is meant to be built inside the
    // call that uses it and not to be stored.
    std::initializer_list<L1> codes;
    int per = 1;
    std::string_view what; // "plain boxes"
};

// Joins the tokens with single blanks, e.g. "BX1 BX2 BX3", so that a message shows what to type in
// a level source.
std::string tokensOf(std::initializer_list<L1> codes) {
    std::string out;
    for (L1 c : codes)
        out += (out.empty() ? "" : " ") + std::string(TokenOf(c));
    return out;
}

// Empty when the goal can be met on this board; otherwise why not.
std::string goalFeasibility(const Level& level, const Goal& g, const BoardCounts& n) {
    // The goal kind must already be known to be in range, as CheckLevel ensures before calling. A
    // count of 0 asks for nothing and passes on any board.
    const int need = g.Count;
    const int kind = ToInt(g.GoalType);
    if (need == 0) return {};
    // Compares what the listed codes can yield with the goal's count. Two nine-hit items give 2 *
    // 9 = 18, so a goal of 20 fails with "needs 20 hits" and one of 18 passes. With one unit per
    // item the message speaks of items instead of hits.
    auto lacks = [&](const Supply& s) -> std::string {
        const int have = s.per * n.of(s.codes);
        if (have >= need) return {};
        if (s.per == 1)
            return "needs " + str(need) + " " + std::string(s.what) + " (" + tokensOf(s.codes) +
                   ") but the board holds " + str(have);
        return "needs " + str(need) + " hits but the board's " + str(n.of(s.codes)) + " " +
               std::string(s.what) + " (" + tokensOf(s.codes) + ") give " + str(have) + " (" + str(s.per) +
               " each)";
    };

    // The casts rely on the brick goals, the colours and the brick cell codes sharing one order,
    // with the first goal kind equal to 0. Kind 3, for example, gives the layer-1 code 6 + 3 = 9,
    // BLUE_BRICK.
    if (kind >= ToInt(EGOAL::RED_BRICK) && kind <= ToInt(EGOAL::GREEN_BRICK)) {
        const ECOLOR c = static_cast<ECOLOR>(kind);
        // An active colour keeps dropping in, so any count can be reached; otherwise the bricks
        // placed on the board are the whole supply.
        if (level.ActiveColors.Get(c)) return {};
        const int placed = n.of(static_cast<L1>(ToInt(L1::RED_BRICK) + kind));
        if (placed >= need) return {};
        return lower(ToString(c)) + " is not an active colour, so no " + lower(ToString(c)) +
               " bricks drop in, and the board holds " + str(placed);
    }
    switch (g.GoalType) {
    case EGOAL::BUBBLE:
        // One maker is enough for any count, as makers blow what the goal still needs; without
        // one, the bubbles already placed must suffice.
        if (n.of(L1::BUBBLE_MAKER) > 0 || n.bubbles >= need) return {};
        return "needs " + str(need) + " bubbles (BU) but the board holds " + str(n.bubbles) +
               " and no bubble maker (BBM)";
    case EGOAL::BALOON:
        return lacks({{L1::BALOON}, 1, "plain balloons"});
    case EGOAL::FALLING_TOY:
        return lacks({{L1::FALLING_TOY}, 1, "toys"});
    case EGOAL::BOX:
        return lacks({{L1::BOX_1, L1::BOX_2, L1::BOX_3}, 1, "plain boxes"});
    case EGOAL::BOX_COLORER: {
        // Sums a run of twelve consecutive codes, 31 (BOX_RED_1) to 42 (BOX_BLUE_3), so a code
        // inserted between them would be counted as a coloured box.
        int have = 0;
        for (int c = ToInt(L1::BOX_RED_1); c <= ToInt(L1::BOX_BLUE_3); ++c)
            have += n.codes[c];
        if (have >= need) return {};
        return "needs " + str(need) + " coloured boxes (BXR1 .. BXB3) but the board holds " + str(have);
    }
    case EGOAL::BALOON_COLORED:
        return lacks(
            {{L1::BALOON_RED, L1::BALOON_YELLOW, L1::BALOON_PURPLE, L1::BALOON_BLUE, L1::BALOON_GREEN},
             1,
             "coloured balloons"});
    case EGOAL::HIT_AND_RESCUE:
        // Every hit counts and the item stays: one is enough for any count.
        if (n.of(L1::HIT_AND_RESCUE) > 0) return {};
        return "needs a hit-and-rescue item (HR) on the board";
    case EGOAL::TWO_HITS:
        return lacks({{L1::TWO_HITS}, 1, "two-hit items"});
    case EGOAL::THREE_HITS:
        return lacks({{L1::THREE_HITS}, 1, "three-hit items"});
    case EGOAL::SPREAD: {
        // Each spread adds an item and one unit to the goal, so what the goal asks beyond the
        // items it starts with is never cleared.
        const int have = n.of(L1::SPREAD);
        if (have >= need) return {};
        return "needs " + str(need) + " spreading items (SP) but the board holds " + str(have) +
               "; every spread also adds one to the goal, so spreading never makes up the difference";
    }
    case EGOAL::BIG_9_HIT:
        return lacks({{L1::BIG_9_HIT}, 9, "nine-hit items"});
    case EGOAL::BIG_4_CLR_HIT:
        return lacks({{L1::BIG_4_CLR_HIT}, 4, "four-colour items"});
    case EGOAL::STRONG_FISH:
        return lacks({{L1::STRONG_FISH}, 1, "strong fish"});
    case EGOAL::SANDCASTLE:
        return lacks({{L1::SANDCASTLE}, 1, "sandcastles"});
    case EGOAL::ON_OFF:
        return lacks({{L1::ON_OFF}, 1, "on/off items"});
    case EGOAL::BOX_METAL:
        return lacks({{L1::BOX_METAL}, 1, "metal boxes"});
    case EGOAL::FALLING_AFTER_HIT:
        return lacks({{L1::FALLING_AFTER_HIT}, 1, "falling-after-hit items"});
    case EGOAL::OPEN_CLOSE:
        return lacks({{L1::OPEN_CLOSE_OPEN, L1::OPEN_CLOSE_CLOSE}, 1, "open/close items"});
    case EGOAL::MULTI_HIT:
        return lacks({{L1::MULTI_HIT}, 1, "multi-hit cells"});
    // A kind without a case here is taken as feasible, so a new kind of goal goes unchecked until
    // it gets one.
    default:
        return {};
    }
}

// Checks that the codes are known and that each 2 x 2 item has room. Such an item is stored at its
// lower-left cell, the anchor, and the three other cells must hold codes that place nothing.
void checkLayer1(const Level& level, std::vector<Problem>& out) {
    const int n1 = static_cast<int>(level.CellsLayer1.size());
    // Everything found here breaks the record's own rules, hence the fixed true.
    auto add = [&](int i, std::string msg) {
        out.push_back({Problem::Where::Layer1, i, std::move(msg), true});
    };
    for (int i = 0; i < std::min(n1, BOARD_CELLS); ++i) {
        const L1 code = level.CellsLayer1[i].Layer1;
        if (!IsValid(code)) {
            add(i, "unknown layer-1 code " + str(ToInt(code)));
            continue;
        }
        if (!IsBigAnchor(code)) continue;
        const std::string item =
            "2 x 2 item " + std::string(TokenOf(code)) + " (" + std::string(ToString(code)) + ")";
        // Must come before the covered cells are computed: in the last column i + 1 is the first
        // cell of the next row, so the item would be tested against cells on the far side of the
        // board.
        if (i % BOARD_WIDTH == BOARD_WIDTH - 1) {
            add(i, item + " in the rightmost column: it needs the column to its right");
            continue;
        }
        // Rows are counted from the bottom. The test uses the width for the height too, so it
        // relies on a square board.
        if (i / BOARD_WIDTH == BOARD_WIDTH - 1) {
            add(i, item + " in the top row: it needs the row above");
            continue;
        }
        // Right, above, and above right: an anchor at (x 0, y 0) covers (1, 0), (0, 1) and (1, 1).
        // Each unsuitable cell gets a message of its own, so one item can add up to three.
        for (int covered : {i + 1, i + BOARD_WIDTH, i + BOARD_WIDTH + 1}) {
            // Layer 1 may store fewer cells than the board has, so the covered index is compared
            // with the stored count before it is read.
            if (covered >= n1) {
                add(i, item + " covers " + CellName(covered) + ", which the level does not store (" +
                           str(n1) + " layer-1 cells)");
                continue;
            }
            const L1 c = level.CellsLayer1[covered].Layer1;
            if (!PlacesNothing(c))
                add(i, item + " covers " + CellName(covered) + ", which holds " + std::string(TokenOf(c)) +
                           " (" + std::string(ToString(c)) + "); a covered cell must be +2, +3, +4 or .");
        }
    }
}

} // namespace

// Cells are stored row by row, so the remainder gives the column and the quotient the row, both
// from 0.
std::string CellName(int index) {
    return "cell (x " + str(index % BOARD_WIDTH) + ", y " + str(index / BOARD_WIDTH) + ")";
}

// Pass the level that was checked, since the goal's kind and count are looked up in it. Goals are
// numbered from 1 in the text although Index starts at 0.
std::string Problem::Location(const Level& level) const {
    switch (Place) {
    case Where::Level:
        return {};
    case Where::Colors:
        return "colors";
    case Where::Moves:
        return "moves";
    case Where::Goal:
        // An index outside the goals still gives a usable text, only without the kind and count.
        if (Index >= 0 && Index < static_cast<int>(level.Goals.size()))
            return "goal " + str(Index + 1) + " (" + goalText(level.Goals[Index]) + ")";
        return "goal " + str(Index + 1);
    case Where::Layer1:
        return CellName(Index);
    case Where::Layer2:
        return "layer-2 " + CellName(Index);
    }
    return {};
}

// Later checks run even when earlier ones fail, so one pass reports as much as possible; the
// helpers must therefore cope with excess cells and unknown codes. An empty result means that no
// problem was found.
std::vector<Problem> CheckLevel(const Level& level) {
    std::vector<Problem> out;
    // Leaves Record at its default of false, for a level that can be stored but not played as
    // intended; addRecord is for broken records.
    auto add = [&](Problem::Where w, int i, std::string msg) { out.push_back({w, i, std::move(msg)}); };
    auto addRecord = [&](Problem::Where w, int i, std::string msg) {
        out.push_back({w, i, std::move(msg), true});
    };
    const int n1 = static_cast<int>(level.CellsLayer1.size());
    const int n2 = static_cast<int>(level.CellsLayer2.size());

    if (n1 == 0) add(Problem::Where::Level, -1, "layer 1 has no cells");
    if (n1 > BOARD_CELLS)
        addRecord(Problem::Where::Level, -1, "layer-1 count " + str(n1) + " is above " + str(BOARD_CELLS));
    if (n2 > BOARD_CELLS)
        addRecord(Problem::Where::Level, -1, "layer-2 count " + str(n2) + " is above " + str(BOARD_CELLS));
    // The record stores the number of goals in one byte, so 255 is the most it can express.
    if (level.Goals.size() > 255)
        addRecord(Problem::Where::Level, -1,
                  "goal count " + str(static_cast<int>(level.Goals.size())) + " does not fit a byte");

    checkLayer1(level, out);
    // Cells beyond the board are covered by the single count message above and are not reported
    // one by one.
    for (int i = 0; i < std::min(n2, BOARD_CELLS); ++i)
        if (!IsValid(level.CellsLayer2[i].Layer2))
            addRecord(Problem::Where::Layer2, i,
                      "unknown layer-2 code " + str(ToInt(level.CellsLayer2[i].Layer2)));

    if (level.ActiveColors.Count() == 0)
        add(Problem::Where::Colors, -1, "no active colour: refill needs at least one");
    if (level.Moves == 0) add(Problem::Where::Moves, -1, "must be above 0");

    // Counted once here, because every goal and the bubble maker check use the same numbers.
    const BoardCounts counts = countBoard(level);
    const int goals = static_cast<int>(level.Goals.size());
    bool anyOpen = false;
    for (int gi = 0; gi < goals; ++gi) {
        const Goal& g = level.Goals[gi];
        const int kind = ToInt(g.GoalType);
        // Has to precede goalFeasibility, which turns the kind into other enum values.
        if (kind < 0 || kind >= EGOAL_COUNT) {
            addRecord(Problem::Where::Goal, gi, "unknown goal kind " + str(kind));
            continue;
        }
        if (g.Count > 0) anyOpen = true;
        // With the goals BOX 5, FALLING_TOY 1, BOX 3, goal 1 is reported as repeated by goal 3 and
        // goal 3 itself is not. Stopping at the first repeat keeps it to one such message per
        // goal.
        for (int later = gi + 1; later < goals; ++later)
            if (level.Goals[later].GoalType == g.GoalType) {
                add(Problem::Where::Goal, gi,
                    "goal " + str(later + 1) +
                        " has the same kind; only the last goal of a kind is counted, so this "
                        "one never reaches zero and the level cannot be won");
                break;
            }
        if (std::string why = goalFeasibility(level, g, counts); !why.empty())
            add(Problem::Where::Goal, gi, why);
    }
    if (goals == 0)
        add(Problem::Where::Level, -1, "no goals: the level can never be won");
    else if (!anyOpen)
        add(Problem::Where::Level, -1, "every goal count is 0: the level can never be won");

    // Makers blow exactly the bubbles the goal still needs; with none needed the game switches
    // them off at the start and reports a fault.
    if (counts.firstMaker >= 0) {
        int bubbleGoal = 0;
        for (const Goal& g : level.Goals)
            if (g.GoalType == EGOAL::BUBBLE) {
                bubbleGoal = g.Count;
                break;
            }
        // A BUBBLE goal of 5 with 5 bubbles placed leaves 5 - 5 = 0 to blow and is reported; a
        // goal of 6 leaves 1 and passes. Without a BUBBLE goal the difference is 0 or less, so any
        // maker is reported. The message appears once, at the first maker.
        if (bubbleGoal - counts.bubbles <= 0)
            add(Problem::Where::Layer1, counts.firstMaker,
                "bubble maker with nothing to blow: the BUBBLE goal (" + str(bubbleGoal) +
                    ") asks for no bubbles beyond the " + str(counts.bubbles) +
                    " on the board, so the game switches the makers off at the start");
    }
    return out;
}

} // namespace Velbo::Levels
