#pragma once
// velbo --background-demo LEVEL: the game screen's shape (camera, bars, board container) with only
// the board background of one level of the shipped set, so its meshes can be looked at and
// screenshot-tested before the game screen exists.
#include <memory>
#include <string>

namespace Core {
class Engine;
}

namespace Velbo::Game {

class BackgroundDemo {
  public:
    // Builds the screen for level `level` (1-based) under the engine's roots; false with a message
    // when the level set cannot be read or the level has no cells.
    static std::unique_ptr<BackgroundDemo> Create(Core::Engine& engine, int level, int pixelWidth, int pixelHeight,
                                                  std::string& error);
    ~BackgroundDemo();

  private:
    BackgroundDemo();
    struct Parts;
    std::unique_ptr<Parts> _parts;
};

} // namespace Velbo::Game
