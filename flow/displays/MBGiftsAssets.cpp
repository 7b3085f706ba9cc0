/*
 * Finds a sprite name by using the enum value as an index into Sprites; goods use the same table,
 * shifted by one. The free GiftSprite functions ask the live Instance, or a default table when
 * there is none.
 */
#include "flow/displays/MBGiftsAssets.h"

namespace Velbo {

MBGiftsAssets* MBGiftsAssets::Instance = nullptr;

void MBGiftsAssets::OnDestroy() {
    // A newer component may have taken Instance over in Awake; then it must stay.
    if (Instance == this) Instance = nullptr;
}

std::array<std::string, MBGiftsAssets::KINDS> MBGiftsAssets::DefaultSprites() {
    return {"Gift.CoinsPack",  "Gift.BST_ROW",       "Gift.BST_COL",     "Gift.BST_SHFFLE",
            "Gift.BST_HAMMER", "Gift.SU_BST_ROCKET", "Gift.SU_BST_BOMB", "Gift.SU_BST_COLORFULL"};
}

std::string_view MBGiftsAssets::GetSprite(Gifts::EGift egift) const {
    const int i = static_cast<int>(egift);
    if (i < 0 || i >= KINDS) return {};
    return Sprites[static_cast<std::size_t>(i)];
}

std::string_view MBGiftsAssets::GetSprite(IAP::EGoods egoods) const {
    const int i = static_cast<int>(egoods);
    // A good's gift kind is its value plus one (COINS_PACK comes first).
    if (i < 0 || i >= IAP::GOODS_COUNT) return {};
    return GetSprite(static_cast<Gifts::EGift>(i + 1));
}

namespace {
template <class E> std::string spriteOf(E value) {
    if (MBGiftsAssets::Instance) return std::string(MBGiftsAssets::Instance->GetSprite(value));
    // Built on first use and kept; Awake is not called on it here, so it does not become Instance.
    static const MBGiftsAssets defaults;
    return std::string(defaults.GetSprite(value));
}
} // namespace

std::string GiftSprite(Gifts::EGift egift) {
    return spriteOf(egift);
}

std::string GiftSprite(IAP::EGoods egoods) {
    return spriteOf(egoods);
}

} // namespace Velbo
