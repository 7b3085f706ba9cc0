#pragma once
// What items play by themselves when they are hit: particle effects, sounds and small squash
// animations. The game screen implements it with its effect pools, sound bank and frame tasks;
// tests record the calls. Nothing here changes the board.
#include <cstdint>
#include <functional>
#include <string_view>

#include "board/Enums.h"
#include "board/visual/IVisualHandle.h"
#include "core/Math.h"

namespace Velbo {

// Sound clips items play (theme names).
namespace ItemClips {
inline constexpr std::string_view WhoodBoxSmall = "WhoodBoxSmall";
inline constexpr std::string_view BulbOn = "BulbOn";
inline constexpr std::string_view CoconutHit = "CoconutHit";
inline constexpr std::string_view CastleSandHit = "CastleSandHit";
inline constexpr std::string_view OnOffOn = "OnOffOn";
inline constexpr std::string_view OnOffOff = "OnOffOff";
inline constexpr std::string_view OpenCloseHit = "OpenCloseHit";
inline constexpr std::string_view OpenCloseOpen = "OpenCloseOpen";
inline constexpr std::string_view OpenCloseClose = "OpenCloseClose";
inline constexpr std::string_view FallingAfterHitHit = "FallingAfterHitHit";
} // namespace ItemClips

// A running animation; 0 is none.
using AnimationTicket = std::uint64_t;

class IItemPresentation {
  public:
    virtual ~IItemPresentation() = default;

    // Effects at a position in the board's space.
    virtual void PlaySmallWoodExploded(Core::Vector2 lp) = 0;
    virtual void PlaySmallWoodExploded(Core::Vector2 lp, ECOLOR clr) = 0;
    virtual void PlayCoconutHit(Core::Vector2 lp) = 0;
    virtual void PlaySandcastleHit(Core::Vector2 lp) = 0;
    virtual void PlayFAHHit(Core::Vector2 lp) = 0;

    virtual void PlaySound(std::string_view clip) = 0;

    // Squash and dip of a visual by down_dis. on_end (may be empty) runs when the animation has
    // played out, never after StopAnimation(ticket) or after the visual was freed. Stopping a
    // ticket that has ended, or 0, does nothing.
    virtual AnimationTicket CrushTransform(IVisualHandle& visual, float down_dis,
                                           std::function<void()> on_end) = 0;
    virtual void StopAnimation(AnimationTicket ticket) = 0;
};

} // namespace Velbo
