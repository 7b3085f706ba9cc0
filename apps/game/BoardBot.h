#pragma once
// A bot that plays a level through the input path: it waits for a quiet board, picks a tap as
// velbo-sim's bot of that name would, and answers a press then a release at the cell's centre.
#include <cstdint>
#include <optional>

#include "core/Math.h"
#include "core/Random.h"

namespace Velbo {
class MBGame;
}

namespace Velbo::Game {

class BoardBot {
  public:
    enum class Kind { GREEDY, RANDOM };
    BoardBot(Kind kind, std::uint64_t seed) : _kind(kind), _random(seed) {}

    // A press (down) or release at a screen point (pixels, origin bottom-left).
    struct Press {
        bool down = true;
        Core::Vector2 screen;
    };
    // What the bot does this frame on `game`; nothing while it waits.
    std::optional<Press> Next(MBGame& game);

  private:
    Kind _kind;
    Core::RandomSource _random;
    int _quietFrames = 0;
    std::optional<Core::Vector2> _pressed;
};

} // namespace Velbo::Game
