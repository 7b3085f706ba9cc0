#pragma once
// Splits the game screen into a top bar, a middle area and a bottom bar for the size reported to
// it, scales and places the board container so that the whole board frame fits into the middle,
// and measures how many cells of screen lie beyond each side of the board.
//
// What a caller may rely on:
// - Resize(p_w, p_h) takes the screen's size in world units (the visible area of the camera).
// - The four distances are fractional numbers of cells of the board frame (`Board`'s local
//   space), measured through the camera after the board has been scaled and placed; never
//   negative on a screen that shows the whole board. They change only in Resize and
//   _calculateBoardData (call it after moving `Board`, as the game screen does for a new level).
// - The nodes are set up before the layout is used (GameScreenLayout does it); `Top`, `Bottom`
//   and `BoardContainer` may be shaken (their local positions move and come back).
// - Instance() is the thread's layout last woken, null when none is alive.
#include "board/BoardGeometry.h"
#include "core/Component.h"
#include "core/Math.h"
#include "core/widgets/UiScale.h"
#include "game_screen/layout/LayoutRect.h"

namespace Core {
class Camera;
class Node;
} // namespace Core
namespace Velbo::UI {
class JustListener;
class RTResizeInvoker;
} // namespace Velbo::UI

namespace Velbo {

class MBGameLayout : public Core::Component {
  public:
    ~MBGameLayout() override;

    static MBGameLayout* Instance();

    // Cells of screen beyond the board frame, on each side.
    float CellAboveBoard = 0.f;
    float CellUnderBoard = 0.f;
    float CellRightBoard = 0.f;
    float CellLeftToBoard = 0.f;
    // The four as the rules take them (the level session's margins).
    BoardMargins Margins() const { return {CellAboveBoard, CellUnderBoard, CellRightBoard, CellLeftToBoard}; }

    // Height of the top bar as a fraction of the bar width (BarWidth()).
    float TopBGRatio = 0.3355526f;
    // Bars are sized from the width up to this width : height ratio; a wider screen sizes them as
    // if it were this shape, so a landscape window keeps short bars and a large board. Phone and
    // 3:4 shapes are at or below it and keep bars that span their width. The texts and popups over
    // the screen follow the same strip (Core::UiScale).
    static constexpr float MAX_BAR_ASPECT = Core::UiScale::MAX_ASPECT;
    // The width the bars and their contents are sized from, for a reported size.
    static float BarWidth(float p_w, float p_h) { return Core::UiScale::StripWidth(p_w, p_h); }
    // The stretch of the layout's own rectangle inside the reported size (fractions of it).
    float TopNormal = 0.f;
    float BottomNormal = 0.f;
    float LeftNormal = 0.f;
    float RightNormal = 0.f;

    // Scene nodes: the bars and the middle area are children of this layout's node, `TopBG` of
    // `Top`, `BoardContainer` of `Mid`, `Board` of `BoardContainer`.
    Core::Node* Top = nullptr;
    Core::Node* TopBG = nullptr;
    Core::Node* Bottom = nullptr;
    Core::Node* Mid = nullptr;
    Core::Node* BG = nullptr;
    Core::Node* BoardContainer = nullptr;
    Core::Node* Board = nullptr;
    // Resize chains hanging from the screen background and the bottom bar's background: the first
    // reports its size once the bars are laid out, the second after the distances are measured.
    Velbo::UI::RTResizeInvoker* BGInvoker = nullptr;
    Velbo::UI::JustListener* BottomBG = nullptr;
    // The camera the distances are measured through; null: the thread's main camera.
    Core::Camera* MainCamera = nullptr;

    // Rectangles of the layout and its areas, as the last Resize left them.
    LayoutRect Rect, TopRect, TopBGRect, BottomRect, MidRect, BGRect;
    Core::Vector2 Size() const { return _size; }

    void Resize(float p_w, float p_h);
    void _calculateBoardData();
    void UpdateBoardPos() { _calculateBoardData(); }

    void Awake() override;

  private:
    Core::Vector2 _size; // of the layout's own rectangle
};

} // namespace Velbo
