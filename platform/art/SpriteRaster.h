#pragma once
// Theme sprites (SVG) to pixels at the size they are drawn on screen, through librsvg and cairo.
// No window and no SDL: the texture cache of the window back end uploads the images.
//
// What a caller may rely on:
// - Pixels are straight (not premultiplied) alpha, bytes R, G, B, A in memory order
//   (SDL_PIXELFORMAT_RGBA32), rows top to bottom, no padding (pixels.size() = 4 * width * height).
// - The SVG's whole document is scaled to fill the requested size (aspect as requested).
// - A look's colour substitutions are applied to the SVG text before it is parsed.
// - Every call is thread-safe; RasterizeAll spreads its jobs over worker threads and answers the
//   images in job order. A job that fails leaves an empty image (width 0) and, when asked, its error.
#include <cstdint>
#include <string>
#include <vector>

#include "core/Theme.h"

namespace Velbo::Art {

struct RgbaImage {
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;
};

struct RasterJob {
    Core::SpriteLook look;
    int pixelWidth = 0;
    int pixelHeight = 0;
};

bool RasterizeSprite(const Core::SpriteLook& look, int pixelWidth, int pixelHeight, RgbaImage& out,
                     std::string& error);

// threads <= 0 uses every core.
std::vector<RgbaImage> RasterizeAll(const std::vector<RasterJob>& jobs, int threads,
                                    std::vector<std::string>* errors = nullptr);

// The SVG text of a look with its substitutions applied (what RasterizeSprite parses).
bool SubstitutedSvg(const Core::SpriteLook& look, std::string& svg, std::string& error);

// The SVG's own size in its user units (what slice borders are measured in).
bool SvgSize(const Core::SpriteLook& look, double& width, double& height, std::string& error);

// Writes an image as PNG.
bool WritePng(const RgbaImage& image, const std::string& path, std::string& error);

} // namespace Velbo::Art
