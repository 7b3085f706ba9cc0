#pragma once
// A toy that must be brought down to the bottom row. Blasts do not touch it. Its landing is a
// short squash; FinishFalling tells the rules when the landing has played out.
#include "board/items/PlacedItem.h"

namespace Velbo {

class ToyItem final : public PlacedItem<> {
  public:
    ToyItem(VisualRef ui, ItemEnv& env);
    ~ToyItem() override;

    // Stops a running landing (which counts as finished) and puts the visual back at scale 1.
    void SetPosition(Core::Vector2 p) override;
    // Restarts the landing: FinishFalling is false until it has played out.
    void ActFinishFalling() override;

    bool FinishFalling = false;

  protected:
    void _innerReleaseImp() override;

  private:
    void stopLanding();
    AnimationTicket _corutineLanding = 0;
};

} // namespace Velbo
