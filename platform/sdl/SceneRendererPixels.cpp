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
    // truncating; the second through a table per alpha.
    const unsigned a = colour.a, inva = 255u - a;
    const uint32_t r = colour.r * a / 255u, g = colour.g * a / 255u, b = colour.b * a / 255u;
    uint8_t keep[256];
    for (unsigned v = 0; v < 256; ++v)
        keep[v] = static_cast<uint8_t>(v * inva / 255u);
    const bool alpha = surface->format->Amask != 0;
    const uint32_t add = (r << 16) | (g << 8) | b | (alpha ? a << 24 : 0u);
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
    for (int y = area.y; y < area.y + area.h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) +
                                                static_cast<ptrdiff_t>(y) * surface->pitch) +
                    area.x;
        for (int x = 0; x < area.w; ++x) {
            const uint32_t p = row[x];
            uint32_t out = (static_cast<uint32_t>(keep[(p >> 16) & 0xffu]) << 16) |
                           (static_cast<uint32_t>(keep[(p >> 8) & 0xffu]) << 8) | keep[p & 0xffu];
            out |= alpha ? static_cast<uint32_t>(keep[p >> 24]) << 24 : 0u;
            row[x] = out + add;
        }
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
}

} // namespace Velbo::Sdl
