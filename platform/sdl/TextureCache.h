#pragma once
// Sprite textures at the pixel size they are drawn, rasterised on first use (or ahead, in Prewarm,
// on worker threads) and uploaded once. Up to 160 pixels the size is exact (1:1 copies); larger ones
// are rounded up to steps of about 9 % so a big animated scale does not rasterise every frame, but a
// sprite's first raster, and one drawn at the same size for STABLE_FRAMES frames running, is made at
// the exact size: a scaled copy costs several times an exact one in the software renderer, and the
// large sprites (backgrounds, bars) are the ones that stand still. The least recently used textures
// go when the cache holds more than its byte budget. An unknown sprite draws a magenta placeholder
// and is logged once. Textures without a transparent pixel are known as opaque, so a draw at full
// alpha may copy them without blending; textures of one colour are known with it.
#include <SDL.h>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/sdl/SceneRendererPixels.h"
#include "platform/sdl/SpriteSource.h"

namespace Velbo::Sdl {

class TextureCache {
  public:
    TextureCache(SDL_Renderer* renderer, const SpriteSource& source);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The size a sprite of about this many pixels is rasterised at (at least 1, at most 2048).
    static int Step(float pixels);

    // Frames a sprite is drawn at one inexact size before it gets a raster of that exact size.
    static constexpr int STABLE_FRAMES = 3;

    // Texture of the sprite at about w x h pixels (exact, or rounded with Step: see above). The
    // placeholder stands in for unknown sprites; empty names answer the plain white texture. With
    // worker threads on, a sprite not rasterised yet answers null (draw nothing) while a worker makes
    // it; it is there a frame or two later (a sprite waiting for its exact raster keeps its stepped one).
    SDL_Texture* Get(std::string_view sprite, float width, float height);
    // Every pixel of the texture is fully opaque (a sprite raster, the white texture).
    bool IsOpaque(SDL_Texture* t) const { return _opaque.find(t) != _opaque.end(); }
    // Every pixel of the texture is this one colour (the white texture, plain shades and panels):
    // such a draw is a filled rectangle, far cheaper than a modulated blit in software.
    bool IsUniform(SDL_Texture* t, SDL_Color& colour) const {
        const auto it = _uniform.find(t);
        if (it == _uniform.end()) return false;
        colour = it->second;
        return true;
    }
    // Textures up to KEEP_PIXELS pixels (particles, dots, bricks up to a 1080-wide board's cell)
    // keep a copy of their pixels, which the software draw blends by its own loop (SDL blends,
    // modulates and scales them several times slower).
    static constexpr int KEEP_PIXELS = 136 * 136;
    const ImagePixels* PixelsOf(SDL_Texture* t) const {
        const auto it = _kept.find(t);
        return it == _kept.end() ? nullptr : &it->second;
    }
    // Rasterise on this many worker threads from now on (0: on the caller, at once).
    void SetWorkers(int threads);
    // Rasters queued or done but not uploaded yet.
    int pending() const { return _pending; }
    // Waits for every queued raster and uploads it (before a screenshot).
    void Flush();
    SDL_Texture* White();
    // A soft round dot for particles without a sprite.
    SDL_Texture* Dot();
    bool Known(std::string_view sprite) const;
    const SpriteSource& source() const { return _source; }

    // Rasterises these ahead on worker threads and uploads them.
    void Prewarm(const std::vector<RasterRequest>& requests, int threads);
    // Call once a frame before anything is looked up, and Trim after the frame is drawn.
    void BeginFrame() {
        ++_clock;
        if (_pending > 0) Collect(false);
    }
    void Trim();
    size_t bytes() const { return _bytes; }
    size_t budget = 48u << 20;
    int rasterised = 0; // sprite rasters made so far

  private:
    struct Entry {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        uint64_t used = 0;
    };
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    SDL_Texture* Upload(const Pixels& p);
    // The entry of the sprite at exactly w x h, rasterised (or queued) when missing; null while
    // a worker makes it, the placeholder for an unknown sprite.
    SDL_Texture* Make(std::string_view sprite, int w, int h);
    void Destroy(SDL_Texture* t);
    void Store(const std::string& sprite, int w, int h, const Pixels& p, const std::string& error);
    void Collect(bool wait);
    void Work();
    struct Job {
        std::string sprite;
        int w, h;
        Pixels pixels;
        std::string error;
        bool ok = false;
    };
    std::vector<std::thread> _workers;
    std::mutex _mutex;
    std::condition_variable _wake, _doneCv;
    std::deque<Job> _queue, _done;
    bool _stop = false;
    int _pending = 0;
    std::unordered_set<std::string> _inFlight;      // "name@WxH"
    std::unordered_set<std::string> _firstInFlight; // sprites whose first raster a worker makes
    SDL_Texture* Placeholder();
    Entry* Slot(std::string_view sprite, int w, int h);

    SDL_Renderer* _renderer;
    const SpriteSource& _source;
    std::unordered_map<std::string, std::vector<Entry>, Hash, std::equal_to<>> _sprites;
    std::unordered_set<std::string, Hash, std::equal_to<>> _missing;
    // Sprites drawn at an inexact size: that size and the frames running it was asked for.
    struct Steady {
        int w = 0, h = 0, frames = 0;
        uint64_t last = 0;
    };
    std::unordered_map<std::string, Steady, Hash, std::equal_to<>> _steady;
    std::unordered_set<SDL_Texture*> _opaque;
    std::unordered_map<SDL_Texture*, SDL_Color> _uniform;
    std::unordered_map<SDL_Texture*, ImagePixels> _kept;
    SDL_Texture* _white = nullptr;
    SDL_Texture* _dot = nullptr;
    SDL_Texture* _placeholder = nullptr;
    size_t _bytes = 0;
    uint64_t _clock = 0;
};

} // namespace Velbo::Sdl
