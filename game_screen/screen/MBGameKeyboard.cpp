// Keyboard play on the board: a cell cursor moved by the arrows, Enter or Space to tap its cell.
#include <algorithm>

#include "core/Input.h"
#include "core/Node.h"
#include "game_screen/screen/MBGame.h"

namespace Velbo {

std::optional<Core::Vector2Int> MBGame::CursorCell() const {
    if (!_cursorShown) return std::nullopt;
    return _cursor;
}

void MBGame::showCursor(bool shown) {
    _cursorShown = shown;
    if (Core::Node* c = _scene.Cursor) {
        c->SetActive(shown);
        if (shown) c->localPosition = CellMidLPosition(_cursor.x, _cursor.y);
    }
}

void MBGame::keyboard(const Core::Input& input) {
    using Core::NavKey;
    struct Step {
        NavKey key;
        int dx, dy;
    };
    static constexpr Step steps[] = {
        {NavKey::Up, 0, 1}, {NavKey::Down, 0, -1}, {NavKey::Left, -1, 0}, {NavKey::Right, 1, 0}};
    bool moved = false;
    for (const Step& s : steps) {
        if (!input.keyPressed(s.key)) continue;
        // The first press shows where the cursor is before it moves.
        if (_cursorShown) {
            _cursor.x = std::clamp(_cursor.x + s.dx, 0, BOARD_WIDTH - 1);
            _cursor.y = std::clamp(_cursor.y + s.dy, 0, BOARD_WIDTH - 1);
        }
        moved = true;
    }
    const bool tap = input.keyPressed(NavKey::Enter) || input.keyPressed(NavKey::Space);
    if (moved || (tap && !_cursorShown)) {
        showCursor(true);
        return;
    }
    if (tap) cellChosen(_cursor.x, _cursor.y);
}

} // namespace Velbo
