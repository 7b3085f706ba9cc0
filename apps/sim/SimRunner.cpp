/*
 * Plays one level by the real rules with no screen, advancing the game only when a caller asks for
 * frames. Impl owns the engine, session, board, goals and rules; the constructor wires them
 * together and starts the board, and the queries read that same state. A move is handed to the
 * rules, and frames then run until the board is quiet. Setup can fail, so Error() must be read
 * before the first move. Ending the level stops the tasks and then releases the items, once,
 * either on request or in the destructor.
 */
#include "apps/sim/SimRunner.h"

#include <algorithm>

#include "apps/sim/EventPrinter.h"
#include "apps/sim/HeadlessItemPresentation.h"
#include "apps/sim/StateDump.h"
#include "board/ItemFactory.h"
#include "board/visual/CellsSource.h"
#include "board/visual/HeadlessVisualPool.h"
#include "core/Component.h"
#include "core/Engine.h"
#include "core/Node.h"
#include "game_screen/layout/GameScreenLayout.h"
#include "gameplay/BoardBuilder.h"
#include "gameplay/GameMove.h"
#include "gameplay/GamePlay.h"
#include "gameplay/GoalsGame.h"
#include "gameplay/LevelSession.h"
#include "gameplay/LevelSetup.h"
#include "gameplay/presentation/NoPresentation.h"

namespace Velbo::Sim {
namespace {

// The component the rules' frame tasks run on, as the game screen is on screen.
class SimScreen final : public Core::Component {};

// Takes the place of a slot on the goals bar: the rules read and write a plain number through it.
struct GoalSlot final : IGoalSlot {
    int value = 0;
    int GoalValue() const override { return value; }
    void SetGoalValue(int v) override { value = v; }
};

const char* StatusName(GamePlay::Status s) {
    switch (s) {
    case GamePlay::Status::WAITING_FOR_WIN:
        return "WAITING_FOR_WIN";
    case GamePlay::Status::LOSE:
        return "LOSE";
    case GamePlay::Status::IDLE:
        return "IDLE";
    case GamePlay::Status::WON:
        return "WON";
    case GamePlay::Status::WAITING_AFTER_NO_MOVES:
        return "WAITING_AFTER_NO_MOVES";
    }
    return "UNKNOWN";
}

// 3600 frames, which is one minute at 60 frames a second.
constexpr int SETTLE_LIMIT_FRAMES = 60 * 60; // 60 s of game time

// Makes a runner's engine the thread's current one for one command and gives the previous one
// back: runners side by side on one thread start their tasks and read the clock of their own.
class EngineScope {
  public:
    // The previous engine is read in the initialiser, before the body replaces it; the other way
    // round the scope would restore its own engine.
    explicit EngineScope(Core::Engine& engine) : _before(Core::Engine::Current()) { engine.MakeCurrent(); }
    ~EngineScope() {
        if (_before) _before->MakeCurrent();
    }
    EngineScope(const EngineScope&) = delete;
    EngineScope& operator=(const EngineScope&) = delete;

  private:
    // Not owned, and null when no engine was current.
    Core::Engine* _before;
};

} // namespace

// The bug callback captures this, and other parts are handed out by address, so an Impl must stay
// where it was made. SimRunner therefore holds it through a pointer.
struct SimRunner::Impl {
    Config config;
    std::string error;
    std::vector<std::string> bugs;
    // The level's events go to this runner's printer only, as the game sends them ("bug_" + code).
    BugReport bug = [this](std::string_view code) {
        // Codes are kept even when events are off and there is no printer, so Bugs() does not
        // depend on that option.
        bugs.emplace_back(code);
        if (printer) {
            const Velbo::Analytics::Parameter lvl{"lvl", config.levelNumber};
            printer->LogEvent("bug_" + std::string(code), std::span(&lvl, 1));
        }
    };

    // Declared in build order; destroyed the other way round, the screen (and its tasks) first.
    std::unique_ptr<EventPrinter> printer;
    LevelSession session;
    Core::Engine engine;
    HeadlessVisualPool pool{bug};
    CellsSource cells{pool, bug};
    std::unique_ptr<Core::Node> screenNode;
    // Owned by screenNode, which must outlive any use of this pointer.
    SimScreen* screen = nullptr;
    std::unique_ptr<HeadlessItemPresentation> itemPresentation;
    std::unique_ptr<ItemEnv> env;
    std::unique_ptr<ItemFactory> factory;
    std::unique_ptr<GameScreenLayout> layout;
    BoardItems board;
    GoalsGame goals;
    GameMove moves;
    // Owns the slots, one for each goal type; the screen parts get plain pointers to them.
    std::map<EGOAL, std::unique_ptr<GoalSlot>> slots;
    GamePlay gp;
    int framesRun = 0;
    bool ended = false;

    // Settling, shuffling and plain frames all run through here, so framesRun counts every one of
    // them.
    void RunFrame() {
        engine.RunFrame();
        ++framesRun;
    }

