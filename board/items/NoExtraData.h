#pragma once
// The placeholder of a cell that is not part of the board (NO_CELL). It has no visual: position,
// drawing order and landing are never asked of it; a call is reported ("no_cell_call") and does
// nothing. Releasing it does nothing.
#include "board/ABSItem.h"
#include "board/BugReport.h"

namespace Velbo {

class NoExtraData final : public ABSItem {
  public:
    explicit NoExtraData(BugReport bug = {}) : ABSItem(EItem::NO_CELL), _bug(std::move(bug)) {}

    Core::Vector2 GetPosition() const override {
        Report(_bug, "no_cell_call");
        return {};
    }
    void SetPosition(Core::Vector2) override { Report(_bug, "no_cell_call"); }
    void SetSorting(int) override { Report(_bug, "no_cell_call"); }
    void ActFinishFalling() override { Report(_bug, "no_cell_call"); }

  protected:
    void _innerReleaseImp() override {}

  private:
    BugReport _bug;
};

} // namespace Velbo
