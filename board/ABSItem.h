#pragma once
// Base of every item kind. Ties the item's kind and release state to its visual.
//
// Lifetime: items are shared (ItemPtr) between the board, the falling lists and the animations
// that carry them. Release() gives the visual back; it is done exactly once, by whoever takes the
// item off the board (or by the animation it was handed to). A released item may still sit in a
// list: every user checks IsReleased() before acting on it. Releasing again forwards to the
// visuals, whose pool reports the double free.
#include <memory>

#include "board/Enums.h"
#include "core/Math.h"

namespace Velbo {

class IMatchEffected;
class IBoostItem;

class ABSItem {
  public:
    explicit ABSItem(EItem type) : ItemType(type) {}
    virtual ~ABSItem() = default;
    ABSItem(const ABSItem&) = delete;
    ABSItem& operator=(const ABSItem&) = delete;

    // The item's kind; never changes.
    const EItem ItemType;

    // Position in board units: the lower-left corner of the cell it rests in, continuous while
    // it falls.
    virtual Core::Vector2 GetPosition() const = 0;
    // Stores the position and moves the visual there plus the kind's display offset.
    virtual void SetPosition(Core::Vector2 pos) = 0;
    virtual void SetSorting(int s) = 0;
    // Landing animation; the rules call it on toys only.
    virtual void ActFinishFalling() {}

    void Release() {
        _is_released = true;
        _innerReleaseImp();
    }
    bool IsReleased() const { return _is_released; }

    // The interfaces the kind implements, or null.
    virtual IMatchEffected* AsMatchEffected() { return nullptr; }
    virtual IBoostItem* AsBoostItem() { return nullptr; }

  protected:
    // Gives the visual, and any extra visual such as a glow or a marker, back to its pool.
    virtual void _innerReleaseImp() = 0;

  private:
    bool _is_released = false;
};

using ItemPtr = std::shared_ptr<ABSItem>;

} // namespace Velbo
