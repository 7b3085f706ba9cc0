#pragma once
// A coloured brick (kinds RED_BRICK..GREEN_BRICK). Its visual is the only store of its position.
// A glow can be shown on it while it gathers into a booster.
#include "board/ABSItem.h"
#include "board/ItemEnv.h"

namespace Velbo {

class ColoredBrick final : public ABSItem {
  public:
    // ui: a two-sprite visual (CellsSource::ProvideColorBrick).
    ColoredBrick(EItem type, VisualRef ui, ItemEnv& env);

    Core::Vector2 GetPosition() const override;
    void SetPosition(Core::Vector2 pos) override;
    void SetSorting(int s) override;

    ECOLOR Color() const;
    // Shows a glow (drawing order 119, at the brick's origin) unless one is shown.
    void AddGlow();
    void RemoveGlow();
    bool HasGlow() const { return _glow != nullptr; }
    const VisualRef& Glow() const { return _glow; }

    VisualRef MBUI;

  protected:
    void _innerReleaseImp() override;

  private:
    ItemEnv& _env;
    VisualRef _glow;
};

} // namespace Velbo
