#pragma once
// What a command to the rules answers: done, or refused with the reason. A refused command
// changes nothing.
#include <cstdint>
#include <string_view>

namespace Velbo {

enum class ERefusal : uint8_t {
    NONE = 0,
    LOCKED,         // something is under way (a gathering, a combination, the level's end)
    OFF_BOARD,      // the cell is not on the board
    NOTHING_TO_TAP, // an empty or jelly-wrapped cell, a lone brick, an obstacle
    NOT_ALLOWED,    // the booster cannot act on that cell, row or column, or not now
    NOT_LOST,       // moves are sold only on a lost level
};

struct CommandResult {
    ERefusal Refused = ERefusal::NONE;

    bool Done() const { return Refused == ERefusal::NONE; }
    explicit operator bool() const { return Done(); }
    std::string_view Reason() const {
        switch (Refused) {
        case ERefusal::NONE:
            return "";
        case ERefusal::LOCKED:
            return "the board is busy";
        case ERefusal::OFF_BOARD:
            return "the cell is off the board";
        case ERefusal::NOTHING_TO_TAP:
            return "nothing to tap there";
        case ERefusal::NOT_ALLOWED:
            return "the booster cannot act there";
        case ERefusal::NOT_LOST:
            return "moves are sold only on a lost level";
        }
        return "";
    }
};

} // namespace Velbo
