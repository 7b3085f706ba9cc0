#pragma once
// The game screen: one level played from its start flow to a win or a loss. It owns the board,
// the goal and move counters, the rules and the level's session for its whole life and reuses
// them for every level; a level starts with BeforeEnter (the level in DataCenter's current game
// data) and is released with AfterExit.
//
// Input: a touch counts only on the frame it begins (the first finger); a touch on a board cell
// goes to the rules as a tap, or, while a booster waits for its target, becomes the target (a
// touch off the board or the back key cancels the booster); touches are refused while the level
// starts or once it is over.
// Every frame the rules' status is read: WON starts the won flow (magic time, fireworks, the won
// popup), LOSE the lost flow ("Play On" for coins or give up); OnLevelEnd tells when either has
// reached its end (the won popup is up, or the player gave up).
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/BoardItems.h"
#include "board/BugReport.h"
#include "board/SilentItemPresentation.h"
#include "core/Component.h"
#include "core/Math.h"
#include "gameplay/GameMove.h"
#include "gameplay/GamePlay.h"
#include "gameplay/GoalsGame.h"
#include "gameplay/LevelSession.h"
#include "level/Goods.h"
#include "ui/screens/Transitions.h"

namespace Core {
class Animator;
class Input;
class Node;
class Text;
} // namespace Core

namespace Velbo {

class CellsSource;
class CellsSourceHints;
class GameScreenLayout;
class ILevelLosePopup;
class ILevelWonPopup;
class BoosterFlows;
class LevelEndFlows;
class MBBoost;
class MBBoostActive;
class MBGameBoostsAnims;
class MBMagicTimeFireworks;
class ItemFactory;
class MBBGMusic;
class MBBoardBG;
class MBGameEffects;
class MBGoal;
class MBRoyalBlastPillow;
class MBSFX;
class SceneVisualPool;
class ScreenGameEffects;
class ScreenItemPresentation;
struct ItemEnv;

class MBGame : public MBTransitioner {
  public:
    enum class Outcome { PLAYING, WON, LOST };

    // What the screen's scene gives the controller.
    struct Scene {
        GameScreenLayout* Layout = nullptr;
        MBBoardBG* BoardBg = nullptr;
        Core::Node* CellsContainer = nullptr;
        MBGameEffects* Effects = nullptr;
        MBSFX* Sfx = nullptr;
        MBBGMusic* Music = nullptr;
        std::vector<MBGoal*> GoalSlots;
        Core::Text* TxtMoves = nullptr;
        Core::Text* TxtLevel = nullptr;
        // The level-end flows' popups and show.
        MBMagicTimeFireworks* Fireworks = nullptr;
        ILevelWonPopup* WonPopup = nullptr;
        ILevelLosePopup* LosePopup = nullptr;
        // The in-game boosters: their buttons (hammer, row, column, shuffle), banner and looks.
        std::array<MBBoost*, 4> BoostButtons{};
        MBBoostActive* BoostActive = nullptr;
        MBGameBoostsAnims* BoostsAnims = nullptr;
        // The developer test panel (hidden) and its line of the ease value and the retries.
        Core::Node* TestPanel = nullptr;
        Core::Text* TestEaseTxt = nullptr;
        // The first level's hints: the tap hint with its hand, the "clear" popup, the moves arrow.
        Core::Node* TutorialTap = nullptr;
        Core::Animator* TutorialHand = nullptr;
        Core::Node* TutorialClear = nullptr;
        Core::Node* TutorialMovesArrow = nullptr;
        Core::Node* TutorialContinue = nullptr; // the clear popup's button
        // The winning streak's banner over the board.
        MBRoyalBlastPillow* RoyalBlastPillow = nullptr;
        // The keyboard's cell cursor, a child of the board frame in cell units.
        Core::Node* Cursor = nullptr;
    };

    explicit MBGame(Scene scene, BugReport bug = {});
    ~MBGame() override;

    // The seed of the next level's random sources (a level replayed with its seed and taps gives
    // the same board).
    std::uint64_t Seed = 1;
    // "before enter called twice" and the like.
    std::function<void(std::string_view)> LogException;
    // The rules judged the level won or lost, before the end flows change anything (a replay of
    // the taps ends here).
    std::function<void(Outcome)> OnRulesEnd;
    // The buy popup of a good, for a booster tapped with no stock: runs to its end and sets
    // `bought`. Empty until the popups come: such a tap then does nothing.
    std::function<Core::Task(EGoods, bool& bought)> BuyGoodFlow;
    // The level ended: the won flow reached the won popup, or the player gave up a lost level.
    std::function<void(Outcome)> OnLevelEnd;
    // The back key in play, with no booster waiting for its target: the settings flow. Unset, the
    // back key does nothing here.
    std::function<void()> OpenSettings;
    // Set while a popup over the board takes the touches and the back key (the settings).
    bool InputHeld = false;
    // The won flow books the win (retries cleared, next level opened, the streak counted). Off for
    // a level opened directly to try it, which must not move the player's progress.
    bool BookProgress = true;
    // Access code of the developer test panel: eight presses of the hidden buttons, each "1" or
    // "2". Read from the settings; empty (no setting) keeps the panel shut.
    std::string PASS;

    // The level-end popups in place of those the scene gave (the popups are built after the screen).
    void SetEndPopups(ILevelWonPopup* won, ILevelLosePopup* lose);

    Core::Task BeforeEnter() override;
    void AfterExit() override;
    void Update() override;

    // The layout measured its distances again (a new level's centring, a window resize): the rules'
    // drop heights and the flights that start off screen take them from now on; flights already
    // under way keep their path in the board's space.
    void LayoutChanged();

