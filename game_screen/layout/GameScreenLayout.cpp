/*
 * Builds the node tree of the game screen, fits it to the screen size and centres the board. The
 * constructor creates the camera and the layout nodes, then makes the first fit through
 * SetScreenSize(). After that a small component on the root calls FollowCamera() every frame,
 * which fits again only when the camera's pixel size has changed. CentreBoard() is separate and
 * depends on which cells a level uses.
 */
#include "game_screen/layout/GameScreenLayout.h"

#include "board/BoardGeometry.h"
#include "board/Enums.h"
#include "core/Camera.h"
#include "core/Engine.h"
#include "core/Node.h"

namespace Velbo {

namespace {

// First component of the screen's root, so a new size is laid out before anything of the frame
// reads the layout (a tap is mapped through the board the player sees).
class MBFollowScreenSize final : public Core::Component {
  public:
    explicit MBFollowScreenSize(GameScreenLayout& screen) : _screen(screen) {}
    void Update() override { _screen.FollowCamera(); }

  private:
    // The screen owns the root node and with it this component, so the reference is to the
    // component's own owner.
    GameScreenLayout& _screen;
};

} // namespace

GameScreenLayout::GameScreenLayout(Core::Engine* engine, int pixel_width, int pixel_height)
    : _root(std::make_unique<Core::Node>("GameScreen")) {
    _root->AddComponent<MBFollowScreenSize>(*this);
    Core::Node* camNode = _root->CreateChild("Main Camera");
    camNode->localPosition = {0.f, 0.f, -10.f};
    _camera = camNode->AddComponent<Core::Camera>();
    _camera->orthographicSize = CAMERA_ORTHO_SIZE;
    _camera->MakeMain();

    Core::Node* layoutNode = _root->CreateChild("GameLayout");
    _layout = layoutNode->AddComponent<MBGameLayout>();
    _layout->MainCamera = _camera;
    _layout->BG = layoutNode->CreateChild("BG");
    _layout->Top = layoutNode->CreateChild("Top");
    _layout->TopBG = _layout->Top->CreateChild("TopBG");
    _layout->Mid = layoutNode->CreateChild("Mid");
    _layout->Bottom = layoutNode->CreateChild("Bottom");
    _layout->BoardContainer = _layout->Mid->CreateChild("BoardContainer");
    _layout->Board = _layout->BoardContainer->CreateChild("Board");

    // With no engine passed in, the current one is used. If there is none either, the tree is
    // still built and fitted, but no engine is given it to run.
    if (!engine) engine = Core::Engine::Current();
    if (engine) engine->AddRoot(_root.get());
    // Comes last because it needs the camera and the layout nodes wired up above.
    SetScreenSize(pixel_width, pixel_height);
}

GameScreenLayout::~GameScreenLayout() = default;

void GameScreenLayout::SetScreenSize(int pixel_width, int pixel_height) {
    _camera->SetScreenSize(pixel_width, pixel_height);
    // Remembers the size the camera reports, not the arguments, because FollowCamera() compares
    // with the same getters. If the camera adjusted a size, remembering the arguments would make
    // it look changed on every frame.
    _laidOut = {_camera->pixelWidth(), _camera->pixelHeight()};
    const Core::Vector2 view = _camera->ViewSize();
    _layout->Resize(view.x, view.y);
}

bool GameScreenLayout::FollowCamera() {
    const int w = _camera->pixelWidth(), h = _camera->pixelHeight();
    if (w == _laidOut.x && h == _laidOut.y) return false;
    SetScreenSize(w, h);
    // Called after the new fit, so a listener reads the new layout. A direct call of
    // SetScreenSize() does not notify.
    if (OnResized) OnResized(w, h);
    return true;
}

// Counts the empty columns and rows at each edge and moves the board by half the difference.
// hasCell is only used during the call.
void GameScreenLayout::CentreBoard(const std::function<bool(int x, int y)>& hasCell) {
    const int w = BOARD_WIDTH;
    auto columnUsed = [&](int x) {
        for (int y = 0; y < w; ++y)
            if (hasCell(x, y)) return true;
        return false;
    };
    auto rowUsed = [&](int y) {
        for (int x = 0; x < w; ++x)
            if (hasCell(x, y)) return true;
        return false;
    };
    int left = 0, right = 0, bottom = 0, top = 0;
    // The bound is tested first, so hasCell is never asked about a column or row outside 0 to w -
    // 1.
    while (left < w && !columnUsed(left))
        ++left;
    while (right < w && !columnUsed(w - 1 - right))
        ++right;
    while (bottom < w && !rowUsed(bottom))
        ++bottom;
    while (top < w && !rowUsed(w - 1 - top))
        ++top;
    if (left == w) left = right = bottom = top = 0; // no cell at all
    const float s = CELL_WORLD_SIZE;
    // Two empty columns on the left and none on the right give s * (0 - 2) / 2, one cell to the
    // left. One empty row at the top and none at the bottom gives half a cell up.
    Board().localPosition = {s * static_cast<float>(right - left) / 2.f,
                             s * static_cast<float>(top - bottom) / 2.f, 0.f};
    // Has to follow the move, since the board's position has just changed.
    _layout->_calculateBoardData();
}

} // namespace Velbo
