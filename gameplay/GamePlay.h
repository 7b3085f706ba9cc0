#pragma once
// The rules engine of one level in play. The game screen builds the board, then calls Init,
// StartPlayBoard once its opening flow is done, BoardTouchedAt for every tap on a cell, reads
// GPStatus and InFalling every frame, and EndOfGameReleaseAll when the level is left (after
// stopping the frame tasks of its component).
//
// What a caller may rely on:
// - The rules change only the board, the counters of this class, the goals, the moves and the
//   score. Looks and sounds go through the presentation seams, which never change the board.
// - Every frame task runs on the component given to Init, which must outlive them; this object
//   must outlive that component's tasks.
// - Locks keep the frame tasks apart: taps are ignored while the touch lock is held; no column
//   starts falling while the falling lock is held; the win/loss judgement, the shuffle and the
//   obstacles' turn wait while the win/lose lock is held. A task takes its locks as tokens in its
//   first section, which runs when it is started, so they are held before the starting code goes
//   on; a token gives its count back when released or when its task ends or is stopped.
// - An item taken off the board is released exactly once, by the rule that takes it off, unless
//   a goal flight takes it (the flight releases it on arrival).
//
// The class is split by rule area; each section below names the file that defines it.
#include <array>
#include <optional>
#include <span>
#include <vector>

#include "board/BoardGeometry.h"
#include "board/BoardItems.h"
#include "board/BugReport.h"
#include "board/IMatchEffected.h"
#include "board/items/StateItems.h"
#include "core/MatrixHelper.h"
#include "core/ReuseList.h"
#include "core/SubTasks.h"
#include "core/Task.h"
#include "gameplay/CellSet.h"
#include "gameplay/LockToken.h"
#include "gameplay/RulesCommand.h"
#include "level/Level.h"

namespace Core {
class Component;
}

namespace Velbo {

class GameMove;
class GoalsGame;
class GPItemsProvider;
class LevelSession;
class IGameEffects;
class IGameSounds;
class ICellHints;

class GamePlay {
  public:
    using Direction = Core::MatrixHelper::Direction;

    enum class Status : int {
        WAITING_FOR_WIN = 0,
        LOSE = 1,
        IDLE = 2,
        WON = 3,
        WAITING_AFTER_NO_MOVES = 4,
    };

    // The group of a tapped brick and what lies around it.
    struct MatchColorFloodfillResult {
        std::vector<int> Matchs;                            // tapped cell first, then flood order
        std::vector<int> MatchEffectItems;                  // layer-1 neighbours that react, each once
        std::optional<std::vector<int>> MatchEffectL2Items; // neighbours under a wrap jelly, each once
        std::vector<int> BubbleMaker;                       // neighbouring bubble makers, each once
    };

    // ======================================================================================
    // Screen interface (GamePlay.cpp)
    // ======================================================================================
    GamePlay();
    GamePlay(const GamePlay&) = delete;
    GamePlay& operator=(const GamePlay&) = delete;

    // Presentation seams; null (the default) shows and plays nothing.
    void SetPresentation(IGameEffects* effects, IGameSounds* sounds, ICellHints* hints);
    // After the board is built and GoalsGame / GameMove are initialised. Taps stay off until
    // StartPlayBoard. The session gives the level's random sources, item provider, game data,
    // layout distances (new bricks drop from at least its cells above the board, never from below
    // row 10) and bug sink; it must outlive the level.
    void Init(LevelSession& session, Core::Component* coroutineTarget, BoardItems& boardItems,
              GoalsGame& goalsGame, GameMove& gameMoves);
    LevelSession& Session() const { return *_session; }
    // Starts the falling loop and the hint refresh, then opens the board to taps.
    void StartPlayBoard();
    // A tap on cell (x, y), as Tap, for the screen's touch.
    void BoardTouchedAt(int x, int y) { (void)Tap(x, y); }
    // The level is left: falling lists emptied (the pools reclaim their visuals), locks open.
    void EndOfGameReleaseAll();

    Status GPStatus = Status::IDLE;
    bool InFalling = false;

    // ======================================================================================
    // Commands and queries (GamePlayCommands.cpp): what the screen, the runner, the bots and the
    // tests use. A command checks, then applies; a refused one changes nothing.
    // ======================================================================================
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

