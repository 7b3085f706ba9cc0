/*
 * Shows one level's board background inside a real game screen layout. ForLevel reads the level
 * from the set and hands it to ForCells, which builds the layout, fills the background and centres
 * the board on the cells in use. A component on the layout's root then compares the camera's pixel
 * size with the last one laid out, and lays the screen out again when they differ. The demo owns
 * the layout, and the coordinate queries go through it.
 */
#include "apps/game/BackgroundDemo.h"

#include "core/Camera.h"
#include "core/Engine.h"
#include "core/Node.h"
#include "core/Theme.h"
#include "game_screen/background/BoardBGScene.h"
#include "game_screen/background/MBBoardBG.h"
#include "game_screen/layout/GameScreenLayout.h"
#include "level/LevelSet.h"

namespace Velbo::Game {

namespace {
// Lays the screen out again when the window's size changes (the window sizes the camera each frame).
class FollowScreen : public Core::Component {
  public:
    explicit FollowScreen(GameScreenLayout& screen) : _screen(screen) {}
    void Update() override {
        const Core::Camera& cam = _screen.Camera();
        const Core::Vector2Int size{cam.pixelWidth(), cam.pixelHeight()};
        if (size == _laidOut) return;
        _screen.SetScreenSize(size.x, size.y);
        _laidOut = size;
    }
    // Takes the camera's present size as already laid out, so Update acts only on a later change.
    void Start() override { _laidOut = {_screen.Camera().pixelWidth(), _screen.Camera().pixelHeight()}; }

  private:
    GameScreenLayout& _screen;
    Core::Vector2Int _laidOut;
};
} // namespace

struct BackgroundDemo::Parts {
    std::unique_ptr<GameScreenLayout> screen;
};

BackgroundDemo::BackgroundDemo() : _parts(std::make_unique<Parts>()) {}
// Defined here, where Parts is complete, because unique_ptr needs the full type to delete it.
BackgroundDemo::~BackgroundDemo() = default;

std::unique_ptr<BackgroundDemo> BackgroundDemo::ForLevel(Core::Engine& engine, int number, int pixelWidth,
                                                         int pixelHeight, std::string& error) {
    LevelSet set;
    std::string problem;
    // Keeps just the last line logged, which is added to the error when no level can be read.
    set.LogError = [&problem](std::string_view line) { problem = std::string(line); };
    set.GlobalBug = [](std::string_view) {};
    if (!set.Load().Found || set.PlayableCount() == 0) {
        error =
            "--background-demo: no level set to read" + (problem.empty() ? std::string() : ": " + problem);
        return nullptr;
    }
    return ForCells(engine, set.GetLevel(number), pixelWidth, pixelHeight);
}

std::unique_ptr<BackgroundDemo> BackgroundDemo::ForCells(Core::Engine& engine, const Level& level,
                                                         int pixelWidth, int pixelHeight) {
    // The constructor is private, so make_unique could not call it.
    std::unique_ptr<BackgroundDemo> demo(new BackgroundDemo());
    auto& screen = demo->_parts->screen;
    screen = std::make_unique<GameScreenLayout>(&engine, pixelWidth, pixelHeight);
    MBBoardBG* board =
        AddBoardBackground(screen->Board(), Core::Theme::Instance().GetColour("Board.BG", MBBoardBG().BG));
    board->Build(level.CellsLayer1);
    screen->Root().AddComponent<FollowScreen>(*screen);
    screen->CentreBoard([&level](int x, int y) {
        // A cell such as (-1, 0) gives index -1, which turns into a huge size_t and fails the
        // bounds check below.
        const std::size_t i = static_cast<std::size_t>(y * BOARD_WIDTH + x);
        return i < level.CellsLayer1.size() && level.CellsLayer1[i].Layer1 != ECELL_L1_TYPE::NO_CELL;
    });
    return demo;
}

Core::Camera& BackgroundDemo::Camera() {
    return _parts->screen->Camera();
}

Core::Vector2 BackgroundDemo::BoardToScreen(Core::Vector2 cells) {
    const Core::Vector3 world = _parts->screen->Board().TransformPoint({cells.x, cells.y, 0.f});
    return Camera().WorldToScreenPoint(world).xy();
}

} // namespace Velbo::Game
