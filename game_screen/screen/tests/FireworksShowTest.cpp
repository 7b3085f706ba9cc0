// The fireworks after a win, drawn in a window of each shape a player may have: every rocket rises
// from the bottom middle of the window and bursts, with a flash, in its upper part (10-90 % of the
// width, 50-90 % of the height); the text rises to the middle and falls out again, and the show's
// states come in order. Pictures at the height of the show and of the text are kept under
// build/screenshots/fireworks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "core/Camera.h"
#include "core/Node.h"
#include "core/ParticleSystem.h"
#include "game_screen/flows/MBMagicTimeFireworks.h"
#include "game_screen/layout/GameScreenLayout.h"
#include "game_screen/screen/GameScreen.h"
#include "game_screen/screen/MBGame.h"
#include "game_screen/screen/tests/ScreenWindow.h"
#include "level/DataCenter.h"
#include "platform/sdl/PngFile.h"
#include "platform/sdl/SdlWindow.h"

namespace {

using namespace Velbo;
using EState = MBMagicTimeFireworks::EState;

// Stripes of three colours: a quiet board to darken behind the show.
Level StripedLevel() {
    Level level;
    level.ActiveColors.RED = level.ActiveColors.YELLOW = level.ActiveColors.BLUE = true;
    level.Moves = 10;
    level.Goals = {{EGOAL::RED_BRICK, 5}};
    level.CellsLayer1.assign(BOARD_CELLS, CellLayer1{ECELL_L1_TYPE::NO_CELL});
    level.CellsLayer2.assign(BOARD_CELLS, CellLayer2{ECELL_L2_TYPE::NO_CELL});
    const ECELL_L1_TYPE colours[] = {ECELL_L1_TYPE::RED_BRICK, ECELL_L1_TYPE::YELLOW_BRICK,
                                     ECELL_L1_TYPE::BLUE_BRICK};
    for (int i = 0; i < BOARD_CELLS; ++i)
        level.CellsLayer1[static_cast<size_t>(i)].Layer1 = colours[(i % BOARD_WIDTH + i / BOARD_WIDTH) % 3];
    return level;
}

class FireworksShow : public ScreenTests::ScreenWindow {
  protected:
    void SetUp() override {
        ScreenWindow::SetUp();
        std::filesystem::create_directories(dir());
        MBGame& game = screen->Game();
        game.BookProgress = false;
        GameData& data = DataCenter::Instance().CurrentGameData;
        data = GameData{};
        data.Level = StripedLevel();
        data.LevelIdx = 2;
        DataCenter::Instance().CurrentMapData = MapData{};
        game.Seed = 5;
        ASSERT_TRUE(game.StartTask(game.BeforeEnter()).IsValid());
        for (int i = 0; i < 600 && (game.InEnter() || !game.Rules().IsQuiet()); ++i)
            window.RunFrame();
    }
    static std::filesystem::path dir() { return std::filesystem::path(VELBO_SCREENSHOT_DIR) / "fireworks"; }
    // A node's place in window pixels, y up from the bottom.
    Core::Vector2 OnScreen(const Core::Node& n) {
        const Core::Vector3 s = screen->Camera().WorldToScreenPoint(n.position());
        return {s.x, s.y};
    }
    // Mean brightness (0..1) of a small square around a point (window pixels, y up).
    static double Brightness(const Sdl::PngPixels& png, Core::Vector2 at) {
        const int cx = static_cast<int>(at.x), cy = png.height - 1 - static_cast<int>(at.y);
        double sum = 0.0;
        int n = 0;
        for (int y = cy - 4; y <= cy + 4; ++y)
            for (int x = cx - 4; x <= cx + 4; ++x) {
                if (x < 0 || y < 0 || x >= png.width || y >= png.height) continue;
                const std::size_t i = (static_cast<std::size_t>(y) * png.width + x) * 4;
                sum += (png.rgba[i] + png.rgba[i + 1] + png.rgba[i + 2]) / (3.0 * 255.0);
                ++n;
            }
        return n ? sum / n : 0.0;
    }
};

TEST_F(FireworksShow, RocketsRiseFromTheBottomMiddleAndBurstInTheUpperPartAtEveryShape) {
    struct Shape {
        int w, h;
    };
    for (const Shape shape : {Shape{540, 960}, Shape{1280, 800}, Shape{1920, 1080}}) {
        const std::string name = std::to_string(shape.w) + "x" + std::to_string(shape.h);
        SCOPED_TRACE(name);
        std::string error;
        ASSERT_TRUE(window.Resize(shape.w, shape.h, error)) << error;
        window.RunFrame();
        ASSERT_EQ(screen->Layout().ScreenSize(), (Core::Vector2Int{shape.w, shape.h}));
        const float W = static_cast<float>(shape.w), H = static_cast<float>(shape.h);

        MBMagicTimeFireworks& fw = screen->Fireworks();
        ASSERT_FALSE(fw.FWS.empty());
        fw.node()->SetActive(false);
        fw.node()->SetActive(true);
        std::vector<bool> launched(fw.FWS.size()), burst(fw.FWS.size());
        std::vector<Core::Vector2> rose(fw.FWS.size());
        std::vector<EState> states{fw.State};
        float textTop = -1e9f; // the text's highest middle
        bool shot = false;
        for (int frame = 0; frame < 600 && fw.State != EState::FINISH; ++frame) {
            window.RunFrame();
            if (states.back() != fw.State) {
                states.push_back(fw.State);
                // The text at the middle, about to fall: a picture of it too.
                if (fw.State == EState::TEXT_START_FALLING) {
                    window.RequestScreenshot((dir() / ("text-" + name + ".png")).string());
                    window.RunFrame();
                    EXPECT_EQ(window.screenshotError(), "");
                }
            }
            for (size_t i = 0; i < fw.FWS.size(); ++i) {
                const MBMagicTimeFireworks::FireworksShooting& e = fw.FWS[i];
                if (!launched[i] && e.Shooting->IsPlaying()) {
                    launched[i] = true;
                    rose[i] = OnScreen(*e.Shooting->node());
                }
                if (!burst[i] && e.Firework->IsPlaying()) {
                    burst[i] = true;
                    const Core::Vector2 at = OnScreen(*e.Firework->node());
                    // The rocket's first frame lies early on the line from the bottom middle.
                    const Core::Vector2 up{at.x - W / 2.f, at.y}, first{rose[i].x - W / 2.f, rose[i].y};
                    const float along = (first.x * up.x + first.y * up.y) / (up.x * up.x + up.y * up.y);
                    const float off = std::fabs(first.x * up.y - first.y * up.x) / std::hypot(up.x, up.y);
                    EXPECT_GE(along, 0.f) << "rocket " << i;
                    EXPECT_LT(along, 0.25f) << "rocket " << i;
                    EXPECT_LT(off, 2.f) << "rocket " << i << " off its line from the bottom middle";
                    EXPECT_GE(at.x, 0.1f * W - 1.f) << "burst " << i;
                    EXPECT_LE(at.x, 0.9f * W + 1.f) << "burst " << i;
                    EXPECT_GE(at.y, 0.5f * H - 1.f) << "burst " << i;
                    EXPECT_LE(at.y, 0.9f * H + 1.f) << "burst " << i;
                    EXPECT_TRUE(e.Light->IsPlaying()) << "the flash goes off with the burst " << i;
                    EXPECT_EQ(OnScreen(*e.Light->node()).x, at.x);
                }
            }
            if (fw.TextLevelCompleated->activeInHierarchy())
                textTop = std::max(textTop, OnScreen(*fw.TextLevelCompleated).y);
            // The height of the show: three bursts in the air, the last rockets rising.
            const size_t bursts = static_cast<size_t>(std::count(burst.begin(), burst.end(), true));
            if (!shot && bursts == 3 && fw.FWS[2].Firework->particles().size() > 0) {
                shot = true;
                for (int i = 0; i < 6; ++i)
                    window.RunFrame();
                const std::string file = (dir() / ("fireworks-" + name + ".png")).string();
                window.RequestScreenshot(file);
                window.RunFrame();
                ASSERT_EQ(window.screenshotError(), "");
                Sdl::PngPixels png;
                ASSERT_TRUE(Sdl::ReadPng(file, png, error)) << error;
                ASSERT_EQ(png.width, shape.w);
                // The newest burst is lit against the darkened board.
                EXPECT_GT(Brightness(png, OnScreen(*fw.FWS[2].Firework->node())), 0.4);
                EXPECT_LT(Brightness(png, {W * 0.5f, H * 0.02f}), 0.3) << "the screen is darkened";
            }
        }
        EXPECT_TRUE(shot);
        EXPECT_EQ(states, (std::vector<EState>{EState::IDLE, EState::TEXT_START_FALLING, EState::FINISH}));
        EXPECT_EQ(std::count(launched.begin(), launched.end(), true), static_cast<long>(fw.FWS.size()));
        EXPECT_EQ(std::count(burst.begin(), burst.end(), true), static_cast<long>(fw.FWS.size()));
        // Risen to the middle (easeOutBack overshoots a little), and gone under the bottom at the end.
        EXPECT_GE(textTop, H / 2.f - 1.f);
        EXPECT_LT(textTop, H * 0.65f);
        EXPECT_LT(OnScreen(*fw.TextLevelCompleated).y, 0.f);
    }
}

} // namespace
