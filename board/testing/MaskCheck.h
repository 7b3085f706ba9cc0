#pragma once
// The board's cell masks against a count made from scratch of the kinds it holds.
#include <string>

#include "board/BoardItems.h"

namespace Velbo::Testing {

// Empty when every mask of both layers names exactly the cells (of the first MASK_CELLS) that
// hold its kind; otherwise the first layer, kind and cell that differ.
inline std::string MaskMismatch(const BoardItems& board) {
    for (int layer = 1; layer <= 2; ++layer) {
        const int length = layer == 1 ? board.L1Length() : board.L2Length();
        for (int k = 0; k < EITEM_COUNT; ++k) {
            const EItem kind = static_cast<EItem>(k);
            const CellMask mask = layer == 1 ? board.MaskL1(kind) : board.MaskL2(kind);
            for (int cell = 0; cell < MASK_CELLS; ++cell) {
                // Cells past the layer belong to no mask, not even the empty one.
                const bool holds =
                    cell < length && (layer == 1 ? board.KindAtL1(cell) : board.KindAtL2(cell)) == kind;
                if (HasCell(mask, cell) != holds)
                    return "layer " + std::to_string(layer) + ", kind " + std::to_string(k) + ", cell " +
                           std::to_string(cell) +
                           (HasCell(mask, cell) ? ": set but not held" : ": held but not set");
            }
        }
    }
    return {};
}

} // namespace Velbo::Testing
