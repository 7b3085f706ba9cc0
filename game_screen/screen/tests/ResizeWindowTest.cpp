// A level in a real window (dummy video driver, software renderer) while the window is resized
// through the input script: at every shape the board sits whole between the bars, the bars span the
// window, their buttons and counters stay inside them, texts keep their size against the bars, and a
// click on a cell as it is drawn reaches that cell. The pictures are kept under build/screenshots.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "board/BoardGeometry.h"
#include "core/Camera.h"
#include "core/Engine.h"
#include "core/Node.h"
#include "core/Theme.h"
#include "core/widgets/Graphic.h"
#include "game_screen/layout/GameScreenLayout.h"
#include "game_screen/screen/GameScreen.h"
#include "game_screen/screen/MBGame.h"
#include "game_screen/screen/tests/ComboBoard.h"
#include "game_screen/screen/tests/ScreenWindow.h"
#include "platform/sdl/PngFile.h"
#include "platform/sdl/ScriptDriver.h"
#include "platform/sdl/SdlWindow.h"

namespace {

using namespace Velbo;

struct Rect {
    float x = 0.f, y = 0.f, w = 0.f, h = 0.f; // logical pixels, y down
    float right() const { return x + w; }
    float bottom() const { return y + h; }
    bool Inside(const Rect& o, float slack = 1.f) const {
        return x >= o.x - slack && y >= o.y - slack && right() <= o.right() + slack &&
               bottom() <= o.bottom() + slack;
    }
};

std::ostream& operator<<(std::ostream& out, const Rect& r) {
    return out << "(" << r.x << ", " << r.y << ") " << r.w << " x " << r.h;
}

class ResizeWindow : public ScreenTests::ScreenWindow {
  protected:
    void SetUp() override {
        ScreenWindow::SetUp();
        std::filesystem::create_directories(std::filesystem::path(VELBO_SCREENSHOT_DIR) / "resize");
    }

