#pragma once
// The coin counter of the map. It shows a number of its own (_displayCoins), brought to the true
// balance only by SyncToCurrent: the coin flights add to it coin by coin while the balance has
// already been credited, and the screens sync it when the map is entered, after a coin flight and
// after the play flow. It does not listen to CoinsChanged.
#include "core/Component.h"

namespace Core {
class Text;
}

namespace Velbo {

class EconomyManager;

class MBWallet : public Core::Component {
  public:
    Core::Text* CoinsText = nullptr;
    // The balance shown; the player's unless a test gives its own.
    EconomyManager* Economy = nullptr;

    void SyncToCurrent();
    void AddCoinsText(int count);
    int DisplayCoins() const { return _displayCoins; }

  private:
    void show();
    int _displayCoins = 0;
};

} // namespace Velbo
