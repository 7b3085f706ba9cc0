/*
 * Resize computes the layout's own rectangle first, since the areas are placed against its size,
 * then fits the board between the bars and measures the distances last, as they depend on the
 * container's new scale and position. Where a node pointer is null, its rectangle is still
 * computed and only the placing is skipped. Awake publishes the layout in a thread-local slot that
 * Instance reads.
 */
#include "game_screen/layout/MBGameLayout.h"

#include <algorithm>

#include "board/BoardGeometry.h"
#include "board/Enums.h"
#include "core/Camera.h"
#include "core/Node.h"
#include "ui/fit/RTListeners.h"
#include "ui/fit/RTResizeInvoker.h"

namespace Velbo {

namespace {
thread_local MBGameLayout* t_instance = nullptr;

void Stretch(LayoutRect& r, Core::Vector2 offsetMin, Core::Vector2 offsetMax) {
    r.SetAnchors({0.f, 0.f}, {1.f, 1.f});
    r.offsetMin = offsetMin;
    r.offsetMax = offsetMax;
}
} // namespace

MBGameLayout::~MBGameLayout() {
    // A layout woken later may hold the slot, so only the holder clears it.
    if (t_instance == this) t_instance = nullptr;
}

MBGameLayout* MBGameLayout::Instance() {
    return t_instance;
}

void MBGameLayout::Awake() {
    t_instance = this;
}

void MBGameLayout::Resize(float p_w, float p_h) {
    const float s = CELL_WORLD_SIZE;
    const Core::Vector2 reported{p_w, p_h};

    // The stretch of the layout itself.
    Stretch(Rect, {LeftNormal * p_w, BottomNormal * p_h}, {-RightNormal * p_w, -TopNormal * p_h});
    _size = Rect.Size(reported);
    if (node()) Rect.Place(*node(), reported);

    const float barW = BarWidth(p_w, p_h);
    const float topH = TopBGRatio * barW;
    const float bottomH = 0.75f * topH;

    Stretch(TopRect, {0.f, p_h - topH}, {0.f, 0.f});
    // The offsets survive this switch, so the bar still lands at y = (p_h - topH) / 2, but
    // TopRect's size is now its size delta, not the band.
    TopRect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    if (Top) TopRect.Place(*Top, _size);

    TopBGRect.SetSizeDelta({1.f, TopBGRatio});
    if (TopBG) TopBG->localScale = {p_w, barW, 0.f};

    Stretch(BottomRect, {0.f, 0.f}, {0.f, -(p_h - bottomH)});
    if (Bottom) BottomRect.Place(*Bottom, _size);

    Stretch(MidRect, {0.f, bottomH}, {0.f, -topH});
    if (Mid) MidRect.Place(*Mid, _size);

    Stretch(BGRect, {0.f, 0.2f * bottomH}, {0.f, -0.5f * topH});
    if (BG) BGRect.Place(*BG, _size);
    if (BGInvoker) BGInvoker->ReporteSize();

    // The board frame fits into the width and into the height between the bars, less 0.4 cell,
    // its centre on the container's parent's origin.
    const float side = s * static_cast<float>(BOARD_WIDTH);
    // At 10 x 20 the width gives 9.6 / 9 = 1.067 and the height 13.73 / 9 = 1.525; the smaller
    // wins.
    const float scale = std::min((p_w - 0.4f * s) / side, (p_h - topH - bottomH - 0.4f * s) / side);
    if (BoardContainer) {
        BoardContainer->localScale = {scale, scale, scale};
        BoardContainer->localPosition = {-side * scale / 2.f, -side * scale / 2.f, 0.f};
    }
    _calculateBoardData();
    if (BottomBG) BottomBG->ReporteSize();
}

void MBGameLayout::_calculateBoardData() {
    Core::Camera* cam = MainCamera ? MainCamera : Core::Camera::main();
    // Without a camera or board the previous distances stay.
    if (!cam || !Board) return;
    const float s = CELL_WORLD_SIZE;
    const float side = s * static_cast<float>(BOARD_WIDTH);
    // Board space undoes the container's scale and includes the frame's own shift: a frame moved
    // one cell left loses a cell there and gains one on the right.
    const Core::Vector3 bl = Board->InverseTransformPoint(cam->ViewportToWorldPoint({0.f, 0.f, 0.f}));
    const Core::Vector3 tr = Board->InverseTransformPoint(cam->ViewportToWorldPoint({1.f, 1.f, 0.f}));
    CellAboveBoard = (tr.y - side) / s;
    CellUnderBoard = -bl.y / s;
    CellRightBoard = (tr.x - side) / s;
    CellLeftToBoard = -bl.x / s;
}

} // namespace Velbo
