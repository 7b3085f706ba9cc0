#pragma once
// The sound effects the rules start. Clips are theme names; a group names a set of clips of which
// the player picks one at random per play. A clip asked for twice in one frame sounds once (the
// player's rule, not the caller's).
#include <string_view>

namespace Velbo {

namespace SfxClips {
inline constexpr std::string_view WhooshIn = "WhooshIn";
inline constexpr std::string_view BoostCreate = "BoostCreate";
inline constexpr std::string_view BalloonPop = "BalloonPop";
inline constexpr std::string_view WhoodBoxBig = "WhoodBoxBig";
inline constexpr std::string_view MetalBoxExploded = "MetalBoxExploded";
inline constexpr std::string_view BulbExploded = "BulbExploded";
inline constexpr std::string_view CoconutExploded = "CoconutExploded";
inline constexpr std::string_view SpreadExploded = "SpreadExploded";
inline constexpr std::string_view CansExploded = "CansExploded";
inline constexpr std::string_view JelyWarpExploded = "JelyWarpExploded";
inline constexpr std::string_view StrongFish = "StrongFish";
inline constexpr std::string_view MagicStandHit = "MagicStandHit";
inline constexpr std::string_view MagicStandExploded = "MagicStandExploded";
inline constexpr std::string_view CastleSandExploded = "CastleSandExploded";
inline constexpr std::string_view OnOffOff = "OnOffOff";
inline constexpr std::string_view FallingAfterHitExploded = "FallingAfterHitExploded";
inline constexpr std::string_view OpenCloseExploded = "OpenCloseExploded";
inline constexpr std::string_view Bubble = "Bubble";
inline constexpr std::string_view ToyLanding = "ToyLanding";
inline constexpr std::string_view SpreadCreated = "SpreadCreated";
inline constexpr std::string_view MakeBbl = "MakeBbl";
inline constexpr std::string_view Bomb = "Bomb";
inline constexpr std::string_view Rocket = "Rocket";
inline constexpr std::string_view ColorballRay = "ColorballRay";
inline constexpr std::string_view RocketAndBombSpin = "RocketAndBombSpin";
inline constexpr std::string_view Sparks = "Sparks";
inline constexpr std::string_view BombAndBom = "BombAndBom";
inline constexpr std::string_view MultiColorballExplode = "MultiColorballExplode";
} // namespace SfxClips

namespace SfxGroups {
inline constexpr std::string_view Match = "Match";
inline constexpr std::string_view CansHit = "CansHit";
inline constexpr std::string_view Parrot = "Parrot";
} // namespace SfxGroups

class IGameSounds {
  public:
    virtual ~IGameSounds() = default;
    virtual void Play(std::string_view clip) = 0;
    virtual void PlayRandom(std::string_view group) = 0;
};

} // namespace Velbo
