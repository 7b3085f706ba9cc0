/*
 * Runs one level on the game screen, from entrance to exit. BeforeEnter copies the handed-over
 * GameData into the screen's own session, builds the board and starts startFlow, which places the
 * boosters and opens the input. Update then turns touches and keys into taps or booster targets,
 * watches the status of the rules and starts the won or lost flow once they end. AfterExit stops
 * the tasks and empties the board, and must come before the next BeforeEnter. The flags
 * did_BeforeEnter, _in_enter and _game_over decide between them when input and the end check are
 * active.
 */
#include "game_screen/screen/MBGame.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "board/ItemFactory.h"
#include "board/SilentItemPresentation.h"
#include "board/visual/CellsSource.h"
#include "core/Camera.h"
#include "core/Engine.h"
#include "core/Node.h"
#include "core/widgets/Graphic.h"
#include "core/widgets/PointerInput.h"
#include "economy/Good.h"
#include "economy/IAP.h"
#include "economy/RoyalBlastFeature.h"
#include "game_screen/background/MBBoardBG.h"
#include "game_screen/cells/SceneVisualPool.h"
#include "game_screen/effects/MBGameEffects.h"
#include "game_screen/flows/BoosterFlows.h"
#include "game_screen/flows/LevelEndFlows.h"
#include "game_screen/flows/LevelEndSeams.h"
#include "game_screen/flows/MBMagicTimeFireworks.h"
#include "game_screen/hud/MBBoost.h"
#include "game_screen/hud/MBGoal.h"
#include "game_screen/hud/MBGoalsAssets.h"
#include "game_screen/hud/MBRoyalBlastPillow.h"
#include "game_screen/layout/GameScreenLayout.h"
#include "game_screen/screen/ScreenPresentation.h"
#include "game_screen/sound/MBBGMusic.h"
#include "game_screen/sound/MBSFX.h"
#include "gameplay/LevelSetup.h"
#include "gameplay/presentation/CellsSourceHints.h"
#include "gameplay/presentation/NoPresentation.h"
#include "level/DataCenter.h"
#include "services/VBAnalytics.h"
#include "storage/UserData.h"
#include "storage/VBStorage.h"

