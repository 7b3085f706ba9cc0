// Two colour balls fired on a full board, drawn in a window: the field darkens the board while its
// glow plays at the tapped cell, then the rings blast the board. The frames are kept under
// build/screenshots for people to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "board/visual/CellsSource.h"
#include "core/Engine.h"
#include "core/Node.h"
#include "core/Theme.h"
#include "core/render/LineRenderer.h"
#include "core/render/SpriteRenderer.h"
#include "game_screen/effects/MBBombAndBomb.h"
#include "game_screen/effects/MBBombAndRocket.h"
#include "game_screen/screen/GameScreen.h"
#include "game_screen/screen/MBGame.h"
#include "game_screen/screen/tests/ComboBoard.h"
#include "game_screen/screen/tests/ScreenWindow.h"
#include "platform/sdl/PngFile.h"
#include "platform/sdl/SdlWindow.h"

namespace {

using namespace Velbo;

struct Shot {
    Sdl::PngPixels png;
    explicit Shot(const std::string& file) {
        std::string error;
        loaded = Sdl::ReadPng(file, png, error);
        EXPECT_TRUE(loaded) << error;
    }
    bool loaded = false;
    // Mean brightness (0..1) of the rectangle x0..x1, y0..y1 (pixels, y down).
    double Brightness(int x0, int y0, int x1, int y1) const {
        double sum = 0.0;
        long n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const auto* p = png.rgba.data() + (static_cast<std::size_t>(y) * png.width + x) * 4;
                sum += (p[0] + p[1] + p[2]) / (3.0 * 255.0);
                ++n;
            }
        return n ? sum / static_cast<double>(n) : 0.0;
    }
};

class ComboWindow : public ScreenTests::ScreenWindow {
  protected:
    std::string Take(const char* name) {
        const std::string file = (std::filesystem::path(VELBO_SCREENSHOT_DIR) / name).string();
        window.RequestScreenshot(file);
        window.RunFrame();
        EXPECT_EQ(window.screenshotError(), "");
        return file;
    }

    // Starts the combination board with `edit` applied to the level, and waits for it to settle.
    template <class Edit> void StartBoard(Edit edit) {
        MBGame& game = screen->Game();
        ScreenTests::SetComboLevel();
        edit(*DataCenter::Instance().CurrentGameData.Level);
        game.Seed = 7;
        ASSERT_TRUE(game.StartTask(game.BeforeEnter()).IsValid());
        for (int i = 0; i < 600 && (game.InEnter() || !game.Rules().IsQuiet()); ++i)
            window.RunFrame();
        ASSERT_TRUE(game.Rules().IsQuiet());
    }
    void SettleAndCheck() {
        MBGame& game = screen->Game();
        for (int i = 0; i < 600 && !game.Rules().IsQuiet(); ++i)
            window.RunFrame();
        EXPECT_TRUE(game.Rules().IsQuiet());
        EXPECT_TRUE(game.Bugs().empty());
    }
    template <class T> std::vector<T*> All() {
        std::vector<T*> out;
        for (Core::Node* root : engine.roots())
            root->GetComponentsInChildren<T>(out);
        return out;
    }
    // The active sprite renderers of the scene showing `sprite`, and where they stand.
    std::vector<Core::Vector3> Drawing(const std::string& sprite) {
        std::vector<Core::Vector3> at;
        for (Core::SpriteRenderer* r : All<Core::SpriteRenderer>())
            if (r->sprite == sprite) at.push_back(r->node()->position());
        return at;
    }
    // The lines drawn now (two points or more), by their texture.
    int LinesDrawn(const std::string& texture) {
        int count = 0;
        for (Core::LineRenderer* l : All<Core::LineRenderer>())
            count += l->texture == texture && l->positions.size() >= 2 ? 1 : 0;
        return count;
    }
};

