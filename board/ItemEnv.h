#pragma once
// What every item reaches besides its own state: the visual source, the presentation seam and the
// bug reporter. One ItemEnv lives as long as the screen (or the test) that owns the board; every
// item keeps a reference to it.
#include "board/BugReport.h"
#include "board/IItemPresentation.h"
#include "board/visual/CellsSource.h"

namespace Velbo {

struct ItemEnv {
    CellsSource& Cells;
    IItemPresentation& Presentation;
    BugReport Bug;

    const DisplayOffsets& Offsets() const { return Cells.Offsets(); }
};

} // namespace Velbo
