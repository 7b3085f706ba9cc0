/*
 * Turns hint calls into sprite changes on a brick's visual; a brick whose MBUI is null is skipped.
 */
#include "gameplay/presentation/CellsSourceHints.h"

#include "board/items/ColoredBrick.h"

namespace Velbo {

// An empty under sprite removes the overlay, so the cells source is not consulted.
void CellsSourceHints::ClearHint(ColoredBrick& brick) {
    if (brick.MBUI) brick.MBUI->SetUnderSprite({});
}

void CellsSourceHints::updateHint(ColoredBrick& brick, ECOLOR clr) {
    if (brick.MBUI) _cells.updateHint(*brick.MBUI, clr);
}

// Rocket and bomb looks read the brick's own colour; the other two use the caller's.
void CellsSourceHints::updateHintForRocket(ColoredBrick& brick) {
    if (brick.MBUI) _cells.updateHintForRocket(*brick.MBUI, brick.Color());
}

void CellsSourceHints::updateHintForBomb(ColoredBrick& brick) {
    if (brick.MBUI) _cells.updateHintForBomb(*brick.MBUI, brick.Color());
}

void CellsSourceHints::updateHintForColorball(ColoredBrick& brick, ECOLOR clr) {
    if (brick.MBUI) _cells.updateHintForColorball(*brick.MBUI, clr);
}

} // namespace Velbo