TEST_F(ComboWindow, TwoColourBallsDarkenTheBoardAndBlastItRingByRing) {
    MBGame& game = screen->Game();
    ScreenTests::SetComboLevel();
    game.Seed = 7;
    ASSERT_TRUE(game.StartTask(game.BeforeEnter()).IsValid());
    for (int i = 0; i < 600 && (game.InEnter() || !game.Rules().IsQuiet()); ++i)
        window.RunFrame();
    ASSERT_TRUE(game.Rules().IsQuiet());
    // The board between the centres of its corner cells, in window pixels (y down).
    const Core::Vector2Int px = window.screenSize();
    const Core::Vector2 lo = game.ScreenOfCell(0, 0),
                        hi = game.ScreenOfCell(BOARD_WIDTH - 1, BOARD_WIDTH - 1);
    const int x0 = static_cast<int>(lo.x), x1 = static_cast<int>(hi.x);
    const int y0 = px.y - static_cast<int>(hi.y), y1 = px.y - static_cast<int>(lo.y);
    ASSERT_LT(x0, x1);
    ASSERT_LT(y0, y1);
    const std::string before = Take("combo-before.png");

    ASSERT_TRUE(game.Rules().Tap(ScreenTests::COMBO_X, ScreenTests::COMBO_Y));
    // The shade is in (0.5 s) and the glow plays: the heaviest frames.
    for (int i = 0; i < 40; ++i)
        window.RunFrame();
    const std::string field = Take("combo-two-colour-balls.png");
    // Rings reach the board's edge 0.1 s apart: a frame once a good part of the board is blasted.
    auto emptied = [&] {
        int n = 0;
        for (int i = 0; i < BOARD_CELLS; ++i)
            n += game.Board().GetAtL1Index(i) ? 0 : 1;
        return n;
    };
    for (int i = 0; i < 300 && emptied() < 25; ++i)
        window.RunFrame();
    ASSERT_GE(emptied(), 25) << "the rings never blasted the board";
    const std::string rings = Take("combo-rings.png");

    const Shot a(before), b(field), c(rings);
    ASSERT_TRUE(a.loaded && b.loaded && c.loaded);
    const double lit = a.Brightness(x0, y0, x1, y1), shaded = b.Brightness(x0, y0, x1, y1);
    // Black at 0.6 over the board leaves 0.4 of it, glow and sparks on top.
    EXPECT_LT(shaded, lit * 0.75) << "the board is not darkened by the field";
    EXPECT_GT(shaded, lit * 0.2) << "the board vanished under the field";
    // Outside the board the bars stay as they were.
    EXPECT_NEAR(a.Brightness(0, 0, px.x, y0 / 2), b.Brightness(0, 0, px.x, y0 / 2), 0.02);
    // Cells blasted ring by ring: the board differs from the lit one.
    EXPECT_GT(std::abs(c.Brightness(x0, y0, x1, y1) - lit), 0.02);
    for (int i = 0; i < 600 && !game.Rules().IsQuiet(); ++i)
        window.RunFrame();
    EXPECT_TRUE(game.Rules().IsQuiet());
    EXPECT_TRUE(game.Bugs().empty());
}

// The window redraws only where a frame's commands changed: each such frame must show what a
// redraw of the whole window shows (blending may round one step apart).
class PartialCheck {
  public:
    explicit PartialCheck(Sdl::SdlWindow& window) : _window(window) {}
    void Frame() {
        const long drawn = _window.stats().drawn;
        _window.RunFrame();
        if (_window.stats().drawn == drawn) return;
        ++frames;
        Sdl::SceneRenderer& scene = _window.scene();
        const Core::Vector2Int px = _window.screenSize();
        if (scene.lastDrawnPixels() < static_cast<long long>(px.x) * px.y) ++partial;
        int w = 0, h = 0;
        ASSERT_TRUE(scene.ReadTarget(_partial, w, h));
        scene.RedrawAll();
        ASSERT_TRUE(scene.ReadTarget(_whole, w, h));
        for (size_t i = 0; i < _whole.size(); ++i)
            if (std::abs(_partial[i] - _whole[i]) > 1) {
                if (++wrong == 1) {
                    const size_t at = i / 4;
                    first = "frame " + std::to_string(frames) + " at (" + std::to_string(at % w) + ", " +
                            std::to_string(at / w) + ") channel " + std::to_string(i % 4) + ": " +
                            std::to_string(_partial[i]) + " drawn in part, " + std::to_string(_whole[i]) +
                            " whole";
                }
                break;
            }
    }
    int frames = 0, partial = 0, wrong = 0;
    std::string first;

  private:
    Sdl::SdlWindow& _window;
    std::vector<unsigned char> _partial, _whole;
};

TEST_F(ComboWindow, FramesRedrawnInPartShowWhatAWholeRedrawShows) {
    PartialCheck check(window);
    MBGame& game = screen->Game();
    // A level start, the two colour balls, then a card opening over the board.
    ScreenTests::SetComboLevel();
    game.Seed = 7;
    ASSERT_TRUE(game.StartTask(game.BeforeEnter()).IsValid());
    for (int i = 0; i < 600 && (game.InEnter() || !game.Rules().IsQuiet()); ++i)
        check.Frame();
    ASSERT_TRUE(game.Rules().Tap(ScreenTests::COMBO_X, ScreenTests::COMBO_Y));
    for (int i = 0; i < 600 && (i < 2 || !game.Rules().IsQuiet()); ++i)
        check.Frame();
    screen->ShowEndCard("Well done", "Level 2");
    for (int i = 0; i < 60; ++i)
        check.Frame();
    EXPECT_EQ(check.wrong, 0) << check.first;
    EXPECT_GT(check.frames, 100);
    // Most frames change a part of the window only.
    EXPECT_GT(check.partial, check.frames / 2);
}

