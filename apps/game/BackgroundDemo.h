#pragma once
// velbo --background-demo LEVEL: the game screen's shape (camera, bars, board container) with only
// the board background of one level, so its meshes can be looked at and screenshot-tested before
// the game screen exists.
#include <memory>
#include <string>

#include "core/Math.h"

namespace Core {
class Engine;
class Camera;
} // namespace Core

namespace Velbo {
class Level;
}

namespace Velbo::Game {

class BackgroundDemo {
  public:
    // Level `number` (1-based) of the shipped set; null with a message when the set cannot be read.
    static std::unique_ptr<BackgroundDemo> ForLevel(Core::Engine& engine, int number, int pixelWidth,
                                                    int pixelHeight, std::string& error);
    // Any level's layer 1 (a level without cells shows an empty board).
    static std::unique_ptr<BackgroundDemo> ForCells(Core::Engine& engine, const Level& level, int pixelWidth,
                                                    int pixelHeight);
    ~BackgroundDemo();

    Core::Camera& Camera();
    // Where a point of the board frame (in cells) lands on the camera's screen (pixels, y up).
    Core::Vector2 BoardToScreen(Core::Vector2 cells);

  private:
    BackgroundDemo();
    struct Parts;
    std::unique_ptr<Parts> _parts;
};

} // namespace Velbo::Game
