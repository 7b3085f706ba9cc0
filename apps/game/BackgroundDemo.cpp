#include "apps/game/BackgroundDemo.h"

#include "core/Engine.h"
#include "core/Node.h"
#include "game_screen/background/BoardBGScene.h"
#include "game_screen/background/MBBoardBG.h"
#include "game_screen/layout/GameScreenLayout.h"
#include "level/LevelSet.h"

#ifdef VELBO_HAVE_ART
#include "core/Theme.h"
#endif

namespace Velbo::Game {

struct BackgroundDemo::Parts {
    std::unique_ptr<GameScreenLayout> screen;
};

BackgroundDemo::BackgroundDemo() : _parts(std::make_unique<Parts>()) {}
BackgroundDemo::~BackgroundDemo() = default;

std::unique_ptr<BackgroundDemo> BackgroundDemo::Create(Core::Engine& engine, int level, int pixelWidth,
                                                       int pixelHeight, std::string& error) {
    LevelSet set;
    std::string problems;
    set.LogError = [&problems](std::string_view line) { problems = std::string(line); };
    set.GlobalBug = [](std::string_view) {};
    const LevelSet::LoadReport report = set.Load();
    if (!report.Found || set.PlayableCount() == 0) {
        error = "--background-demo: no level set to read" + (problems.empty() ? std::string() : ": " + problems);
        return nullptr;
    }
    const Level lvl = set.GetLevel(level);
    if (lvl.IsEmpty()) {
        error = "--background-demo: level " + std::to_string(level) + " has no cells";
        return nullptr;
    }
    std::unique_ptr<BackgroundDemo> demo(new BackgroundDemo());
    auto& screen = demo->_parts->screen;
    screen = std::make_unique<GameScreenLayout>(&engine, pixelWidth, pixelHeight);
    Core::Colour bg = MBBoardBG().BG;
#ifdef VELBO_HAVE_ART
    bg = Core::Theme::Instance().GetColour("Board.BG", bg);
#endif
    MBBoardBG* board = AddBoardBackground(screen->Board(), bg);
    board->Build(lvl.CellsLayer1);
    screen->CentreBoard([&lvl](int x, int y) {
        const std::size_t i = static_cast<std::size_t>(y * BOARD_WIDTH + x);
        return i < lvl.CellsLayer1.size() && lvl.CellsLayer1[i].Layer1 != ECELL_L1_TYPE::NO_CELL;
    });
    return demo;
}

} // namespace Velbo::Game
