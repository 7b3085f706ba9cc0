/*
 * Runs RenderIcons on real files in a scratch folder. One test reads the written PNGs back through
 * cairo and checks their size and a few alpha values; the other feeds a table of bad inputs and
 * checks that each error text names its cause.
 */
#include <gtest/gtest.h>

#include <cairo.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

#include "desktop/IconRender.h"

namespace {

namespace fs = std::filesystem;

// The process id keeps test processes running at the same time apart. Within one process the path
// is the same for each Scratch, so two must not be alive together. Clearing it on construction too
// drops what an earlier run with the same id left behind.
struct Scratch {
    fs::path dir = fs::temp_directory_path() / ("velbo-icon-" + std::to_string(getpid()));
    Scratch() { fs::remove_all(dir); }
    ~Scratch() { fs::remove_all(dir); }
};

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

// On failure cairo returns a surface in an error state, not null, so callers check its status
// before touching pixels.
Surface Load(const fs::path& png) {
    return Surface(cairo_image_surface_create_from_png(png.c_str()), cairo_surface_destroy);
}

// Alpha of the pixel at (x, y), 0 to 255.
int AlphaAt(cairo_surface_t* s, int x, int y) {
    // cairo wants pending drawing flushed before its pixels are read directly. The stride is in
    // bytes, so the row is found on the byte pointer before the cast to 32-bit pixels.
    cairo_surface_flush(s);
    const unsigned char* row = cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
    // In cairo's ARGB32 format alpha is the top eight bits of a native-endian pixel, so the shift
    // works on either byte order.
    return reinterpret_cast<const uint32_t*>(row)[x] >> 24;
}

TEST(Icon, EverySizeIsDrawnInTheHicolorLayoutWithTransparentCornersAndASolidMiddle) {
    Scratch tmp;
    std::string error;
    const int sizes[] = {16, 48, 512};
    ASSERT_TRUE(Velbo::Desktop::RenderIcons(VELBO_ICON_SVG, tmp.dir.string(), "org.velbo.Velbo",
                                            {std::begin(sizes), std::end(sizes)}, error))
        << error;
    for (const int n : sizes) {
        const fs::path png =
            tmp.dir / (std::to_string(n) + "x" + std::to_string(n)) / "apps/org.velbo.Velbo.png";
        Surface s = Load(png);
        // An ASSERT, because the pixel reads below need a loaded image.
        ASSERT_EQ(cairo_surface_status(s.get()), CAIRO_STATUS_SUCCESS) << png;
        EXPECT_EQ(cairo_image_surface_get_width(s.get()), n);
        EXPECT_EQ(cairo_image_surface_get_height(s.get()), n);
        // A rounded tile: the corners are clear, the middle is drawn.
        EXPECT_EQ(AlphaAt(s.get(), 0, 0), 0) << n;
        EXPECT_EQ(AlphaAt(s.get(), n - 1, n - 1), 0) << n;
        EXPECT_EQ(AlphaAt(s.get(), n / 2, n / 2), 255) << n;
        EXPECT_EQ(AlphaAt(s.get(), n / 4, n / 4), 255) << n;
    }
}

TEST(Icon, BadInputIsRefusedWithOneMessageNamingIt) {
    Scratch tmp;
    // Scratch only deletes the folder, and an ofstream does not create missing folders, so it is
    // made here.
    fs::create_directories(tmp.dir);
    const fs::path broken = tmp.dir / "broken.svg";
    // The temporary stream closes at the end of the statement, so the unfinished tag is on disk
    // before RenderIcons reads it.
    std::ofstream(broken) << "<svg xmlns=\"http://www.w3.org/2000/svg\"";
    const fs::path blocked = tmp.dir / "file";
    std::ofstream(blocked) << "x"; // a file where the output folder should be
    struct Case {
        const char* name;
        std::string svg, out, icon;
        int size;
        std::string says;
    };
    const Case cases[] = {
        {"missing svg", (tmp.dir / "none.svg").string(), tmp.dir.string(), "a", 16, "none.svg"},
        {"broken svg", broken.string(), tmp.dir.string(), "a", 16, "broken.svg"},
        {"size 0", VELBO_ICON_SVG, tmp.dir.string(), "a", 0, "icon size 0 is out of range"},
        {"size 2048", VELBO_ICON_SVG, tmp.dir.string(), "a", 2048, "icon size 2048 is out of range"},
        {"name with a slash", VELBO_ICON_SVG, tmp.dir.string(), "../a", 16, "icon name \"../a\""},
        {"output under a file", VELBO_ICON_SVG, blocked.string(), "a", 16, "cannot be made"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(Velbo::Desktop::RenderIcons(c.svg, c.out, c.icon, {c.size}, error)) << c.name;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.name << ": " << error;
    }
}

} // namespace
