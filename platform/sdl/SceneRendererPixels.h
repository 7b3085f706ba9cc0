#pragma once
// Pixel loops of our own for the draws SDL's software renderer does slowly, written straight into
// the window's surface (32-bit pixels, red in bits 16..23, green 8..15, blue 0..7) between SDL's own
// draws. They give the same pixels as SDL for the same draw.
#include <SDL.h>

#include <cstdint>
#include <vector>

namespace Velbo::Sdl {

// The surface's pixel layout is the one these loops write.
bool TakesOwnPixels(const SDL_Surface* surface);

// What SDL_RenderFillRect does: an opaque colour replaces the pixels of `area` (already clipped to
// the surface), any other is blended over them (SDL_BLENDMODE_BLEND, premultiplied by its alpha).
void BlendFill(SDL_Surface* surface, const SDL_Rect& area, SDL_Color colour);

// A texture's pixels kept for BlendImage: straight (not premultiplied) alpha, 0xAARRGGBB.
struct ImagePixels {
    int width = 0, height = 0;
    std::vector<uint32_t> argb;
};

// `src` (a part of the image) stretched to w x h as SDL's linear scaling does, flipped by `flip`.
void ScaleImage(const ImagePixels& image, const SDL_Rect& src, int w, int h, int flip, ImagePixels& out);

// What SDL_RenderCopy does with SDL_BLENDMODE_BLEND for an image of the size of `dst` (window
// pixels): its colour and alpha modulated by `mod`, blended over the surface, only inside `clip`
// (already within the surface). So a clipped draw is exactly part of the whole one. With
// ScaleImage, what SDL does for a scaled or flipped one.
void BlendImage(SDL_Surface* surface, const SDL_Rect& clip, const SDL_Rect& dst, const ImagePixels& image,
                SDL_Color mod);

// The plain one-pixel-at-a-time loops BlendFill and BlendImage widen (four pixels a step where the
// processor has SSE2); the same pixels, kept to check the wide ones against.
void BlendFillScalar(SDL_Surface* surface, const SDL_Rect& area, SDL_Color colour);
void BlendImageScalar(SDL_Surface* surface, const SDL_Rect& clip, const SDL_Rect& dst,
                      const ImagePixels& image, SDL_Color mod);

} // namespace Velbo::Sdl
