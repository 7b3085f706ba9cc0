// The narrow face of the rules: commands that check, then apply, and read-only queries. The game
// screen, the headless runner, the bots and the tests go through these.
#include <algorithm>
#include <array>

#include "core/Component.h"
#include "gameplay/GameMove.h"
#include "gameplay/GamePlay.h"
#include "gameplay/GoalsGame.h"
#include "gameplay/GroupFill.h"
#include "gameplay/LevelSession.h"

namespace Velbo {

// ---- Commands

CommandResult GamePlay::Tap(int x, int y) {
    // The board is null until Init, so an early tap is refused like a locked one.
    if (_core.IsLocked(ELock::TOUCH) || !_core.board) return {ERefusal::LOCKED};
    // x needs its own check, as the index alone would hide a bad one: x = -1, y = 1 gives WIDTH -
    // 1, the last cell of row 0.
    if (x < 0 || x >= WIDTH || y < 0 || y >= WIDTH) return {ERefusal::OFF_BOARD};
    const int index = y * WIDTH + x;
    // Layer 1 may hold fewer than WIDTH rows, so a cell inside the square can still lie past its
    // end.
    if (index >= _core.board->L1Length()) return {ERefusal::OFF_BOARD};
    if (!_core.board->GetAtL1Index(index) || _core.Wrapped(index)) return {ERefusal::NOTHING_TO_TAP};
    return _tap.TapCell(x, y) ? CommandResult{} : CommandResult{ERefusal::NOTHING_TO_TAP};
}

CommandResult GamePlay::Hammer(int x, int y) {
    if (!CanDoGameBoost()) return {ERefusal::LOCKED};
    if (!CanDoHammerOnSpecificCell(x, y)) return {ERefusal::NOT_ALLOWED};
    // The id is drawn after both checks, so a refused hammer uses none up.
    const int id = bsts_generateId();
    ReportGameBoostOnCell(x, y, id);
    ReportGameBoostDoFalling(x, x);
    return {};
}

CommandResult GamePlay::Row(int x, int y) {
    if (!CanDoGameBoost()) return {ERefusal::LOCKED};
    if (!CanDoRowBstOnSpecificRow(x, y)) return {ERefusal::NOT_ALLOWED};
    // Drawn once before the loop, so every cell of the row reports the same blast.
    const int id = bsts_generateId();
    for (int cx = 0; cx < WIDTH; ++cx)
        ReportGameBoostOnCell(cx, y, id);
    // The row touches every column, so all of them are marked, and only after the last cell has
    // been hit.
    ReportGameBoostDoFalling(0, WIDTH - 1);
    return {};
}

CommandResult GamePlay::Column(int x, int y) {
    if (!CanDoGameBoost()) return {ERefusal::LOCKED};
    if (!CanDoColBstOnSpecificCol(x, y)) return {ERefusal::NOT_ALLOWED};
    const int id = bsts_generateId();
    // Top down, as the sweep passes.
    for (int cy = WIDTH - 1; cy >= 0; --cy)
        ReportGameBoostOnCell(x, cy, id);
    // All the cells hit share column x, so it is the only one marked.
    ReportGameBoostDoFalling(x, x);
    return {};
}

CommandResult GamePlay::Shuffle() {
    if (!CanDoGameBoost()) return {ERefusal::LOCKED};
    // Success means the task was started; the caller does not wait for the shuffle to end.
    _core.StartTask(DoShuffleBoost());
    return {};
}

CommandResult GamePlay::BuyMoves(int moves) {
    if (GPStatus != Status::LOSE) return {ERefusal::NOT_LOST};
    _status.ResetStatusAfterBoughtMove();
    // The amount is added unchecked here and in AddMove, so the caller must pass a positive count.
    _core.moves->AddMove(moves);
    return {};
}

// ---- Queries

const ItemPtr& GamePlay::ItemAt(int x, int y, EBoardLayer layer) const {
    // The answer is a reference, so the empty case needs an object that outlives the call.
    static const ItemPtr none;
    if (!_core.board || x < 0 || x >= WIDTH || y < 0 || y >= WIDTH) return none;
    const int index = y * WIDTH + x;
    if (layer == EBoardLayer::LAYER2)
        return index < _core.board->L2Length() ? _core.board->GetAtL2Index(index) : none;
    return index < _core.board->L1Length() ? _core.board->GetAtL1Index(index) : none;
}

bool GamePlay::IsWrapped(int x, int y) const {
    if (!_core.board || x < 0 || x >= WIDTH || y < 0 || y >= WIDTH) return false;
    return _core.Wrapped(y * WIDTH + x);
}

std::vector<int> GamePlay::GroupAt(int x, int y) const {
    std::vector<int> group;
    const ItemPtr& seed = ItemAt(x, y);
    // ItemAt answers null without a board or off it, so past this line the board and the start
    // index are valid.
    if (!seed || !BoardItems::isColoredBrick(seed->ItemType) || IsWrapped(x, y)) return group;
    const EItem kind = seed->ItemType;
    const int length = _core.board->L1Length();
    const int start = y * WIDTH + x;
    if (length <= BOARD_CELLS) {
        std::array<int, GroupFill::OUT_CELLS> order;
        // Wrapped cells are taken out of the colour's mask beforehand, so the walk neither enters
        // nor crosses them.
        const GroupFill fill = GroupFill::Walk(
            _core.board->MaskL1(kind) & ~_core.board->MaskL2(EItem::WRAP_JELLY), start, order.data());
        // Only the first fill.Length entries of order belong to the group.
        if (fill.Length >= MIN_FOR_MATCH) group.assign(order.begin(), order.begin() + fill.Length);
        return group;
    }
    // Boards larger than BOARD_CELLS take this slower walk, where group is both the result and the
    // queue: head reads it while new cells are added at its end.
    std::vector<bool> seen(static_cast<size_t>(length), false);
    group.push_back(start);
    seen[static_cast<size_t>(start)] = true;
    // Breadth first over right, left, up, down: the order a tap clears them in.
    for (size_t head = 0; head < group.size(); ++head) {
        // Copied by value, because push_back below may move the vector's storage.
        const int cell = group[head];
        const int cx = cell % WIDTH;
        // Right and left give -1 at a row's edge, since cell + 1 from the last column would be the
        // first cell of the next row. Up and down need no such test: n < 0 or n >= length catches
        // them. Cell 0 gives 1, -1, WIDTH and -WIDTH.
        const int around[4] = {cx + 1 < WIDTH ? cell + 1 : -1, cx > 0 ? cell - 1 : -1, cell + WIDTH,
                               cell - WIDTH};
        for (const int n : around) {
            if (n < 0 || n >= length || seen[static_cast<size_t>(n)]) continue;
            // Marked even when the cell does not match, so each cell is examined once.
            seen[static_cast<size_t>(n)] = true;
            const ItemPtr& it = _core.board->GetAtL1Index(n);
            if (it && it->ItemType == kind && !_core.Wrapped(n)) group.push_back(n);
        }
    }
    // The start cell is always in the group, so a lone brick has size 1 and is cleared to the
    // empty answer.
    if (static_cast<int>(group.size()) < MIN_FOR_MATCH) group.clear();
    return group;
}

bool GamePlay::IsQuiet() const {
    if (!_core.board || _core.IsLocked(ELock::WIN_LOSE) || _core.IsLocked(ELock::FALLING) ||
        _hints.IsShuffling() || _falling.SomethingFalls())
        return false;
    // Flights to the goals bar and bubbles are asked for separately, beside the locks tested
    // above.
    if (_obstacles.BubblesFlying() || (_core.goals && !_core.goals->isFinishedAnims())) return false;
    if (GPStatus == Status::WAITING_FOR_WIN || GPStatus == Status::WAITING_AFTER_NO_MOVES) return false;
    // The end of a level keeps taps locked for good; before it a touch lock means work under way.
    return !_core.IsLocked(ELock::TOUCH) || GPStatus == Status::WON || GPStatus == Status::LOSE;
}

bool GamePlay::TakesTaps() const {
    return _core.board && !_core.IsLocked(ELock::TOUCH);
}

int GamePlay::FallingCount() const {
    int n = 0;
    // Sums over the falling lists, since these items are out of the board's layers and cannot be
    // counted there.
    for (const auto& list : _falling.FallingLists())
        n += static_cast<int>(list.size());
    return n;
}

int GamePlay::MovesLeft() const {
    // 0 before Init as well, so it does not by itself mean the moves are spent.
    return _core.session ? _core.session->Data().MovesLeft : 0;
}

int GamePlay::Score() const {
    return _core.session ? _core.session->Data().Score : 0;
}

std::span<const Goal> GamePlay::Goals() const {
    if (!_core.session || !_core.session->Data().Level) return {};
    // A view into the level's own goals, not a copy: it follows their counts and must not outlive
    // the level.
    return _core.session->Data().Level->Goals;
}

int GamePlay::GoalsLeft() const {
    int left = 0;
    // Without a level Goals() is empty and the sum is 0, the same answer as with every goal met.
    for (const Goal& g : Goals())
        left += g.Count;
    return left;
}

} // namespace Velbo
