#pragma once
// What a back end gives the game: it installs the input and render steps on an engine, runs frames
// and says how big the screen is. The SDL window and the headless back end both implement it, so a
// screen or a tool is written once for both.
#include "core/Math.h"

namespace Core {

class Engine;

class IPlatform {
  public:
    virtual ~IPlatform() = default;
    virtual void Attach(Engine& engine) = 0;
    virtual void RunFrame() = 0;
    virtual void Quit() = 0;
    virtual bool quitting() const = 0;
    // Camera screen pixels.
    virtual Vector2Int screenSize() const = 0;
};

} // namespace Core
