#pragma once
// One cell of a multi-hit group. Each cell takes one hit (later hits of that cell do nothing);
// the group breaks when every cell of it has been hit. Each cell has its own visual.
#include <memory>
#include <vector>

#include "board/items/PlacedItem.h"

namespace Velbo {

struct MultiHitItemSharedData {
    int HitPoints = 0;          // cells not yet hit; starts at the group's size
    std::vector<int> Connected; // board indexes of every cell of the group
};

class MultiHitItem final : public PlacedItem<IMatchEffected> {
  public:
    // ui: CellsSource::ProvideMultiHit().
    MultiHitItem(std::shared_ptr<MultiHitItemSharedData> shared, VisualRef ui, ItemEnv& env);
    EffectResult MatchExploded(EItem explodedItem, int index) override;
    EffectResult BoostExploded(int index, int bst_id) override;
    IMatchEffected* AsMatchEffected() override { return this; }

    std::shared_ptr<MultiHitItemSharedData> SharedData;
    bool IsHitted = false;

  private:
    EffectResult hit();
};

} // namespace Velbo
