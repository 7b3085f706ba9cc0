#pragma once
// Boosters (rocket, bomb, colour balls) can show the combination marker while they touch another
// booster.

namespace Velbo {

class IBoostItem {
  public:
    virtual ~IBoostItem() = default;
    // true: attach the marker unless one is attached. false: give an attached marker back.
    virtual void AddMultiBoost(bool flag) = 0;
};

} // namespace Velbo
