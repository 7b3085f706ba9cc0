#pragma once
// Reading a screenshot back for pixel checks: the PNG as RGBA bytes, and a colour comparison that
// says where and what it found.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "core/Colour.h"
#include "core/Math.h"

namespace GameTest {

struct Png {
    SDL_Surface* s = nullptr;
    explicit Png(const std::string& file) {
        if (SDL_Surface* raw = IMG_Load(file.c_str())) {
            s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(raw);
        }
    }
    ~Png() {
        if (s) SDL_FreeSurface(s);
    }
    Png(const Png&) = delete;
    Png& operator=(const Png&) = delete;
    // Pixel (x, y) with y down from the top row.
    Core::Colour At(int x, int y) const {
        const auto* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
        return {p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, p[3] / 255.f};
    }
    // Pixel at camera screen coordinates (y up).
    Core::Colour At(Core::Vector2 screen) const {
        return At(static_cast<int>(screen.x), s->h - 1 - static_cast<int>(screen.y));
    }
};

// Within 3 of 255 on every channel.
inline ::testing::AssertionResult Near(Core::Colour got, Core::Colour want, const char* where) {
    const float d = std::max({std::abs(got.r - want.r), std::abs(got.g - want.g), std::abs(got.b - want.b)});
    if (d <= 3.f / 255.f) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << where << ": got " << int(Core::ColourByte(got.r)) << "," << int(Core::ColourByte(got.g)) << ","
           << int(Core::ColourByte(got.b)) << " want " << int(Core::ColourByte(want.r)) << ","
           << int(Core::ColourByte(want.g)) << "," << int(Core::ColourByte(want.b));
}

} // namespace GameTest
