#pragma once
// The boot scene, built in code: the game's backdrop, the logo, a loading bar and its caption,
// with the Startup component over them. Its camera shows one unit per screen pixel.
#include <functional>
#include <memory>

#include "core/Node.h"

namespace Core {
class Slider;
}

namespace Velbo {

class Startup;
class ZNoDestroyGameObj;

struct BootScene {
    std::unique_ptr<Core::Node> Root;
    Startup* Boot = nullptr;
    Core::Slider* Bar = nullptr;
};

// noDestroy: the persistent object's marker (its root is kept by the scene host).
BootScene BuildBootScene(int pixelWidth, int pixelHeight, ZNoDestroyGameObj* noDestroy);

} // namespace Velbo
