#pragma once
// The main scene, built in code: the game screen, the level map, the popups, the transition
// cover and MainFlow over them. The popups and the cover sit in screen-space layers that follow
// whichever screen's camera is the main one.
#include <functional>
#include <memory>

#include "core/Node.h"

namespace Core {
class Engine;
}

namespace Velbo {

class GameScreen;
class MBFadeTransitioner;
class MBGameScreenEntry;
class MBPopups;
class MBTransitioner;
class MainFlow;

struct MainScene {
    std::unique_ptr<Core::Node> Root;
    // The game screen keeps roots of its own, shown and hidden through Entry.
    std::unique_ptr<GameScreen> Game;
    MBGameScreenEntry* Entry = nullptr;
    MBTransitioner* Map = nullptr;
    MBPopups* Popups = nullptr;
    MBFadeTransitioner* Fade = nullptr;
    MainFlow* Flow = nullptr;

    MainScene();
    MainScene(MainScene&&) noexcept;
    MainScene& operator=(MainScene&&) noexcept;
    ~MainScene();
};

// The map screen built under parent; answers its screen component (null: no map in this build).
using MapBuilder = std::function<MBTransitioner*(Core::Node& parent, int pixelWidth, int pixelHeight)>;

// The scene's root is not yet on the engine (the scene host adds it); the game screen's roots
// are, inactive until the first swap enters the game.
MainScene BuildMainScene(Core::Engine& engine, int pixelWidth, int pixelHeight, const MapBuilder& buildMap);

} // namespace Velbo
