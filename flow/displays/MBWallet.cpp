/*
 * Keeps the wallet's text equal to its own count, whether the balance replaces that count or a
 * landing coin raises it.
 */
#include "flow/displays/MBWallet.h"

#include <string>

#include "core/widgets/Graphic.h"
#include "economy/EconomyManager.h"

namespace Velbo {

void MBWallet::SyncToCurrent() {
    _displayCoins = (Economy ? *Economy : EconomyManager::Instance()).Coins();
    show();
}

void MBWallet::AddCoinsText(int count) {
    _displayCoins += count;
    show();
}

void MBWallet::show() {
    if (CoinsText) CoinsText->text = std::to_string(_displayCoins);
}

} // namespace Velbo
