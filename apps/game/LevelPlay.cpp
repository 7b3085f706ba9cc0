/*
 * Runs a single level opened directly and reports how it went, as JSON or as a script of taps.
 * Open builds the screen, wires its callbacks and popups once, then calls start; restart and
 * Replay go through start again on the same screen, so the wiring outlives each attempt. Every
 * attempt rests on _number and _seed. When the rules finish, the board is stored in _rulesEnd, and
 * EndState returns that copy from then on until start clears it.
 */
#include "apps/game/LevelPlay.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

#include <nlohmann/json.hpp>

#include "apps/sim/StateDump.h"
#include "core/Engine.h"
#include "core/Node.h"
#include "core/widgets/RectTransform.h"
#include "economy/EconomyManager.h"
#include "economy/IAP.h"
#include "flow/MBGameSettings.h"
#include "flow/MBLevelLose.h"
#include "flow/MBLevelWon.h"
#include "flow/MBPopups.h"
#include "flow/PopupsScene.h"
#include "flow/main/GameScreenEntry.h"
#include "game_screen/screen/GameScreen.h"
#include "game_screen/screen/HudBuild.h"
#include "game_screen/screen/MBGame.h"
#include "game_screen/sound/MBBGMusic.h"
#include "game_screen/sound/MBSFX.h"
#include "level/DataCenter.h"
#include "level/LevelSet.h"

