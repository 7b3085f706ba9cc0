// Gravity and refill: marked columns lift what can fall into per-column lists, items move down
// at a fixed speed and land in cells, new bricks drop in from above, toys that reach the bottom
// are collected.
#include <algorithm>
#include <cmath>

#include "board/ItemSortHelper.h"
#include "board/items/StateItems.h"
#include "board/items/ToyItem.h"
#include "core/Time.h"
#include "gameplay/GPItemsProvider.h"
#include "gameplay/LevelSession.h"
#include "gameplay/RulesAreas.h"
#include "gameplay/presentation/IGameSounds.h"

namespace Velbo {

namespace {

// The cell row or column of a position: floor(v / s) for the positions a board can hold, without
// the library call that floor is on the machines this builds for (it runs for every falling
// item every frame).
int floorCell(float v, float s) {
    const float q = v / s;
    const int i = static_cast<int>(q);
    return static_cast<float>(i) > q ? i - 1 : i;
}

bool isFixedKind(EItem k) {
    switch (k) {
    case EItem::BUBBLE:
    case EItem::BOX:
    case EItem::BOX_RED:
    case EItem::BOX_YELLOW:
    case EItem::BOX_PURPLE:
    case EItem::BOX_BLUE:
    case EItem::BOX_ORANGE:
    case EItem::BOX_GREEN:
    case EItem::BOX_METAL:
    case EItem::HIT_AND_RESCUE:
    case EItem::SPREAD:
    case EItem::BUBBLE_MAKER:
    case EItem::MULTI_HIT:
    case EItem::NO_CELL:
        return true;
    default:
        return BoardItems::IsBigItem(k);
    }
}

bool isPassThrough(EItem k) {
    return k == EItem::NO_CELL || k == EItem::BUBBLE;
}

} // namespace

FallingRules::FallingRules(RulesCore& core)
    : _c(core), _fallingItems(static_cast<size_t>(WIDTH)),
      _cols_check_falling(static_cast<size_t>(WIDTH), false) {
    for (auto& list : _fallingItems)
        list.reserve(static_cast<size_t>(WIDTH));
}

void FallingRules::ClearLists() {
    for (auto& list : _fallingItems)
        list.clear();
}

void FallingRules::Reset() {
    // The pools reclaim the visuals of what was falling.
    for (auto& list : _fallingItems)
        list.clear();
    // Columns marked in the level just left must not be examined in the next one.
    std::fill(_cols_check_falling.begin(), _cols_check_falling.end(), false);
    _inFalling = false;
}

Core::Task FallingRules::updatePhysics() {
    for (;;) {
        updatePhysicsFrame(Core::Time::deltaTime());
        co_await Core::NextFrame{};
    }
}

void FallingRules::updatePhysicsFrame(float deltaTime) {
    if (!_c.board) return;
    const float s = CellWorldSize;
    if (!_c.IsLocked(ELock::FALLING) && !_c.hinting->IsShuffling()) {
        for (int col = 0; col < WIDTH; ++col) {
            if (_cols_check_falling[static_cast<size_t>(col)]) CheckColumnFalls(col);
        }
        std::fill(_cols_check_falling.begin(), _cols_check_falling.end(), false);
    }

    // At most 0.3 of a cell per frame, so that no landing cell is skipped at a low frame rate.
    const float step = std::min(0.3f * s, deltaTime * FALL_CELLS_FOR_SEC * s);
    const int length = _c.board->L1Length();
    _inFalling = false;

    for (int col = 0; col < WIDTH; ++col) {
        auto& list = _fallingItems[static_cast<size_t>(col)];
        // Heights of this column's entries as they stand now (moved or landed this frame), so that
        // counting the entries ahead of one reads no positions again.
        _fallingY.resize(list.size());
        for (size_t i = 0; i < list.size(); ++i) {
            if (!list[i]) continue;
            if (list[i]->IsReleased()) {
                list[i].reset();
                continue;
            }
            _inFalling = true;
            const ItemPtr& cur = list[i];
            const Core::Vector2 pos = cur->GetPosition();
            _fallingY[i] = pos.y;
            const int cx = floorCell(pos.x, s);
            const int cy = floorCell(pos.y, s);
            const float newY = pos.y - step;
            const int cell = cy * WIDTH + cx;

            if (cy >= 0 && cy < WIDTH && cx >= 0 && cx < WIDTH && cell < length &&
                !_c.board->GetAtL1Index(cell)) {
                int holes = 0;
                int floorRow = 0;
                for (int r = cy - 1; r >= 0; --r) {
                    const int at = r * WIDTH + cx;
                    const EItem below = _c.board->KindAtL1(at);
                    // A hole item reads NO_CELL too, and lets what falls pass without taking it.
                    if (below == EItem::NO_CELL) {
                        if (!_c.board->GetAtL1Index(at)) holes += 1;
                    } else if (BoardItems::isBlockFalling(below)) {
                        floorRow = r;
                        break;
                    }
                }
                int ahead = 0;
                const float floorY = static_cast<float>(floorRow) * s;
                for (size_t j = 0; j < i; ++j) {
                    if (list[j] && _fallingY[j] > floorY) ahead += 1;
                }
                if (ahead == holes && newY <= static_cast<float>(cy) * s) {
                    const ItemPtr landed = std::move(list[i]);
                    landed->SetPosition({static_cast<float>(cx) * s, static_cast<float>(cy) * s});
                    landed->SetSorting(ItemSortHelper::GetSortInBoardForCell(cy));
                    _c.board->InsertL1(cell, landed);
                    ItemLanded(cell, landed);
                    continue;
                }
            }
            cur->SetPosition({pos.x, newY});
            cur->SetSorting(ItemSortHelper::GetSortInBoardForFalling(floorCell(newY, s)));
            _fallingY[i] = newY;
        }
        std::erase(list, nullptr);
        if (!list.empty()) _inFalling = true;
    }

    if (!_inFalling) _c.obstacles->spread_check();
}

bool FallingRules::SomethingFalls() const {
    if (_inFalling) return true;
    for (const auto& list : _fallingItems) {
        if (!list.empty()) return true;
    }
    return std::find(_cols_check_falling.begin(), _cols_check_falling.end(), true) !=
           _cols_check_falling.end();
}

bool FallingRules::CanFall(int index, const ABSItem& item) const {
    if (_c.Wrapped(index)) return false;
    const EItem k = item.ItemType;
    if (isFixedKind(k)) return false;
    if (k == EItem::FALIING_AFTER_HITTING && static_cast<const FallingAfterHittingItem&>(item).IsHitted)
        return false;
    return true;
}

void FallingRules::CheckColumnFalls(int col) {
    const float s = CellWorldSize;
    auto& list = _fallingItems[static_cast<size_t>(col)];
    std::erase_if(list, [](const ItemPtr& p) { return !p || p->IsReleased(); });

    bool gap = false;
    bool lifted = false;
    int holes = 0;
    int floorRow = 0;
    const int length = _c.board->L1Length();
    for (int row = 0; row < WIDTH; ++row) {
        const int index = row * WIDTH + col;
        if (index >= length) break;
        const ItemPtr item = _c.board->GetAtL1Index(index);
        if (!item) {
            gap = true;
            holes += 1;
        } else if (!gap) {
            // Resting on what is below it.
        } else if (CanFall(index, *item)) {
            _c.board->InsertL1(index, nullptr);
            // Raised a little so that it moves at least one step before it can land.
            item->SetPosition(item->GetPosition() + Core::Vector2{0.f, 0.001f});
            list.push_back(item);
            lifted = true;
            holes += 1;
        } else if (!isPassThrough(item->ItemType)) {
            // The holes below a fixed item are never refilled from above.
            holes = 0;
            gap = false;
            floorRow = row;
        }
    }

    if (lifted) {
        std::stable_sort(list.begin(), list.end(), [](const ItemPtr& a, const ItemPtr& b) {
            return a->GetPosition().y < b->GetPosition().y;
        });
    }
    const float floorY = static_cast<float>(floorRow) * s;
    for (size_t j = list.size(); j-- > 0;) {
        if (list[j]->GetPosition().y < floorY) break;
        holes -= 1; // that falling item takes one of the holes
    }
    if (holes <= 0) return;

    int h = std::max(10, static_cast<int>(std::ceil(_c.session->Margins.Above)) + WIDTH);
    if (!list.empty()) h = std::max(h, floorCell(list.back()->GetPosition().y, s) + 2);
    for (int j = 0; j < holes; ++j) {
        ItemPtr item = _c.Provider().ProvideFallingItem(col, static_cast<float>(h) * s +
                                                                 DIS_FALLING * static_cast<float>(j));
        if (item) list.push_back(std::move(item));
    }
}

void FallingRules::ItemLanded(int falling_cell_index, const ItemPtr& curFalling) {
    if (curFalling->ItemType != EItem::FALLING_TOY) return;
    for (int cell = falling_cell_index - WIDTH; cell >= 0; cell -= WIDTH) {
        const ItemPtr& below = _c.board->GetAtL1Index(cell);
        if (below && !isPassThrough(below->ItemType)) {
            curFalling->ActFinishFalling();
            return;
        }
    }
    _c.StartTask(ToyLeaves(curFalling, falling_cell_index, falling_cell_index % WIDTH));
}

Core::Task FallingRules::ToyLeaves(ItemPtr item, int cell_index, int x) {
    LockToken winLose = _c.LockWinLose();
    _c.Sounds().Play(SfxClips::ToyLanding);
    item->ActFinishFalling();
    auto* toy = dynamic_cast<ToyItem*>(item.get());
    Core::Until landed{[toy] { return !toy || toy->FinishFalling; }}; // named: see core/Task.h
    co_await std::move(landed);
    co_await Core::Seconds{0.2f};

    if (!_c.status->CountForGoal(item) && !item->IsReleased()) item->Release();
    if (_c.board->GetAtL1Index(cell_index) == item) _c.board->InsertL1(cell_index, nullptr);
    _cols_check_falling[static_cast<size_t>(x)] = true;
    winLose.Release();
}

void FallingRules::ClearFalling() {
    std::fill(_cols_check_falling.begin(), _cols_check_falling.end(), false);
    for (auto& list : _fallingItems) {
        for (const ItemPtr& item : list) {
            if (item && !item->IsReleased()) item->Release();
        }
        list.clear();
    }
}

void FallingRules::ReportGameBoostDoFalling(int _start_x, int _end_x) {
    for (int x = std::max(0, _start_x); x <= std::min(WIDTH - 1, _end_x); ++x) {
        _cols_check_falling[static_cast<size_t>(x)] = true;
    }
}

} // namespace Velbo
