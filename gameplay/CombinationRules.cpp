// Colour balls and the combinations of boosters: the gathering onto the tapped cell, then the
// effect that paces the blasts. Every task takes its locks in its first section.
#include <utility>

#include "board/ItemSortHelper.h"
#include "board/items/BoosterItems.h"
#include "core/RandomHelper.h"
#include "gameplay/GPItemsProvider.h"
#include "gameplay/LevelSession.h"
#include "gameplay/RulesAreas.h"
#include "gameplay/presentation/IGameEffects.h"
#include "gameplay/presentation/IGameSounds.h"
#include "gameplay/timelines/ColorBallBeams.h"
#include "gameplay/timelines/CombinationTimelines.h"
#include "gameplay/timelines/GatheringMove.h"
#include "ui/Animators.h"
#include "ui/TaskAnimation.h"

namespace Velbo {

namespace {

using Velbo::UI::Animation::Animators;

} // namespace

// ---- Gathering

Core::Task CombinationRules::GatherAndReleaseBoosters(int clicked_x, int clicked_y, std::vector<int> boosts) {
    // Takes the boosters off the board, moves them together to the tapped cell and releases them
    // when all have arrived. The combinations wait for this before their effect begins.
    LockToken winLose = _c.LockWinLose();
    const Core::Vector2 destination{static_cast<float>(clicked_x) * CellWorldSize,
                                    static_cast<float>(clicked_y) * CellWorldSize};
    // Once its cell is emptied the board no longer holds the booster, so this list keeps it alive
    // until the moves are over.
    std::vector<ItemPtr> gathered;
    std::vector<Velbo::UI::Animation::IAnimationPtr> moves;
    gathered.reserve(boosts.size());
    moves.reserve(boosts.size());
    for (const int cell : boosts) {
        ItemPtr booster = _c.board->GetAtL1Index(cell);
        // The cells were gathered earlier, so a cell that no longer holds a booster is passed
        // over.
        if (!booster || !BoardItems::isBoost(booster->ItemType)) continue;
        _c.board->InsertL1(cell, nullptr); // its column is marked by the combination's blasts
        booster->SetSorting(ItemSortHelper::GATHERED);
        moves.push_back(
            Velbo::UI::Animation::AsAnimation(GatheringMove::MoveItem(booster, destination, 0.3f)));
        gathered.push_back(std::move(booster));
    }
    const auto all = Animators::RunInParallel(std::move(moves));
    // One step per frame for all the moves together, until the joint animation reports that it has
    // ended.
    while (all->Step())
        co_await Core::NextFrame{};

    for (const ItemPtr& booster : gathered) {
        // A booster may have been released by something else during the move, and is then not
        // released again.
        if (!booster->IsReleased()) booster->Release();
    }
    winLose.Release();
}

// ---- Rocket and rocket: a cross from the tapped cell

Core::Task CombinationRules::RocketAndRocket(int x, int y, std::vector<int> boosts) {
    // The locks are taken before the first wait, so there is no frame between the tap and the
    // gathering in which another tap could come in.
    LockToken touch = _c.LockTouch();
    LockToken hints = _c.PauseHints();
    LockToken winLose = _c.LockWinLose();
    Core::Task gather = GatherAndReleaseBoosters(x, y, std::move(boosts));
    co_await std::move(gather);
    _c.Effects().PlayBoostedCreated(_c.CellCentre(y * WIDTH + x));
    co_await Core::Seconds{0.3f};
    Core::SubTasks rockets; // stopped with this task, waited for at its end
    // Each of the two flights draws its own id, so the rows and the columns count as separate
    // blasts.
    _c.StartTask(_c.boosters->FireRocket(x, y, EROCKET_DIRECTION::HORIZONTAL, std::nullopt), &rockets);
    _c.StartTask(_c.boosters->FireRocket(x, y, EROCKET_DIRECTION::VERTICAL, std::nullopt), &rockets);
    // Touch and hints come back while the rockets are still flying. The flights take win/lose
    // locks of their own, so this one can go as well.
    touch.Release();
    hints.Release();
    winLose.Release();
    // Ending the task earlier would stop the flights, because the sub-tasks end with the object
    // that holds them.
    co_await rockets.AllEnded();
}

// ---- Bomb and rockets: three rows and three columns

Core::Task CombinationRules::BombAndRocket(int x, int y, std::vector<int> boosts) {
    // Gathers the boosters, lets the spin play, and at the moment the timeline reports it fires up
    // to six rockets: the tapped row and column and their direct neighbours.
    LockToken touch = _c.LockTouch();
    LockToken hints = _c.PauseHints();
    LockToken winLose = _c.LockWinLose();
    Core::Task gather = GatherAndReleaseBoosters(x, y, std::move(boosts));
    co_await std::move(gather);
    _c.Sounds().Play(SfxClips::RocketAndBombSpin);

    Core::SubTasks rockets; // stopped with this task, waited for at its end
    BombAndRocketSpin spin({x, y});
    const ShownTimeline shown(_c.Effects(), spin, &IGameEffects::ShowBombAndRocketSpin);
    for (;;) {
        if (spin.Advance(FrameTime::Now())) {
            // The two centre rockets take an id each; the four outer ones share one.
            const int b = _c.boosters->bsts_generateId();
            _c.StartTask(_c.boosters->FireRocket(x, y, EROCKET_DIRECTION::HORIZONTAL, std::nullopt),
                         &rockets);
            _c.StartTask(_c.boosters->FireRocket(x, y, EROCKET_DIRECTION::VERTICAL, std::nullopt), &rockets);
            // The outer rockets are left out where the board ends. A tap at (0, 0) fires the two
            // centre rockets plus those of row 1 and column 1, four in all. A cell where two outer
            // paths cross is reached twice with the same id.
            if (y + 1 < WIDTH)
                _c.StartTask(_c.boosters->FireRocket(x, y + 1, EROCKET_DIRECTION::HORIZONTAL, b), &rockets);
            if (y >= 1)
                _c.StartTask(_c.boosters->FireRocket(x, y - 1, EROCKET_DIRECTION::HORIZONTAL, b), &rockets);
            if (x + 1 < WIDTH)
                _c.StartTask(_c.boosters->FireRocket(x + 1, y, EROCKET_DIRECTION::VERTICAL, b), &rockets);
            if (x >= 1)
                _c.StartTask(_c.boosters->FireRocket(x - 1, y, EROCKET_DIRECTION::VERTICAL, b), &rockets);
        }
        // The spin goes on being shown after the rockets have started; the loop ends with the
        // timeline, not with the firing.
        if (spin.Done()) break;
        co_await Core::NextFrame{};
    }
    touch.Release();
    hints.Release();
    winLose.Release();
    co_await rockets.AllEnded();
}

// ---- Bomb and bomb: the 7 x 7 square

Core::Task CombinationRules::BombAndBomb(int x, int y, std::vector<int> boosts) {
    // The blasts happen in a single frame, but the columns are marked after the whole effect, so
    // the columns to refill are remembered in between.
    LockToken touch = _c.LockTouch();
    LockToken hints = _c.PauseHints();
    LockToken winLose = _c.LockWinLose();
    // One flag per column, so a column hit many times is marked once. The columns of the gathered
    // boosters are noted first, because the gathering empties those cells without marking them.
    // This has to happen before the list is moved away below.
    std::vector<bool> noted(static_cast<size_t>(WIDTH), false);
    for (const int cell : boosts)
        noted[static_cast<size_t>(cell % WIDTH)] = true;
    Core::Task gather = GatherAndReleaseBoosters(x, y, std::move(boosts));
    co_await std::move(gather);
    _c.Sounds().Play(SfxClips::Sparks);

    BombAndBombBlast blast({x, y});
    const ShownTimeline shown(_c.Effects(), blast, &IGameEffects::ShowBombAndBombBlast);
    for (;;) {
        if (blast.Advance(FrameTime::Now())) {
            _c.Sounds().Play(SfxClips::BombAndBom);
            const int id = _c.boosters->bsts_generateId();
            // Works outward from radius 1 to 3 with one id for the whole square. The tapped cell
            // itself needs no hit, as its booster has been gathered.
            for (int r = 1; r <= 3; ++r) {
                for (const int idx : Core::MatrixHelper::GetRadius(WIDTH, x, y, r)) {
                    // Near an edge the radius contains invalid entries, and a row above the board
                    // is skipped too; both would otherwise index past the column flags or name no
                    // cell.
                    if (idx == Core::MatrixHelper::INVALID_IDX || idx / WIDTH >= WIDTH) continue;
                    _c.boosters->BlastReachesCell(idx % WIDTH, idx / WIDTH, id);
                    noted[static_cast<size_t>(idx % WIDTH)] = true;
                }
            }
            _c.Effects().PlayScreenShake(1.5f);
        }
        if (blast.Done()) break;
        co_await Core::NextFrame{};
    }
    for (int col = 0; col < WIDTH; ++col)
        if (noted[static_cast<size_t>(col)]) _c.falling->MarkColumn(col);
    touch.Release();
    hints.Release();
    winLose.Release();
}

// ---- Colour balls

// The blast of a colour ball on its targets, as one match: the bricks still of the target kind
// join it, and what lies next to them is hit once.
void CombinationRules::ColorBallBlast(EItem target, const std::vector<Core::Vector2Int>& targets, int x) {
    using MH = Core::MatrixHelper;
    // Works in two passes. The first collects the matching bricks and what lies next to them
    // without changing the board; then the surroundings are hit, and the bricks are removed last.
    _c.Sounds().PlayRandom(SfxGroups::Match);
    std::vector<int> match, obstacles, l2, bubbleMakers;
    // Shared by all targets of this blast: an obstacle between two bricks of the match is entered
    // once and so takes one hit, not two.
    CellSet seen(_c.board->L1Length());
    for (const Core::Vector2Int t : targets) {
        const int idx = t.y * WIDTH + t.x;
        // The column is marked even when the target has changed in the meantime and is skipped
        // below.
        _c.falling->MarkColumn(t.x);
        const ItemPtr& it = _c.board->GetAtL1Index(idx);
        // The targets were chosen when the beams started, so the kind is checked again; a brick
        // cleared since then does not join the match.
        if (!it || it->ItemType != target) continue;
        match.push_back(idx);
        for (const int n : {MH::GetRightIndex(WIDTH, idx), MH::GetLeftIndex(WIDTH, idx),
                            MH::GetUpIndex(WIDTH, idx), MH::GetBottomIndex(WIDTH, idx)}) {
            if (n == MH::INVALID_IDX || n >= _c.board->L1Length() || seen.Contains(n)) continue;
            seen.Add(n);
            // A wrapped neighbour is listed for its layer 2 cover alone, and the item below it is
            // not looked at.
            if (_c.Wrapped(n)) {
                l2.push_back(n);
                continue;
            }
            const ItemPtr& near = _c.board->GetAtL1Index(n);
            if (!near) continue;
            if (ReactsToMatch(near->ItemType))
                obstacles.push_back(n);
            else if (near->ItemType == EItem::BUBBLE_MAKER)
                bubbleMakers.push_back(n);
        }
    }
    // Called while the bricks are still on the board, with their cells passed along as the match.
    // A null pointer stands for no wrapped neighbours.
    _c.tap->HitAroundGroup(target, obstacles, l2.empty() ? nullptr : &l2, match, bubbleMakers);
    const ECOLOR clr = BoardItems::EItemToEColor(target);
    for (const int idx : match) {
        // Read again, as the hits above may have emptied the cell. The copy keeps the brick alive
        // after it leaves the board.
        const ItemPtr brick = _c.board->GetAtL1Index(idx);
        if (!brick) continue;
        _c.board->InsertL1(idx, nullptr);
        if (!_c.status->CountForGoal(brick)) brick->Release();
        _c.Effects().PlayBricksExplosion(_c.CellCentre(idx), clr);
    }
    // The ball's own column must be marked separately, since it need not contain any target.
    _c.falling->MarkColumn(x);
}

Core::Task CombinationRules::ColorBallAlone(int x, int y, EItem itemType) {
    // Touch, win/lose and falling are all held until the beams are done, so the board does not
    // refill between the choice of the targets and their explosion.
    LockToken touch = _c.LockTouch();
    LockToken winLose = _c.LockWinLose();
    LockToken falling = _c.LockFalling();

    _c.Sounds().Play(SfxClips::ColorballRay);
    const int index = y * WIDTH + x;
    // Reached both from a tap and from a blast, with the ball still lying on the board. The kind
    // is compared so that a different item in the cell is left alone.
    if (const ItemPtr ball = _c.board->GetAtL1Index(index); ball && ball->ItemType == itemType) {
        ball->Release();
        _c.board->InsertL1(index, nullptr);
    }
    const ECOLOR c = BoardItems::EItemToEColor(itemType);
    const EItem target = BoardItems::EBrickColorToEItem(c);
    // Chosen after the ball has been removed. Bricks under a wrap are not targets.
    std::vector<Core::Vector2Int> targets = _c.boosters->UnwrappedCellsOf(target);

    // Shuffled on the game source: the order decides the order in which bricks are hit.
    Core::RandomHelper::shuffleList(targets, _c.GameRandom());
    ColorBallBeams beams({x, y}, targets, c);
    const ShownTimeline shown(_c.Effects(), beams, &IGameEffects::ShowColorBallBeams);
    for (;;) {
        // Arriving beams are left to the display; the bricks stay untouched until the explosion,
        // which takes them all as one match.
        for (const ColorBallBeams::Event& e : beams.Advance(FrameTime::Now()))
            if (e.kind == ColorBallBeams::EventKind::EXPLODE) ColorBallBlast(target, targets, x);
        if (beams.Done()) break;
        co_await Core::NextFrame{};
    }

    touch.Release();
    winLose.Release();
    falling.Release();
}

Core::Task CombinationRules::ColorBallWithRocketsOrBombs(int clicked_x, int clicked_y, EItem color_ball_item,
                                                         std::vector<int> boosts, bool put_bomb) {
    // Gathers the group, sends beams to the bricks of the ball's colour, turns each brick reached
    // into a booster, and finally fires those boosters one after another.
    LockToken touch = _c.LockTouch();
    LockToken hints = _c.PauseHints();
    LockToken winLose = _c.LockWinLose();
    // The list is moved into the gathering below, but its columns are still needed when the beams
    // end.
    const std::vector<int> gatheredCells = boosts;
    Core::Task gather = GatherAndReleaseBoosters(clicked_x, clicked_y, std::move(boosts));
    co_await std::move(gather);

    const ECOLOR c = BoardItems::EItemToEColor(color_ball_item);
    // Read after the gathering, so the targets come from the board as it is then.
    std::vector<Core::Vector2Int> targets = _c.boosters->UnwrappedCellsOf(BoardItems::EBrickColorToEItem(c));
    // Filled in the order in which the beams arrive, which is also the order of firing.
    std::vector<ItemPtr> made;
    _c.Sounds().Play(SfxClips::ColorballRay);

    Core::RandomHelper::shuffleList(targets, _c.GameRandom());
    ColorBallBeams beams({clicked_x, clicked_y}, targets, c);
    const ShownTimeline shown(_c.Effects(), beams, &IGameEffects::ShowColorBallBeams);
    for (;;) {
        for (const ColorBallBeams::Event& e : beams.Advance(FrameTime::Now())) {
            if (e.kind == ColorBallBeams::EventKind::BEAM_ARRIVED) {
                // A later report of the same target finds the booster, not a brick: made once.
                const Core::Vector2Int cell = e.cell;
                const int idx = cell.y * WIDTH + cell.x;
                const ItemPtr brick = _c.board->GetAtL1Index(idx);
                if (!brick || !BoardItems::isColoredBrick(brick->ItemType)) continue;
                brick->Release(); // turned, not cleared: it does not count for its goal
                ItemPtr booster;
                if (put_bomb)
                    booster = _c.Provider().ProvideBomb(cell.x, cell.y);
                else
                    booster = _c.Provider().ProvideRocket(cell.x, cell.y);
                // Inserted even when the provider made nothing, in which case the cell becomes
                // empty in place of the released brick.
                _c.board->InsertL1(idx, booster);
                if (booster) {
                    made.push_back(booster);
                    _c.Effects().PlayBoostedCreated(*booster);
                }
            } else {
                _c.Sounds().PlayRandom(SfxGroups::Match);
                // The gathered cells were emptied without marking their columns, so it is made up
                // for here, together with the tapped column.
                for (const int cell : gatheredCells)
                    _c.falling->MarkColumn(cell % WIDTH);
                _c.falling->MarkColumn(clicked_x);
            }
        }
        if (beams.Done()) break;
        co_await Core::NextFrame{};
    }

    // Added once for the combination, not per booster made: 50 for bombs, 25 for rockets.
    _c.session->Data().Score += put_bomb ? 50 : 25;
    // Declared before the firing task, which keeps a reference to it for the rockets.
    Core::SubTasks rockets; // stopped with this task, waited for at its end
    Core::Task fire = put_bomb ? _c.boosters->FireBombs(std::move(made))
                               : _c.boosters->fireRockets(std::move(made), rockets);
    // Waits until the list is used up. The flights started from it may still be under way after
    // that.
    co_await std::move(fire);

    touch.Release();
    hints.Release();
    winLose.Release();
    // Waits for the last flights. With bombs nothing was added to the sub-tasks, since their
    // explosions end within FireBombs.
    co_await rockets.AllEnded();
}

// ---- Two or more colour balls: the whole board, ring by ring

Core::Task CombinationRules::ColorBallAndColorBall(int x, int y, std::vector<int> boosts) {
    // All four locks are taken before the gathering, falling included, so the columns stay still
    // while the rings pass over the board.
    LockToken touch = _c.LockTouch();
    LockToken hints = _c.PauseHints();
    LockToken winLose = _c.LockWinLose();
    LockToken falling = _c.LockFalling();
    _c.Sounds().Play(SfxClips::ColorballRay);
    Core::Task gather = GatherAndReleaseBoosters(x, y, std::move(boosts));
    co_await std::move(gather);

    TwoColourBallRings rings(x, y);
    const ShownTimeline shown(_c.Effects(), rings, &IGameEffects::ShowTwoColourBallRings);
    // One id for all rings makes the whole sweep a single blast. Boosters set off by it draw ids
    // of their own.
    const int id = _c.boosters->bsts_generateId();
    for (;;) {
        for (const TwoColourBallRings::Event& e : rings.Advance(FrameTime::Now())) {
            if (e.kind == TwoColourBallRings::EventKind::RING_CELL) {
                // The rings can name cells beyond the end of a shorter board; those are skipped.
                if (e.cell < _c.board->L1Length())
                    _c.boosters->BlastReachesCell(e.cell % WIDTH, e.cell / WIDTH, id);
            } else {
                _c.Sounds().Play(SfxClips::MultiColorballExplode);
            }
        }
        if (rings.Done()) break;
        co_await Core::NextFrame{};
    }

    // The sweep may have emptied cells anywhere, so all columns, 0 to WIDTH - 1, are reported in
    // one call before the falling lock is given back.
    _c.falling->ReportGameBoostDoFalling(0, WIDTH - 1);
    falling.Release();
    touch.Release();
    hints.Release();
    winLose.Release();
}

} // namespace Velbo
