#pragma once
// What is wrong with one level: the record's own rules (counts, codes, 2 x 2 items) and whether
// the level can be played and won on its board (colours, moves, goals). Every problem is listed,
// each with the place it concerns, so that a tool can point at a file line or a cell.
#include <string>
#include <vector>

#include "level/Level.h"

namespace Velbo::Levels {

struct Problem {
    enum class Where { Level, Colors, Moves, Goal, Layer1, Layer2 };
    Where Place = Where::Level;
    int Index = -1; // goal index for Goal, board index for Layer1 / Layer2
    std::string Message;
    // True when the record itself breaks the file's rules (the level cannot be stored or read);
    // false when it is stored fine but cannot be played as intended.
    bool Record = false;

    // "cell (x 3, y 0)", "goal 2 (BOX 10)", "moves", "colors", "layer-2 cell (x 0, y 4)" or "".
    std::string Location(const Level& level) const;
};

// Every problem of the level, in the order: record rules, layer 1, layer 2, colours, moves, goals.
std::vector<Problem> CheckLevel(const Level& level);

// "cell (x 3, y 0)" for a board index.
std::string CellName(int index);

} // namespace Velbo::Levels
