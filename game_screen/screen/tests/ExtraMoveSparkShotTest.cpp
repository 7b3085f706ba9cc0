// The sparks of the magic time, drawn in a window: a level won with moves left sends one spark a
// move from the moves counter to a brick, which turns into a rocket. Pictures of the sparks in
// flight, on a phone and on a landscape window the level was resized to, are kept under
// build/screenshots/sparks for people to look at.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/Camera.h"
#include "core/Engine.h"
#include "core/Node.h"
#include "core/Theme.h"
#include "core/render/SpriteRenderer.h"
#include "economy/RoyalBlastFeature.h"
#include "game_screen/flows/LevelEndFlows.h"
#include "game_screen/layout/GameScreenLayout.h"
#include "game_screen/screen/GameScreen.h"
#include "game_screen/screen/MBGame.h"
#include "game_screen/screen/tests/ScreenWindow.h"
#include "level/DataCenter.h"
#include "platform/sdl/PngFile.h"
#include "platform/sdl/SdlWindow.h"

namespace {

using namespace Velbo;

// Yellow and blue bricks in stripes, and two reds side by side in the bottom-left corner: tapping
// them meets the level's goal with every move but one left.
Level SparkLevel(int moves) {
    Level level;
    level.ActiveColors.RED = level.ActiveColors.YELLOW = level.ActiveColors.BLUE = true;
    level.Moves = static_cast<uint8_t>(moves);
    level.Goals = {{EGOAL::RED_BRICK, 2}};
    level.CellsLayer1.assign(BOARD_CELLS, CellLayer1{ECELL_L1_TYPE::NO_CELL});
    level.CellsLayer2.assign(BOARD_CELLS, CellLayer2{ECELL_L2_TYPE::NO_CELL});
    for (int y = 0; y < BOARD_WIDTH; ++y)
        for (int x = 0; x < BOARD_WIDTH; ++x)
            level.CellsLayer1[static_cast<size_t>(y * BOARD_WIDTH + x)].Layer1 =
                y == 0 && x < 2 ? ECELL_L1_TYPE::RED_BRICK
                : (x + y) % 2   ? ECELL_L1_TYPE::YELLOW_BRICK
                                : ECELL_L1_TYPE::BLUE_BRICK;
    return level;
}

class SparkShots : public ScreenTests::ScreenWindow {
  protected:
    void SetUp() override {
        ScreenWindow::SetUp();
        std::filesystem::create_directories(dir());
    }
    static std::filesystem::path dir() { return std::filesystem::path(VELBO_SCREENSHOT_DIR) / "sparks"; }