    // The item of a cell (null off the board or on an empty cell).
    const ItemPtr& ItemAt(int x, int y, EBoardLayer layer = EBoardLayer::LAYER1) const;
    // A wrap jelly lies over the cell: its item can neither be tapped, nor join a group, nor fall.
    bool IsWrapped(int x, int y) const;
    // The cells a tap on (x, y) would blast, tapped cell first, in the order they are cleared;
    // empty unless it is an unwrapped brick in a group of two or more.
    std::vector<int> GroupAt(int x, int y) const;
    // Nothing moves and nothing is pending: no lock held for work under way, nothing falling or
    // about to, no shuffle, no flight to the goals bar or of a bubble, no judgement waiting.
    bool IsQuiet() const;
    Status GetStatus() const { return GPStatus; }
    bool IsShuffling() const { return _inShuffle; }
    int MovesLeft() const;
    int Score() const;
    std::span<const Goal> Goals() const;
    // What is left of every goal, summed.
    int GoalsLeft() const;

    // ======================================================================================
    // Constants and shared state
    // ======================================================================================
    static constexpr int WIDTH = BOARD_WIDTH;
    static constexpr float CellWorldSize = CELL_WORLD_SIZE;
    const float FALL_CELLS_FOR_SEC = 12.f;
    const int MIN_FOR_MATCH = 2;
    const int MATCH_FOR_ROCKET = 5;
    const int MATCH_FOR_BOMB = 7;
    const int MATCH_FOR_COLORBALL = 9;
    static constexpr float DIS_FALLING = CELL_WORLD_SIZE * 1.3f;

    Core::Component* _coroutineTarget = nullptr;
    BoardItems* _boardItems = nullptr;
    GoalsGame* _goalsGame = nullptr;
    GameMove* _gameMoves = nullptr;

    static constexpr std::array<Direction, 4> _directions{Direction::RIGHT, Direction::LEFT, Direction::UP,
                                                          Direction::BOTTOM};
    Core::ReuseList<int> reuseBoardList;
    Core::ReuseList<int> _boostsFloodfillReuse;
    Core::ReuseList<int> _matchColorFloodfillReuse;
    Core::ReuseList<int> _bubbleMakerReuse;

    // ======================================================================================
    // Locks (GamePlay.cpp)
    // ======================================================================================
    // Each call takes one count of a lock and answers the token that gives it back. Releasing the
    // last touch count runs spread_check, openclose_check, onoff_check; releasing the last
    // win/lose count runs spread_check, onoff_check, openclose_check.
    LockToken _lockTouch() { return _take(ELock::TOUCH); }
    LockToken _lockWinLose() { return _take(ELock::WIN_LOSE); }
    LockToken _lockFalling() { return _take(ELock::FALLING); }
    LockToken _pauseHints() { return _take(ELock::HINTS); }
    // How many counts of a lock are held now.
    int LockCount(ELock lock) const { return _locks[static_cast<size_t>(lock)].count; }
    bool IsLocked(ELock lock) const { return LockCount(lock) > 0; }

    bool _inShuffle = false;

    // Starts a frame task on the coroutine target; a task that cannot start is reported
    // ("gp_task_start") and dropped. With an owner, the task is the owner's sub-task.
    void _startTask(Core::Task task, Core::SubTasks* owner = nullptr);

    // ======================================================================================
    // Tap and match resolution (GamePlayTap.cpp)
    // ======================================================================================
    // Breadth-first fill from seed over the four neighbours in _directions order. Every cell is
    // asked once at most (the seed never): isMatched(n) decides whether n joins and is
    // flooded from. Cells reached are appended to result in the order they are taken from the
    // queue, seed first. visited: a set that covers layer 1, shared across fills; null for a
    // fresh one.
    template <class Pred>
    void findByFloodFill(Core::ReuseList<int>& result, int seed, Pred&& isMatched,
                         CellSet* visited = nullptr);

