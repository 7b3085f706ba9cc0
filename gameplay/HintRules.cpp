// Hints, shuffle and in-game boosters: the periodic look over the board (hints on bricks,
// combination markers on boosters, a shuffle when no group is left), the shuffle itself and the
// gates the game screen asks before it applies an in-game booster.
#include <array>
#include <cmath>

#include "board/IBoostItem.h"
#include "board/ItemSortHelper.h"
#include "board/items/ColoredBrick.h"
#include "core/Engine.h"
#include "core/RandomHelper.h"
#include "gameplay/GPItemsProvider.h"
#include "gameplay/LevelSession.h"
#include "gameplay/RulesAreas.h"
#include "gameplay/presentation/ICellHints.h"
#include "gameplay/timelines/GatheringMove.h"
#include "ui/Animators.h"
#include "ui/TaskAnimation.h"

namespace Velbo {

namespace {
using Velbo::UI::Animation::Animators;
using MH = Core::MatrixHelper;
} // namespace

HintRules::HintRules(RulesCore& core) : _c(core), _hintGroup(WIDTH * WIDTH) {}

// Only grows. The old list is replaced with its contents, so this must not run in the middle of a
// look over the board.
void HintRules::Reserve(int cells) {
    if (cells > _hintGroup.Capacity()) _hintGroup = Core::ReuseList<int>(cells);
}

bool HintRules::_isShuffleCell(int idx) const {
    // Everything else, such as boosters, empty cells and bricks wrapped in jelly, keeps its place
    // in a shuffle.
    const ItemPtr& item = _c.board->GetAtL1Index(idx);
    return item && BoardItems::isColoredBrick(item->ItemType) && !_c.Wrapped(idx);
}

// ---- Hints

namespace {
double ScaledNow() {
    const Core::Engine* e = Core::Engine::Current();
    // Without an engine the time stands at 0, so a due time is never reached and only a change
    // ends the wait in updateBoardsHints.
    return e ? e->clock().timeAsDouble() : 0.0;
}
} // namespace

// A snapshot of what decides the outcome of a look. updateBoardsHints skips looks while it stays
// equal, so a new condition in updateBoardHints has to be added here too, or the hints go stale
// until something else changes.
HintRules::PassInputs HintRules::_passInputs() const {
    PassInputs in;
    in.board = _c.board;
    in.hints = &_c.Hints();
    if (_c.board) {
        in.boardChanges = _c.board->ChangeCount();
        in.l1 = _c.board->L1Length();
        in.l2 = _c.board->L2Length();
    }
    in.paused = _c.IsLocked(ELock::HINTS);
    in.won = _c.status->Get() == Status::WON;
    in.shuffling = _inShuffle;
    in.falls = _c.falling->SomethingFalls();
    in.winLose = _c.IsLocked(ELock::WIN_LOSE);
    return in;
}

Core::Task HintRules::updateBoardsHints() {
    for (;;) {
        // Taken before the look, so a change made by the look itself also counts as a change and
        // brings another one.
        const PassInputs seen = _passInputs();
        _shuffleStarted = false;
        if (!seen.paused && !seen.won) updateBoardHints(true);
        // A shuffle that finds nothing to rearrange gives its locks back at once and leaves the
        // inputs as they were. Without this flag the loop would then take the board for still and
        // not try again.
        const bool retry = _shuffleStarted;
        co_await Core::Seconds{HINTS_PERIOD};
        if (retry || _passInputs() != seen) continue;

        // A still board: the ticks go on in the condition (each one where the timer would have
        // put it) until one finds a change. A change seen between ticks goes back to a timer
        // for the rest of the period, so a window asleep wakes for the tick.
        double due = ScaledNow() + static_cast<double>(HINTS_PERIOD);
        bool early = false;
        // Named: the compiler frees a temporary awaited here twice.
        const Core::Until tickOrChange{[&] {
            const double now = ScaledNow();
            const bool changed = _passInputs() != seen;
            // A change found at the tick itself leads straight to the next look, with early still
            // false. A tick without a change only moves the due time on by one period.
            if (now >= due - Core::detail::SECONDS_TOLERANCE) {
                if (changed) return true;
                due = now + static_cast<double>(HINTS_PERIOD);
                return false;
            }
            early = changed;
            return changed;
        }};
        co_await tickOrChange;
        if (early) {
            const double now = ScaledNow();
            float left = static_cast<float>(due - now);
            // Narrowing to float can round the remainder down, and the timer would then end just
            // before the tick. One float step towards the period, which is the larger value, puts
            // the end at or after it.
            if (now + static_cast<double>(left) < due) left = std::nextafter(left, HINTS_PERIOD);
            co_await Core::Seconds{left};
        }
    }
}

namespace {
constexpr uint64_t BOOST_KINDS = [] {
    // Relies on the booster kinds lying without gaps between ROCKET and COLOR_BALL_GREEN in the
    // enum, with no other kind among them.
    uint64_t k = 0;
    for (int i = ToInt(EItem::ROCKET); i <= ToInt(EItem::COLOR_BALL_GREEN); ++i)
        k |= BoardItems::KindBit(static_cast<EItem>(i));
    return k;
}();
} // namespace

void HintRules::_showGroupHints(std::span<const int> group, bool boosts, ECOLOR clr) {
    const int n = static_cast<int>(group.size());
    if (boosts) {
        for (const int cell : group) {
            // A lone booster is told false as well, so each look gives every booster it reaches
            // its present state and not just the newly joined ones. The colour plays no part here.
            if (IBoostItem* boost = _c.board->GetAtL1Index(cell)->AsBoostItem()) boost->AddMultiBoost(n > 1);
        }
        return;
    }
    for (const int cell : group) {
        // Every item of a brick kind is a ColoredBrick (the factory makes no other).
        auto& brick = static_cast<ColoredBrick&>(*_c.board->GetAtL1Index(cell));
        // The first test that holds wins, so the largest threshold has to come first: a group big
        // enough for a colour ball would pass the bomb and rocket tests too.
        if (n >= MATCH_FOR_COLORBALL) {
            _c.Hints().updateHintForColorball(brick, clr);
        } else if (n >= MATCH_FOR_BOMB) {
            _c.Hints().updateHintForBomb(brick);
        } else if (n >= MATCH_FOR_ROCKET) {
            _c.Hints().updateHintForRocket(brick);
        } else {
            _c.Hints().updateHint(brick, clr);
        }
    }
}

void HintRules::updateBoardHints(bool with_shuffle) {
    if (!_c.board) return;
    // Both ways answer whether some brick group reaches MIN_FOR_MATCH. Boosters do not count as a
    // move here, so a board with boosters but no such group is still shuffled.
    const bool moveExists = _c.board->L1Length() <= MASK_CELLS ? _maskedHints() : _walkedHints();
    // While pieces fall or WIN_LOSE is held the board may yet form a group, so the shuffle waits
    // for a later look.
    if (with_shuffle && !_inShuffle && !moveExists && !_c.falling->SomethingFalls() &&
        !_c.IsLocked(ELock::WIN_LOSE)) {
        _shuffleStarted = true;
        _c.StartTask(shuffleBoardAnim());
    }
}

// The groups are those of the flood fill over the four neighbours; the order they and their
// cells are shown in does not matter. Four times a second on every board: from the board's
// cell masks, one whole-set flood per group.
bool HintRules::_maskedHints() {
    const BoardItems& board = *_c.board;
    const CellMask wrapped = board.MaskL2(EItem::WRAP_JELLY);
    bool moveExists = false;
    // Peels off one group at a time: with cells 0, 1 and 5 left, the flood from 0 takes 0 and 1,
    // and the next round starts at 5. The set is a copy, so the board's masks stay as they are.
    auto showGroups = [&](CellMask left, bool boosts, ECOLOR clr) {
        while (left != 0) {
            const CellMask group = Flood(left, FirstCell(left));
            left &= ~group;
            _hintGroup.Reset();
            // m & (m - 1) drops the lowest set bit, so 1100 becomes 1000 and each cell is added
            // once, in index order.
            for (CellMask m = group; m != 0; m &= m - 1)
                _hintGroup.Add(FirstCell(m));
            if (!boosts && _hintGroup.Length() >= MIN_FOR_MATCH) moveExists = true;
            _showGroupHints(std::span<const int>(_hintGroup.begin(), _hintGroup.end()), boosts, clr);
        }
    };
    for (int c = 0; c < ToInt(ECOLOR::LENGTH); ++c) {
        const EItem kind = BoardItems::EBrickColorToEItem(static_cast<ECOLOR>(c));
        if (board.CountL1(kind) > 0) showGroups(board.MaskL1(kind) & ~wrapped, false, static_cast<ECOLOR>(c));
    }
    // All booster kinds go in as one set, so neighbours of different kinds form one group. RED
    // only fills the parameter.
    showGroups(board.MaskL1Of(BOOST_KINDS) & ~wrapped, true, ECOLOR::RED);
    return moveExists;
}

// Boards longer than the masks: the board as the fills see it, with a border of -1 so that
// neighbours need no edge tests: a brick's kind, BOOST_CODE for any booster, -1 for the rest
// (empty, other kinds, anything wrapped in jelly). A cell taken into a group is set to -1, which
// also marks it visited.
bool HintRules::_walkedHints() {
    const int length = _c.board->L1Length();
    const int padded = WIDTH + 2;
    // Rounds up so that a part-filled last row is included: 85 cells at a width of 9 give (85 + 8)
    // / 9 = 10 rows.
    const int rows = (length + WIDTH - 1) / WIDTH;
    // Must differ from every brick code. Bricks are stored by their kind's number, which is cast
    // back to a colour below, so brick kinds and colours have to share their numbering.
    constexpr int8_t BOOST_CODE = 6;
    _hintCodes.assign(static_cast<size_t>((rows + 2) * padded), -1);
    // Not cleared between looks: an entry is read only where the code is not -1, and those entries
    // are all rewritten in the loop below.
    _hintCells.resize(_hintCodes.size());
    const std::span<const EItem> kinds = _c.board->KindsL1();
    for (int y = 0, i = 0; y < rows; ++y) {
        for (int x = 0; x < WIDTH && i < length; ++x, ++i) {
            const EItem kind = kinds[static_cast<size_t>(i)];
            if (kind == EItem::NO_CELL || _c.Wrapped(i)) continue;
            // At a width of 9 the padded row is 11 long, so cell 0 lands at 12. Its left neighbour
            // 11 and its lower neighbour 1 are both border cells.
            const size_t p = static_cast<size_t>((y + 1) * padded + x + 1);
            if (BoardItems::isColoredBrick(kind))
                _hintCodes[p] = static_cast<int8_t>(ToInt(kind));
            else if (BoardItems::isBoost(kind))
                _hintCodes[p] = BOOST_CODE;
            _hintCells[p] = i;
        }
    }

    bool moveExists = false;
    for (int y = 0, i = 0; y < rows; ++y) {
        for (int x = 0; x < WIDTH && i < length; ++x, ++i) {
            const int start = (y + 1) * padded + x + 1;
            const int8_t code = _hintCodes[static_cast<size_t>(start)];
            if (code < 0) continue;

            Core::ReuseList<int>& group = _hintGroup;
            group.Reset();
            _hintStack.clear();
            _hintStack.push_back(start);
            _hintCodes[static_cast<size_t>(start)] = -1;
            while (!_hintStack.empty()) {
                const int q = _hintStack.back();
                _hintStack.pop_back();
                group.Add(_hintCells[static_cast<size_t>(q)]);
                for (const int n : {q + 1, q - 1, q + padded, q - padded}) {
                    if (_hintCodes[static_cast<size_t>(n)] != code) continue;
                    // Marked when pushed and not when popped; otherwise a cell with two neighbours
                    // in the group could be pushed twice and inflate the group's length.
                    _hintCodes[static_cast<size_t>(n)] = -1;
                    _hintStack.push_back(n);
                }
            }
            const bool boosts = code == BOOST_CODE;
            if (!boosts && group.Length() >= MIN_FOR_MATCH) moveExists = true;
            _showGroupHints(std::span<const int>(group.begin(), group.end()), boosts,
                            boosts ? ECOLOR::RED : static_cast<ECOLOR>(code));
        }
    }
    return moveExists;
}

// ---- Shuffle

Core::Task HintRules::shuffleBoardAnim() {
    // Rearranges the free bricks so that two of one colour end up side by side. It looks for two
    // bricks A and B of the same colour and two neighbouring shuffle cells P and Q, sends A to P
    // and B to Q, and deals the others out at random. The tokens are held across the whole
    // animation, so taps, falls and the win or loss checks wait for it.
    LockToken winLose = _c.LockWinLose();
    LockToken falling = _c.LockFalling();
    LockToken touch = _c.LockTouch();
    _inShuffle = true;
    LockToken hints = _c.PauseHints();

    std::array<Direction, 2> dirs{Direction::UP, Direction::RIGHT};
    // The random order decides whether the upper or the right neighbour is tried first, so the
    // prepared pair is not always laid the same way.
    Core::RandomHelper::shuffleList(dirs.data(), static_cast<int>(dirs.size()), _c.GameRandom());

    const int length = _c.board->L1Length();
    std::array<int, static_cast<size_t>(ECOLOR::LENGTH)> firstOfColour;
    firstOfColour.fill(-1);
    int A = -1, B = -1, P = -1, Q = -1;
    std::vector<int> shuffleCells;                            // index order
    std::vector<ItemPtr> bricks(static_cast<size_t>(length)); // the brick each shuffle cell held

    for (int i = 0; i < length; ++i) {
        if (!_isShuffleCell(i)) continue;
        const ItemPtr& item = _c.board->GetAtL1Index(i);
        if (A < 0) {
            // Indexed by the kind's number, which for a brick is its colour. The scan stops at the
            // first brick whose colour has been seen before, with A as the earlier cell and B as
            // the later one.
            int& first = firstOfColour[static_cast<size_t>(ToInt(item->ItemType))];
            if (first < 0) {
                first = i;
            } else {
                A = first;
                B = i;
            }
        }
        if (P < 0) {
            for (const Direction d : dirs) {
                const int n = d == Direction::UP ? MH::GetUpIndex(WIDTH, i) : MH::GetRightIndex(WIDTH, i);
                if (n != MH::INVALID_IDX && n < length && _isShuffleCell(n)) {
                    P = i;
                    Q = n;
                    break;
                }
            }
        }
        shuffleCells.push_back(i);
        bricks[static_cast<size_t>(i)] = item;
    }

    // With no two neighbouring shuffle cells, or too few bricks, nothing is moved and the locks
    // are simply given back.
    if (P >= 0 && static_cast<int>(shuffleCells.size()) >= MIN_FOR_MATCH) {
        if (_crashLog) _crashLog("start shuffle");
        std::vector<int> list = shuffleCells;
        Core::RandomHelper::shuffleList(list, _c.GameRandom());

        if (A < 0) {
            // No two bricks share a colour: the second brick of the list becomes one of the first's.
            A = list[0];
            B = list[1];
            const ItemPtr& a = bricks[static_cast<size_t>(A)];
            auto recoloured =
                _c.Provider().ProvideClrBrick(A % WIDTH, A / WIDTH, BoardItems::EItemToEColor(a->ItemType));
            // If no new brick comes, B keeps its own colour and the shuffle goes on without a
            // prepared pair.
            if (recoloured) {
                recoloured->SetPosition(a->GetPosition());
                bricks[static_cast<size_t>(B)]->Release();
                bricks[static_cast<size_t>(B)] = recoloured;
            }
        }

        // Empties all the cells before any is refilled, because a brick's new cell may still hold
        // another one. The bricks vector keeps hold of them meanwhile.
        for (const int cell : shuffleCells)
            _c.board->InsertL1(cell, nullptr);
        std::erase(list, A);
        std::erase(list, B);

        std::vector<Velbo::UI::Animation::IAnimationPtr> moves;
        moves.reserve(shuffleCells.size());
        std::vector<bool> placed(static_cast<size_t>(length), false);
        size_t next = 0;
        // Say the bricks stand at 0, 2 and 3, with 0 and 3 of one colour and 2 and 3 the
        // neighbours. Then A = 0, B = 3, P = 2, Q = 3 and the list is down to 2: cell 0 gets the
        // brick from 2, cell 2 the one from 0, and cell 3 keeps its own.
        for (const int cell : shuffleCells) {
            int from = -1;
            if (cell == P)
                from = A;
            else if (cell == Q)
                from = B;
            else if (next < list.size())
                from = list[next++];
            if (from < 0) continue;
            const ItemPtr& brick = bricks[static_cast<size_t>(from)];
            if (!brick) continue;
            placed[static_cast<size_t>(from)] = true;
            // The hint belongs to the group the brick is leaving; the next look gives it a new
            // one.
            _c.Hints().ClearHint(static_cast<ColoredBrick&>(*brick));
            const int row = cell / WIDTH;
            brick->SetSorting(ItemSortHelper::GetSortInBoardForCell(row));
            // The board holds the new order from here on; only the pictures take the 0.7 s to
            // follow.
            _c.board->InsertL1(cell, brick);
            const Core::Vector2 to{static_cast<float>(cell % WIDTH) * CellWorldSize,
                                   static_cast<float>(row) * CellWorldSize};
            moves.push_back(Velbo::UI::Animation::AsAnimation(GatheringMove::MoveItem(brick, to, 0.7f)));
        }

        const auto all = Animators::RunInParallel(std::move(moves));
        while (all->Step())
            co_await Core::NextFrame{};

        if (_crashLog) _crashLog("finish shuffle");
        // A brick that was given no cell is no longer on the board, so it is released here.
        for (const int cell : shuffleCells) {
            const ItemPtr& brick = bricks[static_cast<size_t>(cell)];
            if (brick && !placed[static_cast<size_t>(cell)] && !brick->IsReleased()) brick->Release();
        }
    }

    // Cleared before the locks go, so whatever a release sets off finds the shuffle over. Touch
    // goes last: the end-of-turn checks run when its count reaches zero, and this task then holds
    // no other lock.
    _inShuffle = false;
    hints.Release();
    falling.Release();
    winLose.Release();
    touch.Release();
}

Core::Task HintRules::DoShuffleBoost() {
    // The gate is asked again here, as the board may have changed since the screen asked it.
    if (!CanDoShuffle()) co_return;
    co_await shuffleBoardAnim();
}

// ---- In-game boosters

bool HintRules::CanDoShuffle() const {
    // A running shuffle fails this test through its own locks as well as _inShuffle. The status
    // has to be IDLE, so a pending win or loss refuses boosters too.
    return _c.board && !_c.IsLocked(ELock::TOUCH) && !_inShuffle && !_c.falling->SomethingFalls() &&
           !_c.IsLocked(ELock::WIN_LOSE) && _c.status->Get() == Status::IDLE;
}

bool HintRules::CanDoGameBoost() const {
    return CanDoShuffle();
}

bool HintRules::CanDoRowBstOnSpecificRow(int cell_x, int cell_y) const {
    if (!_c.board || cell_x < 0 || cell_x >= WIDTH || cell_y < 0 || cell_y >= WIDTH) return false;
    for (int x = 0; x < WIDTH; ++x) {
        const int idx = cell_y * WIDTH + x;
        // A cell past layer 1 is not on this board.
        if (idx >= _c.board->L1Length()) return false;
        const ItemPtr& item = _c.board->GetAtL1Index(idx);
        // An empty cell counts as part of the board; only a row made up wholly of NO_CELL is
        // refused. The column test below uses the same rule.
        if (!item || item->ItemType != EItem::NO_CELL) return true;
    }
    return false;
}

bool HintRules::CanDoColBstOnSpecificCol(int cell_x, int cell_y) const {
    if (!_c.board || cell_x < 0 || cell_x >= WIDTH || cell_y < 0 || cell_y >= WIDTH) return false;
    for (int y = 0; y < WIDTH; ++y) {
        const int idx = y * WIDTH + cell_x;
        // Indexes only grow with y, so once one is past layer 1 the rest of the column is too.
        if (idx >= _c.board->L1Length()) break;
        const ItemPtr& item = _c.board->GetAtL1Index(idx);
        if (!item || item->ItemType != EItem::NO_CELL) return true;
    }
    return false;
}

bool HintRules::_canReportBoostOnCell(int x, int y) const {
    if (!_c.board || x < 0 || x >= WIDTH || y < 0 || y >= WIDTH) return false;
    const ItemPtr& item = _c.board->GetAtL1Index(y * WIDTH + x);
    // Unlike the row and column gates, a single-cell booster needs an item to hit, so an empty
    // cell is refused.
    if (!item) return false;
    switch (item->ItemType) {
    case EItem::BUBBLE:
    case EItem::FALLING_TOY:
    case EItem::BUBBLE_MAKER:
    case EItem::NO_CELL:
        return false;
    default:
        return true;
    }
}

bool HintRules::CanDoHammerOnSpecificCell(int x, int y) const {
    return _canReportBoostOnCell(x, y);
}

void HintRules::ReportGameBoostOnCell(int x, int y, int bst_id) {
    // Passes the hit on without asking any gate; the caller has to have done that.
    _c.boosters->BlastReachesCell(x, y, bst_id);
}

} // namespace Velbo
