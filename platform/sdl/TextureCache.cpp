/*
 * Keeps sprite textures by name and pixel size, and makes missing ones either at once or through
 * worker threads. Get chooses the size, Make finds, queues or rasterises it, and Store uploads the
 * result and adds its bytes. Workers only take jobs from _queue, rasterise them and put them in
 * _done; the textures, _pending and the lookup tables belong to the calling thread, which picks up
 * results in Collect. _clock, advanced by BeginFrame, dates each use so that Trim can drop the
 * oldest.
 */
#include "platform/sdl/TextureCache.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace Velbo::Sdl {

// The source is held by reference and must outlive the cache.
TextureCache::TextureCache(SDL_Renderer* renderer, const SpriteSource& source)
    : _renderer(renderer), _source(source) {}

// Takes effect only while there are no workers: a later call cannot change their number. While
// _workers is empty, Make rasterises on the caller.
void TextureCache::SetWorkers(int threads) {
    if (!_workers.empty()) return;
    for (int i = 0; i < threads; ++i)
        _workers.emplace_back([this] { Work(); });
}

// Rasterises outside the lock, so several jobs can run at once and the caller can go on queueing.
// On stop, jobs still in the queue are dropped.
void TextureCache::Work() {
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(_mutex);
            _wake.wait(lock, [&] { return _stop || !_queue.empty(); });
            if (_stop) return;
            job = std::move(_queue.front());
            _queue.pop_front();
        }
        job.ok = _source.Rasterize(job.sprite, job.w, job.h, job.pixels, job.error) && job.pixels.width > 0;
        std::lock_guard<std::mutex> lock(_mutex);
        _done.push_back(std::move(job));
        _doneCv.notify_all();
    }
}

void TextureCache::Collect(bool wait) {
    std::deque<Job> done;
    {
        std::unique_lock<std::mutex> lock(_mutex);
        // _pending counts jobs queued, running and done but not collected, so the wait ends when
        // all of them have reached _done.
        if (wait) _doneCv.wait(lock, [&] { return static_cast<int>(_done.size()) >= _pending; });
        done.swap(_done);
    }
    for (Job& j : done) {
        --_pending;
        // The key must be spelt exactly as in Make, or that size could never be queued again.
        _inFlight.erase(j.sprite + "@" + std::to_string(j.w) + "x" + std::to_string(j.h));
        _firstInFlight.erase(j.sprite);
        Store(j.sprite, j.w, j.h, j.ok ? j.pixels : Pixels{}, j.ok ? std::string() : j.error);
    }
}

void TextureCache::Flush() {
    if (_pending > 0) Collect(true);
}

// A failed raster marks the whole sprite as missing, whatever the size, and is logged only the
// first time. A failed upload is not recorded, so a later request tries again.
void TextureCache::Store(const std::string& sprite, int w, int h, const Pixels& p, const std::string& error) {
    if (p.width <= 0) {
        if (_missing.insert(sprite).second)
            std::fprintf(stderr, "velbo: sprite \"%s\" drawn as a placeholder: %s\n", sprite.c_str(),
                         error.c_str());
        return;
    }
    SDL_Texture* t = Upload(p);
    if (!t) return;
    ++rasterised;
    // Filed under the size asked for, which is what Slot compares. The bytes use the same numbers
    // that Trim later subtracts.
    _sprites[sprite].push_back({t, w, h, _clock});
    _bytes += static_cast<size_t>(w) * h * 4;
}

TextureCache::~TextureCache() {
    {
        // The flag is set under the mutex so that a worker about to sleep cannot miss the wake-up.
        // The joins come before anything the workers use is destroyed.
        std::lock_guard<std::mutex> lock(_mutex);
        _stop = true;
    }
    _wake.notify_all();
    for (std::thread& t : _workers)
        t.join();
    for (auto& [name, list] : _sprites)
        for (Entry& e : list)
            Destroy(e.texture);
    for (SDL_Texture* t : {_white, _dot, _placeholder})
        if (t) Destroy(t);
}

int TextureCache::Step(float pixels) {
    // Written as a negated comparison so that NaN gives 1 as well as zero and negative sizes.
    if (!(pixels > 1.f)) return 1;
    if (pixels >= 2048.f) return 2048;
    // Up to 160 pixels (cells, icons, buttons) exactly the drawn size, so they are copied 1:1;
    // above that eight steps per doubling.
    if (pixels <= 160.f) return static_cast<int>(std::lround(pixels));
    // For 200 pixels, 8 * log2 is about 61.15, rounded up to 62, and 2^(62/8) gives 215. The small
    // subtraction keeps a size already on a step there: without it, a rounding error at 256 could
    // lift 64 to 65 and give 279.
    const float k = std::ceil(8.f * std::log2(pixels) - 1e-4f);
    return std::min(2048, static_cast<int>(std::lround(std::exp2(k / 8.f))));
}

