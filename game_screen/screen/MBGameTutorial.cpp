// The first level's tutorial: a hand taps the best group until the first tap that scores; then the
// "clear" popup explains the goals and an arrow points at the moves; input waits for its button.
#include "core/Animator.h"
#include "core/Camera.h"
#include "core/Node.h"
#include "core/Time.h"
#include "game_screen/layout/GameScreenLayout.h"
#include "game_screen/screen/MBGame.h"

namespace Velbo {

namespace {

constexpr float HAND_CLICK_EVERY = 1.f;
constexpr float CLEAR_POPUP_AFTER = 1.f;

void show(Core::Node* n, bool shown) {
    if (n) n->SetActive(shown);
}

} // namespace

void MBGame::resetTutorial() {
    show(_scene.TutorialTap, false);
    show(_scene.TutorialHand ? _scene.TutorialHand->node() : nullptr, false);
    show(_scene.TutorialClear, false);
    show(_scene.TutorialMovesArrow, false);
    _is_clear_shown = false;
    toturial_is_running = false;
}

void MBGame::startTutorial() {
    if (_session.Data().LevelIdx != 1) return;
    if (Core::Node* tap = _scene.TutorialTap) {
        // Just above the level's top row, whatever the screen's shape.
        if (_scene.Layout && tap->parent()) {
            const Core::Vector3 above{BOARD_WIDTH * CELL_WORLD_SIZE / 2.f,
                                      (_topUsedRow + 1.45f) * CELL_WORLD_SIZE, 0.f};
            const Core::Vector3 at =
                tap->parent()->InverseTransformPoint(_scene.Layout->Board().TransformPoint(above));
            tap->localPosition = {tap->localPosition.x, at.y, tap->localPosition.z};
        }
        show(tap, true);
    }
    if (Core::Animator* hand = _scene.TutorialHand) {
        // The hand points at the largest group, where a first tap pays best.
        Core::Vector2Int best{-1, -1};
        size_t size = 0;
        for (int y = 0; y < BOARD_WIDTH; ++y)
            for (int x = 0; x < BOARD_WIDTH; ++x) {
                const size_t n = _gamePlay.GroupAt(x, y).size();
                if (n > size) {
                    size = n;
                    best = {x, y};
                }
            }
        if (best.x >= 0) {
            hand->node()->localPosition = CellMidLPosition(best.x, best.y);
            show(hand->node(), true);
            StartTask(tutorialHand());
        }
    }
}

Core::Task MBGame::tutorialHand() {
    Core::Animator* hand = _scene.TutorialHand;
    for (;;) {
        if (hand->node()->activeSelf()) hand->Play("hand_click");
        co_await Core::Seconds{HAND_CLICK_EVERY};
    }
}

void MBGame::tutorialCheck() {
    const GameData& data = _session.Data();
    if (_is_clear_shown || data.LevelIdx != 1 || data.Score <= 0) return;
    _is_clear_shown = true;
    show(_scene.TutorialTap, false);
    show(_scene.TutorialHand ? _scene.TutorialHand->node() : nullptr, false);
    toturial_is_running = true;
    StartTask(showClearPopup());
}

Core::Task MBGame::showClearPopup() {
    co_await Core::Seconds{CLEAR_POPUP_AFTER};
    if (!toturial_is_running) co_return; // the level ended meanwhile
    show(_scene.TutorialClear, true);
    show(_scene.TutorialMovesArrow, true);
}

std::optional<Core::Vector2> MBGame::TutorialContinueAt() const {
    const Core::Node* button = _scene.TutorialContinue;
    if (!toturial_is_running || !button || !button->activeInHierarchy() || !_scene.Layout)
        return std::nullopt;
    const Core::Vector3 at = _scene.Layout->Camera().WorldToScreenPoint(button->position());
    return Core::Vector2{at.x, at.y};
}

void MBGame::toturial_ClearContinueClicked() {
    // The popup's button acts only once the popup is up.
    if (!toturial_is_running || (_scene.TutorialClear && !_scene.TutorialClear->activeSelf())) return;
    show(_scene.TutorialClear, false);
    show(_scene.TutorialMovesArrow, false);
    toturial_is_running = false;
}

} // namespace Velbo
