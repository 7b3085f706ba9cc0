#pragma once
// The one-byte cell codes of a level's two layers. Values are stored in level files: never
// renumber them. LAST is the count of codes and never appears in a valid file.
#include <cstdint>
#include <optional>
#include <string_view>

#include "board/Enums.h"

namespace Velbo {

enum class ECELL_L1_TYPE : uint8_t {
    NO_CELL = 0,
    BIG_2 = 1,
    BIG_3 = 2,
    BIG_4 = 3,
    RANDOM_BRCIK = 4,
    EMPTY_CELL = 5,
    RED_BRICK = 6,
    YELLOW_BRICK = 7,
    PURPLE_BRICK = 8,
    BLUE_BRICK = 9,
    ORANGE_BRICK = 10,
    GREEN_BRICK = 11,
    ROCKET_H = 12,
    ROCKET_V = 13,
    BOMB = 14,
    DISCO_RED = 15,
    DISCO_YELLOW = 16,
    DISCO_PURPLE = 17,
    DISCO_BLUE = 18,
    DISCO_ORANGE = 19,
    DISCO_GREEN = 20,
    BALOON = 21,
    BALOON_RED = 22,
    BALOON_YELLOW = 23,
    BALOON_PURPLE = 24,
    BALOON_BLUE = 25,
    BALOON_GREEN = 26,
    FALLING_TOY = 27,
    BOX_1 = 28,
    BOX_2 = 29,
    BOX_3 = 30,
    BOX_RED_1 = 31,
    BOX_RED_2 = 32,
    BOX_RED_3 = 33,
    BOX_YELLOW_1 = 34,
    BOX_YELLOW_2 = 35,
    BOX_YELLOW_3 = 36,
    BOX_PURPLE_1 = 37,
    BOX_PURPLE_2 = 38,
    BOX_PURPLE_3 = 39,
    BOX_BLUE_1 = 40,
    BOX_BLUE_2 = 41,
    BOX_BLUE_3 = 42,
    BOX_METAL = 43,
    HIT_AND_RESCUE = 44,
    TWO_HITS = 45,
    THREE_HITS = 46,
    SPREAD = 47,
    BIG_9_HIT = 48,
    BIG_4_CLR_HIT = 49,
    STRONG_FISH = 50,
    SANDCASTLE = 51,
    ON_OFF = 52,
    BUBBLE_MAKER = 53,
    FALLING_AFTER_HIT = 54,
    OPEN_CLOSE_OPEN = 55,
    OPEN_CLOSE_CLOSE = 56,
    MULTI_HIT = 57,
    LAST = 58,
};
inline constexpr int ECELL_L1_COUNT = 58;

enum class ECELL_L2_TYPE : uint8_t {
    NO_CELL = 0,
    BUBBLE = 1,
    WRAP_JELLY = 2,
    LAST = 3,
};
inline constexpr int ECELL_L2_COUNT = 3;

constexpr int ToInt(ECELL_L1_TYPE c) {
    return static_cast<int>(c);
}
constexpr int ToInt(ECELL_L2_TYPE c) {
    return static_cast<int>(c);
}

// A code that may be stored in a file (below LAST).
constexpr bool IsValid(ECELL_L1_TYPE c) {
    return ToInt(c) < ECELL_L1_COUNT;
}
constexpr bool IsValid(ECELL_L2_TYPE c) {
    return ToInt(c) < ECELL_L2_COUNT;
}

// Lower-left (anchor) cell of a 2 x 2 item; the item also covers +1, +WIDTH and +WIDTH+1.
constexpr bool IsBigAnchor(ECELL_L1_TYPE c) {
    return c == ECELL_L1_TYPE::BIG_9_HIT || c == ECELL_L1_TYPE::BIG_4_CLR_HIT ||
           c == ECELL_L1_TYPE::SANDCASTLE;
}
// A board cell that starts without an item (what a 2 x 2 item's covered cells must carry).
constexpr bool PlacesNothing(ECELL_L1_TYPE c) {
    return c == ECELL_L1_TYPE::BIG_2 || c == ECELL_L1_TYPE::BIG_3 || c == ECELL_L1_TYPE::BIG_4 ||
           c == ECELL_L1_TYPE::EMPTY_CELL;
}

// Colour carried by a coloured code (bricks, colour balls, coloured balloons and boxes).
std::optional<ECOLOR> ColorOf(ECELL_L1_TYPE c);

// Member names ("RANDOM_BRCIK"); "?" for a value outside the enumeration.
std::string_view ToString(ECELL_L1_TYPE c);
std::string_view ToString(ECELL_L2_TYPE c);
// Inverse of ToString; LAST is not a storable code and is not accepted.
std::optional<ECELL_L1_TYPE> ECellL1FromString(std::string_view name);
std::optional<ECELL_L2_TYPE> ECellL2FromString(std::string_view name);

} // namespace Velbo