// Expects width * height * 4 bytes in p. Besides the texture it records what the draw code asks
// about later: whether it is opaque, whether it has one colour, and a copy of small images.
SDL_Texture* TextureCache::Upload(const Pixels& p) {
    SDL_Texture* t =
        SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, p.width, p.height);
    if (!t) return nullptr;
    SDL_UpdateTexture(t, nullptr, p.rgba.data(), p.width * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    bool opaque = !p.rgba.empty();
    for (size_t i = 3; opaque && i < p.rgba.size(); i += 4)
        opaque = p.rgba[i] == 255;
    if (opaque) _opaque.insert(t);
    bool uniform = !p.rgba.empty();
    for (size_t i = 4; uniform && i < p.rgba.size(); i += 4)
        uniform = std::memcmp(&p.rgba[i], p.rgba.data(), 4) == 0;
    if (uniform) _uniform[t] = {p.rgba[0], p.rgba[1], p.rgba[2], p.rgba[3]};
    if (p.width * p.height <= KEEP_PIXELS) {
        ImagePixels& kept = _kept[t];
        kept.width = p.width;
        kept.height = p.height;
        kept.argb.resize(static_cast<size_t>(p.width) * p.height);
        for (size_t i = 0; i < kept.argb.size(); ++i) {
            const unsigned char* q = &p.rgba[i * 4];
            // Packs the bytes as ARGB: R 10, G 20, B 30, A 255 becomes 0xFF0A141E.
            kept.argb[i] = (static_cast<uint32_t>(q[3]) << 24) | (static_cast<uint32_t>(q[0]) << 16) |
                           (static_cast<uint32_t>(q[1]) << 8) | q[2];
        }
    }
    return t;
}

// The side tables are keyed by pointer, so they are cleared before the texture is freed; a new
// texture at the same address would otherwise inherit old flags and pixels.
void TextureCache::Destroy(SDL_Texture* t) {
    _opaque.erase(t);
    _uniform.erase(t);
    _kept.erase(t);
    SDL_DestroyTexture(t);
}

SDL_Texture* TextureCache::White() {
    if (!_white) {
        Pixels p{2, 2, std::vector<unsigned char>(16, 255)};
        _white = Upload(p);
    }
    return _white;
}

SDL_Texture* TextureCache::Dot() {
    if (!_dot) {
        const int n = 32;
        Pixels p{n, n, std::vector<unsigned char>(n * n * 4, 255)};
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                const float dx = (x + 0.5f) / n * 2.f - 1.f, dy = (y + 0.5f) / n * 2.f - 1.f;
                const float d = std::sqrt(dx * dx + dy * dy);
                // Solid out to 0.6 of the radius, then fading to nothing at the edge. Pixel (28,
                // 16) lies at d of about 0.78, which gives a of about 0.55 and an alpha byte of
                // 139.
                const float a = std::clamp((1.f - d) * 2.5f, 0.f, 1.f);
                p.rgba[(y * n + x) * 4 + 3] = static_cast<unsigned char>(a * 255.f);
            }
        _dot = Upload(p);
    }
    return _dot;
}

SDL_Texture* TextureCache::Placeholder() {
    if (!_placeholder) {
        // Magenta and black checks: impossible to mistake for art.
        const int n = 8;
        Pixels p{n, n, std::vector<unsigned char>(n * n * 4, 255)};
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                unsigned char* px = &p.rgba[(y * n + x) * 4];
                const bool m = ((x / 4) + (y / 4)) % 2 == 0;
                px[0] = m ? 255 : 30;
                px[1] = m ? 0 : 0;
                px[2] = m ? 255 : 30;
            }
        _placeholder = Upload(p);
        // Overrides the linear scaling set by Upload, so the checks keep hard edges when enlarged.
        if (_placeholder) SDL_SetTextureScaleMode(_placeholder, SDL_ScaleModeNearest);
    }
    return _placeholder;
}

bool TextureCache::Known(std::string_view sprite) const {
    SpriteInfo info;
    return _source.Find(sprite, info);
}

// Does not mark the entry as used; callers do. The pointer is good only until this sprite's list
// changes.
TextureCache::Entry* TextureCache::Slot(std::string_view sprite, int w, int h) {
    auto it = _sprites.find(sprite);
    if (it == _sprites.end()) return nullptr;
    for (Entry& e : it->second)
        if (e.width == w && e.height == h) return &e;
    return nullptr;
}

SDL_Texture* TextureCache::Make(std::string_view sprite, int w, int h) {
    if (Entry* e = Slot(sprite, w, h)) {
        e->used = _clock;
        return e->texture;
    }
    // Checked after Slot, so sizes made before a failure are still served.
    if (_missing.find(sprite) != _missing.end()) return Placeholder();
    if (!_workers.empty()) {
        std::string key = std::string(sprite) + "@" + std::to_string(w) + "x" + std::to_string(h);
        // One job per sprite and size: repeated requests while it is in flight just answer null.
        if (_inFlight.insert(std::move(key)).second) {
            {
                std::lock_guard<std::mutex> lock(_mutex);
                _queue.push_back({std::string(sprite), w, h, {}, {}, false});
            }
            ++_pending;
            _wake.notify_one();
        }
        return nullptr;
    }
    Pixels p;
    std::string error;
    const bool ok = _source.Rasterize(sprite, w, h, p, error) && p.width > 0;
    Store(std::string(sprite), w, h, ok ? p : Pixels{}, error);
    if (Entry* e = Slot(sprite, w, h)) return e->texture;
    return Placeholder();
}

