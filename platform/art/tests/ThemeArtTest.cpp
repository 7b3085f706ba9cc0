// The shipped theme's art against what players need: every sprite draws, bricks show their palette
// colour and each colour its own symbol. Also writes the contact sheet (build/art/contact-sheet.png)
// and a close sample board (build/art/sample-board.png) that a reviewer looks at.
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include "platform/art/ContactSheet.h"
#include "platform/art/SpriteRaster.h"

namespace Velbo::Art {
namespace {

// The sheet's labels go through cairo's font cache; empty it at exit so that leak checkers see only
// what the code under test keeps.
class FontCaches : public ::testing::Environment {
  public:
    // Runs once, after the last test. Cairo's cached fonts hold fontconfig data, so cairo has to
    // let go before fontconfig shuts down.
    void TearDown() override {
        cairo_debug_reset_static_data();
        FcFini();
    }
};
// The registration runs while static objects are initialised, before main starts the tests.
// Googletest owns the environment and deletes it; the pointer is here only to have something to
// initialise.
[[maybe_unused]] ::testing::Environment* const kFontCaches =
    ::testing::AddGlobalTestEnvironment(new FontCaches);

namespace fs = std::filesystem;

// Shares one loaded theme among the tests, since they ask about the same shipped files.
class ShippedTheme : public ::testing::Test {
  protected:
    // Loads the theme once, before the first test of the suite. Without VELBO_ASSETS_DIR the first
    // assertion returns before Load gets a null path.
    static void SetUpTestSuite() {
        const char* assets = std::getenv("VELBO_ASSETS_DIR");
        ASSERT_NE(assets, nullptr);
        std::string error;
        ASSERT_TRUE(Theme().Load(assets, error)) << error;
    }
    // Built on the first call rather than at program start, so it does not depend on the order in
    // which static objects are initialised.
    static Core::Theme& Theme() {
        static Core::Theme theme;
        return theme;
    }
    // EXPECT is used because ASSERT needs a function that returns void. A missing sprite is
    // therefore recorded as a failure and an empty image (width 0, no pixels) is returned.
    static RgbaImage Raster(const std::string& name, int w, int h) {
        const Core::SpriteLook* look = Theme().FindSprite(name);
        RgbaImage img;
        std::string error;
        EXPECT_NE(look, nullptr) << name;
        if (look) {
            EXPECT_TRUE(RasterizeSprite(*look, w, h, img, error)) << error;
        }
        return img;
    }
};

TEST_F(ShippedTheme, EverySpriteDrawsAtItsOnScreenSize) {
    std::vector<RasterJob> jobs;
    for (const std::string& name : Theme().SpriteNames()) {
        const Core::SpriteLook& look = *Theme().FindSprite(name);
        // World sizes are drawn at 58 pixels per unit, pixel sizes as they are. A world sprite 0.5
        // wide becomes 29 pixels; a size that rounds to 0 is raised to 1, because the rasterizer
        // refuses a zero size.
        const float scale = look.units == Core::SpriteUnits::WORLD ? 58.f : 1.f;
        jobs.push_back({look, std::max(1, static_cast<int>(std::lround(look.size.x * scale))),
                        std::max(1, static_cast<int>(std::lround(look.size.y * scale)))});
    }
    std::vector<std::string> errors;
    const auto images = RasterizeAll(jobs, 0, &errors);
    for (size_t i = 0; i < images.size(); ++i) {
        ASSERT_GT(images[i].width, 0) << errors[i];
        bool drawn = false;
        // Starts at byte 3, the alpha of the first pixel, and moves on by whole pixels. One pixel
        // that is not fully transparent is enough.
        for (size_t p = 3; p < images[i].pixels.size() && !drawn; p += 4)
            drawn = images[i].pixels[p] != 0;
        EXPECT_TRUE(drawn) << jobs[i].look.name << " draws nothing";
    }
}

TEST_F(ShippedTheme, BricksShowTheirPaletteColourWithEmptyCorners) {
    const char* palette[] = {"RED", "YELLOW", "PURPLE", "BLUE", "ORANGE", "GREEN"};
    for (const char* c : palette) {
        const RgbaImage img = Raster(std::string("Bricks.") + c, 64, 64);
        // Stops here if the sprite failed, since the sample below indexes into the pixels.
        ASSERT_EQ(img.width, 64);
        const Core::Color want = Theme().GetColour(std::string("Brick.") + c, {});
        // Below the symbol the face has the flat palette colour.
        const std::uint8_t* p = &img.pixels[(static_cast<size_t>(51) * 64 + 32) * 4];
        // Theme colours run from 0 to 1 and pixels from 0 to 255. A channel of 0.2 should read 51,
        // and anything from 48 to 54 passes.
        EXPECT_NEAR(p[0], want.r * 255, 3) << c;
        EXPECT_NEAR(p[1], want.g * 255, 3) << c;
        EXPECT_NEAR(p[2], want.b * 255, 3) << c;
        EXPECT_EQ(p[3], 255) << c;
        for (auto [x, y] : {std::pair{0, 0}, {63, 0}, {0, 63}, {63, 63}})
            EXPECT_EQ(img.pixels[(static_cast<size_t>(y) * 64 + x) * 4 + 3], 0)
                << c << " corner " << x << "," << y;
    }
}

TEST_F(ShippedTheme, EachBrickColourCarriesItsOwnSymbol) {
    // The symbol is the near-white shape on the face; two colours must differ in a good part of it.
    const char* palette[] = {"RED", "YELLOW", "PURPLE", "BLUE", "ORANGE", "GREEN"};
    std::vector<std::vector<bool>> masks;
    for (const char* c : palette) {
        const RgbaImage img = Raster(std::string("Bricks.") + c, 64, 64);
        std::vector<bool> mask(64 * 64);
        int count = 0;
        for (int i = 0; i < 64 * 64; ++i) {
            const std::uint8_t* p = &img.pixels[static_cast<size_t>(i) * 4];
            // All three channels must be high, so a bright face does not count as symbol: a pure
            // yellow of 255, 255, 0 fails on blue. Smoothed edges that fall to 235 or below are
            // left out too.
            mask[i] = p[3] == 255 && p[0] > 235 && p[1] > 235 && p[2] > 235;
            count += mask[i];
        }
        // 4096 / 25 is 163, so a symbol needs at least 164 pixels, about 4 percent of the image.
        EXPECT_GT(count, 64 * 64 / 25) << c << ": no symbol to be seen";
        masks.push_back(std::move(mask));
    }
    // j starts after i, so each pair is compared once and no mask with itself: 15 pairs for six
    // colours.
    for (size_t i = 0; i < masks.size(); ++i)
        for (size_t j = i + 1; j < masks.size(); ++j) {
            // differ counts pixels set in just one of the two masks, either those set in at least
            // one. Two symbols of 400 pixels that share 300 give 200 against 500 / 4 = 125 and
            // pass; sharing 360 they give 80 against 110 and fail.
            int differ = 0, either = 0;
            for (int k = 0; k < 64 * 64; ++k) {
                differ += masks[i][k] != masks[j][k];
                either += masks[i][k] || masks[j][k];
            }
            EXPECT_GT(differ, either / 4) << palette[i] << " and " << palette[j] << " share a symbol";
        }
}

// Slice borders are measured in the SVG's units and the look's size in pixels. Only when both
// sizes agree does a border of 12 units also mean 12 pixels.
TEST_F(ShippedTheme, SlicedSpritesUseTheirPixelSizeAsTheirOwnUnits) {
    for (const std::string& name : Theme().SpriteNames()) {
        const Core::SpriteLook& look = *Theme().FindSprite(name);
        if (!look.slice) continue;
        EXPECT_EQ(look.units, Core::SpriteUnits::PIXELS) << name;
        double w = 0, h = 0;
        std::string error;
        ASSERT_TRUE(SvgSize(look, w, h, error)) << error;
        EXPECT_FLOAT_EQ(static_cast<float>(w), look.size.x) << name;
        EXPECT_FLOAT_EQ(static_cast<float>(h), look.size.y) << name;
        // Opposite borders must leave a middle part to stretch: borders of 20 and 20 on a width of
        // 40 fail.
        EXPECT_LT(look.slice->left + look.slice->right, look.size.x) << name;
        EXPECT_LT(look.slice->bottom + look.slice->top, look.size.y) << name;
    }
}

TEST_F(ShippedTheme, SpritesDrawNoText) {
    // SVG text goes through pango and fontconfig: it would make the art depend on installed fonts,
    // and its font caches outlive the program's FcFini at exit.
    for (const std::string& name : Theme().SpriteNames()) {
        // Searches the text that is really parsed, substitutions included. The match is on the
        // start of the tag, so "<textPath" is caught as well.
        std::string svg, error;
        ASSERT_TRUE(SubstitutedSvg(*Theme().FindSprite(name), svg, error)) << error;
        EXPECT_EQ(svg.find("<text"), std::string::npos) << name;
    }
}

TEST_F(ShippedTheme, ContactSheetIsWritten) {
    const fs::path dir = fs::path(VELBO_BUILD_DIR) / "art";
    fs::create_directories(dir);
    const std::string path = (dir / "contact-sheet.png").string();
    // A sheet from an earlier run would pass the size check even if nothing were written now.
    // Removing a file that is not there is no error.
    fs::remove(path);
    std::string error;
    ASSERT_TRUE(WriteContactSheet(Theme(), path, {}, error)) << error;
    // A nearly blank sheet compresses to very little, so the file size is a rough sign that
    // sprites were drawn.
    EXPECT_GT(fs::file_size(path), 10000u);
    ContactSheetOptions close;
    close.cellPixels = 96;
    close.boardOnly = true;
    ASSERT_TRUE(WriteContactSheet(Theme(), (dir / "sample-board.png").string(), close, error)) << error;
    // Pages of one family each, small enough to look at closely.
    const std::vector<std::pair<const char*, std::vector<std::string>>> pages{
        {"cells",
         {"Bricks", "Hints", "RocketHint", "BombtHint", "ColorballHint", "Rocket", "Bomb", "ColorBall",
          "Multi"}},
        {"obstacles",
         {"Box", "Colored", "Baloon", "Bubble", "Toy", "Two", "Three", "Spread", "Sand", "Wrap", "Strong",
          "Falling", "HitAnd", "OpenClose", "OnOff", "Stand", "Magic"}},
        {"ui", {"Button", "Icon", "Popup", "Boost", "Slider", "Map", "GoalCheck", "Coin", "Gift", "Logo"}},
        {"goals", {"GoalIcon", "Particle", "Edge", "BoardCell", "BrickGlow"}}};
    // The page name becomes part of the file name, so "cells" is written to sheet-cells.png. The
    // first page that fails ends the test.
    for (const auto& [page, prefixes] : pages) {
        ContactSheetOptions o;
        o.prefixes = prefixes;
        ASSERT_TRUE(
            WriteContactSheet(Theme(), (dir / (std::string("sheet-") + page + ".png")).string(), o, error))
            << error;
    }
}

} // namespace
} // namespace Velbo::Art
