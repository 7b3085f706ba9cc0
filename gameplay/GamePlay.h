#pragma once
// The rules engine of one level in play. The game screen builds the board, then calls Init,
// StartPlayBoard once its opening flow is done, Tap (or BoardTouchedAt) for every tap on a cell,
// reads GPStatus and InFalling every frame, and EndOfGameReleaseAll when the level is left (after
// stopping the frame tasks of its component).
//
// What a caller may rely on:
// - The rules change only the board, the goals, the moves and the score. Looks and sounds go
//   through the presentation seams, which never change the board.
// - Every frame task runs on the component given to Init, which must outlive them; this object
//   must outlive that component's tasks.
// - Work under way holds the board: taps are refused while a gathering, a combination, a shuffle
//   or the level's end holds it; no column starts falling during a gathering or a vertical
//   rocket; the win/loss judgement, the shuffle and the obstacles' turn wait for the boosters in
//   flight. A task holds its locks as tokens, so one stopped half-way gives them back.
// - An item taken off the board is released exactly once, by the rule that takes it off, unless
//   a goal flight takes it (the flight releases it on arrival).
//
// The rules are split by area, each a class with its own state (RulesAreas.h): the tap, falling,
// boosters, combinations, status, obstacle turns, and hints with the in-game boosters. This class
// owns them and is their only face: commands that check then apply, read-only queries, and the
// few steps the screen's own flows drive.
#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "gameplay/RulesAreas.h"
#include "gameplay/RulesCommand.h"
#include "level/Level.h"

namespace Velbo {

namespace Testing {
struct GamePlayProbe;
}

class GamePlay : public RulesConstants {
  public:
    GamePlay();
    GamePlay(const GamePlay&) = delete;
    GamePlay& operator=(const GamePlay&) = delete;

    // ---- Level in play (the screen and the runner)

    // Presentation seams; null (the default) shows and plays nothing.
    void SetPresentation(IGameEffects* effects, IGameSounds* sounds, ICellHints* hints);
    // After the board is built and GoalsGame / GameMove are initialised. Taps stay off until
    // StartPlayBoard. The session gives the level's random sources, item provider, game data,
    // layout distances (new bricks drop from at least its cells above the board, never from below
    // row 10) and bug sink; it must outlive the level.
    void Init(LevelSession& session, Core::Component* coroutineTarget, BoardItems& boardItems,
              GoalsGame& goalsGame, GameMove& gameMoves);
    LevelSession& Session() const { return *_core.session; }
    // Starts the falling loop and the hint refresh, then opens the board to taps.
    void StartPlayBoard();
    // A tap on cell (x, y), as Tap, for the screen's touch.
    void BoardTouchedAt(int x, int y) { (void)Tap(x, y); }
    // The level is left: falling lists emptied (the pools reclaim their visuals), locks open.
    void EndOfGameReleaseAll();

    // Read-only views of the level's status and of whether a column fell in the last frame.
    const Status& GPStatus;
    const bool& InFalling;

    // ---- Commands: each checks, then applies; a refused one changes nothing.

    // A tap on cell (x, y): a brick group of two or more is blasted (five or more gather into a
    // booster), a booster fires. Refused while taps are locked, off the board, on an empty or
    // jelly-wrapped cell; a lone brick or an obstacle is refused too, after the tap has been seen
    // (with no moves left it still starts the loss judgement).
    CommandResult Tap(int x, int y);
    // The in-game boosters: a blast with one new id on the cell, the row of (x, y) or its column
    // (top down), then the columns they touched fall. No move is spent, no obstacle turn starts.
    // Refused while anything is under way (CanDoGameBoost) or where the booster cannot act.
    CommandResult Hammer(int x, int y);
    CommandResult Row(int x, int y);
    CommandResult Column(int x, int y);
    // Starts the in-game shuffle (its task ends at once when the board cannot be shuffled).
    CommandResult Shuffle();
    // Moves bought on the lost screen: the level goes on with `moves` more. Only when lost.
    CommandResult BuyMoves(int moves);

    // ---- Queries

