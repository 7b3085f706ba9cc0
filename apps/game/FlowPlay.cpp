/*
 * Runs the player's game as two scenes in one host. Open builds the boot scene and gives it a
 * callback; when boot calls that, loadMain builds the main scene, passes it the seed and swaps it
 * into the host. From then on the queries read the main scene's handles, which are null while boot
 * is still up, so each query tests them first. Autoplay adds a bot that is asked for a press only
 * while the game screen is the one shown.
 */
#include "apps/game/FlowPlay.h"

#include <nlohmann/json.hpp>

#include "core/Camera.h"
#include "core/Engine.h"
#include "core/Node.h"
#include "core/widgets/Button.h"
#include "core/widgets/PointerInput.h"
#include "economy/EconomyManager.h"
#include "flow/main/GameScreenEntry.h"
#include "flow/main/MainFlow.h"
#include "flow/main/Startup.h"
#include "flow/main/ZNoDestroyGameObj.h"
#include "flow/map/MBMap.h"
#include "flow/map/MBPlayButton.h"
#include "flow/map/MapScene.h"
#include "game_screen/screen/MBGame.h"
#include "storage/VBStorage.h"

namespace Velbo::Game {

std::unique_ptr<FlowPlay> FlowPlay::Open(Core::Engine& engine, int pixelWidth, int pixelHeight,
                                         std::uint64_t seed) {
    std::unique_ptr<FlowPlay> play(new FlowPlay(engine));
    play->_engine = &engine;
    play->_width = pixelWidth;
    play->_height = pixelHeight;
    play->_seed = seed;
    auto* marker = play->_host.Persistent().AddComponent<ZNoDestroyGameObj>();
    play->_boot = BuildBootScene(pixelWidth, pixelHeight, marker);
    FlowPlay* self = play.get();
    // The callback holds the raw object, not the local unique_ptr: the object stays at the same
    // address when the pointer is returned to the caller.
    play->_boot.Boot->LoadMainScene = [self] { self->loadMain(); };
    play->_host.Load(std::move(play->_boot.Root));
    return play;
}

FlowPlay::~FlowPlay() {
    // The scenes go before the game screen their components drive.
    _host.Load(nullptr);
}

void FlowPlay::loadMain() {
    _main = BuildMainScene(*_engine, _width, _height, BuildMapScreen);
    // Seed and the end-of-level hook are set before the host receives the root, so they are in
    // place when the scene starts.
    _main.Entry->Seed = _seed;
    _main.Entry->OnLevelEnd = [this](MBGame::Outcome) { ++_levelsEnded; };
    _host.Load(std::move(_main.Root));
    // The host has the main scene by now, so the handles into the boot scene are dropped.
    _boot = BootScene();
}

MBGame* FlowPlay::GameShown() const {
    // While a swap is running the flow is busy and this answers null, so the bot presses nothing
    // during a transition.
    if (!_main.Flow || _main.Flow->Current() != _main.Entry || _main.Flow->Busy()) return nullptr;
    return &_main.Entry->Game();
}

Core::Vector2 FlowPlay::CellScreenPoint(int x, int y) const {
    if (!_main.Entry) return {};
    return _main.Entry->Game().ScreenOfCell(x, y);
}

bool FlowPlay::MapTakesPlayTap() const {
    // The swap ends after the cover has faded away, but the map takes taps as soon as it entered.
    if (!_main.Flow || !_main.Map || !_main.Map->node()->activeInHierarchy()) return false;
    auto* map = dynamic_cast<MBMap*>(_main.Map);
    if (!map || !map->IsActive() || !map->CanClickedPlay() || !map->PlayButton || !map->PlayButton->Btn)
        return false;
    // The tap must reach the button: nothing (the cover, a popup) may lie over its middle.
    const Core::Camera* cam = Core::Camera::main();
    if (!cam) return false;
    const Core::Vector3 at = cam->WorldToScreenPoint(map->PlayButton->Btn->node()->position());
    // Compares the button found at that point with the play button itself: another button found
    // there gives false.
    return Core::ButtonAt(*_engine, *cam, {at.x, at.y}) == map->PlayButton->Btn;
}

std::optional<BoardBot::Press> FlowPlay::NextPress() {
    MBGame* game = GameShown();
    if (!_bot || !game) return std::nullopt;
    return _bot->Next(*game);
}

std::string FlowPlay::Summary() const {
    nlohmann::ordered_json j;
    const char* screen = "boot";
    if (_main.Flow) {
        const MBTransitioner* current = _main.Flow->Current();
        screen = !current ? "none" : current == _main.Entry ? "game" : current == _main.Map ? "map" : "other";
    }
    j["screen"] = screen;
    j["opened_level"] = VBStorage::Instance().OpenedLevel.Value;
    j["coins"] = EconomyManager::Instance().Coins();
    j["levels_ended"] = _levelsEnded;
    // Level and result are added only while the game screen is current; on the map the line has
    // just the first four fields.
    if (_main.Entry && _main.Flow && _main.Flow->Current() == _main.Entry) {
        MBGame& game = _main.Entry->Game();
        j["level"] = game.Session().Data().LevelIdx;
        j["result"] = game.Result() == MBGame::Outcome::WON    ? "won"
                      : game.Result() == MBGame::Outcome::LOST ? "lost"
                                                               : "playing";
    }
    return j.dump();
}

} // namespace Velbo::Game
