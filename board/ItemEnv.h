#pragma once
// What every item reaches besides its own state: the visual source, the presentation seam, the
// bug reporter and the level's game source (the draws of an item's own reactions). One ItemEnv lives as long
// as the screen (or the test) that owns the board; every item keeps a reference to it.
#include "board/BugReport.h"
#include "board/IItemPresentation.h"
#include "board/visual/CellsSource.h"
#include "core/Random.h"

namespace Velbo {

struct ItemEnv {
    CellsSource& Cells;
    IItemPresentation& Presentation;
    BugReport Bug;
    // Null: an item that would draw takes its choices in order.
    Core::RandomSource* GameRandom = nullptr;

    const DisplayOffsets& Offsets() const { return Cells.Offsets(); }
};

} // namespace Velbo
