#pragma once
// Builds the coin and goods displays in code, in a pixel canvas (one local unit a pixel of the
// 540 x 960 screen): the wallet, the coin flight that lands on it, the gift pictures that fly to
// a target and the gift sprites. The caller places them; each has what its component needs.
#include "core/Math.h"

namespace Core {
class Node;
}

namespace Velbo {

class EconomyManager;
class MBCoinsAnim;
class MBGiftsAssets;
class MBGoodAnimations;
class MBWallet;

namespace DisplaysScene {

// Pixels in one unit of the flights' distances (a tenth of the screen's height, about).
inline constexpr float DISPLAY_UNIT = 96.f;
inline constexpr int COIN_SPRITES = 5;

// The wallet: a dark pill with the coin at its left and the count, its centre at pos in parent's
// space. economy: the balance shown (null: the player's).
MBWallet* BuildWallet(Core::Node* parent, Core::Vector2 pos, EconomyManager* economy = nullptr);
// Coins that fly from the node's origin (placed by the caller where the gift is) to the wallet's
// coin; drawn at sortingOrder, above what they fly over.
MBCoinsAnim* BuildCoinsAnim(Core::Node* parent, MBWallet* wallet, int sortingOrder, int coins = COIN_SPRITES);
// One picture a gift kind but coins, flying from the node's origin to target.
MBGoodAnimations* BuildGoodAnimations(Core::Node* parent, Core::Node* target, int sortingOrder);
MBGiftsAssets* BuildGiftsAssets(Core::Node* parent);

} // namespace DisplaysScene
} // namespace Velbo
