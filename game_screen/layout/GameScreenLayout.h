#pragma once
// The game screen's shape without a window: a camera over a screen of the given pixel size and
// the layout with its bars, middle area, board container and board frame, laid out as the game
// screen lays them out. The headless runner and the tests use it so that every reader of the
// layout distances gets the numbers a real screen would give.
//
//   Velbo::GameScreenLayout screen(engine);       // 540 x 960 portrait, board of width 9
//   screen.CentreBoard([&](int x, int y) { return level.HasCell(x, y); });
//   MBGameLayout::Instance()->CellAboveBoard ...
//
// The object owns its nodes; it must outlive everything parented under Board(). Building it makes
// its layout the thread's MBGameLayout::Instance() and its camera the main camera.
//
// A live screen follows its window: whenever the camera's pixel size differs from the size last laid
// out (the back end sets it before each frame; a resize, a rotation, fullscreen), the root's first
// update of that frame lays the screen out again and then calls OnResized. The board keeps its
// centring; only the container's scale and the distances change.
#include <functional>
#include <memory>

#include "game_screen/layout/MBGameLayout.h"

namespace Core {
class Camera;
class Engine;
class Node;
} // namespace Core

namespace Velbo {

class GameScreenLayout {
  public:
    // Half the view height of the game camera, in world units.
    static constexpr float CAMERA_ORTHO_SIZE = 10.f;
    static constexpr int PORTRAIT_WIDTH = 540;
    static constexpr int PORTRAIT_HEIGHT = 960;

    // The root is added to engine when given (else to the thread's current engine, if any).
    explicit GameScreenLayout(Core::Engine* engine = nullptr, int pixel_width = PORTRAIT_WIDTH,
                              int pixel_height = PORTRAIT_HEIGHT);
    ~GameScreenLayout();
    GameScreenLayout(const GameScreenLayout&) = delete;
    GameScreenLayout& operator=(const GameScreenLayout&) = delete;

    Core::Node& Root() { return *_root; }
    Core::Camera& Camera() { return *_camera; }
    MBGameLayout& Layout() { return *_layout; }
    Core::Node& Board() { return *_layout->Board; }

    // A new screen size in pixels (a rotation, a window resize): the layout is reported the
    // camera's new visible size.
    void SetScreenSize(int pixel_width, int pixel_height);
    // The pixel size the layout was last laid out for.
    Core::Vector2Int ScreenSize() const { return _laidOut; }
    // Called after a re-layout that followed the camera (not after SetScreenSize), with the new size.
    std::function<void(int pixel_width, int pixel_height)> OnResized;
    // Lays out again if the camera's pixel size changed since; answers whether it did.
    bool FollowCamera();
    // Moves the board frame so that the bounding box of the cells that exist sits in its middle
    // (the game screen's rule for a new level), then measures the distances again.
    void CentreBoard(const std::function<bool(int x, int y)>& hasCell);

  private:
    std::unique_ptr<Core::Node> _root;
    Core::Camera* _camera = nullptr;
    MBGameLayout* _layout = nullptr;
    Core::Vector2Int _laidOut;
};

} // namespace Velbo
