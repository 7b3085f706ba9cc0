#include "platform/sdl/SceneRendererPixels.h"

#include <algorithm>
#include <cstdint>

namespace Velbo::Sdl {

bool TakesOwnPixels(const SDL_Surface* surface) {
    if (!surface || !surface->format || surface->format->BytesPerPixel != 4) return false;
    const SDL_PixelFormat& f = *surface->format;
    return f.Rmask == 0x00ff0000u && f.Gmask == 0x0000ff00u && f.Bmask == 0x000000ffu;
}

void BlendFill(SDL_Surface* surface, const SDL_Rect& area, SDL_Color colour) {
    if (area.w <= 0 || area.h <= 0) return;
    if (colour.a == 255) {
        const uint32_t v = (static_cast<uint32_t>(colour.r) << 16) | (static_cast<uint32_t>(colour.g) << 8) |
                           colour.b | (surface->format->Amask ? 0xff000000u : 0u);
        if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
        for (int y = area.y; y < area.y + area.h; ++y)
            std::fill_n(reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) +
                                                    static_cast<ptrdiff_t>(y) * surface->pitch) +
                            area.x,
                        area.w, v);
        if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
        return;
    }
    // SDL's blend: each channel d becomes c * a / 255 + d * (255 - a) / 255, both divisions
    // truncating; two channels at once, 16 bits apart (no product reaches the next).
    const uint32_t a = colour.a, inva = 255u - a;
    const uint32_t r = colour.r * a / 255u, g = colour.g * a / 255u, b = colour.b * a / 255u;
    const bool alpha = surface->format->Amask != 0;
    const uint32_t add = (r << 16) | (g << 8) | b | (alpha ? a << 24 : 0u);
    const uint32_t keep = alpha ? 0xffffffffu : 0x00ffffffu;
    auto div255 = [](uint32_t pair) {
        return ((pair + 0x00010001u + ((pair >> 8) & 0x00ff00ffu)) >> 8) & 0x00ff00ffu;
    };
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
    for (int y = area.y; y < area.y + area.h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) +
                                                static_cast<ptrdiff_t>(y) * surface->pitch) +
                    area.x;
        for (int x = 0; x < area.w; ++x) {
            const uint32_t p = row[x];
            const uint32_t rb = div255((p & 0x00ff00ffu) * inva),
                           ga = div255(((p >> 8) & 0x00ff00ffu) * inva);
            row[x] = ((rb | (ga << 8)) & keep) + add;
        }
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
}

namespace {

// Where a destination pixel's centre falls in the source, in 1/256 pixels: the left (or upper)
// of the two source pixels it lies between and the weight of the right one.
struct Tap {
    int at, next, weight;
};

std::vector<Tap> Taps(int dstFrom, int dstCount, int dstSize, int srcFrom, int srcSize, bool flip) {
    std::vector<Tap> taps(static_cast<size_t>(dstCount));
    for (int i = 0; i < dstCount; ++i) {
        int d = dstFrom + i;
        if (flip) d = dstSize - 1 - d;
        // Centre of pixel d mapped back: (d + 0.5) * srcSize / dstSize - 0.5.
        const long long q = ((2LL * d + 1) * srcSize * 256) / (2LL * dstSize) - 128;
        int at = static_cast<int>(q >> 8), w = static_cast<int>(q & 255);
        if (q < 0) {
            at = 0;
            w = 0;
        }
        if (at >= srcSize - 1) {
            at = srcSize - 1;
            w = 0;
        }
        taps[static_cast<size_t>(i)] = {srcFrom + at, srcFrom + std::min(at + 1, srcSize - 1), w};
    }
    return taps;
}

inline uint32_t Div255(uint32_t v) {
    return (v + 1 + (v >> 8)) >> 8; // exact v / 255 for v < 65535, rounded down
}

} // namespace

void ScaleImage(const ImagePixels& image, const SDL_Rect& src, int w, int h, int flip, ImagePixels& out) {
    out.width = std::max(0, w);
    out.height = std::max(0, h);
    out.argb.assign(static_cast<size_t>(out.width) * static_cast<size_t>(out.height), 0u);
    if (w <= 0 || h <= 0 || src.w <= 0 || src.h <= 0 || src.x < 0 || src.y < 0 ||
        src.x + src.w > image.width || src.y + src.h > image.height)
        return;
    const std::vector<Tap> xs = Taps(0, w, w, src.x, src.w, (flip & SDL_FLIP_HORIZONTAL) != 0);
    const std::vector<Tap> ys = Taps(0, h, h, src.y, src.h, (flip & SDL_FLIP_VERTICAL) != 0);
    const uint32_t* pix = image.argb.data();
    uint32_t* o = out.argb.data();
    for (int j = 0; j < h; ++j) {
        const Tap& ty = ys[static_cast<size_t>(j)];
        const uint32_t* r0 = pix + static_cast<ptrdiff_t>(ty.at) * image.width;
        const uint32_t* r1 = pix + static_cast<ptrdiff_t>(ty.next) * image.width;
        const uint32_t wy1 = static_cast<uint32_t>(ty.weight), wy0 = 256u - wy1;
        for (int i = 0; i < w; ++i, ++o) {
            const Tap& tx = xs[static_cast<size_t>(i)];
            const uint32_t a = r0[tx.at], b = r0[tx.next], c = r1[tx.at], d = r1[tx.next];
            if (((a | b | c | d) >> 24) == 0) continue; // clear
            const uint32_t wx1 = static_cast<uint32_t>(tx.weight), wx0 = 256u - wx1;
            uint32_t v = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                const uint32_t top = ((a >> shift) & 255u) * wx0 + ((b >> shift) & 255u) * wx1;
                const uint32_t bottom = ((c >> shift) & 255u) * wx0 + ((d >> shift) & 255u) * wx1;
                v |= ((top * wy0 + bottom * wy1) >> 16) << shift;
            }
            *o = v;
        }
    }
}

void BlendImage(SDL_Surface* surface, const SDL_Rect& clip, const SDL_Rect& dst, const ImagePixels& image,
                SDL_Color mod) {
    SDL_Rect area;
    if (image.width != dst.w || image.height != dst.h || SDL_IntersectRect(&clip, &dst, &area) == SDL_FALSE)
        return;
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
    const bool alpha = surface->format->Amask != 0;
    const uint32_t mr = mod.r, mg = mod.g, mb = mod.b, ma = mod.a;
    for (int j = 0; j < area.h; ++j) {
        const uint32_t* in =
            image.argb.data() + static_cast<ptrdiff_t>(area.y - dst.y + j) * image.width + (area.x - dst.x);
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) +
                                                static_cast<ptrdiff_t>(area.y + j) * surface->pitch) +
                    area.x;
        for (int i = 0; i < area.w; ++i) {
            const uint32_t s = in[i];
            const uint32_t sa = Div255((s >> 24) * ma);
            if (sa == 0) continue;
            const uint32_t sr = Div255(((s >> 16) & 255u) * mr), sg = Div255(((s >> 8) & 255u) * mg),
                           sb = Div255((s & 255u) * mb);
            const uint32_t p = row[i], inva = 255u - sa;
            const uint32_t dr = Div255(sr * sa + ((p >> 16) & 255u) * inva);
            const uint32_t dg = Div255(sg * sa + ((p >> 8) & 255u) * inva);
            const uint32_t db = Div255(sb * sa + (p & 255u) * inva);
            uint32_t out = (dr << 16) | (dg << 8) | db;
            if (alpha) out |= (sa + Div255((p >> 24) * inva)) << 24;
            row[i] = out;
        }
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
}

} // namespace Velbo::Sdl
