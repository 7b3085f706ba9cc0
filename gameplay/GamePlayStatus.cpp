// Goals, moves and game status: counting cleared and hit items for their goals. The win and loss
// judgement (waitingForWin, _noMovesMoreMoves) is filled in with the level-end rules; until then
// starting them changes nothing.
#include "board/items/ColoredBrick.h"
#include "gameplay/GPItemsProvider.h"
#include "gameplay/GamePlay.h"
#include "gameplay/GoalsGame.h"
#include "gameplay/presentation/ICellHints.h"

namespace Velbo {

bool GamePlay::_goalSuspectedDone(const ItemPtr& item) {
    if (GPStatus == Status::WON || !item || !_goalsGame) return false;
    const EItem kind = item->ItemType;

    if (BoardItems::isColoredBrick(kind)) {
        if (auto* brick = dynamic_cast<ColoredBrick*>(item.get())) _hints().ClearHint(*brick);
    }
    if (BoardItems::isColoredBrick(kind) || BoardItems::isBoost(kind) || kind == EItem::FALLING_TOY ||
        kind == EItem::HIT_AND_RESCUE || kind == EItem::BUBBLE_MAKER || kind == EItem::NO_CELL) {
        const bool taken = _goalsGame->MaybeGoalExploded(item);
        if (taken && _goalsGame->isFinishGoals) _startTask(waitingForWin());
        return taken;
    }
    if (kind == EItem::WRAP_JELLY) return false;
    if (kind == EItem::OPEN_CLOSE || kind == EItem::MULTI_HIT) {
        // A goal piece flies in the item's place; the item itself stays with the caller.
        ItemPtr piece = kind == EItem::OPEN_CLOSE ? ItemPtr(_itemsProvider().ProvideOpenCloseGoal())
                                                  : ItemPtr(_itemsProvider().ProvideMultiHitGoal());
        if (!piece) return false;
        piece->SetPosition(item->GetPosition());
        if (_goalsGame->MaybeGoalExploded(piece)) {
            if (_goalsGame->isFinishGoals) _startTask(waitingForWin());
        } else {
            piece->Release();
        }
        return false;
    }
    _goalSuspectedDone(kind, 1);
    return false;
}

bool GamePlay::_goalSuspectedDone(EItem item, int count) {
    if (GPStatus == Status::WON || !_goalsGame || !_goalsGame->MaybeGoalExploded(item, count)) return false;
    if (_goalsGame->isFinishGoals) _startTask(waitingForWin());
    return true;
}

Core::Task GamePlay::waitingForWin() { co_return; }

Core::Task GamePlay::_noMovesMoreMoves() { co_return; }

} // namespace Velbo