    void Start() {
        // Seeding comes before the level is set up, so that draws made while building the board
        // already follow config.seed.
        session.Seed(config.seed);
        if (config.events) printer = std::make_unique<EventPrinter>(*config.events);
        auto& data = session.Data();
        data.Level = config.level;
        data.LevelIdx = config.levelNumber;
        data.Score = 0;

        screenNode = std::make_unique<Core::Node>("game");
        screen = screenNode->AddComponent<SimScreen>();
        engine.AddRoot(screenNode.get());
        itemPresentation = std::make_unique<HeadlessItemPresentation>(screen);
        env = std::make_unique<ItemEnv>(ItemEnv{cells, *itemPresentation, bug, &session.GameRandom()});
        factory = std::make_unique<ItemFactory>(*env);
        layout = std::make_unique<GameScreenLayout>(&engine);

        // The factory and the bug reports are in place before SetUpLevel builds the board with
        // them.
        session.Provider().SetItemFactory(factory.get());
        session.SetBugReport(bug);
        board.SetBugReport(bug);
        gp.SetPresentation(&NoGameEffects::Shared(), &NoGameSounds::Shared(), &NoCellHints::Shared());

        LevelScreenParts parts;
        int slotIndex = 0;
        // Goals of the same type share a slot, and slotIndex moves on only for a new type. Three
        // different types therefore stand at x 1.5, 3.5 and 5.5.
        for (const Goal& g : data.Level->Goals) {
            auto& slot = slots[g.GoalType];
            if (slot) continue;
            slot = std::make_unique<GoalSlot>();
            // Where the goals bar stands above the board on a portrait screen.
            slot->BoardPosition = {1.5f + 2.f * static_cast<float>(slotIndex++), BOARD_WIDTH + 2.f};
            parts.GoalsUI[g.GoalType] = slot.get();
        }
        const BoardBuild built =
            SetUpLevel(session, *data.Level, config.ease, board, goals, moves, gp, screen, std::move(parts));
        // On failure the board is never started; only the error text tells the caller.
        if (!built) {
            error = built.error;
            return;
        }
        // The first loop made a slot for each goal type, so the lookup finds one here.
        for (const Goal& g : data.Level->Goals)
            slots[g.GoalType]->value = g.Count;
        const Level& level = *data.Level;
        // Cells are stored row by row. An index past the end counts as no cell, and so does a
        // negative one, which becomes huge as a size_t.
        layout->CentreBoard([&level](int x, int y) {
            const size_t idx = static_cast<size_t>(y * BOARD_WIDTH + x);
            return idx < level.CellsLayer1.size() && level.CellsLayer1[idx].Layer1 != ECELL_L1_TYPE::NO_CELL;
        });
        // The margins are measured after centring, which they depend on, and are set before play
        // starts.
        const MBGameLayout& measured = layout->Layout();
        session.Margins = {measured.CellAboveBoard, measured.CellUnderBoard, measured.CellRightBoard,
                           measured.CellLeftToBoard};
        gp.StartPlayBoard();
    }

