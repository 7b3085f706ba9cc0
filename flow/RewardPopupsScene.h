#pragma once
// Builders of the reward popups (daily bonus, chest, rate-us, winning streak), in code over the
// theme; BuildPopups registers them.
#include "core/Node.h"

namespace Velbo {

class MBChestBonus;
class MBDailyBonusPopup;
class MBRateUsPopup;
class MBRoyalBalastPopup;

namespace RewardPopupsScene {

MBChestBonus* BuildChestBonus(Core::Node* parent);
MBDailyBonusPopup* BuildDailyBonus(Core::Node* parent);
MBRateUsPopup* BuildRateUs(Core::Node* parent);
MBRoyalBalastPopup* BuildRoyalBalast(Core::Node* parent);

} // namespace RewardPopupsScene
} // namespace Velbo
