/*
 * Translates cell codes to names, names back to codes, and layer-1 codes to colours. Each layer
 * has one table indexed by code, used in both directions, so a name found there maps back to its
 * code. Colours come from arithmetic on runs of codes instead.
 */
#include "level/CellTypes.h"

#include <array>

namespace Velbo {
namespace {

// Entry i must name code i. A forgotten entry would still compile, shifting the later names and
// leaving the last one blank.
constexpr std::array<std::string_view, ECELL_L1_COUNT> kL1Names = {
    "NO_CELL",
    "BIG_2",
    "BIG_3",
    "BIG_4",
    "RANDOM_BRCIK",
    "EMPTY_CELL",
    "RED_BRICK",
    "YELLOW_BRICK",
    "PURPLE_BRICK",
    "BLUE_BRICK",
    "ORANGE_BRICK",
    "GREEN_BRICK",
    "ROCKET_H",
    "ROCKET_V",
    "BOMB",
    "DISCO_RED",
    "DISCO_YELLOW",
    "DISCO_PURPLE",
    "DISCO_BLUE",
    "DISCO_ORANGE",
    "DISCO_GREEN",
    "BALOON",
    "BALOON_RED",
    "BALOON_YELLOW",
    "BALOON_PURPLE",
    "BALOON_BLUE",
    "BALOON_GREEN",
    "FALLING_TOY",
    "BOX_1",
    "BOX_2",
    "BOX_3",
    "BOX_RED_1",
    "BOX_RED_2",
    "BOX_RED_3",
    "BOX_YELLOW_1",
    "BOX_YELLOW_2",
    "BOX_YELLOW_3",
    "BOX_PURPLE_1",
    "BOX_PURPLE_2",
    "BOX_PURPLE_3",
    "BOX_BLUE_1",
    "BOX_BLUE_2",
    "BOX_BLUE_3",
    "BOX_METAL",
    "HIT_AND_RESCUE",
    "TWO_HITS",
    "THREE_HITS",
    "SPREAD",
    "BIG_9_HIT",
    "BIG_4_CLR_HIT",
    "STRONG_FISH",
    "SANDCASTLE",
    "ON_OFF",
    "BUBBLE_MAKER",
    "FALLING_AFTER_HIT",
    "OPEN_CLOSE_OPEN",
    "OPEN_CLOSE_CLOSE",
    "MULTI_HIT",
};

constexpr std::array<std::string_view, ECELL_L2_COUNT> kL2Names = {"NO_CELL", "BUBBLE", "WRAP_JELLY"};

} // namespace

std::optional<ECOLOR> ColorOf(ECELL_L1_TYPE c) {
    const int v = ToInt(c);
    if (v >= 6 && v <= 11) return static_cast<ECOLOR>(v - 6);
    if (v >= 15 && v <= 20) return static_cast<ECOLOR>(v - 15);
    if (v >= 22 && v <= 25) return static_cast<ECOLOR>(v - 22);
    // The subtraction above would give 4 here, the value ORANGE_BRICK yields (10 - 6).
    if (v == 26) return ECOLOR::GREEN; // no orange balloon code
    // Three consecutive codes share a colour: BOX_PURPLE_2 is 38, and (38 - 31) / 3 = 2, as for
    // PURPLE_BRICK (8 - 6).
    if (v >= 31 && v <= 42) return static_cast<ECOLOR>((v - 31) / 3);
    return std::nullopt;
}

std::string_view ToString(ECELL_L1_TYPE c) {
    // A code cast from a raw byte can be as high as 255, so it is checked before indexing.
    return IsValid(c) ? kL1Names[ToInt(c)] : "?";
}
std::string_view ToString(ECELL_L2_TYPE c) {
    return IsValid(c) ? kL2Names[ToInt(c)] : "?";
}

std::optional<ECELL_L1_TYPE> ECellL1FromString(std::string_view name) {
    for (int i = 0; i < ECELL_L1_COUNT; ++i)
        if (kL1Names[i] == name) return static_cast<ECELL_L1_TYPE>(i);
    return std::nullopt;
}

// NO_CELL is in both tables, so the caller must know which layer a name belongs to.
std::optional<ECELL_L2_TYPE> ECellL2FromString(std::string_view name) {
    for (int i = 0; i < ECELL_L2_COUNT; ++i)
        if (kL2Names[i] == name) return static_cast<ECELL_L2_TYPE>(i);
    return std::nullopt;
}

} // namespace Velbo
