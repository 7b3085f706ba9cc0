#pragma once
// The human-editable text of one level, as designers write it:
//
//     // comments run from "//" to the end of the line
//     colors: RED YELLOW BLUE
//     moves: 25
//     goal: BOX 10            (one line per goal, in order)
//     goal: RED_BRICK 20
//     layer1:                 (then 9 rows of 9 tokens, top row first)
//     R    R    BX2  ...
//     layer2:                 (optional; left out means no layer-2 cells)
//     .    BU   .    ...
//
// Tokens are those of CellTokens.h; "_" marks cells the record does not store, which must all
// come after the stored ones in board index order (bottom row first, left to right).
// Format(Parse(text)) is the canonical text; Parse(Format(level)) == level for every level
// whose counts fit (at most 81 cells per layer, at most 255 goals).
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "apps/levels/LevelChecks.h"
#include "level/Level.h"

namespace Velbo::Levels {

struct SourceError {
    int Line = 0; // 1-based; 0 when the problem is the file as a whole
    std::string Message;
};

// Where each part of a parsed level was written (0 when it was not).
struct SourceLines {
    int Colors = 0;
    int Moves = 0;
    std::vector<int> Goals;
    std::array<int, BOARD_WIDTH> Layer1Rows{}; // by board row y
    std::array<int, BOARD_WIDTH> Layer2Rows{};
    int Layer1 = 0;

    // The line that a problem of CheckLevel points at (0 for none).
    int LineOf(const Problem& problem) const;
};

struct ParsedSource {
    Velbo::Level Level;
    SourceLines Lines;
    // The comment lines above the first entry, without "//" ("Level 54: Big crates take nine hits").
    std::vector<std::string> Heading;
};

// Parses the whole text; answers false with every problem found (in line order) when it is not
// a well-formed level source. Only the form is checked here: CheckLevel judges the level.
bool ParseLevelSource(std::string_view text, ParsedSource& out, std::vector<SourceError>& errors);

// Colours as written after "colors:" (names RED .. GREEN or letters R Y P B O G, separated by
// spaces or commas), and one goal as "KIND COUNT". On false `error` says what is wrong.
bool ParseColors(std::string_view text, ActiveClrs& out, std::string& error);
bool ParseGoal(std::string_view text, Goal& out, std::string& error);
// "RED YELLOW BLUE" and "BOX 10".
std::string ColorsText(const ActiveClrs& colors);
std::string GoalText(const Goal& goal);

// The canonical text of a level. `heading` lines, when given, are written first as comments.
std::string FormatLevelSource(const Velbo::Level& level, const std::vector<std::string>& heading = {});

// The board of one layer as text rows (top row first), tokens padded to one width.
std::string FormatLayer1Rows(const Velbo::Level& level, std::string_view indent = {});
std::string FormatLayer2Rows(const Velbo::Level& level, std::string_view indent = {});

} // namespace Velbo::Levels
