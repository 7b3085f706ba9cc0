// Our own pixel loops against SDL's software renderer doing the same draw: the fills give SDL's
// pixels exactly, the scaled and tinted image within the rounding of its filter, and a clipped draw
// is exactly the matching part of the whole one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>

#include "platform/sdl/SceneRendererPixels.h"

namespace {

using Velbo::Sdl::BlendFill;
using Velbo::Sdl::BlendFillScalar;
using Velbo::Sdl::BlendImage;
using Velbo::Sdl::BlendImageScalar;
using Velbo::Sdl::ImagePixels;
using Velbo::Sdl::ScaleImage;

using Surface = std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)>;

// A window-like surface with a pattern under what is drawn.
Surface Backdrop(int w, int h) {
    Surface s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888), SDL_FreeSurface);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x] =
                (static_cast<Uint32>(x * 5 % 256) << 16) | (static_cast<Uint32>(y * 3 % 256) << 8) | 90u;
    return s;
}

// A soft dot with a coloured rim, straight alpha.
ImagePixels Dot(int n) {
    ImagePixels img{n, n, std::vector<uint32_t>(static_cast<size_t>(n) * n)};
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const float dx = (x + 0.5f) / n * 2.f - 1.f, dy = (y + 0.5f) / n * 2.f - 1.f;
            const float d = std::min(1.f, std::sqrt(dx * dx + dy * dy));
            const auto a = static_cast<Uint32>((1.f - d) * 255.f);
            img.argb[static_cast<size_t>(y * n + x)] =
                (a << 24) | (static_cast<Uint32>(255 * d) << 16) | (static_cast<Uint32>(x * 4) << 8) | 200u;
        }
    return img;
}

int MaxDiff(SDL_Surface* a, SDL_Surface* b, const SDL_Rect& in) {
    int worst = 0;
    for (int y = in.y; y < in.y + in.h; ++y)
        for (int x = in.x; x < in.x + in.w; ++x) {
            const Uint32 p = static_cast<Uint32*>(a->pixels)[y * a->pitch / 4 + x];
            const Uint32 q = static_cast<Uint32*>(b->pixels)[y * b->pitch / 4 + x];
            for (int s : {0, 8, 16})
                worst = std::max(
                    worst, std::abs(static_cast<int>((p >> s) & 255u) - static_cast<int>((q >> s) & 255u)));
        }
    return worst;
}

// SDL drawing into a surface of its own, as the window's software renderer does.
struct SdlDraw {
    Surface surface;
    SDL_Renderer* renderer;
    explicit SdlDraw(int w, int h)
        : surface(Backdrop(w, h)), renderer(SDL_CreateSoftwareRenderer(surface.get())) {}
    ~SdlDraw() { SDL_DestroyRenderer(renderer); }
};

TEST(OwnPixels, FillsGiveSdlsPixels) {
    const SDL_Color colours[] = {{11, 15, 42, 204},  {255, 255, 255, 1}, {27, 35, 80, 255},
                                 {200, 30, 90, 128}, {255, 0, 255, 254}, {10, 200, 30, 0}};
    const SDL_Rect area{7, 5, 50, 31};
    for (const SDL_Color c : colours) {
        SdlDraw sdl(64, 40);
        SDL_SetRenderDrawBlendMode(sdl.renderer, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(sdl.renderer, c.r, c.g, c.b, c.a);
        SDL_RenderFillRect(sdl.renderer, &area);
        SDL_RenderFlush(sdl.renderer);
        Surface ours = Backdrop(64, 40);
        BlendFill(ours.get(), area, c);
        EXPECT_EQ(MaxDiff(sdl.surface.get(), ours.get(), {0, 0, 64, 40}), 0) << int(c.a);
    }
}

TEST(OwnPixels, ScaledTintedImagesMatchSdlAndClipExactly) {
    struct Case {
        const char* name;
        int size;     // drawn width and height
        SDL_Rect src; // of the 32 x 32 dot
        int flip;
        SDL_Color mod;
    } const cases[] = {
        {"same size, plain", 32, {0, 0, 32, 32}, 0, {255, 255, 255, 255}},
        {"same size, tinted", 32, {0, 0, 32, 32}, 0, {255, 128, 40, 200}},
        {"enlarged", 90, {0, 0, 32, 32}, 0, {255, 255, 255, 255}},
        {"shrunk, faint", 20, {0, 0, 32, 32}, 0, {90, 255, 255, 64}},
        {"part, flipped", 70, {8, 4, 16, 24}, SDL_FLIP_HORIZONTAL | SDL_FLIP_VERTICAL, {255, 255, 255, 230}},
    };
    const ImagePixels dot = Dot(32);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SDL_Rect dst{5, 3, c.size, c.size};
        const SDL_Rect all{0, 0, 100, 100};
        // SDL's own draw of the same texture.
        SdlDraw sdl(100, 100);
        SDL_Texture* t =
            SDL_CreateTexture(sdl.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 32, 32);
        ASSERT_TRUE(t) << SDL_GetError();
        SDL_UpdateTexture(t, nullptr, dot.argb.data(), 32 * 4);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        SDL_SetTextureColorMod(t, c.mod.r, c.mod.g, c.mod.b);
        SDL_SetTextureAlphaMod(t, c.mod.a);
        SDL_RenderCopyEx(sdl.renderer, t, &c.src, &dst, 0.0, nullptr, static_cast<SDL_RendererFlip>(c.flip));
        SDL_RenderFlush(sdl.renderer);
        SDL_DestroyTexture(t);

        ImagePixels scaled;
        ScaleImage(dot, c.src, dst.w, dst.h, c.flip, scaled);
        Surface whole = Backdrop(100, 100);
        BlendImage(whole.get(), all, dst, scaled, c.mod);
        // Filters round differently: a few steps, never a shifted picture.
        EXPECT_LE(MaxDiff(sdl.surface.get(), whole.get(), all), 6);

        // Drawn in four clipped pieces it is the same picture, pixel for pixel.
        Surface pieces = Backdrop(100, 100);
        for (const SDL_Rect clip : {SDL_Rect{0, 0, 23, 41}, SDL_Rect{23, 0, 77, 41}, SDL_Rect{0, 41, 50, 59},
                                    SDL_Rect{50, 41, 50, 59}})
            BlendImage(pieces.get(), clip, dst, scaled, c.mod);
        EXPECT_EQ(MaxDiff(whole.get(), pieces.get(), all), 0);
    }
}

