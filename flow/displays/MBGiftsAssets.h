#pragma once
// The sprite of each gift kind and of each good (the same picture for a good and its gift). The
// names are theme sprites; a scene may give other ones. Instance is the last one created; without
// one, GiftSprite gives the theme's defaults.
#include <array>
#include <string>
#include <string_view>

#include "core/Component.h"
#include "economy/Gifts.h"
#include "economy/IAP.h"

namespace Velbo {

class MBGiftsAssets : public Core::Component {
  public:
    static MBGiftsAssets* Instance;
    static constexpr int KINDS = 8;

    // In EGift order: CoinsPack, BST_ROW, BST_COL, BST_SHFFLE, BST_HAMMER, SU_BST_ROCKET,
    // SU_BST_BOMB, SU_BST_COLORFULL.
    std::array<std::string, KINDS> Sprites = DefaultSprites();

    void Awake() override { Instance = this; }
    void OnDestroy() override;

    // Empty for a value outside the enumeration.
    std::string_view GetSprite(Gifts::EGift egift) const;
    std::string_view GetSprite(IAP::EGoods egoods) const;

    static std::array<std::string, KINDS> DefaultSprites();
};

// The sprite through MBGiftsAssets::Instance, or the default name when there is none.
std::string GiftSprite(Gifts::EGift egift);
std::string GiftSprite(IAP::EGoods egoods);

} // namespace Velbo
