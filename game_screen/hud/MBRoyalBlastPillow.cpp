/*
 * Slides the streak banner across the board. PlayIn() picks the crown and prizes, then brings the
 * banner to RestPosition(); PlayOut() carries on from wherever it stands and hides it. Both go
 * through move(), which keeps the height fixed.
 */
#include "game_screen/hud/MBRoyalBlastPillow.h"

#include "board/BoardGeometry.h"
#include "core/Node.h"
#include "ui/Animators.h"

namespace Velbo {

using Velbo::UI::Animation::Animators;

namespace {

void show(Core::Node* n, bool shown) {
    if (n) n->SetActive(shown);
}

void showPair(const MBRoyalBlastPillow::PairPrizes& p, bool shown) {
    show(p.Rocket, shown);
    show(p.Bomb, shown);
}

constexpr float HALF_BOARD = BOARD_WIDTH * CELL_WORLD_SIZE / 2.f;

} // namespace

void MBRoyalBlastPillow::BeforeEnter() {
    node()->SetActive(false);
}

Core::Vector3 MBRoyalBlastPillow::RestPosition() const {
    // The parent frame is itself moved by _shift, so taking it off here keeps the banner on the
    // middle of the board area.
    return {HALF_BOARD - _shift.x, HALF_BOARD - _shift.y, 0.f};
}

Core::Task MBRoyalBlastPillow::PlayIn(int stage) {
    for (int s = 1; s <= static_cast<int>(GOCrowns.size()); ++s)
        show(GOCrowns[static_cast<size_t>(s - 1)], s == stage);
    // Stage 1 shows pair A, stage 2 adds B and stage 3 adds C.
    showPair(GOPrizesA, true);
    showPair(GOPrizesB, stage > 1);
    showPair(GOPrizesC, stage > 2);
    node()->SetActive(true);
    // From just past the screen's left edge (the whole banner out of sight) to the screen's middle.
    const float from = -Width / 2.f - (CellLeftToBoard + 1.f) * CELL_WORLD_SIZE;
    // With a cell size of 1, a width of 6 and a left margin of 1, the slide starts at x = -5. The
    // banner's right edge is then at -2, one cell beyond the screen edge at -1.
    co_await move(from, RestPosition().x, true);
}

Core::Task MBRoyalBlastPillow::PlayOut() {
    const float to = (CellRightBoard + BOARD_WIDTH + 1.f) * CELL_WORLD_SIZE + Width / 2.f;
    co_await move(node()->localPosition.x, to, false);
    node()->SetActive(false);
}

Core::Task MBRoyalBlastPillow::move(float fromX, float toX, bool in) {
    const float y = RestPosition().y;
    auto anim = Animators::AnimateNumber(fromX, toX, MOVE_SECONDS,
                                         in ? Animators::easeOutBack : Animators::easeInBack);
    node()->localPosition = {fromX, y, 0.f};
    while (anim->Step()) {
        node()->localPosition = {anim->Current(), y, 0.f};
        co_await Core::NextFrame{};
    }
    // Ends exactly on the target, whatever the last step gave.
    node()->localPosition = {toX, y, 0.f};
}

} // namespace Velbo