    MatchColorFloodfillResult _matchColorFloodfill(int seed);
    // The same through findByFloodFill, for boards longer than the tap's own fill holds.
    MatchColorFloodfillResult _matchColorFloodfillGeneral(int seed);
    // The tap once it is known to reach an item; answers whether it blasted or fired anything.
    bool _tapCell(int x, int y);
    // Hits everything next to a match; answers whether the last obstacle's effect played its own
    // sound. MatchEffectItemsL2 may be null.
    bool _effectedMatch(EItem itemType, std::span<const int> MatchEffectItemsL1,
                        const std::vector<int>* MatchEffectItemsL2, std::span<const int> matchs,
                        std::span<const int> bubbleMaker);
    // Applies an item's answer to a hit; answers whether its effect played its own sound.
    bool _tryMatchExploded(const ItemPtr& item, int idx, EffectResult effect_result, EBoardLayer layer);
    // Pops the bubble over cell idx before its layer-1 item is cleared.
    void _beforeItemExplodedL1(int idx);
    void _beforeItemExplodedL1(std::span<const int> idxs);
    void _beforeItemExploded(const ItemPtr& item, int idx);
    // Pops the bubble over idx: counted for its goal or released, with its effect and sound.
    void _popBubble(const ItemPtr& bubble, int idx);
    // A blast on an empty cell that is never refilled pops the bubble over it.
    void _popStrandedBubble(int idx);
    // The wrap jelly over the cell, or null. A wrapped cell's item can neither be tapped, nor
    // join a group, nor fall.
    const ItemPtr& _safeIfWrapWithJelly(int index) const;
    // Empties the four cells of a destroyed 2 x 2 item and marks its two columns.
    void _removeBigFromBoard(int idx, EItem eitem);
    bool _matchEffectPlayHitted(const ItemPtr& item, int idx);
    bool _matchEffectExplodedPlayEffect(const ItemPtr& item, int idx);
    void _playBig9Goal(Core::Vector2 from);
    // Gathers a group onto its tapped brick and leaves the booster there.
    Core::Task _animateCreateNewBoost(int clickedX, int clickedY, ItemPtr ItemClicked,
                                      std::vector<int> match_result, EItem boost);

    // ======================================================================================
    // Gravity and refill (GamePlayFalling.cpp)
    // ======================================================================================
    // The falling loop: one updatePhysicsFrame per frame for the rest of the level.
    Core::Task updatePhysics();
    // One frame of the falling loop with the frame's scaled duration.
    void updatePhysicsFrame(float deltaTime);
    void _checkColIfShouldBeFalling(int col);
    bool _canItemFall(int index, const ABSItem& item) const;
    void _itemFellToCell(int falling_cell_index, const ItemPtr& curFalling);
    Core::Task _animateToy(ItemPtr item, int cell_index, int x);
    // Clears every column flag, releases every falling item, empties the lists.
    void ClearFalling();
    // Marks the columns _start_x.._end_x that lie on the board.
    void ReportGameBoostDoFalling(int _start_x, int _end_x);
    // Marks the column of a cell for the falling check.
    void _markColumnOf(int index) { _cols_check_falling[static_cast<size_t>(index % WIDTH)] = true; }

    // Per column, the items falling in it, lowest first; a falling item is in no board layer.
    std::vector<std::vector<ItemPtr>> _fallingItems;
    std::vector<bool> _cols_check_falling;

    // ======================================================================================
    // Boosters and combinations (GamePlayBoosters.cpp)
    // ======================================================================================
    // What a tapped booster gathers: itself and every unwrapped booster it touches through
    // boosters, tapped cell first.
    struct BoostsFloodfillResult {
        int BombCount = 0;
        int RocketsCount = 0;
        int ColoredBall = 0;
        EItem ColoredBallType = EItem::NO_CELL; // the first colour ball met
        std::vector<int> GatheredBoosts;
    };