    // Starts the level, waits for the board to settle and taps the two reds.
    void WinWithMovesLeft(int moves) {
        MBGame& game = screen->Game();
        game.BookProgress = false; // the player's records stay as they are
        RoyalBlastFeature::Instance().IsOpen = false;
        GameData& data = DataCenter::Instance().CurrentGameData;
        data = GameData{};
        data.Level = SparkLevel(moves);
        data.LevelIdx = 2;
        DataCenter::Instance().CurrentMapData = MapData{};
        game.Seed = 3;
        ASSERT_TRUE(game.StartTask(game.BeforeEnter()).IsValid());
        for (int i = 0; i < 600 && (game.InEnter() || !game.Rules().IsQuiet()); ++i)
            window.RunFrame();
        ASSERT_TRUE(game.Rules().IsQuiet());
        const Core::Vector2 at = window.ToLogical(game.ScreenOfCell(0, 0));
        for (const bool down : {true, false}) {
            SDL_Event e{};
            e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = static_cast<int>(at.x);
            e.button.y = static_cast<int>(at.y);
            SDL_PushEvent(&e);
            window.RunFrame();
        }
        ASSERT_EQ(game.Taps().size(), 1u);
    }
    // The sparks drawn now, in screen pixels.
    std::vector<Core::Vector2> Sparks() {
        std::vector<Core::SpriteRenderer*> all;
        for (Core::Node* root : engine.roots())
            root->GetComponentsInChildren<Core::SpriteRenderer>(all);
        std::vector<Core::Vector2> at;
        for (Core::SpriteRenderer* r : all)
            if (r->sprite == "Particle.Spark" && r->node()->activeInHierarchy()) {
                const Core::Vector3 s = screen->Camera().WorldToScreenPoint(r->node()->position());
                at.push_back({s.x, s.y});
            }
        return at;
    }
    // Frames until a spark has flown `part` of the shortest way from the moves counter to a cell
    // (so it is well on its way whichever brick it goes to), at most two seconds.
    bool SparkPartWay(float part, Core::Vector2& at) {
        const Core::Node* moves = screen->HudNode().Find("TxtMoves");
        for (int i = 0; i < 120; ++i) {
            window.RunFrame();
            const Core::Vector3 m = screen->Camera().WorldToScreenPoint(moves->position());
            for (const Core::Vector2 s : Sparks())
                if (std::hypot(s.x - m.x, s.y - m.y) >= part * minFlight({m.x, m.y})) {
                    at = s;
                    return true;
                }
        }
        return false;
    }
    // The shortest flight to any cell of the board: a spark past `part` of it is well on its way.
    float minFlight(Core::Vector2 from) {
        float best = 1e9f;
        for (int y = 0; y < BOARD_WIDTH; ++y)
            for (int x = 0; x < BOARD_WIDTH; ++x) {
                const Core::Vector2 c = screen->Game().ScreenOfCell(x, y);
                best = std::min(best, std::hypot(c.x - from.x, c.y - from.y));
            }
        return best;
    }
    std::string Take(const std::string& name) {
        const std::string file = (dir() / name).string();
        window.RequestScreenshot(file);
        window.RunFrame();
        EXPECT_EQ(window.screenshotError(), "");
        return file;
    }
    // The spark cores drawn now.
    std::vector<Core::SpriteRenderer*> Cores() {
        std::vector<Core::SpriteRenderer*> all, out;
        for (Core::Node* root : engine.roots())
            root->GetComponentsInChildren<Core::SpriteRenderer>(all);
        for (Core::SpriteRenderer* r : all)
            if (r->sprite == "Particle.Spark" && r->node()->activeInHierarchy()) out.push_back(r);
        return out;
    }
    // Mean change of the colour (0..1) over a small square at a screen point between two pictures.
    static double Change(const Sdl::PngPixels& a, const Sdl::PngPixels& b, Core::Vector2 screenPoint) {
        const int cx = static_cast<int>(screenPoint.x), cy = a.height - 1 - static_cast<int>(screenPoint.y);
        double sum = 0.0;
        int n = 0;
        for (int y = cy - 3; y <= cy + 3; ++y)
            for (int x = cx - 3; x <= cx + 3; ++x) {
                if (x < 0 || y < 0 || x >= a.width || y >= a.height) continue;
                const std::size_t i = (static_cast<std::size_t>(y) * a.width + x) * 4;
                for (int c = 0; c < 3; ++c)
                    sum += std::abs(a.rgba[i + c] - b.rgba[i + c]) / 255.0;
                n += 3;
            }
        return n ? sum / n : 0.0;
    }
    // A picture of the sparks in flight under `name`, and whether each core shows where it flies:
    // the same moment drawn with the cores hidden differs there.
    void ShootSparks(const std::string& name, int w, int h) {
        std::string error;
        Sdl::PngPixels shown, hidden;
        ASSERT_TRUE(Sdl::ReadPng(Take(name), shown, error)) << error;
        // Where the frame just drawn put them.
        const std::vector<Core::Vector2> at = Sparks();
        ASSERT_FALSE(at.empty());
        for (const Core::Vector2 s : at) {
            EXPECT_GT(s.x, 0.f);
            EXPECT_LT(s.x, static_cast<float>(w));
            EXPECT_GT(s.y, 0.f);
            EXPECT_LT(s.y, static_cast<float>(h));
        }
        ASSERT_EQ(shown.width, w);
        ASSERT_EQ(shown.height, h);
        const std::vector<Core::SpriteRenderer*> cores = Cores();
        for (Core::SpriteRenderer* r : cores)
            r->color.a = 0.f;
        ASSERT_TRUE(Sdl::ReadPng(Take("hidden-" + name), hidden, error)) << error;
        for (Core::SpriteRenderer* r : cores)
            r->color.a = 1.f;
        std::filesystem::remove(dir() / ("hidden-" + name));
        for (const Core::Vector2 s : at)
            EXPECT_GT(Change(shown, hidden, s), 0.1) << "no spark drawn at " << s.x << ", " << s.y;
    }
};

TEST_F(SparkShots, LeftoverMovesFlyAsSparksFromTheCounterToTheBoard) {
    WinWithMovesLeft(8);
    Core::Vector2 spark;
    ASSERT_TRUE(SparkPartWay(0.5f, spark)) << "no spark left the moves counter";
    ShootSparks("sparks-540x960.png", 540, 960);
    // The sparks turn bricks into rockets, which fire, and the level ends won.
    for (int i = 0; i < 1200 && screen->Game().Result() != MBGame::Outcome::WON; ++i)
        window.RunFrame();
    EXPECT_EQ(screen->Game().Result(), MBGame::Outcome::WON);
    EXPECT_TRUE(screen->Game().Bugs().empty());
}

// Sparks already flying when the window turns landscape finish on the board as it is now laid out.
TEST_F(SparkShots, SparksInFlightWhenTheWindowTurnsLandscapeLandOnTheNewBoard) {
    WinWithMovesLeft(8);
    Core::Vector2 spark;
    ASSERT_TRUE(SparkPartWay(0.2f, spark));
    std::string error;
    ASSERT_TRUE(window.Resize(1280, 800, error)) << error;
    window.RunFrame();
    ASSERT_EQ(screen->Layout().ScreenSize(), (Core::Vector2Int{1280, 800}));
    ASSERT_TRUE(SparkPartWay(0.5f, spark));
    ShootSparks("sparks-1280x800.png", 1280, 800);
    for (int i = 0; i < 1200 && screen->Game().Result() != MBGame::Outcome::WON; ++i)
        window.RunFrame();
    EXPECT_EQ(screen->Game().Result(), MBGame::Outcome::WON);
    EXPECT_TRUE(screen->Game().Bugs().empty());
}

} // namespace
