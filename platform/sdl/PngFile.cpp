/*
 * Loads an image through SDL_image, converts it to R, G, B, A bytes whatever its own format, and
 * hands the pixels back in one packed buffer.
 */
#include "platform/sdl/PngFile.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

namespace Velbo::Sdl {

bool ReadPng(const std::string& file, PngPixels& out, std::string& error) {
    SDL_Surface* raw = IMG_Load(file.c_str());
    if (!raw) {
        error = file + ": " + IMG_GetError();
        return false;
    }
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    if (!s) {
        error = file + ": " + SDL_GetError();
        return false;
    }
    out.width = s->w;
    out.height = s->h;
    out.rgba.resize(static_cast<std::size_t>(s->w) * static_cast<std::size_t>(s->h) * 4);
    // Copied by rows: the surface's pitch may be wider than w * 4, while out.rgba has no gaps
    // between rows.
    for (int y = 0; y < s->h; ++y)
        std::memcpy(out.rgba.data() + static_cast<std::size_t>(y) * s->w * 4,
                    static_cast<const Uint8*>(s->pixels) + static_cast<std::size_t>(y) * s->pitch,
                    static_cast<std::size_t>(s->w) * 4);
    SDL_FreeSurface(s);
    return true;
}

} // namespace Velbo::Sdl
