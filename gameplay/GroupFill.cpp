#include "gameplay/GroupFill.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace Velbo {

namespace {

// The walk keeps the cells not yet taken in two 64-bit words that overlap by three rows: the low
// word holds rows 0-5 at bit cell + 9 (bits 0-8 stand for a row below the board, always empty),
// the high word rows 3-8 at bit cell - 27. Rows y - 1 .. y + 1 of a cell in rows 0-4 lie in the
// low word, those of a cell in rows 5-8 in the high one, so one shift of one word brings a cell's
// four neighbours next to each other: down at bit 0, left 8, right 10, up 18. A multiply packs
// those four bits into a 4-bit code, and a table per cell and code holds the neighbours that join,
// in walking order, as one 16-byte write. Taking a cell clears all its neighbours from both words.
constexpr int W = BOARD_WIDTH;
constexpr int ROWS_LOW = 6;      // rows 0-5 in the low word
constexpr int HIGH_FIRST = 3;    // rows 3-8 in the high word
constexpr int LOW_LAST_USER = 4; // cells of rows 0-4 read the low word
constexpr uint64_t LOW_BITS = (uint64_t{1} << (W * (ROWS_LOW + 1))) - 1;
constexpr uint64_t HIGH_BITS = (uint64_t{1} << (W * (W - HIGH_FIRST))) - 1;

// Right, left, up, down: the walking order; each neighbour's bit once shifted.
constexpr std::array<int, 4> STEP{1, -1, W, -W};
constexpr std::array<int, 4> NEAR_BIT{10, 8, 18, 0};
// Packs bits 0, 8, 10 and 18 into bits 20-23 without overlap; the code comes out times 16, the
// size of a table row, which saves a step in the loop.
constexpr uint64_t PACK = 0x402005;
constexpr int PACK_SHIFT = 20;
constexpr size_t ROW = 16;

constexpr size_t packed(uint64_t near) {
    return static_cast<size_t>((near * PACK) >> (PACK_SHIFT - 4)) & (15u * ROW);
}

struct CellStep {
    uint64_t keepLow = 0, keepHigh = 0; // the words without the cell's neighbours
    uint64_t near = 0;                  // the neighbours on the board, once shifted
    uint32_t shift = 0;
    uint32_t high = 0; // reads the high word
};

struct Tables {
    std::array<CellStep, BOARD_CELLS> cell{};
    // Per cell, per code (times 16): the joining neighbours, in walking order, and how many.
    std::array<std::array<int32_t, 4 * 16>, BOARD_CELLS> joins{};
    std::array<uint8_t, 16 * ROW> count{};
};

constexpr Tables makeTables() {
    Tables t;
    for (int c = 0; c < BOARD_CELLS; ++c) {
        const int x = c % W, y = c / W;
        const bool right = x + 1 < W, left = x > 0, up = y + 1 < W, down = y > 0;
        const std::array<bool, 4> on{right, left, up, down};
        CellStep& s = t.cell[static_cast<size_t>(c)];
        s.keepLow = ~uint64_t{0};
        s.keepHigh = ~uint64_t{0};
        for (size_t d = 0; d < 4; ++d) {
            if (!on[d]) continue;
            const int n = c + STEP[d];
            s.near |= uint64_t{1} << NEAR_BIT[d];
            if (n < W * ROWS_LOW) s.keepLow &= ~(uint64_t{1} << (n + W));
            if (n >= W * HIGH_FIRST) s.keepHigh &= ~(uint64_t{1} << (n - W * HIGH_FIRST));
        }
        s.high = y > LOW_LAST_USER ? 1 : 0;
        s.shift = static_cast<uint32_t>(s.high ? c - W - W * HIGH_FIRST : c);
        for (unsigned m = 0; m < 16; ++m) {
            uint64_t near = 0;
            for (size_t d = 0; d < 4; ++d)
                if ((m >> d) & 1) near |= uint64_t{1} << NEAR_BIT[d];
            const size_t at = packed(near) / 4; // bytes to entries
            int k = 0;
            for (size_t d = 0; d < 4; ++d)
                if ((m >> d) & 1)
                    t.joins[static_cast<size_t>(c)][at + static_cast<size_t>(k++)] = c + STEP[d];
            t.count[packed(near)] = static_cast<uint8_t>(k);
        }
    }
    return t;
}

constexpr Tables TABLES = makeTables();

// Every pattern of neighbours gets its own code.
static_assert([] {
    std::array<bool, 16> seen{};
    for (unsigned m = 0; m < 16; ++m) {
        uint64_t near = 0;
        for (size_t d = 0; d < 4; ++d)
            if ((m >> d) & 1) near |= uint64_t{1} << NEAR_BIT[d];
        if (seen[packed(near) / ROW]) return false;
        seen[packed(near) / ROW] = true;
    }
    return true;
}());

} // namespace

GroupFill GroupFill::Walk(CellMask joinable, int seed, int* out) {
    const CellMask start = joinable & FirstCells(BOARD_CELLS) & ~CellBit(seed);
    uint64_t low = (static_cast<uint64_t>(start) << W) & LOW_BITS;
    uint64_t high = static_cast<uint64_t>(start >> (W * HIGH_FIRST)) & HIGH_BITS;
    // Indexes as wide as pointers: no widening in the loop.
    ptrdiff_t tail = 0;
    out[tail++] = seed;
    for (ptrdiff_t head = 0; head < tail; ++head) {
        const auto c = static_cast<size_t>(out[head]);
        const CellStep& s = TABLES.cell[c];
        const uint64_t word = s.high ? high : low;
        const size_t code = packed((word >> s.shift) & s.near);
        low &= s.keepLow;
        high &= s.keepHigh;
        // All four written; the count keeps those that joined.
        std::memcpy(out + tail, reinterpret_cast<const char*>(TABLES.joins[c].data()) + code,
                    4 * sizeof(int32_t));
        tail += TABLES.count[code];
    }
    // What was taken: the cells the words lost.
    const CellMask left = CellMask{low >> W} | (CellMask{high} << (W * HIGH_FIRST));
    return {static_cast<int>(tail), (start & ~left) | CellBit(seed)};
}

} // namespace Velbo
