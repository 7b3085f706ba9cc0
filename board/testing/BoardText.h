#pragma once
// Small boards written as text, for tests. Rows top first, tokens separated by spaces:
//
//     R R G .
//     B R # .
//
// gives a board of 2 rows (layer 1 of 2 x BOARD_WIDTH cells); columns not written are holes (#).
// Every row must have the same number of tokens, at most BOARD_WIDTH; at most BOARD_WIDTH rows.
//
// Layer 1 tokens:
//   .                empty cell             #                 NO_CELL (hole)
//   R Y P B O G      bricks                 RH RV             rocket, horizontal / vertical
//   BM               bomb                   CR CY CP CB CO CG colour balls
//   BL               balloon                BLR BLY BLP BLB BLG coloured balloons
//   BX1 BX2 BX3      box with 1..3 points   BX<c><n>          coloured box, c in RYPBOG (BXR2)
//   H2 H3            TWO_HITS, THREE_HITS   MB                metal box
//   HR               hit-and-rescue         SP                spreading item
//   SF               strong fish            TOY               falling toy
//   OO               on/off (off)           OC OCO            open/close, closed / open
//   BBM              bubble maker           FAH               falling-after-hitting
//   MH               multi-hit cell; edge-adjacent MH cells form one group
//   N9 C4 SC         nine-hit, four-colour, sandcastle: write the token in all four cells of
//                    the 2 x 2 block
// Layer 2: append /BU (bubble) or /WJ (wrap jelly) to a cell: "R/WJ", "./BU". Layer 2 has the
// length of layer 1 when any cell uses it and is empty otherwise; a bubble maker grows it to the
// whole board, as a level does.
//
// Cells are placed as a level places them (position at the cell's corner, drawing order of the
// row). Errors name the line and column of the token.
#include <string>
#include <string_view>

#include "board/BoardItems.h"
#include "board/ItemFactory.h"

namespace Velbo::Testing {

struct BoardTextResult {
    bool ok = true;
    std::string error; // "line 2, column 3: unknown token 'XX'"
    explicit operator bool() const { return ok; }
};

// Fills board (re-initialised) from text; on error the board is left empty.
BoardTextResult ParseBoard(std::string_view text, ItemFactory& factory, BoardItems& board);

// The board in the same tokens, one row per line, top row first, columns aligned; hit points and
// open/closed state as they are now, "?" for a kind without a token.
std::string FormatBoard(const BoardItems& board);

// The token of one item (layer-1 form), "?" when it has none.
std::string TokenOf(const ABSItem& item);

} // namespace Velbo::Testing
