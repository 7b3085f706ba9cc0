/*
 * Draws a nine by nine board background with holes through the software renderer, saves one frame
 * as a PNG and compares single pixels with the colours expected there. HoledBoard supplies the
 * level, BoardToScreen turns board units into screen coordinates, and Png reads the pixels back.
 * The theme has to load first, because the expected board colour is looked up in it.
 */
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "apps/game/BackgroundDemo.h"
#include "apps/game/tests/PngCheck.h"
#include "core/Camera.h"
#include "core/Colour.h"
#include "core/Engine.h"
#include "core/Theme.h"
#include "level/Level.h"
#include "platform/sdl/SdlWindow.h"

namespace {

// A full board with holes: one inside (4, 4), the top-left corner cell and a notch in the right side.
Velbo::Level HoledBoard() {
    Velbo::Level level;
    level.CellsLayer1.assign(81, Velbo::CellLayer1{Velbo::ECELL_L1_TYPE::RANDOM_BRCIK});
    // Cells are stored row by row from the bottom, index = y * 9 + x: 8 * 9 + 0 = 72 is cell (0,
    // 8), and 6 * 9 + 8 = 62 is cell (8, 6).
    for (int i : {4 * 9 + 4, 8 * 9 + 0, 6 * 9 + 8})
        level.CellsLayer1[static_cast<std::size_t>(i)].Layer1 = Velbo::ECELL_L1_TYPE::NO_CELL;
    return level;
}

using GameTest::Near;
using Shot = GameTest::Png;

TEST(BackgroundDemoShot, CellsHolesAndFrameDrawInTheThemesColours) {
    std::string error;
    const char* assets = std::getenv("VELBO_ASSETS_DIR");
    ASSERT_TRUE(Core::Theme::Instance().Load(assets ? assets : "assets", error)) << error;
    Velbo::Sdl::SdlWindow window;
    Velbo::Sdl::WindowOptions options;
    options.renderer = "software";
    options.fixedStep = true;
    ASSERT_TRUE(window.Open(options, nullptr, error)) << error;
    Core::Engine engine;
    window.Attach(engine);
    auto demo = Velbo::Game::BackgroundDemo::ForCells(engine, HoledBoard(), 540, 960);
    const std::filesystem::path file = std::filesystem::path(VELBO_SCREENSHOT_DIR) / "board-background.png";
    std::filesystem::create_directories(file.parent_path());
    window.RunFrame();
    // The request sits between two frames, and the file is read only after the second one has run.
    window.RequestScreenshot(file.string());
    window.RunFrame();
    ASSERT_EQ(window.screenshotError(), "");
    Shot shot(file.string());
    // This has to stop the test, since a file that fails to load leaves the surface null and the
    // lines below dereference it.
    ASSERT_NE(shot.s, nullptr) << IMG_GetError();
    ASSERT_EQ(shot.s->w, 540);

    const Core::Colour board = Core::Theme::Instance().GetColour("Board.BG", {});
    const Core::Colour screen = demo->Camera().backgroundColor;
    auto at = [&](float x, float y) { return shot.At(demo->BoardToScreen({x, y})); };
    // Cell (x, y) spans x to x + 1 and y to y + 1, so (2.5, 2.5) is the middle of cell (2, 2), and
    // y = 11 lies above the top edge at 9.
    EXPECT_TRUE(Near(at(2.5f, 2.5f), board, "inside cell (2, 2)"));
    EXPECT_TRUE(Near(at(7.5f, 8.5f), board, "inside cell (7, 8)"));
    EXPECT_TRUE(Near(at(4.5f, 4.6f), screen, "the hole at (4, 4)"));
    EXPECT_TRUE(Near(at(0.4f, 8.6f), screen, "the missing corner cell (0, 8)"));
    EXPECT_TRUE(Near(at(8.5f, 6.7f), screen, "the notch at (8, 6)"));
    EXPECT_TRUE(Near(at(4.5f, 11.f), screen, "above the board"));
    // The frame around the outline and the holes is the light edge texture, neither colour above.
    for (auto [x, y, where] :
         {std::tuple{-0.06f, 3.5f, "left strip"}, std::tuple{4.5f, -0.06f, "bottom strip"},
          std::tuple{4.5f, 4.f + 0.2f + 0.06f, "top strip inside the hole"},
          std::tuple{9.06f, 2.5f, "right strip"}}) {
        const Core::Colour c = at(x, y);
        EXPECT_FALSE(Near(c, board, where));
        EXPECT_FALSE(Near(c, screen, where));
        // The three channels sum to at most 3, so more than 1.5 means lighter than mid grey on
        // average.
        EXPECT_GT(c.r + c.g + c.b, 1.5f) << where;
    }
}

} // namespace
