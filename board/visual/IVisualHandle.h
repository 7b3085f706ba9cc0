#pragma once
// The handle through which an item reaches its visual. A pool (IVisualPool) hands out one handle
// per provide call; the handle is never reused, the visual behind it is. The rules never see what
// draws the visual: the headless pool keeps the values, the game screen's pool drives scene nodes.
//
// Contract every implementation keeps:
// - Free() gives the visual back to its pool exactly once; a second Free() is reported as the bug
//   "cell_release_2" and changes nothing. Writes through a freed handle are ignored (the visual may
//   already belong to another item); reads answer the last values.
// - Positions are local to the visual's parent (the board's cell container unless the visual was
//   provided as a child of another visual), in board units.
// - Operations of an animated kind called on a visual of another kind do nothing.
#include <memory>
#include <span>
#include <string_view>

#include "board/Enums.h"
#include "core/Math.h"

namespace Velbo {

// The visual kinds the pools keep, one pool each.
enum class EVisualKind : int {
    ONLY_SPRITE = 0,         // one sprite renderer
    TWO_SPRITE = 1,          // a top sprite and an "under" overlay drawn above it (hints)
    STAND_WOOD = 2,          // the nine-hit big item: a stand with one piece per hit point
    MAGIC_BOTTLES_STAND = 3, // the four-colour big item: a stand with four bottles
    ON_OFF_CHEST = 4,        // the on/off item
    OPEN_CLOSE = 5,          // the open/close item
    MULTI_BOOST = 6,         // the combination marker shown on a booster touching another one
};
inline constexpr int EVISUAL_KIND_COUNT = 7;

class IVisualHandle {
  public:
    virtual ~IVisualHandle() = default;

    virtual void SetPosition(Core::Vector2 local) = 0;
    virtual Core::Vector2 GetPosition() const = 0;
    virtual void SetScale(Core::Vector2 scale) = 0;
    virtual Core::Vector2 GetScale() const = 0;
    // Drawing order. Two-sprite: top gets s, under s + 1. Stands and chests spread their parts
    // above s in their own order.
    virtual void SetSorting(int s) = 0;
    virtual int GetSorting() const = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual bool IsVisible() const = 0;

    // Sprites by theme name; the empty name shows nothing. For a two-sprite visual SetSprite and
    // SetColor address the top layer.
    virtual void SetSprite(std::string_view sprite) = 0;
    virtual std::string_view GetSprite() const = 0;
    virtual void SetColor(Core::Color rgba) = 0;
    virtual Core::Color GetColor() const = 0;

    // Two-sprite only: the overlay layer and its local position.
    virtual void SetUnderSprite(std::string_view sprite) = 0;
    virtual std::string_view GetUnderSprite() const = 0;
    virtual void SetUnderColor(Core::Color rgba) = 0;
    virtual void SetUnderPos(Core::Vector2 local) = 0;

    // Stand wood: hides every piece i >= hp still shown and answers their board positions. The
    // span stays valid until the next Hit of any stand.
    virtual std::span<const Core::Vector2> Hit(int hp) = 0;
    // Magic bottles stand: hides the bottle of RED, YELLOW, BLUE or GREEN; other colours hide none.
    virtual void HitColor(ECOLOR clr) = 0;
    // On/off chest: opens (true) or closes (false).
    virtual void PlayOnOff(bool open) = 0;
    // Open/close case: opens (true) or closes (false).
    virtual void PlayOpenClose(bool open) = 0;

    virtual EVisualKind Kind() const = 0;
    virtual void Free() = 0;
    virtual bool IsFreed() const = 0;
};

// Items and pools share a handle: the pool frees what is still occupied when a level ends.
using VisualRef = std::shared_ptr<IVisualHandle>;

} // namespace Velbo