    // The item of a cell (null off the board or on an empty cell).
    const ItemPtr& ItemAt(int x, int y, EBoardLayer layer = EBoardLayer::LAYER1) const;
    // A wrap jelly lies over the cell: its item can neither be tapped, nor join a group, nor fall.
    bool IsWrapped(int x, int y) const;
    // The cells a tap on (x, y) would blast, tapped cell first, in the order they are cleared;
    // empty unless it is an unwrapped brick in a group of two or more.
    std::vector<int> GroupAt(int x, int y) const;
    // Nothing moves and nothing is pending: no work under way, nothing falling or about to, no
    // shuffle, no flight to the goals bar or of a bubble, no judgement waiting.
    bool IsQuiet() const;
    // A tap now would be heard: no gathering, combination, shuffle or level end holds the board.
    bool TakesTaps() const;
    // A booster's blast is still on its way (a rocket in flight, a combination or a list of
    // boosters firing, a toy being collected): the win or loss is not judged and the obstacles do
    // not turn until it ends.
    bool BlastsUnderWay() const { return _core.IsLocked(ELock::WIN_LOSE); }
    // What was cleared does not fall yet (a gathering, a vertical rocket, a shuffle).
    bool FallingHeld() const { return _core.IsLocked(ELock::FALLING); }
    // The hints on the bricks are not refreshed (a gathering or a combination under way).
    bool HintsPaused() const { return _core.IsLocked(ELock::HINTS); }
    Status GetStatus() const { return GPStatus; }
    bool IsShuffling() const { return _hints.IsShuffling(); }
    // Items on their way down (out of the board's layers until they land).
    int FallingCount() const;
    int MovesLeft() const;
    int Score() const;
    std::span<const Goal> Goals() const;
    // What is left of every goal, summed.
    int GoalsLeft() const;

    // ---- Steps the screen's booster and level-end flows drive

    bool CanDoShuffle() const { return _hints.CanDoShuffle(); }
    bool CanDoGameBoost() const { return _hints.CanDoGameBoost(); }
    bool CanDoRowBstOnSpecificRow(int x, int y) const { return _hints.CanDoRowBstOnSpecificRow(x, y); }
    bool CanDoColBstOnSpecificCol(int x, int y) const { return _hints.CanDoColBstOnSpecificCol(x, y); }
    bool CanDoHammerOnSpecificCell(int x, int y) const { return _hints.CanDoHammerOnSpecificCell(x, y); }
    // A blast of id bst_id (one per use, from bsts_generateId) reaches cell (x, y).
    void ReportGameBoostOnCell(int x, int y, int bst_id) { _hints.ReportGameBoostOnCell(x, y, bst_id); }
    // Marks the columns start_x..end_x for falling.
    void ReportGameBoostDoFalling(int start_x, int end_x) {
        _falling.ReportGameBoostDoFalling(start_x, end_x);
    }
    int bsts_generateId() { return _boosters.bsts_generateId(); }
    Core::Task DoShuffleBoost() { return _hints.DoShuffleBoost(); }
    // The level-end rockets fired one by one; their flights are sub-tasks of owner.
    Core::Task fireRockets(std::vector<ItemPtr> rockets, Core::SubTasks& owner) {
        return _boosters.fireRockets(std::move(rockets), owner);
    }
    Core::Task waitAnimationOnBoard() { return _status.waitAnimationOnBoard(); }
    // Crash-log breadcrumbs ("start shuffle", "finish shuffle"); none by default.
    void SetCrashLog(std::function<void(std::string_view)> log) { _hints.SetCrashLog(std::move(log)); }

  private:
    friend struct Testing::GamePlayProbe;

    RulesCore _core;
    TapRules _tap{_core};
    FallingRules _falling{_core};
    BoosterRules _boosters{_core};
    CombinationRules _combos{_core};
    StatusRules _status{_core};
    ObstacleTurns _obstacles{_core};
    HintRules _hints{_core};
    // Taps stay off until the play starts.
    LockToken _beforePlayLock;
};

} // namespace Velbo
