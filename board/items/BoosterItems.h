/*
 * Adapts three booster kinds to the item and booster interfaces. Each class forwards the drawing
 * order to its own visual, MBUI, and passes marker requests to a BoostMarker member together with
 * its environment and that visual. The bomb and the colour ball keep the board position apart from
 * the drawn one by an offset that is added on writing and taken off on reading.
 */
#pragma once
// The boosters: rocket, bomb, colour ball. Their visual is the only store of their position; each
// can show the combination marker, which releasing always gives back.
#include "board/ABSItem.h"
#include "board/IBoostItem.h"
#include "board/ItemEnv.h"

namespace Velbo {

// The combination marker attached to a booster's visual.
class BoostMarker {
  public:
    // The marker keeps no link to its booster, so the visual it belongs on has to be passed in
    // with each call.
    void Show(bool flag, ItemEnv& env, const IVisualHandle& on);
    bool IsShown() const { return _multi_bst != nullptr; }
    const VisualRef& Handle() const { return _multi_bst; }

  private:
    // Null while no marker is shown. The handle is itself the shown state, so there is no separate
    // flag to keep in step.
    VisualRef _multi_bst;
};

class RocketItem final : public ABSItem, public IBoostItem {
  public:
    // ui: CellsSource::ProvideRocket(direction).
    RocketItem(EROCKET_DIRECTION direction, VisualRef ui, ItemEnv& env);

    Core::Vector2 GetPosition() const override;
    void SetPosition(Core::Vector2 pos) override;
    void SetSorting(int s) override { MBUI->SetSorting(s); }
    void AddMultiBoost(bool flag) override { _marker.Show(flag, _env, *MBUI); }
    IBoostItem* AsBoostItem() override { return this; }
    const BoostMarker& Marker() const { return _marker; }

    const EROCKET_DIRECTION Direction;
    VisualRef MBUI;

  protected:
    void _innerReleaseImp() override;

  private:
    Core::Vector2 shift() const;
    // Held by reference, so the environment must outlive the item.
    ItemEnv& _env;
    BoostMarker _marker;
};

class BombItem final : public ABSItem, public IBoostItem {
  public:
    // ui: CellsSource::ProvideBomb().
    BombItem(VisualRef ui, ItemEnv& env);

    // Undoes what SetPosition adds, so both must use the same offset. With a ShiftBomb of (0.5,
    // 0.5), position (2, 3) puts the visual at (2.5, 3.5) and reads back as (2, 3).
    Core::Vector2 GetPosition() const override { return MBUI->GetPosition() - _env.Offsets().ShiftBomb; }
    void SetPosition(Core::Vector2 pos) override { MBUI->SetPosition(pos + _env.Offsets().ShiftBomb); }
    void SetSorting(int s) override { MBUI->SetSorting(s); }
    void AddMultiBoost(bool flag) override { _marker.Show(flag, _env, *MBUI); }
    IBoostItem* AsBoostItem() override { return this; }
    const BoostMarker& Marker() const { return _marker; }

    VisualRef MBUI;

  protected:
    void _innerReleaseImp() override;

  private:
    ItemEnv& _env;
    BoostMarker _marker;
};

class ColorBallItem final : public ABSItem, public IBoostItem {
  public:
    // type: COLOR_BALL_RED..COLOR_BALL_GREEN; ui: CellsSource::ProvideColorBall(colour).
    ColorBallItem(EItem type, VisualRef ui, ItemEnv& env);

    // Shares ShiftBomb with the bomb, so changing that offset moves both kinds.
    Core::Vector2 GetPosition() const override { return MBUI->GetPosition() - _env.Offsets().ShiftBomb; }
    void SetPosition(Core::Vector2 pos) override { MBUI->SetPosition(pos + _env.Offsets().ShiftBomb); }
    void SetSorting(int s) override { MBUI->SetSorting(s); }
    void AddMultiBoost(bool flag) override { _marker.Show(flag, _env, *MBUI); }
    IBoostItem* AsBoostItem() override { return this; }
    const BoostMarker& Marker() const { return _marker; }

    ECOLOR Color() const;
    VisualRef MBUI;

  protected:
    void _innerReleaseImp() override;

  private:
    ItemEnv& _env;
    BoostMarker _marker;
};

} // namespace Velbo
