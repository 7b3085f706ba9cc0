/*
 * Draws small SVG texts through the rasterizer and checks pixels, error texts and PNG headers
 * against values worked out by hand. The fixture gives a test its own temporary folder; Write puts
 * an SVG there and returns the look that the test hands to RasterizeSprite, SubstitutedSvg or
 * RasterizeAll. Pixels are read back with At and compared with ExpectNear where blending or
 * rounding may shift a channel. The folder is deleted after the test, so a look from Write is of
 * no use beyond it.
 */
#include "platform/art/SpriteRaster.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <unistd.h>

namespace Velbo::Art {
namespace {

namespace fs = std::filesystem;

// Channels run from 0 to 255, held as int so that they compare and print as numbers.
struct Rgba {
    int r, g, b, a;
};

// Rows have no padding, so a pixel starts at (y * width + x) * 4: in a 64 wide image (6, 32) is
// pixel 2054, byte 8216. x and y must lie inside the image.
Rgba At(const RgbaImage& img, int x, int y) {
    const std::uint8_t* p = &img.pixels[(static_cast<size_t>(y) * img.width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

// Channels are compared one by one without stopping, so a failure shows which of the four are off.
void ExpectNear(Rgba got, Rgba want, int tolerance, const std::string& where) {
    EXPECT_NEAR(got.r, want.r, tolerance) << where;
    EXPECT_NEAR(got.g, want.g, tolerance) << where;
    EXPECT_NEAR(got.b, want.b, tolerance) << where;
    EXPECT_NEAR(got.a, want.a, tolerance) << where;
}

// Small SVG files written for each test.
class SvgFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        // One folder per process and test: other build trees run these tests at the same time.
        _dir = fs::temp_directory_path() / ("velbo-raster-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids are reused, so a run that was killed may have left a folder of this name
        // with old files in it.
        fs::remove_all(_dir);
        fs::create_directories(_dir);
    }
    void TearDown() override { fs::remove_all(_dir); }

    // The temporary stream closes at the end of its statement, so the file is complete before the
    // look is used. Writing a name a second time replaces the file under the same path, which the
    // test of changed files builds on.
    Core::SpriteLook Write(const std::string& name, const std::string& text) {
        const fs::path p = _dir / (name + ".svg");
        std::ofstream(p) << text;
        Core::SpriteLook look;
        look.name = name;
        look.svgPath = p.string();
        return look;
    }

    fs::path _dir;
};

// A disc filling a 10 x 10 document: coloured centre, empty corners; its left half half-transparent.
constexpr const char* kDisc =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10" viewBox="0 0 10 10">
  <circle cx="5" cy="5" r="5" fill="#3366CC"/>
  <rect x="0" y="4" width="2" height="2" fill="#ff8000" fill-opacity="0.5"/>
</svg>)";

// At 64 pixels for 10 units a unit is 6.4 pixels, so pixel (6, 32) lies near (1, 5) in the
// document, where the square covers the disc. Half of ff8000 over 3366cc gives (255 + 51) / 2 =
// 153, (128 + 102) / 2 = 115 and (0 + 204) / 2 = 102, which is the 0x99, 0x73, 0x66 expected
// below.
TEST_F(SvgFixture, ScalesToTheRequestedSizeWithStraightAlpha) {
    RgbaImage img;
    std::string error;
    ASSERT_TRUE(RasterizeSprite(Write("disc", kDisc), 64, 64, img, error)) << error;
    ASSERT_EQ(img.width, 64);
    ASSERT_EQ(img.height, 64);
    ASSERT_EQ(img.pixels.size(), 64u * 64u * 4u);
    ExpectNear(At(img, 32, 32), {0x33, 0x66, 0xcc, 255}, 1, "centre");
    // The corner pixels lie about 7 units from the centre of a disc of radius 5, too far for
    // smoothed edges to reach.
    for (auto [x, y] : {std::pair{0, 0}, {63, 0}, {0, 63}, {63, 63}})
        EXPECT_EQ(At(img, x, y).a, 0) << x << "," << y;
    // Half-transparent orange over blue: the stored colour is the blend, not darkened by alpha.
    ExpectNear(At(img, 6, 32), {0x99, 0x73, 0x66, 255}, 2, "blend");
}

// Cairo stores this fill premultiplied, as about 128, 64, 32 with alpha 128. Dividing by alpha has
// to bring back 255, 128, 64, and the tolerance of 2 covers the rounding on the way there and
// back.
TEST_F(SvgFixture, HalfTransparentPixelsAreNotPremultiplied) {
    RgbaImage img;
    std::string error;
    const auto look = Write("glass", R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4">
      <rect width="4" height="4" fill="#ff8040" fill-opacity="0.5"/></svg>)");
    ASSERT_TRUE(RasterizeSprite(look, 8, 8, img, error)) << error;
    ExpectNear(At(img, 4, 4), {0xff, 0x80, 0x40, 128}, 2, "glass");
}

// With the aspect kept, the disc would be 16 pixels wide in the middle, columns 24 to 39, and
// columns 1 and 62 would be empty.
TEST_F(SvgFixture, StretchesToAnAspectOtherThanTheDocuments) {
    RgbaImage img;
    std::string error;
    ASSERT_TRUE(RasterizeSprite(Write("disc", kDisc), 64, 16, img, error)) << error;
    // The disc becomes an ellipse touching all four sides; the corners stay empty.
    EXPECT_EQ(At(img, 1, 8).a, 255);
    EXPECT_EQ(At(img, 62, 8).a, 255);
    EXPECT_EQ(At(img, 0, 0).a, 0);
}

// "none" is no colour but a valid fill: it switches the orange square off, so the pixel that was a
// blend shows the plain green of the disc.
TEST_F(SvgFixture, SubstitutionRecoloursBeforeParsing) {
    Core::SpriteLook look = Write("disc", kDisc);
    // Case in the file does not matter; a colour not named stays.
    look.substitutions = {{"#3366cc", "#00ff00"}, {"#ff8000", "none"}};
    RgbaImage img;
    std::string error;
    ASSERT_TRUE(RasterizeSprite(look, 64, 64, img, error)) << error;
    ExpectNear(At(img, 32, 32), {0, 255, 0, 255}, 1, "centre");
    ExpectNear(At(img, 6, 32), {0, 255, 0, 255}, 1, "the hidden square");

    std::string svg;
    ASSERT_TRUE(SubstitutedSvg(look, svg, error));
    // The digits 3366 have no upper or lower case, so this finds the old colour in either
    // spelling.
    EXPECT_EQ(svg.find("3366"), std::string::npos);
}

// The colour to replace is the beginning of both strings. A plain text replacement would turn
// "#3366cc80" into "#00000080".
TEST_F(SvgFixture, SubstitutionReplacesWholeColoursOnly) {
    // "#3366cc80" is another colour (with alpha) and "#3366ccd" no colour at all: both stay.
    Core::SpriteLook look = Write("alpha", R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4">
      <rect width="4" height="4" fill="#3366cc80"/><!-- #3366ccd --></svg>)");
    look.substitutions = {{"#3366cc", "#000000"}};
    std::string svg, error;
    ASSERT_TRUE(SubstitutedSvg(look, svg, error));
    EXPECT_NE(svg.find("#3366cc80"), std::string::npos);
    EXPECT_NE(svg.find("#3366ccd"), std::string::npos);
}

// The first look is used for both draws, so an image or text kept by path alone would still come
// out red. Both texts have the same length, so the file size does not give the change away.
TEST_F(SvgFixture, AFileChangedOnDiskIsReadAgain) {
    Core::SpriteLook look = Write("swap", R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4">
      <rect width="4" height="4" fill="#ff0000"/></svg>)");
    RgbaImage img;
    std::string error;
    ASSERT_TRUE(RasterizeSprite(look, 4, 4, img, error)) << error;
    EXPECT_EQ(At(img, 2, 2).r, 255);
    Write("swap", R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4">
      <rect width="4" height="4" fill="#0000ff"/></svg>)");
    // A later stamp than the first write, whatever the file system's clock resolution.
    fs::last_write_time(look.svgPath, fs::last_write_time(look.svgPath) + std::chrono::seconds(2));
    ASSERT_TRUE(RasterizeSprite(look, 4, 4, img, error)) << error;
    EXPECT_EQ(At(img, 2, 2).r, 0);
    EXPECT_EQ(At(img, 2, 2).b, 255);
}

TEST_F(SvgFixture, ErrorsNameTheSpriteAndTheFile) {
    struct Case {
        const char* label;
        Core::SpriteLook look;
        int w, h;
    };
    // "Gone" and gone.svg differ in case so that the path in the message cannot pass for the name.
    // Write builds the path from the name, so the other cases cannot tell the two apart.
    Core::SpriteLook missing;
    missing.name = "Gone";
    missing.svgPath = (_dir / "gone.svg").string();
    const Case cases[] = {
        {"broken", Write("broken", "<svg xmlns='http://www.w3.org/2000/svg'><rect width='2'"), 16, 16},
        {"not svg", Write("text", "just words"), 16, 16},
        {"missing", missing, 16, 16},
        {"zero size", Write("disc", kDisc), 0, 16},
    };
    for (const Case& c : cases) {
        // A fresh image and error for each case, so that nothing left by the one before can
        // satisfy the checks.
        RgbaImage img;
        std::string error;
        EXPECT_FALSE(RasterizeSprite(c.look, c.w, c.h, img, error)) << c.label;
        EXPECT_NE(error.find(c.look.svgPath), std::string::npos) << c.label << ": " << error;
        EXPECT_NE(error.find(c.look.name), std::string::npos) << c.label << ": " << error;
        EXPECT_EQ(img.width, 0) << c.label;
    }
}

// The jobs cycle through disc, green and broken, and their sizes run from 8 to 31, so an image in
// the wrong place shows by its width. Job 4, for example, is the green disc at 12 x 12.
TEST_F(SvgFixture, BatchAnswersInJobOrderAndKeepsErrorsPerJob) {
    const Core::SpriteLook disc = Write("disc", kDisc);
    Core::SpriteLook green = disc;
    green.substitutions = {{"#3366cc", "#00ff00"}};
    const Core::SpriteLook broken = Write("broken", "<svg");
    std::vector<RasterJob> jobs;
    for (int i = 0; i < 24; ++i)
        jobs.push_back({i % 3 == 0 ? disc : (i % 3 == 1 ? green : broken), 8 + i, 8 + i});
    std::vector<std::string> errors;
    const auto images = RasterizeAll(jobs, 4, &errors);
    ASSERT_EQ(images.size(), jobs.size());
    ASSERT_EQ(errors.size(), jobs.size());
    for (int i = 0; i < 24; ++i) {
        // A failed job keeps its place with an empty image, so the results after it do not move
        // up.
        if (i % 3 == 2) {
            EXPECT_EQ(images[i].width, 0);
            EXPECT_NE(errors[i].find("broken"), std::string::npos);
            continue;
        }
        // The same job drawn alone is the reference. The bytes must match exactly: threads may not
        // change the result.
        RgbaImage single;
        std::string error;
        ASSERT_TRUE(RasterizeSprite(jobs[i].look, jobs[i].pixelWidth, jobs[i].pixelHeight, single, error));
        EXPECT_EQ(images[i].width, 8 + i);
        EXPECT_EQ(images[i].pixels, single.pixels) << "job " << i;
        EXPECT_TRUE(errors[i].empty());
    }
}

// Width and height differ so that swapping them would be noticed.
TEST_F(SvgFixture, PngRoundTripKeepsSize) {
    RgbaImage img;
    std::string error;
    ASSERT_TRUE(RasterizeSprite(Write("disc", kDisc), 20, 30, img, error)) << error;
    const std::string png = (_dir / "disc.png").string();
    ASSERT_TRUE(WritePng(img, png, error)) << error;
    std::ifstream in(png, std::ios::binary);
    // A PNG starts with 8 signature bytes, "PNG" at 1 to 3, then the header chunk's length and
    // type; width follows at byte 16 and height at 20. 24 bytes reach just to the end of the
    // height.
    char header[24] = {};
    in.read(header, sizeof header);
    ASSERT_EQ(std::string(header + 1, 3), "PNG");
    // char may be signed: without the cast a byte of 0x80 or more would turn negative and set the
    // higher bits too. Bytes 0, 0, 0, 20 give 20.
    auto be32 = [&](int at) {
        return (static_cast<unsigned char>(header[at]) << 24) |
               (static_cast<unsigned char>(header[at + 1]) << 16) |
               (static_cast<unsigned char>(header[at + 2]) << 8) | static_cast<unsigned char>(header[at + 3]);
    };
    EXPECT_EQ(be32(16), 20);
    EXPECT_EQ(be32(20), 30);
    // The parent folders do not exist, and the error has to name the path that could not be
    // written.
    EXPECT_FALSE(WritePng(img, (_dir / "no" / "such" / "dir.png").string(), error));
    EXPECT_NE(error.find("dir.png"), std::string::npos);
}

} // namespace
} // namespace Velbo::Art