SDL_Texture* TextureCache::Get(std::string_view sprite, float width, float height) {
    if (sprite.empty()) return White();
    const int w = Step(width), h = Step(height);
    // w and h are the stepped size, ew and eh the exact one. For 230 x 40 they are 235 x 40 and
    // 230 x 40; when both agree there is nothing to wait for and Make is called directly.
    const int ew = std::clamp(static_cast<int>(std::lround(width)), 1, 2048),
              eh = std::clamp(static_cast<int>(std::lround(height)), 1, 2048);
    if ((ew == w && eh == h) || !(width > 1.f) || !(height > 1.f)) return Make(sprite, w, h);
    if (Entry* e = Slot(sprite, ew, eh)) {
        e->used = _clock;
        return e->texture;
    }
    const auto it = _sprites.find(sprite);
    // The list can be empty as well as absent, because Trim removes entries but leaves the name in
    // the map.
    if (it == _sprites.end() || it->second.empty()) {
        // Nothing of it yet: the first raster at the size asked; while a worker makes it, sizes
        // asked meanwhile (a sprite scaling in) queue nothing more.
        if (_missing.find(sprite) != _missing.end()) return Placeholder();
        if (!_workers.empty() && !_firstInFlight.insert(std::string(sprite)).second) return nullptr;
        return Make(sprite, ew, eh);
    }
    std::string key = std::string(sprite) + "@" + std::to_string(ew) + "x" + std::to_string(eh);
    Steady& st = _steady[std::move(key)];
    // Several draws in one frame count once, and a skipped frame starts the count at 1 again. At a
    // steady 230 x 40, frames one and two use the 235 x 40 raster and the third asks for 230 x 40.
    if (st.last != _clock) {
        st.frames = st.last + 1 == _clock ? st.frames + 1 : 1;
        st.last = _clock;
    }
    if (st.frames >= STABLE_FRAMES)
        if (SDL_Texture* t = Make(sprite, ew, eh)) return t;
    // Also reached when a worker is still making the exact raster, so the stepped one stays on
    // screen meanwhile.
    return Make(sprite, w, h);
}

// Blocks until the whole batch is done and does not go through _queue. Sizes are stepped first, so
// a large sprite gets its exact raster only later, through Get.
void TextureCache::Prewarm(const std::vector<RasterRequest>& requests, int threads) {
    std::vector<RasterRequest> todo;
    for (RasterRequest r : requests) {
        r.width = Step(static_cast<float>(r.width));
        r.height = Step(static_cast<float>(r.height));
        if (!Slot(r.sprite, r.width, r.height)) todo.push_back(std::move(r));
    }
    std::vector<Pixels> images = _source.RasterizeMany(todo, threads);
    for (size_t i = 0; i < images.size(); ++i) {
        // Failures are passed over without a log line or a mark in _missing; the first Get tries
        // them again and reports them.
        if (images[i].width <= 0) continue;
        if (SDL_Texture* t = Upload(images[i])) {
            ++rasterised;
            _sprites[todo[i].sprite].push_back({t, todo[i].width, todo[i].height, _clock});
            _bytes += static_cast<size_t>(todo[i].width) * todo[i].height * 4;
        }
    }
}

void TextureCache::Trim() {
    // Sizes not asked for since the last frame start counting again anyway.
    if (_clock % 64 == 0)
        for (auto it = _steady.begin(); it != _steady.end();)
            it = it->second.last + 1 < _clock ? _steady.erase(it) : std::next(it);
    // Drop the least recently used until a quarter under the budget, never what this frame used
    // (its draw calls may still point at it).
    if (_bytes <= budget) return;
    // With the default budget of 48 MiB, trimming starts above 48 and goes on until 36 or less is
    // held, which leaves room before the next pass.
    while (_bytes > budget - budget / 4) {
        std::vector<Entry>* oldestList = nullptr;
        size_t oldest = 0;
        // Starting from _clock with a strict comparison leaves out entries used in this frame. If
        // only those remain, nothing is found and the cache stays above the mark.
        uint64_t when = _clock;
        for (auto& [name, list] : _sprites)
            for (size_t i = 0; i < list.size(); ++i)
                if (list[i].used < when) {
                    when = list[i].used;
                    oldestList = &list;
                    oldest = i;
                }
        if (!oldestList) return;
        // Copied before the erase, since the texture and size are still needed afterwards.
        Entry e = (*oldestList)[oldest];
        oldestList->erase(oldestList->begin() + static_cast<std::ptrdiff_t>(oldest));
        Destroy(e.texture);
        _bytes -= static_cast<size_t>(e.width) * e.height * 4;
    }
}

} // namespace Velbo::Sdl