    // The board-local centre of a cell.
    static Core::Vector3 CellMidLPosition(int cell_x, int cell_y);
    static Core::Vector3 CellMidLPosition(int index) {
        return CellMidLPosition(index % BOARD_WIDTH, index / BOARD_WIDTH);
    }

    // The cell under a screen point (pixels, origin bottom-left), if it is on the board.
    std::optional<Core::Vector2Int> CellAtScreen(Core::Vector2 screen) const;
    // The screen point (pixels, origin bottom-left) of a cell's centre.
    Core::Vector2 ScreenOfCell(int x, int y) const;

    GamePlay& Rules() { return _gamePlay; }
    const GamePlay& Rules() const { return _gamePlay; }
    LevelSession& Session() { return _session; }
    const BoardItems& Board() const { return _boardItems; }
    SceneVisualPool& Pool() { return *_pool; }
    int EaseValue() const { return _ease; }
    Outcome Result() const { return _outcome; }
    LevelEndFlows& EndFlows() { return *_endFlows; }
    BoosterFlows& Boosters() { return *_boosters; }
    bool InEnter() const { return _in_enter; }
    bool IsOver() const { return _game_over; }
    // The board taps the rules took in this level, in order.
    const std::vector<Core::Vector2Int>& Taps() const { return _taps; }
    // Every internal problem reported in this level ("bug_" codes without the prefix).
    const std::vector<std::string>& Bugs() const { return _bugs; }
    // The last won level reached a new stage of the winning streak.
    bool NewRbStage() const { return _newRbStage; }

    // Developer test panel. The hidden buttons append "1" or "2" to the path; the path equal to the
    // code toggles the panel; a path longer than the code starts again.
    void _TEST_press_1() { testPress('1'); }
    void _TEST_press_2() { testPress('2'); }
    void _TEST_StartMonkeyTest();
    void _TEST_StopMonkeyTest();
    // Throws "Game test crash"; the panel's button hands it to the crash reporter.
    [[noreturn]] void _TEST_Crash();
    void _TEST_Win();
    void _TEST_TakeMoves();
    bool TestPanelShown() const;
    bool MonkeyTestRunning() const { return !_coMonkyTest.IsDone(); }
    // Streak boosters still flying onto the board.
    int StreakBoostersFlying() const { return _startInserRBBst; }

    // Keyboard play: the arrows move a cell cursor (the first press shows it where it is), Enter or
    // Space taps its cell as a touch would; a touch hides it again.
    std::optional<Core::Vector2Int> CursorCell() const;

    // First-level tutorial: the continue button of the "clear" popup.
    void toturial_ClearContinueClicked();
    bool TutorialRunning() const { return toturial_is_running; }
    // The screen point (pixels, origin bottom-left) of the clear popup's button while it is up, for
    // players that press through the screen (the autoplay).
    std::optional<Core::Vector2> TutorialContinueAt() const;

  private:
    Core::Task beforeEnter();
    Core::Task startFlow(std::vector<int> bricks);
    int computeEase();
    void resetGoalsBar(const Level& level);
    void boardTapped(int x, int y);
    void startWonFlow();
    Core::Task wonFlow();
    Core::Task lostFlow();
    // The won flow's booking: analytics, retries, the opened level, the streak.
    void bookWin();
    // The level's record as the rest of the game reads it (analytics, the map).
    void syncHandOver();
    void reportException(std::string_view what);
    void testPress(char c);
    Core::Task monkeyTest();
    // A cell chosen by a touch or the keyboard: a booster's target, or a tap.
    void cellChosen(int x, int y);
    void keyboard(const Core::Input& input);
    void showCursor(bool shown);
    void resetTutorial();
    void startTutorial();
    void tutorialCheck();
    Core::Task tutorialHand();
    Core::Task showClearPopup();
    // The streak's free boosters fly onto bricks taken from `bricks`.
    Core::Task streakBoosters(std::vector<int>& bricks);
    Core::Task streakFlight(Core::Node* icon, EGoods kind, int idx);

    Scene _scene;
    BugReport _bugOut;
    std::vector<std::string> _bugs;
    BugReport _bug;

    LevelSession _session;
    std::unique_ptr<SceneVisualPool> _pool;
    std::unique_ptr<CellsSource> _cells;
    std::unique_ptr<CellsSourceHints> _hints;
    std::unique_ptr<ScreenGameEffects> _effects;
    std::unique_ptr<ScreenItemPresentation> _itemPresentation;
    SilentItemPresentation _silent; // when the screen has no effects
    std::unique_ptr<ItemEnv> _env;
    std::unique_ptr<ItemFactory> _factory;
    BoardItems _boardItems;
    GoalsGame _goalsGame;
    GameMove _gameMoves;
    GamePlay _gamePlay;
    std::map<EGOAL, IGoalSlot*> _goalsUI;
    std::unique_ptr<LevelEndFlows> _endFlows;
    std::unique_ptr<BoosterFlows> _boosters;

    std::vector<Core::Vector2Int> _taps;
    Outcome _outcome = Outcome::PLAYING;
    int _ease = 0;
    bool _newRbStage = false;
    std::string _current_path;
    Core::TaskHandle _coMonkyTest;
    Core::Vector2Int _cursor{BOARD_WIDTH / 2, BOARD_WIDTH / 2};
    bool _cursorShown = false;
    bool _is_clear_shown = false;
    int _startInserRBBst = 0;
    int _topUsedRow = BOARD_WIDTH - 1; // of the level's cells, for the tutorial's hint above them
    bool toturial_is_running = false;
    bool _game_over = true;
    bool did_BeforeEnter = false;
    bool _in_enter = false;
    // The back key pressed while the level was entering (the streak's boosters in flight): taken as
    // the level's first frame of play starts, so it is never lost.
    bool _backQueued = false;
};

} // namespace Velbo