    // EndLevel and the destructor both come here; the flag makes the second call do nothing.
    void End() {
        if (ended) return;
        ended = true;
        if (!screen) return;
        // Tasks stop first, so that none is left to run on items released below.
        screen->StopAllTasks();
        gp.EndOfGameReleaseAll();
        // The screen stores none in every cell; what is left goes back to the pools.
        for (int i = 0; i < board.L1Length(); ++i) {
            // The check keeps an item that was already released from going back a second time. The
            // cell is emptied either way.
            if (const ItemPtr& item = board.GetAtL1Index(i); item && !item->IsReleased()) item->Release();
            board.InsertL1(i, nullptr);
        }
        for (int i = 0; i < board.L2Length(); ++i) {
            if (const ItemPtr& item = board.GetAtL2Index(i); item && !item->IsReleased()) item->Release();
            board.InsertL2(i, nullptr);
        }
    }
};

// The config is stored first because Start reads it. The scope makes this runner's engine current
// while the screen and the rules are built.
SimRunner::SimRunner(Config config) : _impl(std::make_unique<Impl>()) {
    _impl->config = std::move(config);
    const EngineScope scope(_impl->engine);
    _impl->Start();
}

// End runs while Impl is still whole. The scope closes before the members are destroyed, so the
// previous engine is current again by then.
SimRunner::~SimRunner() {
    const EngineScope scope(_impl->engine);
    _impl->End();
}

const std::string& SimRunner::Error() const {
    return _impl->error;
}

// Drops the result of Settle; a caller that must know whether the board came to rest uses Touch
// and then Settle.
void SimRunner::Tap(int x, int y) {
    Touch(x, y);
    Settle();
}

// Runs no frame, so what the touch starts goes on only with a later Frames or Settle.
void SimRunner::Touch(int x, int y) {
    const EngineScope scope(_impl->engine);
    _impl->gp.BoardTouchedAt(x, y);
}

// Needs two quiet frames in a row, and a busy one resets the count: quiet, busy, quiet, quiet
// returns after the fourth. At least two frames run even on a still board. False means the limit
// was reached.
bool SimRunner::Settle() {
    int quietFrames = 0;
    for (int n = 0; n < SETTLE_LIMIT_FRAMES; ++n) {
        _impl->RunFrame();
        quietFrames = _impl->gp.IsQuiet() ? quietFrames + 1 : 0;
        if (quietFrames >= 2) return true;
    }
    return false;
}

// Runs exactly n frames whether or not the board is quiet; zero or less runs none.
void SimRunner::Frames(int n) {
    for (int i = 0; i < n; ++i)
        _impl->RunFrame();
}

// False means the rules refused the move, and then no frame runs. True says it was accepted, not
// that the board settled in time.
bool SimRunner::Hammer(int x, int y) {
    const EngineScope scope(_impl->engine);
    if (!_impl->gp.Hammer(x, y)) return false;
    Settle();
    return true;
}

bool SimRunner::Row(int x, int y) {
    const EngineScope scope(_impl->engine);
    if (!_impl->gp.Row(x, y)) return false;
    Settle();
    return true;
}

bool SimRunner::Col(int x, int y) {
    const EngineScope scope(_impl->engine);
    if (!_impl->gp.Column(x, y)) return false;
    Settle();
    return true;
}

bool SimRunner::Shuffle() {
    const EngineScope scope(_impl->engine);
    auto& gp = _impl->gp;
    if (!gp.Shuffle()) return false;
    // The shuffle is waited out by its own test before Settle starts counting quiet frames. Each
    // wait has its own limit, so this can take up to 7200 frames.
    for (int n = 0; n < SETTLE_LIMIT_FRAMES && gp.IsShuffling(); ++n)
        _impl->RunFrame();
    Settle();
    return true;
}

// Runs no frame, unlike the boosters above; the caller settles if needed.
bool SimRunner::BuyMoves() {
    const EngineScope scope(_impl->engine);
    // The game sells moves only on the out-of-moves screen: a level in play or won buys none.
    return static_cast<bool>(_impl->gp.BuyMoves(5));
}

// ordered_json keeps insertion order, so the order of these assignments is the order of the keys
// in the printed line.
nlohmann::ordered_json SimRunner::State() const {
    const auto& data = _impl->session.Data();
    nlohmann::ordered_json j;
    j["type"] = "state";
    j["level"] = _impl->config.levelNumber;
    j["status"] = StatusName(_impl->gp.GPStatus);
    j["moves_left"] = data.MovesLeft;
    j["score"] = data.Score;
    auto goals = nlohmann::ordered_json::array();
    if (data.Level) {
        for (const Goal& g : data.Level->Goals) {
            nlohmann::ordered_json e;
            e["type"] = std::string(ToString(g.GoalType));
            e["count"] = static_cast<int>(g.Count);
            goals.push_back(e);
        }
    }
    j["goals"] = goals;
    j["layer1"] = LayerJson(_impl->board, BoardItems::EBoardLayer::LAYER1);
    j["layer2"] = LayerJson(_impl->board, BoardItems::EBoardLayer::LAYER2);
    return j;
}

bool SimRunner::IsQuiet() const {
    return _impl->gp.IsQuiet();
}
// True only once the status is WON; WAITING_FOR_WIN does not count yet.
bool SimRunner::IsWon() const {
    return _impl->gp.GetStatus() == GamePlay::Status::WON;
}
// WAITING_AFTER_NO_MOVES does not count as lost.
bool SimRunner::IsLost() const {
    return _impl->gp.GetStatus() == GamePlay::Status::LOSE;
}
int SimRunner::MovesLeft() const {
    return _impl->gp.MovesLeft();
}
int SimRunner::Score() const {
    return _impl->gp.Score();
}
int SimRunner::FramesRun() const {
    return _impl->framesRun;
}
int SimRunner::GoalsLeft() const {
    return _impl->gp.GoalsLeft();
}
// This and the next three return references into the runner, valid only while it lives.
const GamePlay& SimRunner::Rules() const {
    return _impl->gp;
}
const BoardItems& SimRunner::Board() const {
    return _impl->board;
}
const GoalsGame& SimRunner::Goals() const {
    return _impl->goals;
}
const LevelSession& SimRunner::Session() const {
    return _impl->session;
}
// Sums the occupied visuals over every kind. Read after EndLevel, it shows whether any were not
// given back.
int SimRunner::VisualsInUse() const {
    int n = 0;
    for (int k = 0; k < EVISUAL_KIND_COUNT; ++k)
        n += _impl->pool.OccupiedCount(static_cast<EVisualKind>(k));
    return n;
}
const std::vector<std::string>& SimRunner::Bugs() const {
    return _impl->bugs;
}
// Empties the board but keeps the runner, so its counters can still be read; the destructor then
// has nothing left to release.
void SimRunner::EndLevel() {
    const EngineScope scope(_impl->engine);
    _impl->End();
}

} // namespace Velbo::Sim
