// Boosters: the tap on a booster, the booster group it gathers, a blast reaching a cell, the bomb,
// the rocket flight and the lists of boosters fired one by one. The combinations and the colour
// balls are in CombinationRules.cpp.
#include <algorithm>

#include "board/items/BoosterItems.h"
#include "core/Time.h"
#include "gameplay/LevelSession.h"
#include "gameplay/RulesAreas.h"
#include "gameplay/presentation/IGameEffects.h"
#include "gameplay/presentation/IGameSounds.h"
#include "gameplay/timelines/RocketFlight.h"

namespace Velbo {

// The reused list starts with room for the full square board.
BoosterRules::BoosterRules(RulesCore& core) : _c(core), _boostsFloodfillReuse(WIDTH * WIDTH) {}

void BoosterRules::Reserve(int cells) {
    // Grows but does not shrink. The list is replaced and its content lost, so this must not run
    // while a group is being gathered.
    if (cells > _boostsFloodfillReuse.Capacity()) _boostsFloodfillReuse = Core::ReuseList<int>(cells);
}

// ---- Tap on a booster

BoosterRules::BoostsFloodfillResult BoosterRules::BoosterGroupAt(int index) {
    BoostsFloodfillResult result;
    // Shared by the tapped cell and the cells the fill accepts. NO_CELL marks that no ball has
    // been met yet, so later balls raise the count but leave the type alone.
    auto count = [&result](EItem k) {
        if (k == EItem::BOMB) {
            result.BombCount += 1;
        } else if (k == EItem::ROCKET) {
            result.RocketsCount += 1;
        } else if (BoardItems::isColoredBall(k)) {
            result.ColoredBall += 1;
            if (result.ColoredBallType == EItem::NO_CELL) result.ColoredBallType = k;
        }
    };
    const ItemPtr& tapped = _c.board->GetAtL1Index(index);
    // An empty cell gives zero counts and no gathered cells.
    if (!tapped) return result;
    count(tapped->ItemType);

    _boostsFloodfillReuse.Reset();
    // The callback decides whether a cell joins and counts it in the same step, so a cell that is
    // refused, being wrapped or no booster, adds nothing to the counts.
    _c.FloodFill(_boostsFloodfillReuse, index, [&](int n) {
        const EItem k = _c.board->KindAtL1(n);
        if (!BoardItems::isBoost(k) || _c.Wrapped(n)) return false;
        count(k);
        return true;
    });
    // The result gets its own list, because the reused one is reset by the next call.
    result.GatheredBoosts = _boostsFloodfillReuse.ToArray();
    return result;
}

// Decides by the size and content of the group what is fired, adds the score and starts the
// matching task. A lone bomb is the exception: it explodes within this call.
void BoosterRules::BoosterTapped(int x, int y, int clicked_index) {
    _c.tap->BeforeClearingCell(clicked_index);
    // Read after BeforeClearingCell, so the test below sees what lies in the cell once that step
    // is done. The local pointer keeps the item alive when its cell is emptied.
    const ItemPtr item = _c.board->GetAtL1Index(clicked_index);
    if (!item || !BoardItems::isBoost(item->ItemType)) return;

    BoostsFloodfillResult group = BoosterGroupAt(clicked_index);
    const EItem kind = item->ItemType;
    if (group.GatheredBoosts.size() <= 1) {
        if (BoardItems::isColoredBall(kind)) {
            _c.session->Data().Score += 100;
            // The ball stays on the board here; ColorBallAlone takes it off itself after comparing
            // its kind.
            _c.StartTask(_c.combos->ColorBallAlone(x, y, kind));
        } else if (kind == EItem::BOMB) {
            _c.session->Data().Score += 50;
            ExplodeBomb(x, y, clicked_index, item);
        } else {
            // The direction is read before the item is released, and the cell is emptied before
            // the flight is started.
            const EROCKET_DIRECTION dir = static_cast<const RocketItem&>(*item).Direction;
            item->Release();
            _c.board->InsertL1(clicked_index, nullptr);
            _c.session->Data().Score += 25;
            _c.StartTask(FireRocket(x, y, dir, std::nullopt));
        }
        return;
    }

    _c.Sounds().Play(SfxClips::WhooshIn);
    // Colour balls outrank bombs, and bombs outrank rockets. Two bombs and a rocket make a bomb
    // and bomb for 300 points; one bomb and three rockets make a bomb and rocket for 200.
    if (group.ColoredBall == 0) {
        if (group.BombCount >= 2) {
            _c.session->Data().Score += 300;
            _c.StartTask(_c.combos->BombAndBomb(x, y, std::move(group.GatheredBoosts)));
        } else if (group.BombCount == 1) {
            _c.session->Data().Score += 200;
            _c.StartTask(_c.combos->BombAndRocket(x, y, std::move(group.GatheredBoosts)));
        } else {
            _c.session->Data().Score += 100;
            _c.StartTask(_c.combos->RocketAndRocket(x, y, std::move(group.GatheredBoosts)));
        }
    } else if (group.ColoredBall == 1) {
        // With one ball, a single bomb in the group is enough to turn the bricks into bombs,
        // however many rockets were gathered.
        _c.session->Data().Score += 300;
        _c.StartTask(_c.combos->ColorBallWithRocketsOrBombs(
            x, y, group.ColoredBallType, std::move(group.GatheredBoosts), group.BombCount > 0));
    } else {
        // From two balls on, the other boosters of the group no longer influence the choice.
        _c.session->Data().Score += 500;
        _c.StartTask(_c.combos->ColorBallAndColorBall(x, y, std::move(group.GatheredBoosts)));
    }
}

// ---- A blast reaching a cell

void BoosterRules::BlastReachesCell(int cell_x, int cell_y, int bst_id) {
    // Callers may pass coordinates beyond the edge. Testing x and y apart matters: x = -1 in row 2
    // would otherwise become the last cell of row 1.
    if (cell_x < 0 || cell_x >= WIDTH || cell_y < 0 || cell_y >= WIDTH) return;
    const int index = cell_y * WIDTH + cell_x;
    // The board may hold fewer cells than the full square.
    if (index >= _c.board->L1Length()) return;

    // The jelly shields what lies under it: the function returns here whether or not the jelly
    // reacts to the hit.
    if (const ItemPtr jelly = _c.WrapJellyOver(index)) {
        if (IMatchEffected* effected = jelly->AsMatchEffected())
            _c.tap->ApplyHit(jelly, index, effected->BoostExploded(index, bst_id), EBoardLayer::LAYER2);
        return;
    }

    const ItemPtr item = _c.board->GetAtL1Index(index); // kept alive across its removal
    if (!item) {
        _c.tap->PopStrandedBubble(index);
        return;
    }
    const EItem kind = item->ItemType;
    if (BoardItems::isColoredBrick(kind)) {
        _c.Sounds().PlayRandom(SfxGroups::Match);
        _c.tap->BeforeClearingCell(index);
        // The brick is released here when CountForGoal answers false; after a true answer it is
        // left unreleased, though it leaves the board either way.
        if (!_c.status->CountForGoal(item)) item->Release();
        _c.board->InsertL1(index, nullptr);
        const Core::Vector2 centre = _c.CellCentre(index);
        _c.Effects().PlayBricksExplosion(centre, BoardItems::EItemToEColor(kind));
        _c.Effects().PlayBricksHited(centre);
    } else if (kind == EItem::ROCKET) {
        _c.tap->BeforeClearingCell(index);
        // The rocket leaves the board before its flight begins, so another blast on this cell
        // cannot set it off a second time. The flight gets a new id, not that of the blast which
        // lit it.
        const EROCKET_DIRECTION dir = static_cast<const RocketItem&>(*item).Direction;
        item->Release();
        _c.board->InsertL1(index, nullptr);
        _c.StartTask(FireRocket(cell_x, cell_y, dir, std::nullopt));
    } else if (kind == EItem::BOMB) {
        _c.tap->BeforeClearingCell(index);
        // This can recurse through a chain of bombs. It ends because ExplodeBomb takes its own
        // bomb off the board before it reaches out to the neighbours.
        ExplodeBomb(cell_x, cell_y, index, item);
    } else if (BoardItems::isColoredBall(kind)) {
        _c.tap->BeforeClearingCell(index);
        _c.StartTask(_c.combos->ColorBallAlone(cell_x, cell_y, kind));
    } else if (ReactsToMatch(kind)) {
        if (IMatchEffected* effected = item->AsMatchEffected())
            _c.tap->ApplyHit(item, index, effected->BoostExploded(index, bst_id), EBoardLayer::LAYER1);
    } else if (kind == EItem::BUBBLE_MAKER) {
        // A bubble maker has its own handling in the obstacle rules and does not go through
        // ApplyHit.
        _c.obstacles->BubbleMakerHit(index);
    }
}

// ---- Bomb

void BoosterRules::ExplodeBomb(int cell_x, int cell_y, int index, ItemPtr bombItem) {
    // The order is what ends a chain: with two bombs side by side, the second one's blast finds
    // the first cell already empty. The item is compared before the cell is cleared, so something
    // else that has taken its place stays.
    if (bombItem && !bombItem->IsReleased()) bombItem->Release();
    if (_c.board->GetAtL1Index(index) == bombItem) _c.board->InsertL1(index, nullptr);
    _c.Sounds().Play(SfxClips::Bomb);

    _bsts_id += 1;
    // A local copy is needed, as chained bombs raise the shared counter during the loop. If this
    // bomb takes id 5 and sets off a neighbour with id 6, its remaining cells must still be hit
    // with 5.
    const int id = _bsts_id;
    // The eight neighbours as x and y offsets, the row above first. The order decides which items
    // are hit and which chains start first.
    static constexpr int AROUND[8][2] = {{0, 1},  {1, 1},  {-1, 1}, {1, 0},
                                         {-1, 0}, {0, -1}, {1, -1}, {-1, -1}};
    for (const auto& d : AROUND) {
        const int nx = cell_x + d[0];
        const int ny = cell_y + d[1];
        if (nx >= 0 && nx < WIDTH && ny >= 0 && ny < WIDTH) BlastReachesCell(nx, ny, id);
    }
    // Reported after all the hits, for the three columns the blast covers, because
    // BlastReachesCell does not mark the column of a brick it clears.
    _c.falling->ReportGameBoostDoFalling(cell_x - 1, cell_x + 1);
    _c.Effects().PlayBombEffetc(_c.CellCentre(index));
}

// ---- Rocket

Core::Task BoosterRules::FireRocket(int start_x, int start_y, EROCKET_DIRECTION direction,
                                    std::optional<int> a_bst_id) {
    using E = RocketFlight::EventKind;
    // A flight runs as a task: per frame it advances its timeline, turns the reported cells into
    // blasts and then waits for the next frame. The win/lose lock is taken by all flights, the
    // falling lock by vertical ones; a default token stands in for the horizontal case.
    const bool vertical = direction == EROCKET_DIRECTION::VERTICAL;
    LockToken winLose = _c.LockWinLose();
    LockToken falling = vertical ? _c.LockFalling() : LockToken{};

    _c.Sounds().Play(SfxClips::Rocket);
    // Rockets that are given the same id count as one blast for the items they hit.
    const int id = a_bst_id ? *a_bst_id : bsts_generateId();
    RocketFlight flight(start_x, start_y, direction, _c.session->Margins);
    const ShownTimeline shown(_c.Effects(), flight, &IGameEffects::ShowRocketFlight);

    // Each half reports its last cell again as the first of the next frame: hit it once.
    Core::Vector2Int lastA{-1, -1};
    Core::Vector2Int lastB{-1, -1};
    for (;;) {
        for (const RocketFlight::Event& e : flight.Advance(Core::Time::deltaTime())) {
            switch (e.kind) {
            case E::CELL_A:
            case E::CELL_B: {
                Core::Vector2Int& last = e.kind == E::CELL_A ? lastA : lastB;
                if (e.cell == last) break;
                last = e.cell;
                BlastReachesCell(e.cell.x, e.cell.y, id);
                break;
            }
            case E::CHECK_FALLING:
                _c.falling->ReportGameBoostDoFalling(e.cell.x, e.cell.x);
                break;
            case E::LEFT_BOARD:
                // The locks go when the rocket has left the board, which may be before the
                // timeline is done; the rest of the flight then blocks nothing.
                falling.Release();
                winLose.Release();
                break;
            }
        }
        // Tested after the events, so those of the last frame are still carried out.
        if (flight.Done()) break;
        co_await Core::NextFrame{};
    }
}

// ---- Lists fired one by one

namespace {

// Where the booster lies in layer 1, or -1.
int findOnBoard(const BoardItems& board, const ItemPtr& item) {
    // Searches by identity over the whole layer, since the booster may have fallen to another cell
    // after its list was made.
    for (int i = 0; i < board.L1Length(); ++i)
        if (board.GetAtL1Index(i) == item) return i;
    return -1;
}

bool isFalling(const std::vector<std::vector<ItemPtr>>& lists, const ItemPtr& item) {
    for (const auto& list : lists)
        if (std::find(list.begin(), list.end(), item) != list.end()) return true;
    return false;
}

} // namespace

// Handles the front of the list on each turn. The list is taken by value, so the task owns it
// across its waits; owner is a reference and must outlive the task.
Core::Task BoosterRules::fireRockets(std::vector<ItemPtr> rocketsToFire, Core::SubTasks& owner) {
    LockToken winLose = _c.LockWinLose();
    while (!rocketsToFire.empty()) {
        const ItemPtr rocket = rocketsToFire.front();
        // A rocket already set off by another blast is dropped at once, without the pause at the
        // end of the loop.
        if (!rocket || rocket->IsReleased()) {
            rocketsToFire.erase(rocketsToFire.begin());
            continue;
        }
        const int idx = findOnBoard(*_c.board, rocket);
        // A rocket that is still falling matches neither branch: it stays at the front and is
        // looked for again after the pause.
        if (idx >= 0) {
            rocketsToFire.erase(rocketsToFire.begin());
            auto* asRocket = dynamic_cast<RocketItem*>(rocket.get());
            const EROCKET_DIRECTION dir = asRocket ? asRocket->Direction : EROCKET_DIRECTION::HORIZONTAL;
            rocket->Release();
            _c.board->InsertL1(idx, nullptr);
            _c.StartTask(FireRocket(idx % WIDTH, idx / WIDTH, dir, std::nullopt), &owner);
        } else if (!isFalling(_c.falling->FallingLists(), rocket)) {
            // Neither on the board nor on its way down: waiting for it would hold the lock for ever.
            _c.ReportBug("bst_list_lost");
            rocketsToFire.erase(rocketsToFire.begin());
        }
        // The pause also follows the last rocket. Three rockets lying on the board start at about
        // 0, 0.2 and 0.4 s, and the lock is released at about 0.6 s.
        co_await Core::Seconds{0.2f};
    }
    winLose.Release();
}

// The same loop as fireRockets, but without an owner: an explosion is complete when ExplodeBomb
// returns, so no sub-task is left to wait for.
Core::Task BoosterRules::FireBombs(std::vector<ItemPtr> bombsToFire) {
    LockToken winLose = _c.LockWinLose();
    while (!bombsToFire.empty()) {
        const ItemPtr bomb = bombsToFire.front();
        // Bombs of the list often lie close together, and one caught in the chain of an earlier
        // one is already released when its turn comes.
        if (!bomb || bomb->IsReleased()) {
            bombsToFire.erase(bombsToFire.begin());
            continue;
        }
        const int idx = findOnBoard(*_c.board, bomb);
        if (idx >= 0) {
            bombsToFire.erase(bombsToFire.begin());
            ExplodeBomb(idx % WIDTH, idx / WIDTH, idx, bomb);
        } else if (!isFalling(_c.falling->FallingLists(), bomb)) {
            _c.ReportBug("bst_list_lost");
            bombsToFire.erase(bombsToFire.begin());
        }
        co_await Core::Seconds{0.2f};
    }
    winLose.Release();
}

// ---- Helpers

std::vector<Core::Vector2Int> BoosterRules::UnwrappedCellsOf(EItem itemType) const {
    std::vector<Core::Vector2Int> cells;
    // The fixed order matters to callers that shuffle the result: the same random draws give the
    // same sequence only from the same starting order.
    for (int i = _c.board->L1Length() - 1; i >= 0; --i) {
        const ItemPtr& it = _c.board->GetAtL1Index(i);
        if (it && it->ItemType == itemType && !_c.Wrapped(i)) cells.push_back({i % WIDTH, i / WIDTH});
    }
    return cells;
}

} // namespace Velbo