    // A tap on the booster of cell (x, y): a single booster fires, a group fires as a combination.
    void _boostClicked(int x, int y, int clicked_index);
    BoostsFloodfillResult _boostsFloodfill(int index);
    // A blast of id bst_id reaches cell (cell_x, cell_y): a wrap jelly over it takes the hit,
    // otherwise its item is cleared, hit or set off. Cells off the board are ignored. A brick's
    // column is not marked: the blast that called marks it.
    void _reportBoostOnCell(int cell_x, int cell_y, int bst_id);
    // One bomb explosion with a new id, chained bombs included, all within this call.
    void _explodeBomb(int cell_x, int cell_y, int index, ItemPtr bombItem);
    // One rocket flight paced by its effect; a_bst_id: the id to use, or a new one.
    Core::Task _rocketFire(int start_x, int start_y, EROCKET_DIRECTION direction,
                           std::optional<int> a_bst_id);
    Core::Task _animateColorBallAlone(int x, int y, EItem itemType);
    // Fire a list of boosters one by one, 0.2 s apart; a falling one is looked for again.
    // The rockets' flights are sub-tasks of owner.
    Core::Task fireRockets(std::vector<ItemPtr> rocketsToFire, Core::SubTasks& owner);
    Core::Task _explodedBombs(std::vector<ItemPtr> bombsToFire);
    // Takes the boosters off the board and moves them onto the tapped cell in 0.3 s, then
    // releases them.
    Core::Task _gatheredAndReleasedBoosts(int clicked_x, int clicked_y, std::vector<int> boosts);
    Core::Task _animateRocketAndRocket(int x, int y, std::vector<int> boosts);
    Core::Task _animateBombAndRocket(int x, int y, std::vector<int> boosts);
    Core::Task _animateBombAndBomb(int x, int y, std::vector<int> boosts);
    Core::Task _animateColorBallWithRocketOrBombs(int clicked_x, int clicked_y, EItem color_ball_item,
                                                  std::vector<int> boosts, bool put_bomb);
    Core::Task _animateMultiColorBall(int x, int y, std::vector<int> boosts);
    // A colour ball's blast on its targets (in the effect's order) as one match of kind target.
    void _colorBallBlast(EItem target, const std::vector<Core::Vector2Int>& targets, int x);
    // Unwrapped cells whose layer-1 item is of kind itemType, highest index first.
    std::vector<Core::Vector2Int> _getAllBricksFromTypeWithoutWrap(EItem itemType) const;
    // A new blast id.
    int bsts_generateId() { return ++_bsts_id; }

    int _bsts_id = 0;

    // ======================================================================================
    // Goals, moves and game status (GamePlayStatus.cpp)
    // ======================================================================================
    // Counts a cleared or hit item; answers whether the goal took the item (its flight then
    // releases it, not the caller).
    bool _goalSuspectedDone(const ItemPtr& item);
    // Counts count units of kind item; answers whether anything was counted.
    bool _goalSuspectedDone(EItem item, int count);

    // Status changes: IDLE -> WAITING_AFTER_NO_MOVES -> LOSE when a move leaves no moves;
    // IDLE / WAITING_AFTER_NO_MOVES / LOSE -> WAITING_FOR_WIN -> WON when every goal reaches
    // zero. Each waiting state takes a touch lock that only ResetStatusAfterBoughtMove gives back.
    // Both waits settle after 1 s once no win/lose lock is held and nothing falls. A watchdog
    // ends them anyway after WAIT_WATCHDOG seconds in which the rules did nothing (no cell
    // changed, no lock taken or given back, nothing fell, no score), or after
    // WAIT_WATCHDOG_LIMIT seconds in all ("w_f_win", which also clears the falling items;
    // "w_f_nom"): a long chain of boosters is not a stuck board, and the level it can still win
    // is not lost. A pending loss that sees a win coming never sets LOSE.
    Core::Task waitingForWin();
    Core::Task _noMovesMoreMoves();
    // After moves were bought on the lost screen: IDLE, and taps open again. A touch lock still
    // held then is reported ("_touch_locker_buy_mvs") and forced open.
    void ResetStatusAfterBoughtMove();
    // Ends once no win/lose lock is held and, two frames later, nothing falls.
    Core::Task waitAnimationOnBoard();

    static constexpr float WAIT_WATCHDOG = 5.f;
    static constexpr float WAIT_WATCHDOG_LIMIT = 60.f;

    // What the waits for a win or a loss compare frame to frame to tell a board at work from a
    // still one.
    struct ActivityMark {
        std::uint64_t boardChanges = 0;
        int touchLocks = 0, winLoseLocks = 0, fallingLocks = 0;
        bool falling = false;
        int score = 0;
        bool operator==(const ActivityMark&) const = default;
    };
    ActivityMark _activityMark() const;

