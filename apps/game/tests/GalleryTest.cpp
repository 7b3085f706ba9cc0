/*
 * Runs the velbo program through the shell and judges it from outside, by its exit code, its
 * printed text and the screenshots it saves. The screenshot tests read the PNG back and compare
 * pixels with GalleryPalette at places worked out from GalleryMetrics or the window size. The
 * command line tests look only at code and text.
 */
#include <gtest/gtest.h>

#include <SDL_image.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "apps/game/Gallery.h"
#include "apps/game/tests/PngCheck.h"
#include "core/Colour.h"

#ifdef VELBO_HAVE_ART
#include "core/Theme.h"
#endif

namespace {

namespace fs = std::filesystem;

struct Outcome {
    // Stays -1 when the program could not be started or did not exit normally, so it can't be
    // mistaken for a real exit code.
    int code = -1;
    std::string out; // stdout and stderr
};

// The velbo program with no display: dummy video, software renderer, a data folder of its own.
Outcome Velbo(const std::string& args,
              const std::string& env = "SDL_VIDEODRIVER=dummy SDL_RENDER_DRIVER=software") {
    // The process id keeps test programs running side by side out of each other's data, while
    // calls from one process share a folder.
    const fs::path data = fs::temp_directory_path() / ("velbo-game-tests-" + std::to_string(::getpid()));
    fs::create_directories(data);
    // The shell splits args at spaces, which lets one string carry several options. The closing
    // 2>&1 sends error messages into the same pipe as normal output.
    const std::string cmd = "env " + env + " SDL_AUDIODRIVER=dummy VELBO_DATA_DIR=" + data.string() + " " +
                            VELBO_GAME_BINARY + " " + args + " 2>&1";
    Outcome r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 512> buf;
    // Each read takes at most 511 characters; a longer line arrives in pieces that are joined
    // again here. Reading goes on until the program closes its output, and only then is its status
    // collected.
    while (fgets(buf.data(), buf.size(), p))
        r.out += buf.data();
    const int status = pclose(p);
    // pclose returns a wait status, not the exit code, so the code has to be unpacked and exists
    // only after a normal exit.
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

using GameTest::Near;
using GameTest::Png;

class GalleryShot : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
#ifdef VELBO_HAVE_ART
        std::string error;
        const char* assets = std::getenv("VELBO_ASSETS_DIR");
        ASSERT_TRUE(Core::Theme::Instance().Load(assets ? assets : "assets", error)) << error;
#endif
        fs::create_directories(VELBO_SCREENSHOT_DIR);
    }
    static std::string Shot(const char* name) {
        return std::string(VELBO_SCREENSHOT_DIR) + "/" + name;
    }
};

TEST_F(GalleryShot, TheFirstScreenShowsHeaderSectionsAndCardsInTheThemeColours) {
    const std::string file = Shot("gallery.png");
    const Outcome r = Velbo("--gallery --screenshot " + file + " --frames 3");
    ASSERT_EQ(r.code, 0) << r.out;
    Png png(file);
    // A missing or unreadable screenshot leaves the surface null, so the test must stop before any
    // pixel is read.
    ASSERT_TRUE(png.s);
    ASSERT_EQ(png.s->w, 540);
    ASSERT_EQ(png.s->h, 960);
    const Velbo::Game::GalleryColours pal = Velbo::Game::GalleryPalette();
    using M = Velbo::Game::GalleryMetrics;
    EXPECT_TRUE(Near(png.At(6, 600), pal.page, "left margin"));
    EXPECT_TRUE(Near(png.At(530, 20), pal.header, "header bar"));
    // Two rows above the header's bottom edge, which falls within the thin rule.
    EXPECT_TRUE(Near(png.At(270, static_cast<int>(M::headerHeight) - 2), pal.rule, "header rule"));
#ifdef VELBO_HAVE_ART
    // The first card's corner is card colour and its middle holds art that is neither card nor page.
    const int top = static_cast<int>(M::headerHeight + 8 + M::sectionHeight + 4);
    EXPECT_TRUE(Near(png.At(18, top + 2), pal.card, "first card corner"));
    // 60 pixels right and 55 down from the card's corner, well inside its picture.
    const Core::Colour mid = png.At(16 + 60, top + 55);
    EXPECT_FALSE(Near(mid, pal.card, "first card art"));
    EXPECT_FALSE(Near(mid, {1.f, 0.f, 1.f, 1.f}, "first card art"))
        << "the first sprite is a missing-sprite placeholder";
#endif
}

TEST_F(GalleryShot, ScriptedScrollingReachesTheEndOfThePage) {
    const std::string file = Shot("gallery-end.png");
    const fs::path script =
        fs::temp_directory_path() / ("velbo-gallery-end-" + std::to_string(::getpid()) + ".script");
    // The temporary stream closes at the end of this statement, so the whole script is on disk
    // before the program starts. The two frames after the key let the scroll be drawn before the
    // screenshot.
    std::ofstream(script) << "expect-node gallery/header/bar/title\nkey End\nwait-frames 2\nscreenshot "
                          << file << "\nquit\n";
    const Outcome r = Velbo("--gallery --fixed-step --input-script " + script.string());
    ASSERT_EQ(r.code, 0) << r.out;
    Png png(file);
    ASSERT_TRUE(png.s);
    const Velbo::Game::GalleryColours pal = Velbo::Game::GalleryPalette();
    // The page ends in its margin at the bottom of the window; the header stays on top.
    EXPECT_TRUE(Near(png.At(270, 955), pal.page, "bottom margin"));
    // Same pixel as in the first screen's test: the header must not move with the page.
    EXPECT_TRUE(Near(png.At(530, 20), pal.header, "header after scrolling"));
}

TEST(GalleryCli, HelpVersionAndBadOptions) {
    Outcome r = Velbo("--version");
    EXPECT_EQ(r.code, 0);
    EXPECT_NE(r.out.find("velbo "), std::string::npos) << r.out;
    r = Velbo("--help");
    EXPECT_EQ(r.code, 0);
    EXPECT_NE(r.out.find("--input-script"), std::string::npos);
    r = Velbo("--size 12by4");
    // A malformed option value has its own exit code, 2, apart from the 1 of a failing script.
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.out.find("--size 12by4"), std::string::npos) << r.out;
    r = Velbo("--renderer vulkan");
    EXPECT_NE(r.code, 0);
}

TEST(GalleryCli, AFailingScriptLineNamesItsLineAndFailsTheRun) {
    const fs::path script =
        fs::temp_directory_path() / ("velbo-gallery-fail-" + std::to_string(::getpid()) + ".script");
    std::ofstream(script) << "wait-frames 2\nexpect-node gallery/nowhere 0.1\nquit\n";
    const Outcome r = Velbo("--gallery --fixed-step --input-script " + script.string());
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.out.find(script.string() + ":2: expect-node: \"gallery/nowhere\" is not active after 0.1 s"),
              std::string::npos)
        << r.out;
}

} // namespace