// A cell of the level by board coordinates (y up).
CellLayer1& L1(Level& level, int x, int y) {
    return level.CellsLayer1[static_cast<size_t>(y * BOARD_WIDTH + x)];
}

TEST_F(ComboWindow, RocketHalvesFlyApartAlongTheirRow) {
    constexpr int RX = 2, RY = 2;
    StartBoard([](Level& level) { L1(level, RX, RY).Layer1 = ECELL_L1_TYPE::ROCKET_H; });
    MBGame& game = screen->Game();
    ASSERT_TRUE(game.Rules().Tap(RX, RY));
    std::vector<Core::Vector3> right, left;
    for (int i = 0; i < 120 && (right.empty() || left.empty() || right[0].x - left[0].x < 2.f); ++i) {
        window.RunFrame();
        right = Drawing("RocketRightSprite");
        left = Drawing("RocketLeftSprite");
    }
    ASSERT_EQ(right.size(), 1u) << "the right half is not drawn";
    ASSERT_EQ(left.size(), 1u) << "the left half is not drawn";
    // Both halves on the rocket's row, apart on either side of the start.
    EXPECT_NEAR(right[0].y, left[0].y, 1e-3f);
    EXPECT_GT(right[0].x - left[0].x, 2.f);
    Take("combo-rocket-flight.png");
    SettleAndCheck();
    EXPECT_TRUE(Drawing("RocketRightSprite").empty()) << "a half still shows after the flight";
    EXPECT_TRUE(Drawing("RocketLeftSprite").empty());
}

TEST_F(ComboWindow, ColourBallShowsItselfAndBeamsToItsTargets) {
    // The blue ball above becomes a brick: the red ball fires alone.
    StartBoard([](Level& level) {
        L1(level, ScreenTests::COMBO_X, ScreenTests::COMBO_Y + 1).Layer1 = ECELL_L1_TYPE::YELLOW_BRICK;
    });
    MBGame& game = screen->Game();
    ASSERT_TRUE(game.Rules().Tap(ScreenTests::COMBO_X, ScreenTests::COMBO_Y));
    int beams = 0;
    for (int i = 0; i < 120 && beams < 3; ++i) {
        window.RunFrame();
        beams = LinesDrawn("BeamLine");
    }
    EXPECT_GE(beams, 3) << "the beams to the red bricks are not drawn";
    static const ColorsSprites balls("ColorBallSprites");
    EXPECT_EQ(Drawing(std::string(balls.Get(ECOLOR::RED))).size(), 1u)
        << "the ball is not drawn while it fires";
    Take("combo-colour-ball-beams.png");
    SettleAndCheck();
    EXPECT_EQ(LinesDrawn("BeamLine"), 0) << "beams left on the board";
}

// Boosters merged on the tapped cell spin or shake there, drawn with their own sprites, until they
// blow; none is left once the board is quiet.
TEST_F(ComboWindow, MergedBoostersShowTheirSpritesUntilTheyBlow) {
    struct Case {
        const char* shot;
        ECELL_L1_TYPE tapped, neighbour;
        std::vector<std::string> sprites; // what the effect's own nodes draw
    };
    const Case cases[] = {
        {"combo-bomb-and-rocket.png",
         ECELL_L1_TYPE::BOMB,
         ECELL_L1_TYPE::ROCKET_H,
         {"BombSprite", "RocketHSprite"}},
        {"combo-bomb-pair.png", ECELL_L1_TYPE::BOMB, ECELL_L1_TYPE::BOMB, {"BombSprite", "BombSprite"}},
    };
    constexpr int X = 2, Y = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shot);
        screen.reset();
        const Core::Vector2Int px = window.screenSize();
        screen = GameScreen::Create(engine, px.x, px.y);
        StartBoard([&](Level& level) {
            L1(level, X, Y).Layer1 = c.tapped;
            L1(level, X + 1, Y).Layer1 = c.neighbour;
        });
        ASSERT_TRUE(screen->Game().Rules().Tap(X, Y));
        // What the effects' own nodes draw now.
        auto drawn = [&] {
            std::vector<std::string> out;
            for (Core::SpriteRenderer* r : All<Core::SpriteRenderer>()) {
                const Core::Node* p = r->node()->parent();
                if (p && (p->GetComponent<MBBombAndBomb>() || p->GetComponent<MBBombAndRocket>()))
                    out.push_back(r->sprite);
            }
            std::sort(out.begin(), out.end());
            return out;
        };
        std::vector<std::string> seen;
        for (int i = 0; i < 30 && seen.empty(); ++i) {
            window.RunFrame();
            seen = drawn();
        }
        EXPECT_EQ(seen, c.sprites);
        Take(c.shot);
        SettleAndCheck();
        EXPECT_TRUE(drawn().empty()) << "a merged booster still shows";
    }
}

} // namespace