    // Runs script lines through the window's input path to their end; answers the driver's error.
    std::string Run(const std::string& text) {
        Sdl::ScriptDriver driver(window);
        std::string error;
        if (!driver.LoadText(text, "resize.script", error)) return "refused " + error;
        window.Run([&] { driver.BeforeFrame(); });
        return driver.error();
    }
    static std::string ShotPath(const std::string& name) {
        return (std::filesystem::path(VELBO_SCREENSHOT_DIR) / "resize" / name).string();
    }
    Rect RectOf(const std::string& path) {
        Sdl::ScriptDriver driver(window);
        Core::Node* n = driver.FindActive(path);
        float r[4] = {};
        EXPECT_TRUE(n && driver.ScreenRect(*n, r)) << path;
        return {r[0], r[1], r[2], r[3]};
    }
    // A point of the cells' container (cell units) in logical window pixels: where the cells are drawn.
    Core::Vector2 CellsPoint(float x, float y) {
        Core::Node* cells = screen->Layout().Board().Find("CellsContainer");
        EXPECT_NE(cells, nullptr);
        const Core::Vector3 world = cells ? cells->TransformPoint({x, y, 0.f}) : Core::Vector3{};
        const Core::Vector3 s = screen->Camera().WorldToScreenPoint(world);
        return window.ToLogical({s.x, s.y});
    }
    Rect BoardRect() {
        const float side = static_cast<float>(BOARD_WIDTH) * CELL_WORLD_SIZE;
        const Core::Vector2 lo = CellsPoint(0.f, 0.f), hi = CellsPoint(side, side);
        return {lo.x, hi.y, hi.x - lo.x, lo.y - hi.y};
    }
    void Settle() {
        MBGame& game = screen->Game();
        for (int i = 0; i < 600 && (game.InEnter() || !game.Rules().IsQuiet()); ++i)
            window.RunFrame();
        ASSERT_TRUE(game.Rules().IsQuiet());
        EXPECT_TRUE(game.Bugs().empty());
    }
};

TEST_F(ResizeWindow, ALevelFollowsTheWindowBetweenShapesAndItsCellsStillTakeTaps) {
    MBGame& game = screen->Game();
    ScreenTests::SetComboLevel();
    game.Seed = 7;
    ASSERT_TRUE(game.StartTask(game.BeforeEnter()).IsValid());
    Settle();

    const std::string HUD = "GameScreenUI/HUD/";
    float countToBar = -1.f; // the moves counter's text size over the top bar's height, at the start
    struct Shape {
        int w, h;
    };
    // Phone, landscape laptop, a tall window, a wide monitor, and back to the phone.
    const Shape shapes[] = {{540, 960}, {1280, 800}, {800, 1280}, {1920, 1080}, {540, 960}};
    for (const Shape& s : shapes) {
        const std::string name = std::to_string(s.w) + "x" + std::to_string(s.h);
        SCOPED_TRACE(name);
        const std::string shot = ShotPath("level-" + name + ".png");
        ASSERT_EQ(Run("resize " + std::to_string(s.w) + " " + std::to_string(s.h) +
                      "\nwait-frames 2\nscreenshot " + shot + "\n"),
                  "");
        EXPECT_EQ(screen->Layout().ScreenSize(), (Core::Vector2Int{s.w, s.h}));

        const Rect win{0.f, 0.f, static_cast<float>(s.w), static_cast<float>(s.h)};
        const Rect top = RectOf(HUD + "TopBG"), bottom = RectOf(HUD + "BottomBG");
        // The bars run from edge to edge, at the top and at the bottom.
        EXPECT_NEAR(top.x, 0.f, 1.f);
        EXPECT_NEAR(top.w, win.w, 1.f);
        EXPECT_NEAR(top.y, 0.f, 1.f);
        EXPECT_NEAR(bottom.w, win.w, 1.f);
        EXPECT_NEAR(bottom.bottom(), win.h, 1.f);
        // The whole board between them, and it uses the room: as wide as the window allows, or as
        // tall as the room between the bars.
        const Rect board = BoardRect();
        EXPECT_TRUE(board.Inside(win)) << board;
        EXPECT_GE(board.y, top.bottom() - 1.f) << board << " top bar " << top;
        EXPECT_LE(board.bottom(), bottom.y + 1.f) << board << " bottom bar " << bottom;
        EXPECT_GT(std::max(board.w / win.w, board.h / (bottom.y - top.bottom())), 0.9f) << board;
        EXPECT_NEAR(board.x + board.w / 2.f, win.w / 2.f, 1.f); // centred across

        // The counters and goals on the top bar, the boosters on the bottom one.
        for (const char* piece : {"MovesIcon", "TxtMoves", "TxtLevel", "Goals/Goal"})
            EXPECT_TRUE(RectOf(HUD + piece).Inside(top)) << piece << " " << RectOf(HUD + piece);
        Sdl::ScriptDriver driver(window);
        Core::Node* boosts = driver.FindActive(HUD + "Boosts");
        ASSERT_NE(boosts, nullptr);
        ASSERT_EQ(boosts->children().size(), 4u);
        for (Core::Node* b : boosts->children()) {
            float r[4];
            ASSERT_TRUE(driver.ScreenRect(*b, r));
            const Rect button{r[0], r[1], r[2], r[3]};
            EXPECT_TRUE(button.Inside(bottom)) << button << " bottom bar " << bottom;
        }
        // Texts grow with the bars: the counter keeps its size against the top bar.
        auto* moves = driver.FindActive(HUD + "TxtMoves")->GetComponent<Core::Text>();
        ASSERT_NE(moves, nullptr);
        const float ratio = moves->fontSize / top.h; // both in screen pixels
        if (countToBar < 0.f) countToBar = ratio;
        EXPECT_NEAR(ratio, countToBar, 0.01f * countToBar);

        // What the picture shows: the window's size, and the bar's colour out to the window's right
        // edge (a bar left at the old width would show the backdrop there).
        Sdl::PngPixels png;
        std::string error;
        ASSERT_TRUE(Sdl::ReadPng(shot, png, error)) << error;
        ASSERT_EQ(png.width, s.w);
        ASSERT_EQ(png.height, s.h);
        auto pixel = [&](int x, int y) {
            const auto* p = png.rgba.data() + (static_cast<std::size_t>(y) * png.width + x) * 4;
            return std::array<int, 3>{p[0], p[1], p[2]};
        };
        for (const int x : {4, s.w - 5}) {
            const auto bar = pixel(x, static_cast<int>(top.h * 0.5f));
            EXPECT_GT(bar[0], bar[2] + 60) << "the top bar's orange at x " << x;
            const auto low = pixel(x, static_cast<int>(bottom.y + bottom.h * 0.9f));
            EXPECT_GT(low[0], low[2] + 60) << "the bottom bar's orange at x " << x;
        }
    }

    // A click where a cell is drawn reaches that cell, and a resize while its blast and the falls
    // play lets them finish on the new board.
    for (const Core::Vector2Int cell : {Core::Vector2Int{1, 7}, Core::Vector2Int{7, 1}}) {
        const Core::Vector2 at = CellsPoint(cell.x + 0.5f, cell.y + 0.5f);
        const size_t before = game.Taps().size();
        ASSERT_EQ(Run("click " + std::to_string(at.x) + " " + std::to_string(at.y) + "\nresize 1280 800\n"),
                  "");
        ASSERT_EQ(game.Taps().size(), before + 1);
        EXPECT_EQ(game.Taps().back(), cell);
        Settle();
        ASSERT_EQ(Run("resize 800 1280\nwait-frames 1\n"), "");
    }
    ASSERT_EQ(Run("screenshot " + ShotPath("level-after-taps-800x1280.png") + "\n"), "");
}

} // namespace
