#pragma once
// The game screen played headless: a level built from rows of text, started on a fresh screen,
// with touches on cells and frames run at fixed steps.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Camera.h"
#include "core/Engine.h"
#include "core/Node.h"
#include "economy/RoyalBlastFeature.h"
#include "game_screen/screen/GameScreen.h"
#include "game_screen/screen/MBGame.h"
#include "level/DataCenter.h"
#include "platform/headless/HeadlessPlatform.h"
#include "storage/PreferenceStore.h"

namespace Velbo::ScreenTests {

// Rows written top first: R Y B bricks, '#' a cell that is not there.
inline Level MakeLevel(const std::vector<std::string>& rows, int moves, std::vector<Goal> goals) {
    Level level;
    level.ActiveColors.RED = level.ActiveColors.YELLOW = level.ActiveColors.BLUE = true;
    level.Moves = static_cast<uint8_t>(moves);
    level.Goals = std::move(goals);
    level.CellsLayer1.assign(BOARD_CELLS, CellLayer1{ECELL_L1_TYPE::NO_CELL});
    for (size_t r = 0; r < rows.size(); ++r) {
        const int y = BOARD_WIDTH - 1 - static_cast<int>(r);
        for (int x = 0; x < BOARD_WIDTH && x < static_cast<int>(rows[r].size()); ++x) {
            ECELL_L1_TYPE code = ECELL_L1_TYPE::NO_CELL;
            switch (rows[r][static_cast<size_t>(x)]) {
            case 'R':
                code = ECELL_L1_TYPE::RED_BRICK;
                break;
            case 'Y':
                code = ECELL_L1_TYPE::YELLOW_BRICK;
                break;
            case 'B':
                code = ECELL_L1_TYPE::BLUE_BRICK;
                break;
            default:
                break;
            }
            level.CellsLayer1[static_cast<size_t>(y * BOARD_WIDTH + x)].Layer1 = code;
        }
    }
    return level;
}

// Only the bottom row holds cells: R R Y B. A tap on the reds wins a level of two reds.
inline std::vector<std::string> FourCells() {
    std::vector<std::string> rows(BOARD_WIDTH - 1, "#########");
    rows.push_back("RRYB#####");
    return rows;
}

// Each test process keeps its records (opened level, retries, streak) in a store of its own, so
// tests running side by side never read each other's progress.
inline const bool OwnPreferenceStore = [] {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("velbo-screen-tests-" + std::to_string(getpid()));
    fs::create_directories(dir);
    static const fs::path removeAtExit = dir;
    std::atexit([] {
        std::error_code ec;
        fs::remove_all(removeAtExit, ec);
    });
    return Velbo::Storage::PreferenceStore::SetDefaultFile(dir / "preferences.sqlite3");
}();

class GameScreenFixture : public ::testing::Test {
  protected:
    GameScreenFixture() {
        platform.Attach(engine);
        screen = GameScreen::Create(engine, 540, 960);
        screen->Game().OnLevelEnd = [this](MBGame::Outcome o) { ends.push_back(o); };
    }
    ~GameScreenFixture() override { screen.reset(); }

    void Start(const Level& level, int number = 2) {
        GameData& data = DataCenter::Instance().CurrentGameData;
        data = GameData{};
        data.Level = level;
        data.LevelIdx = number;
        DataCenter::Instance().CurrentMapData = MapData{};
        RoyalBlastFeature::Instance().IsOpen = false; // no streak boosters unless a test asks for them
        ASSERT_TRUE(Game().StartTask(Game().BeforeEnter()).IsValid());
        platform.RunFrames(5);
        ASSERT_FALSE(Game().InEnter());
    }
    MBGame& Game() { return screen->Game(); }
    void TouchCell(int x, int y) {
        const Core::Vector2 at = Game().ScreenOfCell(x, y);
        engine.input().PointerDown(at);
        platform.RunFrame();
        engine.input().PointerUp(at);
        platform.RunFrame();
    }
    // A real click on a node of the bars: press and release over its middle.
    void Click(const Core::Node& n) {
        const Core::Vector3 s = screen->Camera().WorldToScreenPoint(n.position());
        engine.input().PointerDown({s.x, s.y});
        platform.RunFrame();
        engine.input().PointerUp({s.x, s.y});
        platform.RunFrame();
    }
    // Runs frames until cond holds (at most maxFrames); answers whether it came to hold.
    bool RunUntil(const std::function<bool()>& cond, int maxFrames) {
        for (int i = 0; i < maxFrames && !cond(); ++i)
            platform.RunFrame();
        return cond();
    }
    // Taps the first cell (bottom row first) that has a group; false when none has.
    bool TapAnyGroup() {
        for (int y = 0; y < BOARD_WIDTH; ++y)
            for (int x = 0; x < BOARD_WIDTH; ++x)
                if (!Game().Rules().GroupAt(x, y).empty()) {
                    TouchCell(x, y);
                    return true;
                }
        return false;
    }
    void Settle() {
        for (int i = 0; i < 600 && !Game().Rules().IsQuiet(); ++i)
            platform.RunFrame();
        platform.RunFrames(2);
    }

    Core::Engine engine;
    Headless::HeadlessPlatform platform;
    std::unique_ptr<GameScreen> screen;
    std::vector<MBGame::Outcome> ends;
};

} // namespace Velbo::ScreenTests