namespace Velbo {

// The hosts handed to the two flow objects hold this pointer and addresses of members, so the
// object must stay where it was built.
MBGame::MBGame(Scene scene, BugReport bug) : _scene(std::move(scene)), _bugOut(std::move(bug)) {
    // One reporter serves the session, the board, the pools and the flows: a code is kept in _bugs
    // for this level, sent to analytics, and passed on when the owner gave a callback.
    _bug = [this](std::string_view code) {
        _bugs.emplace_back(code);
        VBAnalytics::Instance().GPBug(code);
        if (_bugOut) _bugOut(code);
    };
    LevelEndFlows::Host host;
    host.Tasks = this;
    host.Rules = &_gamePlay;
    host.Moves = &_gameMoves;
    host.Board = &_boardItems;
    host.Session = &_session;
    host.BoardNode = _scene.Layout ? &_scene.Layout->Board() : nullptr;
    host.MovesText = _scene.TxtMoves ? _scene.TxtMoves->node() : nullptr;
    host.Effects = _scene.Effects;
    host.Sounds = _scene.Sfx;
    // A scene without a sound player counts as muted.
    host.SoundMuted = [sfx = _scene.Sfx] { return !sfx || sfx->IsMuted(); };
    host.Fireworks = _scene.Fireworks;
    host.WonPopup = _scene.WonPopup;
    host.LosePopup = _scene.LosePopup;
    // Clearing _game_over lets Update take input again and notice a second win or loss after the
    // player continues.
    host.PlayOn = [this] {
        _game_over = false;
        _outcome = Outcome::PLAYING;
    };
    host.Bug = _bug;
    host.BookWin = [this] { bookWin(); };
    _endFlows = std::make_unique<LevelEndFlows>(std::move(host));

    BoosterFlows::Host boosts;
    boosts.Tasks = this;
    boosts.Rules = &_gamePlay;
    boosts.Anims = _scene.BoostsAnims;
    boosts.Banner = _scene.BoostActive;
    boosts.Buttons = _scene.BoostButtons;
    boosts.Sounds = _scene.Sfx;
    boosts.Layout = _scene.Layout ? &_scene.Layout->Layout() : nullptr;
    // Boosters are closed during the entrance, after the end and while the tutorial runs, much as
    // Update closes the board.
    boosts.InputOpen = [this] {
        return did_BeforeEnter && !_in_enter && !_game_over && !toturial_is_running;
    };
    // Without a BuyGoodFlow callback the task ends at once and leaves bought as the caller set it.
    boosts.BuyGoodFlow = [this](EGoods kind, bool& bought) -> Core::Task {
        if (BuyGoodFlow) co_await BuyGoodFlow(kind, bought);
    };
    _boosters = std::make_unique<BoosterFlows>(std::move(boosts));
    // The index of a button is cast straight to EKind, so the order of BoostButtons must match
    // that enum. Null entries are skipped but still use up their index.
    for (size_t k = 0; k < _scene.BoostButtons.size(); ++k)
        if (MBBoost* b = _scene.BoostButtons[k])
            b->OnBoostClicked = [this, k] { _boosters->Clicked(static_cast<BoosterFlows::EKind>(k)); };
}

// Destroying the unique_ptr members needs their complete types, which the includes above supply.
MBGame::~MBGame() = default;

// Gives the middle of a cell in the board's local space: cell (2, 0) lies at 2.5 and 0.5 cell
// sizes from the origin.
Core::Vector3 MBGame::CellMidLPosition(int cell_x, int cell_y) {
    const float s = CELL_WORLD_SIZE;
    return {(static_cast<float>(cell_x) + 0.5f) * s, (static_cast<float>(cell_y) + 0.5f) * s, 0.f};
}

// Goes from screen to world to board space, so it follows the camera and a shifted board. The
// range test is negated as a whole, which makes a NaN coordinate fall outside too.
std::optional<Core::Vector2Int> MBGame::CellAtScreen(Core::Vector2 screen) const {
    if (!_scene.Layout) return std::nullopt;
    const Core::Vector3 world = _scene.Layout->Camera().ScreenToWorldPoint({screen.x, screen.y, 0.f});
    const Core::Vector3 local = _scene.Layout->Board().InverseTransformPoint(world);
    const float s = CELL_WORLD_SIZE;
    const float side = s * static_cast<float>(BOARD_WIDTH);
    // The right and top edges belong to no cell.
    if (!(local.x >= 0.f && local.x < side && local.y >= 0.f && local.y < side)) return std::nullopt;
    // A local x of 3.7 cell sizes gives column 3. The result only says the point is within the
    // board square; the level may have no cell there.
    return Core::Vector2Int{static_cast<int>(std::floor(local.x / s)),
                            static_cast<int>(std::floor(local.y / s))};
}

// The session and the pillow keep their own copies of these measures, so this has to run again
// after each change of the layout.
void MBGame::LayoutChanged() {
    if (!_scene.Layout) return;
    const MBGameLayout& m = _scene.Layout->Layout();
    _session.Margins = m.Margins();
    if (MBRoyalBlastPillow* pillow = _scene.RoyalBlastPillow) {
        pillow->CellLeftToBoard = m.CellLeftToBoard;
        pillow->CellRightBoard = m.CellRightBoard;
    }
}

// The way back from CellAtScreen, for the middle of a cell.
Core::Vector2 MBGame::ScreenOfCell(int x, int y) const {
    if (!_scene.Layout) return {};
    const Core::Vector3 world = _scene.Layout->Board().TransformPoint(CellMidLPosition(x, y));
    const Core::Vector3 screen = _scene.Layout->Camera().WorldToScreenPoint(world);
    return {screen.x, screen.y};
}

void MBGame::reportException(std::string_view what) {
    VBAnalytics::Instance().LogException(what);
    if (LogException) LogException(what);
}

// Play changes the session's copy of the data, so results reach the shared record only through
// this call. The listed fields alone go back; the level itself is left as handed over.
void MBGame::syncHandOver() {
    GameData& handed = DataCenter::Instance().CurrentGameData;
    const GameData& data = _session.Data();
    handed.LevelIdx = data.LevelIdx;
    handed.MovesLeft = data.MovesLeft;
    handed.MoreMovesCount = data.MoreMovesCount;
    handed.Score = data.Score;
}

// A second call gets a task that finishes at once and touches nothing. The flag is set before the
// coroutine is made, so it holds even if the returned task has not run yet; AfterExit clears it.
Core::Task MBGame::BeforeEnter() {
    if (did_BeforeEnter) {
        reportException("before enter called twice");
        return []() -> Core::Task { co_return; }();
    }
    did_BeforeEnter = true;
    return beforeEnter();
}

// Payers and players with fewer than 3 retries get 0. With 4 retries the draw gives 0 to 3, the
// upper bound being exclusive. From 6 retries on, two draws that both land at or below 0.2, about
// 1 chance in 25, give 20 instead.
int MBGame::computeEase() {
    if (Velbo::Data::UserData::Instance().IsPayer.Value) return 0;
    const int retries = VBStorage::Instance().LastLevelRetries.Value;
    if (retries < 3) return 0;
    Core::RandomSource& r = _session.GameRandom();
    if (retries >= 6) {
        const float a = r.Range(0.f, 1.f);
        const float b = r.Range(0.f, 1.f);
        if (a <= 0.2f && b <= 0.2f) return 20;
    }
    return r.Range(0, retries);
}

// Goals take the slots in level order. Goals beyond the last slot are not shown, and slots left
// over are hidden, so nothing of the previous level remains in the bar.
void MBGame::resetGoalsBar(const Level& level) {
    _goalsUI.clear();
    size_t i = 0;
    for (const Goal& g : level.Goals) {
        if (i >= _scene.GoalSlots.size()) break;
        MBGoal* slot = _scene.GoalSlots[i++];
        slot->node()->SetActive(true);
        slot->ResetState(this, MBGoal::State::Number);
        if (slot->Img) slot->Img->sprite = MBGoalsAssets::GetAssets(g.GoalType);
        slot->SetGoalValue(g.Count);
        _goalsUI[g.GoalType] = slot;
    }
    for (; i < _scene.GoalSlots.size(); ++i)
        _scene.GoalSlots[i]->node()->SetActive(false);
}

Core::Task MBGame::beforeEnter() {
    // Keeps Update from passing input to the board until startFlow is done. The early exits below
    // clear it themselves, since startFlow never runs for them.
    _in_enter = true;
    _backQueued = false;
    resetTutorial();
    showCursor(false);
    _taps.clear();
    _bugs.clear();
    _outcome = Outcome::PLAYING;
    _endFlows->Reset();
    if (_scene.RoyalBlastPillow) _scene.RoyalBlastPillow->BeforeEnter();
    // The goods come with the start-up; a level opened directly needs them too.
    if (!IAP::GetGood(EGoods::BST_HAMMER)) IAP::InitGoodsManager();
    _boosters->BeforeEnter();

    // The level of the hand-over record, played in this screen's own session.
    GameData& handed = DataCenter::Instance().CurrentGameData;
    // Seeding before computeEase makes the ease repeat for the same seed and retry count.
    _session.Seed(Seed);
    _session.SetBugReport(_bug);
    GameData& data = _session.Data();
    // The session plays on its own copy. Both records are then zeroed, so neither starts with the
    // score or extra moves of an earlier try.
    data = handed;
    data.MoreMovesCount = 0;
    data.Score = 0;
    handed.MoreMovesCount = 0;
    handed.Score = 0;
    if (!data.Level) {
        reportException("no level to play");
        _in_enter = false;
        co_return;
    }
    // Copied into the coroutine's frame, so it stays valid across the wait for the background
    // below.
    const Level level = *data.Level;

    _ease = computeEase();
    _newRbStage = false;
    _current_path.clear();
    if (_scene.TestEaseTxt)
        _scene.TestEaseTxt->text = "e-" + std::to_string(_ease) + ",r" +
                                   std::to_string(VBStorage::Instance().LastLevelRetries.Value);
    _session.Seed(Seed); // the ease draws do not shift the board a replay of the seed gives

    // Made for the first level only and kept for later ones. The order matters: the cells source
    // is built on the pool, and the hints on the cells source.
    if (!_pool) {
        _pool = std::make_unique<SceneVisualPool>(*_scene.CellsContainer, _bug);
        _cells = std::make_unique<CellsSource>(*_pool, _bug);
        _hints = std::make_unique<CellsSourceHints>(*_cells);
        if (_scene.Effects) {
            _effects = std::make_unique<ScreenGameEffects>(*_scene.Effects);
            _itemPresentation = std::make_unique<ScreenItemPresentation>(*this, *_scene.Effects, _scene.Sfx);
            _pool->SetChestEffect([fx = _scene.Effects](Core::Vector2 at, bool open) {
                if (open)
                    fx->PlayChestOpen(at);
                else
                    fx->PlayChestClose(at);
            });
        }
    }
    // Remade for every level. The factory is built on the environment and the provider gets a raw
    // pointer to the factory, so all three steps belong together.
    _env = std::make_unique<ItemEnv>(ItemEnv{*_cells,
                                             _itemPresentation
                                                 ? static_cast<IItemPresentation&>(*_itemPresentation)
                                                 : static_cast<IItemPresentation&>(_silent),
                                             _bug, &_session.GameRandom()});
    _factory = std::make_unique<ItemFactory>(*_env);
    _session.Provider().SetItemFactory(_factory.get());
    _boardItems.SetBugReport(_bug);
    // NoGameEffects and NoGameSounds fill in for absent scene parts, so the rules get a usable
    // pointer for both.
    _gamePlay.SetPresentation(
        _effects ? static_cast<IGameEffects*>(_effects.get()) : &NoGameEffects::Shared(),
        _scene.Sfx ? static_cast<IGameSounds*>(_scene.Sfx) : &NoGameSounds::Shared(), _hints.get());

    if (_scene.BoardBg) {
        Core::Task bg = _scene.BoardBg->UpdateForNewLevel();
        co_await std::move(bg);
    }
    // Has to come before the parts are filled below, because they copy _goalsUI.
    resetGoalsBar(level);

    LevelScreenParts parts;
    parts.GoalsUI = _goalsUI;
    if (_scene.TxtMoves)
        parts.TxtMoves = [t = _scene.TxtMoves](int moves) { t->text = std::to_string(moves); };
    const BoardBuild built = SetUpLevel(_session, level, _ease, _boardItems, _goalsGame, _gameMoves,
                                        _gamePlay, this, std::move(parts));
    // After a failure did_BeforeEnter stays set, so AfterExit is needed before another level can
    // be entered.
    if (!built) {
        reportException("level " + std::to_string(data.LevelIdx) + ": " + built.error);
        _in_enter = false;
        co_return;
    }
    _game_over = false;
    if (_scene.TxtLevel) _scene.TxtLevel->text = "Level " + std::to_string(data.LevelIdx);

    if (_scene.Layout) {
        // Cells are stored row by row: on a board 9 wide, cell (3, 2) is index 21. An index past
        // the end of the layer counts as no cell.
        _scene.Layout->CentreBoard([&level](int x, int y) {
            const size_t idx = static_cast<size_t>(y * BOARD_WIDTH + x);
            return idx < level.CellsLayer1.size() && level.CellsLayer1[idx].Layer1 != ECELL_L1_TYPE::NO_CELL;
        });
        // Reads the board's position, so it must follow CentreBoard.
        if (_scene.RoyalBlastPillow)
            _scene.RoyalBlastPillow->UpdateShift(_scene.Layout->Board().localPosition);
        LayoutChanged();
    }

    const BoardCounts& c = built.Counts;
    // The counts found while building the board tell the pool, and the effects below, what this
    // level contains.
    _pool->StartLevel(c.Big9Hit, c.Big4Clrs, c.OnOff, c.OpenClose);
    if (_scene.Effects) {
        EffectsLevelCounts fx;
        fx.balloons = c.Balloons;
        fx.coloredBoxes = c.ColoredBoxes;
        fx.coloredBoxes23 = c.ColoredBoxes23;
        fx.bubbles = c.Bubbles;
        fx.bubbleMakers = c.BubbleMakers;
        fx.spreads = c.Spreads;
        fx.hitAndRescue = c.HitAndRescue;
        fx.twoHits = c.TwoHits;
        fx.wrapJellies = c.WrapJellies;
        fx.big9Hits = c.Big9Hit;
        fx.big4Colors = c.Big4Clrs;
        fx.threeHits = c.ThreeHits;
        fx.strongFish = c.StrongFish;
        fx.sandcastles = c.Sandcastles;
        fx.onOff = c.OnOff;
        fx.metalBoxes = c.MetalBoxes;
        fx.fallingAfterHit = c.FallingAfterHit;
        fx.openClose = c.OpenClose;
        _scene.Effects->StartLevel(fx);
    }
    // The highest row index holding a cell; it stays 0 for a level without cells.
    _topUsedRow = 0;
    for (size_t i = 0; i < level.CellsLayer1.size(); ++i)
        if (level.CellsLayer1[i].Layer1 != ECELL_L1_TYPE::NO_CELL)
            _topUsedRow = std::max(_topUsedRow, static_cast<int>(i) / BOARD_WIDTH);
    // Started as a task of its own and not awaited, so BeforeEnter can finish while _in_enter is
    // still true.
    StartTask(startFlow(built.BrickCells));
}

Core::Task MBGame::startFlow(std::vector<int> bricks) {
    // Pre-level boosts: each chosen kind replaces a random brick.
    MapData& map = DataCenter::Instance().CurrentMapData;
    const EGoods kinds[] = {EGoods::SU_BST_ROCKET, EGoods::SU_BST_BOMB, EGoods::SU_BST_COLORFULL};
    bool placed = false;
    std::string used = "start with ";
    for (const EGoods kind : kinds) {
        // With fewer bricks than chosen boosts, the later kinds in the list are neither taken nor
        // placed.
        if (bricks.empty()) break;
        const auto chosen = map.SUBoost.find(kind);
        if (chosen == map.SUBoost.end() || !chosen->second) continue;
        Good* good = IAP::GetGood(kind);
        if (!good || !good->TryTake()) _bug("subst_cant_t");
        if (good) {
            VBAnalytics::Instance().GameBstUsed(good->AnalyticsName);
            used += std::string(IAP::GoodKey(kind)) + ", ";
        }
        // The upper bound is exclusive: 12 bricks give a pick from 0 to 11. The pick is erased
        // from the list, so two boosters cannot land on the same brick.
        const size_t pick =
            static_cast<size_t>(_session.GameRandom().Range(0, static_cast<int>(bricks.size())));
        const int idx = bricks[pick];
        bricks.erase(bricks.begin() + static_cast<std::ptrdiff_t>(pick));
        // The reverse of the row by row index: on a board 9 wide, 21 becomes x = 3, y = 2.
        const int x = idx % BOARD_WIDTH, y = idx / BOARD_WIDTH;
        ItemPtr booster;
        GPItemsProvider& p = _session.Provider();
        if (kind == EGoods::SU_BST_ROCKET)
            booster = p.ProvideRocket(x, y);
        else if (kind == EGoods::SU_BST_BOMB)
            booster = p.ProvideBomb(x, y);
        else
            booster = p.ProvideColorBall(x, y);
        // The old item is released while the board still holds it, and the check avoids releasing
        // it twice.
        if (const ItemPtr& old = _boardItems.GetAtL1Index(idx); old && !old->IsReleased()) old->Release();
        _boardItems.ReplaceL1(idx, booster);
        placed = true;
    }
    // A frame passes between these boosters and the streak ones, but only if any were placed.
    if (placed) {
        VBAnalytics::Instance().CrashLog(used);
        co_await Core::NextFrame{};
    }
    // Gets only the bricks still left after the picks above.
    co_await streakBoosters(bricks);

    // The input opens last, when the tutorial has been set up and the rules have started the
    // board.
    startTutorial();
    _gamePlay.StartPlayBoard();
    _in_enter = false;
    if (_scene.Music) _scene.Music->PlayGame();
}

void MBGame::boardTapped(int x, int y) {
    // A tap the rules took, or looked at and refused for the cell (it may still start the loss
    // judgement): a replay makes the same taps. Taps refused while the board was busy change
    // nothing and are left out.
    const CommandResult r = _gamePlay.Tap(x, y);
    if (r.Refused != ERefusal::LOCKED && r.Refused != ERefusal::OFF_BOARD) _taps.push_back({x, y});
}

// While a booster is in use the cell is its target: the tap is not recorded in _taps and the
// tutorial is not checked.
void MBGame::cellChosen(int x, int y) {
    if (_boosters->InBoostFlow()) {
        _boosters->BoostClick(x, y);
        return;
    }
    boardTapped(x, y);
    tutorialCheck();
}

// Input is handled before the end check, so a tap that settles the level at once is noticed in the
// same frame.
void MBGame::Update() {
    const Core::Engine* engine = Core::Engine::Current();
    // The mouse is in use, or the board takes no more taps.
    if (_cursorShown && (_game_over || (engine && engine->input().touchBegan()))) showCursor(false);
    // A back press during the entrance is kept for the first frame after it. If that frame cannot
    // use it, the press is dropped further down.
    if (engine && _in_enter && engine->input().backPressed()) _backQueued = true;
    // The tutorial's popup takes Enter and Space for its one button, so the keyboard alone gets past it.
    if (engine && toturial_is_running && !InputHeld &&
        (engine->input().keyPressed(Core::NavKey::Enter) || engine->input().keyPressed(Core::NavKey::Space)))
        toturial_ClearContinueClicked();
    else if (engine && !_in_enter && !_game_over && !InputHeld && !toturial_is_running) {
        const Core::Input& input = engine->input();
        // While a booster waits for its target, the back key and a touch off the board cancel it;
        // otherwise the back key opens the settings.
        const bool back = input.backPressed() || std::exchange(_backQueued, false);
        if (back) {
            if (_boosters->InBoostFlow())
                _boosters->BoostClick(-1, -1);
            else if (OpenSettings) {
                // Leaving here skips the touches, the keys and the end check for this frame; a
                // finished status is still there at the next Update.
                OpenSettings();
                return;
            }
        }
        // A touch a button takes (the bars, the test panel) is not a tap on the board.
        if (input.touchBegan() &&
            !(_scene.Layout && Core::ButtonAt(*engine, _scene.Layout->Camera(), input.position()))) {
            // The pair (-1, -1) stands for no cell and makes the booster flow cancel. Outside a
            // booster flow a touch off the board does nothing.
            if (const auto cell = CellAtScreen(input.position()))
                cellChosen(cell->x, cell->y);
            else if (_boosters->InBoostFlow())
                _boosters->BoostClick(-1, -1);
        }
        // A booster's buy popup or its animation has the keys; the board takes them again for its target.
        if (!_boosters->InBoostFlow() || _boosters->WaitingForTarget()) keyboard(input);
    }
    // Past the entrance a press is taken at once or refused (the tutorial's popup, the level over).
    if (!_in_enter) _backQueued = false;
    // Setting _game_over makes this run once per end; PlayOn clears it, so a level played on can
    // end again.
    if (!_game_over && did_BeforeEnter && !_in_enter) {
        const GamePlay::Status status = _gamePlay.GPStatus;
        if (status == GamePlay::Status::WON || status == GamePlay::Status::LOSE) {
            _game_over = true;
            resetTutorial(); // the level's end has the screen now
            _outcome = status == GamePlay::Status::WON ? Outcome::WON : Outcome::LOST;
            // Called as soon as the rules end, before the popups; OnLevelEnd follows when the end
            // flow is over.
            if (OnRulesEnd) OnRulesEnd(_outcome);
            if (_outcome == Outcome::WON) {
                startWonFlow();
            } else {
                VBAnalytics::Instance().CrashLog("MBGAME:_levelLoseFlow");
                StartTask(lostFlow()); // the music plays on while the offer is up
            }
        }
    }
}

// Both places need the popups: the flows show them, and AfterExit hides them through _scene.
void MBGame::SetEndPopups(ILevelWonPopup* won, ILevelLosePopup* lose) {
    _scene.WonPopup = won;
    _scene.LosePopup = lose;
    _endFlows->SetPopups(won, lose);
}

void MBGame::startWonFlow() {
    if (_scene.Music) _scene.Music->StopGame();
    VBAnalytics::Instance().CrashLog("MBGAME:_wonFlow");
    StartTask(wonFlow());
}

// Handed to the end flows as BookWin, so they choose the moment within the win.
void MBGame::bookWin() {
    // The score already holds the moves left; the report reads the retries before they are cleared.
    syncHandOver();
    VBAnalytics::Instance().LevelWon();
    // With BookProgress off the win is still reported, but the stored retries and opened level
    // stay as they were.
    if (!BookProgress) return;
    VBStorage& records = VBStorage::Instance();
    records.LastLevelRetries.SetValue(0);
    const int maxLevel = DataCenter::Instance().LevelSetData.MaxLevel;
    // With a MaxLevel of 50, an opened level of 41 becomes 42 and 50 stays 50. The feature check
    // below reads the value after this step.
    records.OpenedLevel.SetValue(std::min(records.OpenedLevel.Value + 1, maxLevel));
    _newRbStage = RoyalBlastFeature::Instance().LevelWonAt(records.OpenedLevel.Value);
}

Core::Task MBGame::wonFlow() {
    co_await _endFlows->WonFlow();
    // Copies again, so that changes made to the session after bookWin are in the record before
    // OnLevelEnd runs.
    syncHandOver();
    if (OnLevelEnd) OnLevelEnd(Outcome::WON);
}

Core::Task MBGame::lostFlow() {
    co_await _endFlows->LostFlow();
    // Play goes on in the same session, and a later loss starts a new lostFlow from Update. Only
    // giving up reaches the code below.
    if (_endFlows->StateNow() != LevelEndFlows::EState::GAVE_UP) co_return; // played on
    if (_scene.Music) _scene.Music->StopGame();
    VBAnalytics::Instance().CrashLog("MBGAME:LevelLose");
    syncHandOver();
    if (OnLevelEnd) OnLevelEnd(Outcome::LOST);
}

// Tasks are stopped before anything is taken down, so no flow resumes on a half-emptied board. The
// effects end next, then the cells are cleared, the rules release what they hold, and the pool
// closes the level last.
void MBGame::AfterExit() {
    did_BeforeEnter = false;
    StopAllTasks();
    _TEST_StopMonkeyTest(); // its flags would keep the next level's moves unspent
    resetTutorial();
    showCursor(false);
    if (_scene.Fireworks) _scene.Fireworks->node()->SetActive(false);
    if (_scene.WonPopup) _scene.WonPopup->Hide();
    if (_scene.LosePopup) _scene.LosePopup->Hide();
    if (_scene.Effects) _scene.Effects->EndLevel();
    for (int i = 0; i < _boardItems.L1Length(); ++i)
        _boardItems.InsertL1(i, nullptr);
    _gamePlay.EndOfGameReleaseAll();
    if (_pool) _pool->EndOfLevel();
    if (_scene.Music) _scene.Music->StopGame();
    // Keeps Update idle until the next level has been set up.
    _game_over = true;
}

} // namespace Velbo
