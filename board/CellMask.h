#pragma once
// A set of board cells as one 128-bit word, bit i for cell i: a 9 x 9 board fits with room for
// five more rows. Whole-set operations (a group's neighbours, a flood) are a few word operations.
#include <bit>
#include <cstdint>

#include "board/Enums.h"

namespace Velbo {

__extension__ using CellMask = unsigned __int128;

inline constexpr int MASK_CELLS = 128;

constexpr CellMask CellBit(int cell) {
    return CellMask{1} << cell;
}
constexpr bool HasCell(CellMask m, int cell) {
    return ((m >> cell) & 1) != 0;
}
constexpr int CountCells(CellMask m) {
    return std::popcount(static_cast<uint64_t>(m)) + std::popcount(static_cast<uint64_t>(m >> 64));
}
// The lowest cell of a non-empty set.
constexpr int FirstCell(CellMask m) {
    const auto lo = static_cast<uint64_t>(m);
    return lo != 0 ? std::countr_zero(lo) : 64 + std::countr_zero(static_cast<uint64_t>(m >> 64));
}
// Cells 0 .. cells-1 (all 128 from 128 up).
constexpr CellMask FirstCells(int cells) {
    return cells >= MASK_CELLS ? ~CellMask{0} : cells <= 0 ? CellMask{0} : (CellMask{1} << cells) - 1;
}

namespace CellMaskDetail {
constexpr CellMask column(int x) {
    CellMask m = 0;
    for (int c = x; c < MASK_CELLS; c += BOARD_WIDTH)
        m |= CellBit(c);
    return m;
}
inline constexpr CellMask NOT_COLUMN_0 = ~column(0);
inline constexpr CellMask NOT_COLUMN_LAST = ~column(BOARD_WIDTH - 1);
} // namespace CellMaskDetail

// The set with each cell's right, left, up and down neighbours added, rows not wrapping.
constexpr CellMask Spread(CellMask m) {
    using namespace CellMaskDetail;
    return m | ((m << 1) & NOT_COLUMN_0) | ((m >> 1) & NOT_COLUMN_LAST) | (m << BOARD_WIDTH) |
           (m >> BOARD_WIDTH);
}
// The cells of `within` joined to seed through neighbours in `within` (seed included whether or
// not it is in `within`).
constexpr CellMask Flood(CellMask within, int seed) {
    CellMask group = CellBit(seed);
    for (;;) {
        const CellMask next = Spread(group) & within;
        if ((next | group) == group) return group;
        group |= next;
    }
}

} // namespace Velbo
