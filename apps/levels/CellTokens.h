#pragma once
// The short tokens that level sources use for the cell codes of both layers. Every storable code
// has exactly one token; tokens are case-sensitive and at most MAX_TOKEN_WIDTH characters. The
// full code names ("BOX_RED_2") are accepted as well when reading.
//
// ABSENT ("_") stands for a cell that the level record does not store at all (its index is at or
// past the layer's count); it is not a cell code.
#include <optional>
#include <span>
#include <string_view>

#include "level/CellTypes.h"

namespace Velbo::Levels {

inline constexpr std::string_view ABSENT_TOKEN = "_";
inline constexpr int MAX_TOKEN_WIDTH = 4;

struct Layer1Token {
    ECELL_L1_TYPE Code;
    std::string_view Token;
    std::string_view Meaning;
};

struct Layer2Token {
    ECELL_L2_TYPE Code;
    std::string_view Token;
    std::string_view Meaning;
};

// One entry per storable code, in code order.
std::span<const Layer1Token> Layer1Tokens();
std::span<const Layer2Token> Layer2Tokens();

// "?" for a value outside the storable codes.
std::string_view TokenOf(ECELL_L1_TYPE code);
std::string_view TokenOf(ECELL_L2_TYPE code);
std::string_view MeaningOf(ECELL_L1_TYPE code);
std::string_view MeaningOf(ECELL_L2_TYPE code);

// The code of a token or of a full code name; nothing for anything else (ABSENT included).
std::optional<ECELL_L1_TYPE> Layer1FromToken(std::string_view token);
std::optional<ECELL_L2_TYPE> Layer2FromToken(std::string_view token);

} // namespace Velbo::Levels
