#pragma once
// The game screen in a hidden software-rendered window of 540 x 960 at fixed steps, over the
// shipped theme, for tests that look at what is drawn. Pictures go under VELBO_SCREENSHOT_DIR.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "core/Engine.h"
#include "core/Theme.h"
#include "game_screen/screen/GameScreen.h"
#include "platform/sdl/SdlWindow.h"

namespace Velbo::ScreenTests {

class ScreenWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        const char* assets = std::getenv("VELBO_ASSETS_DIR");
        ASSERT_TRUE(Core::Theme::Instance().Load(assets ? assets : "assets", error)) << error;
        ASSERT_TRUE(window.Open(Sdl::WindowOptions::Offscreen(540, 960), nullptr, error)) << error;
        window.Attach(engine);
        const Core::Vector2Int px = window.screenSize();
        screen = GameScreen::Create(engine, px.x, px.y);
    }
    void TearDown() override { screen.reset(); }

    Core::Engine engine;
    Sdl::SdlWindow window;
    std::unique_ptr<GameScreen> screen;
};

} // namespace Velbo::ScreenTests
