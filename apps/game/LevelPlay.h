#pragma once
// `velbo --level N`: one level of the shipped set played on the game screen, skipping the map.
// The end of the level shows a card saying won or lost.
#include <cstdint>
#include <memory>
#include <string>

namespace Core {
class Camera;
class Engine;
} // namespace Core

namespace Velbo {
class GameScreen;
}

namespace Velbo::Game {

class LevelPlay {
public:
    static std::unique_ptr<LevelPlay> Open(Core::Engine& engine, int number, std::uint64_t seed, int pixelWidth,
                                           int pixelHeight, std::string& error);
    ~LevelPlay();

    GameScreen& Screen() { return *_screen; }
    // One JSON line: level, result, score, moves used, taps.
    std::string Summary() const;
    bool Ended() const { return _ended; }

private:
    LevelPlay() = default;
    std::unique_ptr<GameScreen> _screen;
    int _number = 0;
    int _moves = 0;
    bool _ended = false;
};

} // namespace Velbo::Game