// The wide loops against the one-pixel ones on noise: every run length and offset around the
// four-pixel step, the layouts with and without alpha, clear and opaque pixels among the rest.
TEST(OwnPixels, WideLoopsGiveThePlainLoopsPixels) {
    std::mt19937 rng(7);
    auto noise = [&rng](SDL_Surface* s) {
        for (int y = 0; y < s->h; ++y)
            for (int x = 0; x < s->w; ++x)
                static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x] = rng();
    };
    ImagePixels img{13, 9, std::vector<uint32_t>(13 * 9)};
    for (uint32_t& p : img.argb) {
        p = rng();
        if (p % 5 == 0) p &= 0x00ffffffu; // clear
        if (p % 7 == 0) p |= 0xff000000u; // opaque
    }
    for (int y = 0; y < 9; ++y) // a whole clear run, which the wide loop steps over
        for (int x = 4; x < 12; ++x)
            img.argb[static_cast<size_t>(y * 13 + x)] &= 0x00ffffffu;
    const SDL_Color colours[] = {
        {200, 30, 90, 128}, {255, 255, 255, 1}, {0, 0, 0, 254}, {90, 255, 7, 0}, {27, 35, 80, 255}};
    for (const Uint32 format : {SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_ARGB8888})
        for (const SDL_Color c : colours)
            for (int x = 0; x < 4; ++x)
                for (int w = 1; w <= 13 - x; ++w) {
                    SCOPED_TRACE(::testing::Message() << SDL_GetPixelFormatName(format) << " alpha "
                                                      << int(c.a) << " at " << x << " width " << w);
                    Surface wide(SDL_CreateRGBSurfaceWithFormat(0, 17, 9, 32, format), SDL_FreeSurface);
                    noise(wide.get());
                    Surface plain(SDL_ConvertSurface(wide.get(), wide->format, 0), SDL_FreeSurface);
                    const SDL_Rect area{x, 1, w, 7};
                    BlendFill(wide.get(), area, c);
                    BlendFillScalar(plain.get(), area, c);
                    ASSERT_EQ(0,
                              std::memcmp(wide->pixels, plain->pixels, static_cast<size_t>(9 * wide->pitch)));
                    // Fresh noise: the fill has just set the alpha bytes a clear pixel must keep.
                    noise(wide.get());
                    std::memcpy(plain->pixels, wide->pixels, static_cast<size_t>(9 * wide->pitch));
                    const SDL_Rect dst{x, 0, 13, 9};
                    BlendImage(wide.get(), area, dst, img, c);
                    BlendImageScalar(plain.get(), area, dst, img, c);
                    ASSERT_EQ(0,
                              std::memcmp(wide->pixels, plain->pixels, static_cast<size_t>(9 * wide->pitch)));
                }
}

} // namespace
