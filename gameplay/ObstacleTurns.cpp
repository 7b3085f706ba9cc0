// Turn behaviours of obstacles: spreading, on/off, open/close and bubble makers. Each acts once per
// move, after the move's last blast (no touch or win/lose lock held).
#include <algorithm>
#include <cmath>
#include <numeric>

#include "board/ItemSortHelper.h"
#include "board/items/SimpleItems.h"
#include "core/RandomHelper.h"
#include "gameplay/GPItemsProvider.h"
#include "gameplay/GoalsGame.h"
#include "gameplay/LevelSession.h"
#include "gameplay/RulesAreas.h"
#include "gameplay/presentation/IGameEffects.h"
#include "gameplay/presentation/IGameSounds.h"
#include "ui/Animators.h"

namespace Velbo {

namespace {

using Velbo::UI::Animation::Animators;
using MH = Core::MatrixHelper;

// Only the board's width goes in, so a result can lie past the last cell. SpreadTargets therefore
// tests both for INVALID_IDX and against the length of layer 1.
int neighbourOf(int width, int cell, MH::Direction d) {
    switch (d) {
    case MH::Direction::RIGHT:
        return MH::GetRightIndex(width, cell);
    case MH::Direction::LEFT:
        return MH::GetLeftIndex(width, cell);
    case MH::Direction::UP:
        return MH::GetUpIndex(width, cell);
    case MH::Direction::BOTTOM:
        return MH::GetBottomIndex(width, cell);
    default:
        return MH::GetIndexAtDirection(width, cell, d);
    }
}

Core::Vector3 to3(Core::Vector2 v) {
    return {v.x, v.y, 0.f};
}
Core::Vector2 to2(Core::Vector3 v) {
    return {v.x, v.y};
}

} // namespace

// Both scratch lists start with the same capacity, and Reserve replaces them together, so testing
// one of them there is enough.
ObstacleTurns::ObstacleTurns(RulesCore& core)
    : _c(core), _spreadDirections{Direction::LEFT, Direction::RIGHT, Direction::BOTTOM, Direction::UP},
      _on_off_reuseBoardList(WIDTH * WIDTH), reuseBoardList(WIDTH * WIDTH) {}

// Only grows. The lists are replaced, not copied, so whatever they held is dropped; call it
// between turns, before onoff_turnStarted has listed items that onoff_check still has to close.
void ObstacleTurns::Reserve(int cells) {
    if (cells <= reuseBoardList.Capacity()) return;
    reuseBoardList = Core::ReuseList<int>(cells);
    _on_off_reuseBoardList = Core::ReuseList<std::shared_ptr<OnOffItem>>(cells);
}

// Arms the three end-of-turn actions. Each check method disarms its own flag once it has acted, so
// repeated checks within one move do nothing more. It must run before the move changes any item,
// because the on/off items are listed here as they stand.
void ObstacleTurns::TurnStarted() {
    _canSpreadInThisTurn = true;
    onoff_turnStarted();
    _oc_shouldCloseInThisTurn = true;
}

void ObstacleTurns::Start() {
    // While this is false spread_check starts no new spreading, even if _canSpreadInThisTurn is
    // still set from an earlier level.
    _moveMade = false;
    _wait_finish_falling_and_s_t_idx = -1;
    // A level left before its last move's turn (a win keeps taps locked) leaves that move's
    // on/off items listed; they belong to the old board.
    _shouldCloseInThisTurn = false;
    for (auto& item : _on_off_reuseBoardList)
        item.reset();
    _on_off_reuseBoardList.Reset();
    // Counts the bubbles on the board against the goal, so the board and its goals must be in
    // place before Start runs.
    bblm_gameStart();
    _oc_shouldCloseInThisTurn = false;
}

void ObstacleTurns::Reset() {
    _idxs_for_bblsm.clear();
    _in_anims_idxto.clear();
}

// ---- Spreading

void ObstacleTurns::spread_check() {
    if (!_c.board) return;
    // A cell chosen while items were falling is dealt with first, and this branch looks at the
    // falling alone, not at the locks. The index is cleared before acting, so the postponed spread
    // happens once.
    if (_wait_finish_falling_and_s_t_idx != -1) {
        if (_c.falling->SomethingFalls()) return;
        const int waiting = _wait_finish_falling_and_s_t_idx;
        _wait_finish_falling_and_s_t_idx = -1;
        if (_c.board->GetAtL1Index(waiting)) {
            // A falling item took the cell: choose again, now that nothing moves.
            const int again = SpreadTargets();
            if (again != -1) SpreadTo(again);
        } else {
            SpreadTo(waiting);
        }
        _canSpreadInThisTurn = false;
        return;
    }

    // Spreading waits until the move has given back both its touch and its win/lose locks. The
    // flag stays set meanwhile, so a later check picks the turn up.
    if (!_canSpreadInThisTurn || !_moveMade || _c.IsLocked(ELock::TOUCH) || _c.IsLocked(ELock::WIN_LOSE))
        return;
    const int to = SpreadTargets();
    if (to != -1) {
        // Only an empty target has to wait, since a falling item may still land in it. A target
        // that holds a brick is overgrown at once, even while other columns fall.
        if (_c.falling->SomethingFalls() && !_c.board->GetAtL1Index(to)) {
            // The move may still spread once the falling has ended.
            _wait_finish_falling_and_s_t_idx = to;
            // Returns with _canSpreadInThisTurn still set; the waiting branch above clears it when
            // it finishes the turn.
            return;
        }
        SpreadTo(to);
    }
    _canSpreadInThisTurn = false;
}

// Returns the cell to overgrow, not the spread it grows from, or -1 when no unwrapped spread has a
// suitable neighbour. The first match in shuffled order wins, so both the source and the direction
// are random.
int ObstacleTurns::SpreadTargets() {
    const int length = _c.board->L1Length();
    reuseBoardList.Reset();
    for (int i = 0; _c.board->CountL1(EItem::SPREAD) > 0 && i < length; ++i) {
        if (_c.board->KindAtL1(i) == EItem::SPREAD && !_c.Wrapped(i)) reuseBoardList.Add(i);
    }
    // Both shuffles draw from the game's random source, and the directions are shuffled even when
    // no spread was found. Skipping or reordering them would change every later draw of the same
    // seed.
    Core::RandomHelper::shuffleList(reuseBoardList, _c.GameRandom());
    Core::RandomHelper::shuffleList(_spreadDirections.data(), static_cast<int>(_spreadDirections.size()),
                                    _c.GameRandom());

    for (const int from : reuseBoardList) {
        for (const Direction d : _spreadDirections) {
            const int n = neighbourOf(WIDTH, from, d);
            if (n == MH::INVALID_IDX || n >= length) continue;
            const ItemPtr& there = _c.board->GetAtL1Index(n);
            // Empty cells and coloured bricks can be overgrown; boosters, obstacles and other
            // spreads cannot.
            if (!there || BoardItems::isColoredBrick(there->ItemType)) return n;
        }
    }
    return -1;
}

// Takes a layer-1 index and splits it into column and row: on a board 9 wide, cell 20 is column 2,
// row 2. The new item is obtained first, so if the provider has none the old brick stays
// untouched.
void ObstacleTurns::SpreadTo(int spread_to_index) {
    ItemPtr spread = _c.Provider().ProvideSpread(spread_to_index % WIDTH, spread_to_index / WIDTH);
    if (!spread) return;
    // The overgrown brick counts for no goal.
    const ItemPtr old = _c.board->GetAtL1Index(spread_to_index);
    if (old && !old->IsReleased()) old->Release();
    _c.StartTask(FadeSpreadItem(spread));
    _c.Effects().PlaySpeard(_c.CellCentre(spread_to_index));
    _c.board->ReplaceL1(spread_to_index, spread);
    // The new spread also has to be cleared, so the spread goal goes up by one.
    if (_c.goals) _c.goals->AddToGoal(EItem::SPREAD, 1);
    _c.Sounds().Play(SfxClips::SpreadCreated);
}

// The item is taken by value so that the task keeps it alive across frames. The colour is set to
// clear before the first wait, so the item is not seen at full strength first.
Core::Task ObstacleTurns::FadeSpreadItem(ItemPtr item) {
    auto* spread = dynamic_cast<SimpleMatchEffected*>(item.get());
    if (!spread || !spread->MBUI) co_return;
    const VisualRef ui = spread->MBUI;
    const Core::Color clear{1.f, 1.f, 1.f, 0.f};
    ui->SetColor(clear);
    auto fade = Animators::AnimateFadeIn(clear, 1.f);
    while (fade->Step()) {
        // The spread may be cleared during the fade; a released item's visual must not be
        // recoloured any more.
        if (item->IsReleased()) co_return;
        ui->SetColor(fade->Current());
        co_await Core::NextFrame{};
    }
}

// ---- On/off

void ObstacleTurns::onoff_turnStarted() {
    _shouldCloseInThisTurn = true;
    // Drop the previous move's items so the list holds none past its move.
    for (auto& item : _on_off_reuseBoardList)
        item.reset();
    _on_off_reuseBoardList.Reset();
    if (!_c.board || _c.board->CountL1(EItem::ON_OFF) == 0) return;
    const std::span<const EItem> kinds = _c.board->KindsL1();
    for (int i = 0; i < static_cast<int>(kinds.size()); ++i) {
        if (kinds[static_cast<size_t>(i)] != EItem::ON_OFF) continue;
        const ItemPtr& item = _c.board->GetAtL1Index(i);
        auto onOff = std::dynamic_pointer_cast<OnOffItem>(item);
        // Only items already on when the turn starts are listed. One that is switched on during
        // the move is not in the list and so stays on past this turn's onoff_check.
        if (onOff && onOff->IsOn) _on_off_reuseBoardList.Add(onOff);
    }
}

void ObstacleTurns::onoff_check() {
    if (!_shouldCloseInThisTurn || _c.IsLocked(ELock::TOUCH) || _c.IsLocked(ELock::WIN_LOSE)) return;
    _shouldCloseInThisTurn = false;
    for (auto& item : _on_off_reuseBoardList) {
        // A listed item may have been destroyed by the move itself, hence the test before it is
        // switched off.
        if (item && !item->IsReleased()) item->ChangeToOff();
        item.reset();
    }
    _on_off_reuseBoardList.Reset();
}

// ---- Open/close

void ObstacleTurns::openclose_check() {
    // Unlike on/off items, these are found when the turn ends and simply toggled, so clearing the
    // flag first matters: a second run in the same turn would switch them back.
    if (!_oc_shouldCloseInThisTurn || _c.IsLocked(ELock::TOUCH) || _c.IsLocked(ELock::WIN_LOSE) || !_c.board)
        return;
    _oc_shouldCloseInThisTurn = false;
    const int length = _c.board->CountL1(EItem::OPEN_CLOSE) > 0 ? _c.board->L1Length() : 0;
    for (int i = 0; i < length; ++i) {
        if (_c.board->KindAtL1(i) != EItem::OPEN_CLOSE) continue;
        if (auto* oc = dynamic_cast<OpenCloseItem*>(_c.board->GetAtL1Index(i).get())) oc->SwitchState();
    }
    // Items in mid-fall are kept in the falling lists, so the scan of layer 1 does not reach them.
    // Without this loop they would miss a turn and get out of step with the rest.
    for (const auto& list : _c.falling->FallingLists()) {
        for (const ItemPtr& item : list) {
            if (!item || item->IsReleased() || item->ItemType != EItem::OPEN_CLOSE) continue;
            if (auto* oc = dynamic_cast<OpenCloseItem*>(item.get())) oc->SwitchState();
        }
    }
}

// ---- Bubble makers

void ObstacleTurns::bblm_gameStart() {
    // Without a bubble maker on the board this leaves the bubble state as it is.
    if (!_c.board) return;
    const int length = _c.board->L1Length();
    bool anyMaker = false;
    for (int i = 0; i < length && !anyMaker; ++i) {
        const ItemPtr& item = _c.board->GetAtL1Index(i);
        anyMaker = item && item->ItemType == EItem::BUBBLE_MAKER;
    }
    if (!anyMaker) return;

    _in_anims_idxto.clear();
    _idxs_for_bblsm.resize(static_cast<size_t>(WIDTH * WIDTH));
    std::iota(_idxs_for_bblsm.begin(), _idxs_for_bblsm.end(), 0);
    int onBoard = 0;
    for (int i = 0; i < _c.board->L2Length(); ++i) {
        const ItemPtr& over = _c.board->GetAtL2Index(i);
        if (over && over->ItemType == EItem::BUBBLE) onBoard += 1;
    }
    const int goal = _c.goals ? _c.goals->GetCount(EGOAL::BUBBLE) : 0;
    // Bubbles already on the board count towards the goal: with a goal of 10 and 3 on the board,
    // the makers have 7 left to blow.
    _bubbles_should_create = goal - onBoard;
    if (_bubbles_should_create <= 0) {
        _c.ReportBug("bblsm_goal_c");
        _close_all_bblsm();
    }
}

// Blows one bubble to a random cell that can take it. If no cell can, the hit passes without a
// bubble and the count stays, so a later hit can still blow it.
void ObstacleTurns::BubbleMakerHit(int bmItemIdx) {
    const ItemPtr maker = _c.board->GetAtL1Index(bmItemIdx);
    auto* bm = maker && maker->ItemType == EItem::BUBBLE_MAKER ? dynamic_cast<BubbleMakerItem*>(maker.get())
                                                               : nullptr;
    if (!bm || !bm->IsOn) return;

    Core::RandomHelper::shuffleList(_idxs_for_bblsm, _c.GameRandom());
    for (const int cell : _idxs_for_bblsm) {
        if (!_can_put_bblon(cell)) continue;
        // Its first section reserves the cell before the next maker looks.
        _c.StartTask(BlowBubble(bmItemIdx, maker, cell));
        // Counted when the bubble sets off, not when it lands, so several makers hit by one blast
        // cannot blow more than the goal needs. With 1 left, this hit brings it to 0 and the
        // makers are turned off.
        _bubbles_should_create -= 1;
        if (_bubbles_should_create <= 0) _close_all_bblsm();
        return;
    }
    if (_bubbles_should_create <= 0) _close_all_bblsm();
}

// An empty cell under a fixed item is never refilled. A bubble there could never be popped (only
// clearing a brick or booster under it pops it), and since the makers blow exactly the bubbles the
// goal still needs, the level could no longer be won: such a cell takes no bubble.
bool ObstacleTurns::EmptyCellWillFill(int idx) const {
    // Climbs the column one row at a time; the first item that does not let others through
    // decides. From cell 20 on a board 9 wide it looks at 29, then 38, and so on.
    for (int up = idx + WIDTH; up < _c.board->L1Length(); up += WIDTH) {
        const ItemPtr& above = _c.board->GetAtL1Index(up);
        if (!above || above->IsReleased()) continue;
        if (above->ItemType == EItem::NO_CELL || above->ItemType == EItem::BUBBLE) continue; // fallen through
        return _c.falling->CanFall(up, *above);
    }
    return true; // refilled from above the board
}

bool ObstacleTurns::_can_put_bblon(int idx) const {
    // Both layers must hold the cell: the bubble is stored in layer 2 over a layer-1 cell.
    if (idx < 0 || idx >= _c.board->L1Length() || idx >= _c.board->L2Length()) return false;
    // A bubble still in flight is not yet in layer 2, so its target is known only from this list.
    if (std::find(_in_anims_idxto.begin(), _in_anims_idxto.end(), idx) != _in_anims_idxto.end()) return false;
    if (_c.board->GetAtL2Index(idx)) return false;
    const ItemPtr& item = _c.board->GetAtL1Index(idx);
    if (!item) return EmptyCellWillFill(idx);
    const EItem k = item->ItemType;
    const int v = ToInt(k);
    // Relies on the order of EItem's values, as does the box range below: a kind inserted into
    // either range would take bubbles without being named here.
    if (v <= ToInt(EItem::BALOON_GREEN)) return true; // bricks, boosters, balloons
    switch (k) {
    case EItem::BUBBLE:
    case EItem::FALLING_TOY:
    case EItem::TWO_HITS:
    case EItem::THREE_HITS:
    case EItem::SPREAD:
    case EItem::STRONG_FISH:
    case EItem::ON_OFF:
    case EItem::FALIING_AFTER_HITTING:
    case EItem::OPEN_CLOSE:
        return true;
    default:
        return v >= ToInt(EItem::BOX) && v <= ToInt(EItem::BOX_METAL);
    }
}

// Holds the maker by value, since it may be destroyed while the bubble flies. The target is
// reserved before the first wait, which BubbleMakerHit depends on.
Core::Task ObstacleTurns::BlowBubble(int fromIdx, ItemPtr item, int to_idx) {
    _in_anims_idxto.push_back(to_idx);
    ItemPtr bubble = _c.Provider().ProvideBubble(fromIdx % WIDTH, fromIdx / WIDTH);
    _c.Effects().PlayBubbles(_c.CellCentre(fromIdx));
    _c.Sounds().Play(SfxClips::MakeBbl);

    if (bubble) {
        const Core::Vector2 from = bubble->GetPosition();
        const Core::Vector2 to{static_cast<float>(to_idx % WIDTH) * CellWorldSize,
                               static_cast<float>(to_idx / WIDTH) * CellWorldSize};
        const float dx = (to.x - from.x) / CellWorldSize;
        const float dy = (to.y - from.y) / CellWorldSize;
        // The flight time grows with the straight distance: 3 cells across and 4 up make 5 cells,
        // so 0.1 * 5 = 0.5.
        const float cells = std::sqrt(dx * dx + dy * dy);
        const Core::Vector2 makerPos = item->GetPosition();

        auto move = Animators::AnimateVecotor(to3(from), to3(to), 0.1f * cells);
        auto jump = Animators::Jump(to3(makerPos), to3(makerPos), 0.5f * CellWorldSize, 1, 0.3f);
        const auto both = Animators::RunInParallel({move, jump});
        while (both->Step()) {
            bubble->SetPosition(to2(move->Current()));
            if (!item->IsReleased()) item->SetPosition(to2(jump->Current()));
            co_await Core::NextFrame{};
        }
        bubble->SetPosition(to);
        // Puts the maker back exactly where it stood before its jump.
        if (!item->IsReleased()) item->SetPosition(makerPos);

        if (_c.board->GetAtL2Index(to_idx)) {
            // The cell was reserved for this bubble; never store over what is there.
            _c.ReportBug("bblsm_cell_taken");
            bubble->Release();
        } else {
            _c.board->InsertL2(to_idx, bubble);
        }
    }
    // Given up only after the bubble is stored, so the cell never looks free in between. The entry
    // may already be gone, because Reset and bblm_gameStart clear the list.
    const auto it = std::find(_in_anims_idxto.begin(), _in_anims_idxto.end(), to_idx);
    if (it != _in_anims_idxto.end()) _in_anims_idxto.erase(it);
}

// Turns off the makers in layer 1 once no more bubbles are needed; those already in flight still
// land.
void ObstacleTurns::_close_all_bblsm() {
    if (!_c.board) return;
    const int length = _c.board->L1Length();
    for (int i = 0; i < length; ++i) {
        const ItemPtr& item = _c.board->GetAtL1Index(i);
        if (!item || item->ItemType != EItem::BUBBLE_MAKER) continue;
        if (auto* bm = dynamic_cast<BubbleMakerItem*>(item.get())) bm->TurnOff();
    }
}

} // namespace Velbo