    // ======================================================================================
    // Turn behaviours of obstacles (GamePlayObstacles.cpp)
    // ======================================================================================
    // A move starts with _canSpreadInThisTurn, onoff_turnStarted() and _oc_shouldCloseInThisTurn
    // (the tap). The three checks do nothing while the touch or the win/lose lock is held and act
    // at most once per move, so a move's obstacle turn happens when its last blast has finished.
    //
    // Spreading: one cell per move, none when the move cleared a spreading item, none before the
    // first move. A spread chosen for an empty cell while something falls waits for the falling
    // to end; if the cell is taken meanwhile the choice is made again.
    void spread_check();
    // An empty or brick neighbour of an unwrapped spreading item, or -1. The spreading items and
    // _spreadDirections (in place, so the order carries over) are shuffled on the game source.
    int _getSpreadTo();
    // A new spreading item in the cell (a brick there is released without counting); the SPREAD
    // goal grows by one.
    void _spreadTo(int spread_to_index);
    Core::Task _fadeSpreadItem(ItemPtr item);
    // Every open/close item, on the board in index order and then in the falling lists, flips.
    void openclose_check();
    // The on/off items that were on when the move started, and not released since, switch off.
    void onoff_check();
    void onoff_turnStarted();
    // Bubble makers blow the bubbles the BUBBLE goal still needs beyond those on the board, then
    // switch off ("bblsm_goal_c" when there is no such need at the start).
    void bblm_gameStart();
    void _bubbleMakerHitted(int bmItemIdx);
    // A bubble may go to idx: a cell of both layers, no layer-2 item, no bubble flying to it, and
    // an empty cell or a kind a bubble can lie over.
    bool _can_put_bblon(int idx) const;
    // Whether an empty cell will be filled again (by an item above it or from above the board).
    bool _emptyCellWillFill(int idx) const;
    // The bubble flies from the maker to to_idx (0.1 s per cell) and lands in layer 2; no lock.
    Core::Task _animateBBL(int fromIdx, ItemPtr item, int to_idx);
    void _close_all_bblsm();
    // Something falls or is about to: an item in a falling list, InFalling, or a column marked
    // for the falling check (cells just emptied that will refill).
    bool _somethingFalls() const;

    bool _moveMade = false;
    bool _canSpreadInThisTurn = false;
    int _wait_finish_falling_and_s_t_idx = -1;
    std::array<Direction, 4> _spreadDirections;
    bool _shouldCloseInThisTurn = false;
    Core::ReuseList<std::shared_ptr<OnOffItem>> _on_off_reuseBoardList;
    bool _oc_shouldCloseInThisTurn = true;
    std::vector<int> _idxs_for_bblsm;
    int _bubbles_should_create = 0;
    std::vector<int> _in_anims_idxto;

    // ======================================================================================
    // Hints, shuffle and in-game boosters (GamePlayHints.cpp)
    // ======================================================================================
    // Every 0.25 s from its start: updateBoardHints(true) unless paused or won.
    Core::Task updateBoardsHints();
    // Hints on every unwrapped brick by its group's size (2-4 plain, 5-6 rocket, 7-8 bomb, 9+
    // colour ball), combination markers on touching unwrapped boosters. With with_shuffle, a board
    // without a group of two bricks is shuffled when nothing falls and nothing holds the win lock.
    void updateBoardHints(bool with_shuffle);
    // The bricks (unwrapped, in layer 1) change places so that two of one colour touch at the
    // first pair of touching brick cells; a brick is recoloured when no two share a colour. Gives
    // up, changing nothing, with fewer than two such cells or none touching another. Holds the
    // touch, falling and win/lose locks for its 0.7 s.
    Core::Task shuffleBoardAnim();
    // The in-game shuffle: runs shuffleBoardAnim to its end when CanDoShuffle(), else ends at once.
    Core::Task DoShuffleBoost();
    // No lock held, no shuffle, nothing falling, status IDLE.
    bool CanDoShuffle() const;
    bool CanDoGameBoost() const;
    // A row (column) on the board with at least one cell that is not a hole.
    bool CanDoRowBstOnSpecificRow(int cell_x, int cell_y) const;
    bool CanDoColBstOnSpecificCol(int cell_x, int cell_y) const;
    // A cell on the board holding an item a blast can act on (not a bubble, toy, bubble maker or
    // hole; a jelly-wrapped brick is allowed: the jelly takes the hit).
    bool CanDoHammerOnSpecificCell(int x, int y) const;
    bool _canReportBoostOnCell(int x, int y) const;
    // The hammer, row and column boosters: a blast with bst_id (from bsts_generateId(), one per
    // use) reaches cell (x, y); a cell off the board is ignored. When done the flow marks the
    // columns it touched (ReportGameBoostDoFalling). Spends no move, starts no obstacle turn.
    void ReportGameBoostOnCell(int x, int y, int bst_id);
    // Crash-log breadcrumbs ("start shuffle", "finish shuffle"); none by default.
    void SetCrashLog(std::function<void(std::string_view)> log) { _crashLog = std::move(log); }