namespace Velbo::Game {

namespace {

// The shipped level set, read once for the program's run.
const LevelSet* Levels(std::string& error) {
    static LevelSet set;
    static std::string problem;
    static bool loaded = false, ok = false;
    // The flag is set before the load, so a failed load is not tried again; later calls return
    // null with the same message, kept in the static problem.
    if (!loaded) {
        loaded = true;
        set.LogError = [](std::string_view line) { problem = std::string(line); };
        set.GlobalBug = [](std::string_view) {};
        // A set that is found but has no playable level counts as a failure too.
        ok = set.Load().Found && set.PlayableCount() > 0;
    }
    if (!ok) error = "no level set to read" + (problem.empty() ? std::string() : ": " + problem);
    return ok ? &set : nullptr;
}

} // namespace

// Puts the level on the existing screen as a new attempt. The error string must come in empty,
// because any text in it after the game's start is taken as a failure.
bool LevelPlay::start(int number, std::string& error) {
    const LevelSet* set = Levels(error);
    if (!set) return false;
    _number = number;
    _ended = false;
    // EndState returns this string whenever it is not empty, so a leftover one would report the
    // previous attempt.
    _rulesEnd.clear();
    GameData& data = DataCenter::Instance().CurrentGameData;
    // Resets the whole shared session first, so nothing from the last attempt carries over.
    data = GameData{};
    data.Level = set->GetLevel(number);
    data.LevelIdx = number;
    _moves = data.Level->Moves;
    _screen->HideEndCard();
    MBGame& game = _screen->Game();
    game.Seed = _seed;
    std::string* failure = &error;
    game.LogException = [failure](std::string_view what) { *failure = std::string(what); };
    // A valid task is not enough: an exception reported during the start also fails it, and its
    // text wins over the general message below.
    if (!game.StartTask(game.BeforeEnter()).IsValid() || !error.empty()) {
        if (error.empty()) error = "level " + std::to_string(number) + ": the game screen could not start";
        return false;
    }
    // The caller's string may be gone once this returns, so later exceptions go to stderr. The
    // length is passed because a string_view need not end in a null.
    game.LogException = [](std::string_view what) {
        std::fprintf(stderr, "velbo: %.*s\n", int(what.size()), what.data());
    };
    return true;
}

std::unique_ptr<LevelPlay> LevelPlay::Open(Core::Engine& engine, int number, std::uint64_t seed,
                                           int pixelWidth, int pixelHeight, std::string& error) {
    std::unique_ptr<LevelPlay> play(new LevelPlay());
    play->_seed = seed;
    // No boot runs before a level opened directly: grant the starting coins as the boot would.
    EconomyManager::Instance().Init(IAP::DEFAULT_COINS);
    play->_screen = GameScreen::Create(engine, pixelWidth, pixelHeight);
    // The callbacks hold this raw pointer. It stays good when the unique_ptr moves to the caller,
    // since the object itself does not move.
    LevelPlay* self = play.get();
    MBGame& game = play->_screen->Game();
    game.BookProgress = false;
    // The replay's end is the rules' end, before the won flow's closing bonus changes the board.
    game.OnRulesEnd = [self](MBGame::Outcome) { self->_rulesEnd = self->EndState(); };
    game.OnLevelEnd = [self](MBGame::Outcome outcome) {
        // Set before the early return below, so the end is noted whichever of the popup or the end
        // card shows it.
        self->_ended = true;
        const bool won = outcome == MBGame::Outcome::WON;
        // The won popup is up by now and leads on itself.
        if (won && self->wonPopup()) return;
        const std::string score = "Score " + std::to_string(self->_screen->Game().Rules().Score());
        self->_screen->ShowEndCard(won ? "Level Complete!" : "Out of Moves",
                                   won ? score : std::string("So close!"));
    };
    play->buildPopups();
    game.OpenSettings = [self] {
        MBGame& g = self->_screen->Game();
        // Ignored while the board's input is held, so settings do not open over another flow that
        // holds it.
        if (!g.InputHeld) g.StartTask(self->settingsFlow());
    };
    if (!play->start(number, error)) {
        error = "--level " + std::to_string(number) + ": " + error;
        return nullptr;
    }
    return play;
}

void LevelPlay::buildPopups() {
    // The popups hang in the bars' pixel space, centred, over a rectangle the size of the screen
    // in the reference pixels they are drawn in (so they scale with the window as the bars do).
    Core::Node* layer = _screen->HudNode().CreateChild("Popups");
    auto* rt = layer->AddComponent<Core::RectTransform>();
    // With W 720, H 1280 and k 0.5 the rectangle is 1440 by 2560, scaled back to 720 by 1280 and
    // centred at (360, -640).
    _screen->HudLayout().Add([layer, rt](const Hud::Metrics& m) {
        rt->sizeDelta = {m.W / m.k, m.H / m.k};
        layer->localScale = {m.k, m.k, 1.f};
        layer->localPosition = {m.W / 2.f, -m.H / 2.f, 0.f};
    });
    _popups = BuildPopups(layer);
    _popups->Init();
    // A booster tapped with no stock opens the buy popup, the board holding its input meanwhile.
    MBPopups* popups = _popups;
    MBGame* game = &_screen->Game();
    game->BuyGoodFlow = [popups, game](EGoods kind, bool& bought) {
        return popups->BuyGoodFlowHolding(kind, game->InputHeld, bought);
    };
    // A popup that was not built gives a null seam; without the won popup, OnLevelEnd shows the
    // end card instead.
    _screen->Game().SetEndPopups(_popups->LevelWon ? &_popups->LevelWon->Seam() : nullptr,
                                 _popups->LevelLose ? &_popups->LevelLose->Seam() : nullptr);
    if (MBGameSettings* settings = _popups->GameSettings) {
        if (MBSFX::Instance) settings->Sfx = MuteSwitch::Of(*MBSFX::Instance);
        if (MBBGMusic::Instance) settings->Music = MuteSwitch::Of(*MBBGMusic::Instance);
    }
}

// The settings over a level in play; their back button ends the run (no map here).
Core::Task LevelPlay::settingsFlow() {
    // Retry restarts the level and back asks to quit; any other choice leaves the run as it is.
    if (!_popups) co_return;
    MBGameSettings::EState picked{};
    co_await RunLevelSettings(_screen->Game(), *_popups, picked);
    if (picked == MBGameSettings::EState::RETRY)
        restart();
    else if (picked == MBGameSettings::EState::BACK)
        _quitAsked = true;
}

// Leaves the current attempt, then starts the same level with the same seed. AfterExit must come
// first, as start enters the same MBGame again.
void LevelPlay::restart() {
    MBGame& game = _screen->Game();
    game.AfterExit();
    std::string error;
    if (!start(_number, error)) std::fprintf(stderr, "velbo: level %d: %s\n", _number, error.c_str());
}

void LevelPlay::Replay() {
    // Steps the seed with a linear congruential formula that wraps at 64 bits, so a chain of
    // replays can be repeated from the first seed. Seed 0 becomes 1442695040888963407.
    _seed = _seed * 6364136223846793005ull + 1442695040888963407ull;
    restart();
}

int LevelPlay::TapsInLevel() const {
    return static_cast<int>(_screen->Game().Taps().size());
}

bool LevelPlay::BoardQuiet() const {
    return _screen->Game().Rules().IsQuiet();
}

LevelPlay::~LevelPlay() = default;

MBLevelWon* LevelPlay::wonPopup() const {
    return _popups ? _popups->LevelWon : nullptr;
}

// Reads the live game, unlike EndState, which prefers the stored copy. The ordered JSON keeps the
// keys in the order written here.
std::string LevelPlay::Summary() const {
    const MBGame& game = _screen->Game();
    nlohmann::ordered_json j;
    j["level"] = _number;
    j["result"] = game.Result() == MBGame::Outcome::WON    ? "won"
                  : game.Result() == MBGame::Outcome::LOST ? "lost"
                                                           : "playing";
    j["score"] = game.Rules().Score();
    // A level of 30 moves with 12 left reports 18.
    j["moves_used"] = _moves - game.Rules().MovesLeft();
    j["taps"] = static_cast<int>(game.Taps().size());
    return j.dump();
}

// Asks the rules' status, not the game's Result; WAITING_AFTER_NO_MOVES does not count as lost.
bool LevelPlay::RulesLost() const {
    return _screen->Game().Rules().GPStatus == GamePlay::Status::LOSE;
}

Core::Vector2 LevelPlay::CellScreenPoint(int x, int y) const {
    return _screen->Game().ScreenOfCell(x, y);
}

// Gives nothing when no bot is set.
std::optional<BoardBot::Press> LevelPlay::NextPress() {
    if (!_bot) return std::nullopt;
    return _bot->Next(_screen->Game());
}

// Writes the taps in the order the game holds them, a tap at x 3, y 5 becoming "tap 3 5". The
// header carries the current seed, so after Replay it names the new one.
std::string LevelPlay::RecordedScript() const {
    const MBGame& game = _screen->Game();
    std::ostringstream out;
    out << "# recorded by velbo --level " << _number << " --seed " << _seed << "; replay with\n"
        << "# velbo-sim --level " << _number << " --seed " << _seed << " --ease " << game.EaseValue()
        << " --script FILE\n";
    for (const Core::Vector2Int& t : game.Taps())
        out << "tap " << t.x << ' ' << t.y << '\n';
    out << "dump\n";
    return out.str();
}

std::string LevelPlay::EndState() const {
    // OnRulesEnd fills this string by calling EndState itself; it is still empty then, so that
    // call reads the live board.
    if (!_rulesEnd.empty()) return _rulesEnd;
    MBGame& game = _screen->Game();
    const GameData& data = game.Session().Data();
    nlohmann::ordered_json j;
    j["type"] = "state";
    j["level"] = _number;
    const char* status = "IDLE";
    switch (game.Rules().GPStatus) {
    case GamePlay::Status::WAITING_FOR_WIN:
        status = "WAITING_FOR_WIN";
        break;
    case GamePlay::Status::LOSE:
        status = "LOSE";
        break;
    case GamePlay::Status::IDLE:
        status = "IDLE";
        break;
    case GamePlay::Status::WON:
        status = "WON";
        break;
    case GamePlay::Status::WAITING_AFTER_NO_MOVES:
        status = "WAITING_AFTER_NO_MOVES";
        break;
    }
    j["status"] = status;
    j["moves_left"] = data.MovesLeft;
    j["score"] = data.Score;
    auto goals = nlohmann::ordered_json::array();
    // Without a level the goals stay an empty array.
    if (data.Level)
        for (const Goal& g : data.Level->Goals)
            goals.push_back(
                {{"type", std::string(ToString(g.GoalType))}, {"count", static_cast<int>(g.Count)}});
    j["goals"] = goals;
    j["layer1"] = Sim::LayerJson(game.Board(), BoardItems::EBoardLayer::LAYER1);
    j["layer2"] = Sim::LayerJson(game.Board(), BoardItems::EBoardLayer::LAYER2);
    return j.dump();
}

} // namespace Velbo::Game
