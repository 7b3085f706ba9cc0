#pragma once
// The coins of a gift flying to the wallet. The coins were credited before the flight: each coin
// only adds its share to the wallet's shown number when it lands, and the wallet bounces; the
// owner syncs the wallet to the true balance afterwards (so a remainder of the sharing shows then).
//
// Distances (the scatter of the coins at the start, the height of the jump) are in units of Unit
// local lengths, so the same flight works in a pixel canvas and in world space.
#include <vector>

#include "core/Component.h"
#include "core/Task.h"

namespace Core {
class Node;
class ParticleSystem;
} // namespace Core

namespace Velbo {

class MBWallet;

class MBCoinsAnim : public Core::Component {
  public:
    static constexpr float SCATTER = 0.8f;     // start positions in [-0.8, 0.8] units
    static constexpr float JUMP_HEIGHT = -3.f; // the jump dips below the line to the wallet
    static constexpr float APPEAR_SECONDS = 0.5f;
    static constexpr float JUMP_SECONDS = 0.7f;
    static constexpr float START_SCALE = 0.2f;
    static constexpr float BOUNCE_SCALE = 0.95f;

    std::vector<Core::Node*> Coins; // the coin sprites, children of this component's node
    Core::ParticleSystem* Effect = nullptr;
    MBWallet* Wallet = nullptr;
    Core::Node* Target = nullptr; // where the coins land (the wallet's icon)
    float Unit = 1.f;

    // Frame task: min(coins_count, Coins.size()) coins fly, each carrying coins_count / n.
    Core::Task RunAnim(int coins_count);
    int CoinsOnAir() const { return _coins_on_air; }

    void OnDisable() override;

  private:
    Core::Task coinFlight(Core::Node* coin, int share, float gap);
    Core::Task bounceWallet(float gap);
    void hideCoins();

    int _coins_on_air = 0;
};

} // namespace Velbo