    std::function<void(std::string_view)> _crashLog;
    // Scratch of the hint pass: the board padded by a border, the cell of each padded entry, the
    // fill's stack.
    std::vector<int8_t> _hintCodes;
    std::vector<int> _hintCells;
    std::vector<int> _hintStack;
    // A layer-1 brick not wrapped in jelly.
    bool _isShuffleCell(int idx) const;

    // ======================================================================================
    // Presentation and plumbing
    // ======================================================================================
    IGameEffects& _effects() const { return *_fx; }
    IGameSounds& _sfx() const { return *_snd; }
    ICellHints& _hints() const { return *_hnt; }
    GPItemsProvider& _itemsProvider() const;
    Core::RandomSource& _gameRandom() const;
    const BugReport& _bug() const;
    void _reportBug(std::string_view code) const { Report(_bug(), code); }
    Core::Vector2 _cellCentre(int index) const;

  private:
    friend class LockToken;
    struct LockState {
        int count = 0;
        uint32_t epoch = 0; // bumped when the lock is forced open
    };
    LockToken _take(ELock lock);
    void _giveBack(ELock lock, uint32_t epoch, bool withChecks);
    // Every count of the lock dropped; tokens taken before give nothing back.
    void _forceOpen(ELock lock);
    std::array<LockState, ELOCK_COUNT> _locks{};
    // Counts held by the level's state rather than by a task: until play starts, while a loss
    // is judged or declared (moves bought give it back), from a win's judgement to the end.
    LockToken _beforePlayLock;
    LockToken _outOfMovesLock;
    LockToken _levelEndLock;

    // Scratch of the flood fills: the queue, and the visited set of a fill given none.
    Core::ReuseList<int> _floodQueue;
    CellSet _floodVisited;
    // Scratch of the falling loop: heights of one column's entries.
    std::vector<float> _fallingY;
    void _reserveScratch(int cells);

    IGameEffects* _fx;
    IGameSounds* _snd;
    ICellHints* _hnt;
    LevelSession* _session = nullptr;
};

// ---- template definitions

template <class Pred>
void GamePlay::findByFloodFill(Core::ReuseList<int>& result, int seed, Pred&& isMatched, CellSet* visited) {
    CellSet* seen = visited;
    if (!seen) {
        _floodVisited.Clear();
        seen = &_floodVisited;
    }
    const int length = _boardItems->L1Length();
    const int width = WIDTH;
    // The queue is filled in order and read behind: the cells taken are the result, in order.
    _floodQueue.Reset();
    _floodQueue.Add(seed);
    seen->Add(seed);
    for (int head = 0; head < _floodQueue.Length(); ++head) {
        const int cell = _floodQueue[head];
        result.Add(cell);
        const int x = cell % width;
        // Right, left, up, down: the order of _directions.
        const int around[4] = {x == width - 1 ? -1 : cell + 1, x == 0 ? -1 : cell - 1, cell + width,
                               cell < width ? -1 : cell - width};
        for (const int n : around) {
            if (n < 0 || n >= length || seen->Contains(n)) continue;
            if (isMatched(n)) _floodQueue.Add(n);
            seen->Add(n);
        }
    }
}

} // namespace Velbo
