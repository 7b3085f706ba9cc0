#pragma once
// Brick hints drawn on the brick's own two-sprite visual through the cells source.
#include "board/visual/CellsSource.h"
#include "gameplay/presentation/ICellHints.h"

namespace Velbo {

class CellsSourceHints final : public ICellHints {
  public:
    explicit CellsSourceHints(const CellsSource& cells) : _cells(cells) {}

    void ClearHint(ColoredBrick& brick) override;
    void updateHint(ColoredBrick& brick, ECOLOR clr) override;
    void updateHintForRocket(ColoredBrick& brick) override;
    void updateHintForBomb(ColoredBrick& brick) override;
    void updateHintForColorball(ColoredBrick& brick, ECOLOR clr) override;

  private:
    const CellsSource& _cells;
};

} // namespace Velbo
