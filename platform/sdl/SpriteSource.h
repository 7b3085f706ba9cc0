#pragma once
// Where the window gets sprite sizes and pixels from: the theme and its rasteriser when they are
// built, else nothing (every sprite then draws as the missing-sprite placeholder).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Math.h"

namespace Velbo::Sdl {

struct SpriteInfo {
    Core::Vector2 size{1.f, 1.f}; // natural size: world units, or logical pixels when `pixels`
    bool pixels = false;
    Core::Vector2 pivot{0.5f, 0.5f};
    bool sliced = false;
    float left = 0.f, bottom = 0.f, right = 0.f, top = 0.f; // slice borders in natural pixels
};

// Straight-alpha RGBA bytes, rows top to bottom.
struct Pixels {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
};

struct RasterRequest {
    std::string sprite;
    int width = 0, height = 0;
};

class SpriteSource {
  public:
    virtual ~SpriteSource() = default;
    virtual bool Find(std::string_view sprite, SpriteInfo& out) const = 0;
    virtual bool Rasterize(std::string_view sprite, int width, int height, Pixels& out,
                           std::string& error) const = 0;
    // Many at once on worker threads; results in request order (width 0 for a failure).
    virtual std::vector<Pixels> RasterizeMany(const std::vector<RasterRequest>& requests, int threads) const;
};

// The theme's sprites through the SVG rasteriser; a source that knows nothing when art is not built.
std::unique_ptr<SpriteSource> MakeThemeSpriteSource();

} // namespace Velbo::Sdl
