/*
 * Answers sprite lookups from the theme when art is built, and with a source that knows no sprite
 * otherwise. MakeThemeSpriteSource picks between the two at compile time, so callers hold a
 * SpriteSource either way. ThemeSource looks the name up in the theme on each call, keeps nothing
 * between calls, and moves the rasteriser's image into a Pixels. A batch keeps request order, with
 * an empty Pixels where a sprite failed.
 */
#include "platform/sdl/SpriteSource.h"

#ifdef VELBO_HAVE_ART
#include "core/Theme.h"
#include "platform/art/SpriteRaster.h"
#endif

namespace Velbo::Sdl {

// Fallback for sources without a batch rasteriser of their own: it works one by one on the calling
// thread and ignores the thread count.
std::vector<Pixels> SpriteSource::RasterizeMany(const std::vector<RasterRequest>& requests, int) const {
    std::vector<Pixels> out(requests.size());
    std::string error;
    // A failed entry is reset, since Rasterize may have written part of it, so width 0 marks the
    // failure. Its error text is dropped.
    for (size_t i = 0; i < requests.size(); ++i)
        if (!Rasterize(requests[i].sprite, requests[i].width, requests[i].height, out[i], error)) out[i] = {};
    return out;
}

namespace {

#ifdef VELBO_HAVE_ART
class ThemeSource final : public SpriteSource {
  public:
    bool Find(std::string_view sprite, SpriteInfo& out) const override {
        const Core::SpriteLook* look = Core::Theme::Instance().FindSprite(sprite);
        if (!look) return false;
        out.size = look->size;
        out.pixels = look->units == Core::SpriteUnits::PIXELS;
        out.pivot = look->pivot;
        // Without a slice the four borders in out are left as the caller passed them, so read them
        // only when sliced is true.
        out.sliced = look->slice.has_value();
        if (look->slice) {
            out.left = look->slice->left;
            out.bottom = look->slice->bottom;
            out.right = look->slice->right;
            out.top = look->slice->top;
        }
        return true;
    }
    bool Rasterize(std::string_view sprite, int width, int height, Pixels& out,
                   std::string& error) const override {
        const Core::SpriteLook* look = Core::Theme::Instance().FindSprite(sprite);
        if (!look) {
            error = "no sprite \"" + std::string(sprite) + "\" in the theme";
            return false;
        }
        Art::RgbaImage img;
        if (!Art::RasterizeSprite(*look, width, height, img, error)) return false;
        out.width = img.width;
        out.height = img.height;
        out.rgba = std::move(img.pixels);
        return true;
    }
    // Unknown sprites get no job, so where maps each job back to its request. For requests A,
    // unknown, C the jobs are A and C and where is {0, 2}: image 1 lands in out[2], and out[1]
    // keeps width 0.
    std::vector<Pixels> RasterizeMany(const std::vector<RasterRequest>& requests,
                                      int threads) const override {
        std::vector<Art::RasterJob> jobs;
        std::vector<size_t> where;
        for (size_t i = 0; i < requests.size(); ++i)
            if (const Core::SpriteLook* look = Core::Theme::Instance().FindSprite(requests[i].sprite)) {
                jobs.push_back({*look, requests[i].width, requests[i].height});
                where.push_back(i);
            }
        std::vector<Art::RgbaImage> images = Art::RasterizeAll(jobs, threads);
        std::vector<Pixels> out(requests.size());
        for (size_t j = 0; j < images.size(); ++j) {
            Pixels& p = out[where[j]];
            p.width = images[j].width;
            p.height = images[j].height;
            p.rgba = std::move(images[j].pixels);
        }
        return out;
    }
};
#else
class NoArt final : public SpriteSource {
  public:
    bool Find(std::string_view, SpriteInfo&) const override { return false; }
    bool Rasterize(std::string_view sprite, int, int, Pixels&, std::string& error) const override {
        error = "no art is built, so no sprite \"" + std::string(sprite) + "\"";
        return false;
    }
};
#endif

} // namespace

std::unique_ptr<SpriteSource> MakeThemeSpriteSource() {
#ifdef VELBO_HAVE_ART
    return std::make_unique<ThemeSource>();
#else
    return std::make_unique<NoArt>();
#endif
}

} // namespace Velbo::Sdl
