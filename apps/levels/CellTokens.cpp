/*
 * Translates between the cell codes of a level and the short text tokens for them, using one
 * constant table per layer. A code serves directly as a row number, so its token or meaning takes
 * a single array access, while going from text back to a code scans the rows. Direct access is
 * right only while row i describes code i, and a compile-time check holds the tables to that. The
 * tables are constant, so the functions need no order of calls, and the views they return stay
 * valid for the whole run.
 */
#include "apps/levels/CellTokens.h"

#include <array>

namespace Velbo::Levels {
namespace {

using L1 = ECELL_L1_TYPE;
using L2 = ECELL_L2_TYPE;

// Tokens follow the ones of the test boards (board/testing/BoardText.h) wherever a level code
// has a counterpart there, so that one vocabulary serves fixtures and level files.
constexpr std::array<Layer1Token, ECELL_L1_COUNT> kLayer1 = {{
    {L1::NO_CELL, "#", "no cell: a hole in the board's shape"},
    {L1::BIG_2, "+2", "covered by the 2 x 2 item to its lower left (places nothing)"},
    {L1::BIG_3, "+3", "covered by the 2 x 2 item to its lower left (places nothing)"},
    {L1::BIG_4, "+4", "covered by the 2 x 2 item to its lower left (places nothing)"},
    {L1::RANDOM_BRCIK, "?", "brick of a random active colour"},
    {L1::EMPTY_CELL, ".", "empty cell"},
    {L1::RED_BRICK, "R", "red brick"},
    {L1::YELLOW_BRICK, "Y", "yellow brick"},
    {L1::PURPLE_BRICK, "P", "purple brick"},
    {L1::BLUE_BRICK, "B", "blue brick"},
    {L1::ORANGE_BRICK, "O", "orange brick"},
    {L1::GREEN_BRICK, "G", "green brick"},
    {L1::ROCKET_H, "RH", "rocket, horizontal"},
    {L1::ROCKET_V, "RV", "rocket, vertical"},
    {L1::BOMB, "BM", "bomb"},
    {L1::DISCO_RED, "CR", "colour ball, red"},
    {L1::DISCO_YELLOW, "CY", "colour ball, yellow"},
    {L1::DISCO_PURPLE, "CP", "colour ball, purple"},
    {L1::DISCO_BLUE, "CB", "colour ball, blue"},
    {L1::DISCO_ORANGE, "CO", "colour ball, orange"},
    {L1::DISCO_GREEN, "CG", "colour ball, green"},
    {L1::BALOON, "BL", "balloon"},
    {L1::BALOON_RED, "BLR", "balloon, red"},
    {L1::BALOON_YELLOW, "BLY", "balloon, yellow"},
    {L1::BALOON_PURPLE, "BLP", "balloon, purple"},
    {L1::BALOON_BLUE, "BLB", "balloon, blue"},
    {L1::BALOON_GREEN, "BLG", "balloon, green"},
    {L1::FALLING_TOY, "TOY", "toy to bring down to the bottom"},
    {L1::BOX_1, "BX1", "box, 1 hit point"},
    {L1::BOX_2, "BX2", "box, 2 hit points"},
    {L1::BOX_3, "BX3", "box, 3 hit points"},
    {L1::BOX_RED_1, "BXR1", "red box, 1 hit point"},
    {L1::BOX_RED_2, "BXR2", "red box, 2 hit points"},
    {L1::BOX_RED_3, "BXR3", "red box, 3 hit points"},
    {L1::BOX_YELLOW_1, "BXY1", "yellow box, 1 hit point"},
    {L1::BOX_YELLOW_2, "BXY2", "yellow box, 2 hit points"},
    {L1::BOX_YELLOW_3, "BXY3", "yellow box, 3 hit points"},
    {L1::BOX_PURPLE_1, "BXP1", "purple box, 1 hit point"},
    {L1::BOX_PURPLE_2, "BXP2", "purple box, 2 hit points"},
    {L1::BOX_PURPLE_3, "BXP3", "purple box, 3 hit points"},
    {L1::BOX_BLUE_1, "BXB1", "blue box, 1 hit point"},
    {L1::BOX_BLUE_2, "BXB2", "blue box, 2 hit points"},
    {L1::BOX_BLUE_3, "BXB3", "blue box, 3 hit points"},
    {L1::BOX_METAL, "MB", "metal box"},
    {L1::HIT_AND_RESCUE, "HR", "hit-and-rescue item"},
    {L1::TWO_HITS, "H2", "two-hit item"},
    {L1::THREE_HITS, "H3", "three-hit item"},
    {L1::SPREAD, "SP", "spreading item"},
    {L1::BIG_9_HIT, "N9", "2 x 2 nine-hit item (lower-left cell)"},
    {L1::BIG_4_CLR_HIT, "C4", "2 x 2 four-colour item (lower-left cell)"},
    {L1::STRONG_FISH, "SF", "strong fish"},
    {L1::SANDCASTLE, "SC", "2 x 2 sandcastle (lower-left cell)"},
    {L1::ON_OFF, "OO", "on/off item"},
    {L1::BUBBLE_MAKER, "BBM", "bubble maker"},
    {L1::FALLING_AFTER_HIT, "FAH", "item that falls until it is hit"},
    {L1::OPEN_CLOSE_OPEN, "OCO", "open/close item, starts open"},
    {L1::OPEN_CLOSE_CLOSE, "OC", "open/close item, starts closed"},
    {L1::MULTI_HIT, "MH", "multi-hit cell (touching MH cells form one item)"},
}};

// "." stands here for nothing over the cell but for an empty cell in layer 1, so a token can be
// understood only together with its layer.
constexpr std::array<Layer2Token, ECELL_L2_COUNT> kLayer2 = {{
    {L2::NO_CELL, ".", "nothing over the cell"},
    {L2::BUBBLE, "BU", "bubble"},
    {L2::WRAP_JELLY, "WJ", "wrap jelly"},
}};

// Compares the code in each row with the row's position and its token length with MAX_TOKEN_WIDTH;
// "BXR1" just fits with 4 characters. A forgotten row is caught too: the array has a fixed size,
// so the unfilled last row holds code 0, which does not match its position. Tokens are not
// compared with one another, so a new one must be checked by hand for being unique within its
// layer.
constexpr bool tablesInCodeOrder() {
    for (int i = 0; i < ECELL_L1_COUNT; ++i)
        if (ToInt(kLayer1[i].Code) != i || kLayer1[i].Token.size() > MAX_TOKEN_WIDTH) return false;
    for (int i = 0; i < ECELL_L2_COUNT; ++i)
        if (ToInt(kLayer2[i].Code) != i || kLayer2[i].Token.size() > MAX_TOKEN_WIDTH) return false;
    return true;
}
static_assert(tablesInCodeOrder(), "token tables must list every code once, in code order");

} // namespace

// The span refers to the table itself, which has static storage, so callers may keep it.
std::span<const Layer1Token> Layer1Tokens() {
    return kLayer1;
}
std::span<const Layer2Token> Layer2Tokens() {
    return kLayer2;
}

// The range test must come before the access, since codes read from a file can be any byte and
// would index past the table.
std::string_view TokenOf(ECELL_L1_TYPE code) {
    return IsValid(code) ? kLayer1[ToInt(code)].Token : "?";
}
std::string_view TokenOf(ECELL_L2_TYPE code) {
    return IsValid(code) ? kLayer2[ToInt(code)].Token : "?";
}
std::string_view MeaningOf(ECELL_L1_TYPE code) {
    return IsValid(code) ? kLayer1[ToInt(code)].Meaning : "unknown code";
}
std::string_view MeaningOf(ECELL_L2_TYPE code) {
    return IsValid(code) ? kLayer2[ToInt(code)].Meaning : "unknown code";
}

// Tokens are tried before full code names, so a token would win if a code name were ever spelled
// the same. The comparison is exact, so "r" does not match the row of "R". If two rows shared a
// token, the lower code would be returned.
std::optional<ECELL_L1_TYPE> Layer1FromToken(std::string_view token) {
    for (const Layer1Token& t : kLayer1)
        if (t.Token == token) return t.Code;
    return ECellL1FromString(token);
}

// Works as for layer 1 but on its own table, so "BU" gives a code only here.
std::optional<ECELL_L2_TYPE> Layer2FromToken(std::string_view token) {
    for (const Layer2Token& t : kLayer2)
        if (t.Token == token) return t.Code;
    return ECellL2FromString(token);
}

} // namespace Velbo::Levels
