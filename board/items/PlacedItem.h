#pragma once
// Plumbing shared by the items that keep their own position and place one visual at it plus a
// fixed display offset.
#include "board/ABSItem.h"
#include "board/BoardGeometry.h"
#include "board/IMatchEffected.h"
#include "board/ItemEnv.h"

namespace Velbo {

template <class... Interfaces> class PlacedItem : public ABSItem, public Interfaces... {
  public:
    Core::Vector2 GetPosition() const override { return pos; }
    void SetPosition(Core::Vector2 p) override {
        pos = p;
        MBUI->SetPosition(p + _shiftUI);
    }
    void SetSorting(int s) override { MBUI->SetSorting(s); }
    Core::Vector2 DisplayOffset() const { return _shiftUI; }

    VisualRef MBUI;

  protected:
    PlacedItem(EItem type, VisualRef ui, Core::Vector2 shift, ItemEnv& env)
        : ABSItem(type), MBUI(std::move(ui)), _env(env), _shiftUI(shift) {}

    void _innerReleaseImp() override { MBUI->Free(); }

    // Centre of the cell a hit names; the item's own cell when the index is off the board.
    Core::Vector2 centreOf(int index) const {
        if (index >= 0) return CellCentre(index);
        return pos + Core::Vector2{0.5f * CELL_WORLD_SIZE, 0.5f * CELL_WORLD_SIZE};
    }

    ItemEnv& _env;
    Core::Vector2 pos;
    Core::Vector2 _shiftUI;
};

} // namespace Velbo
