#pragma once
// Pixel loops of our own for the draws SDL's software renderer does slowly, written straight into
// the window's surface (32-bit pixels, red in bits 16..23, green 8..15, blue 0..7) between SDL's own
// draws. They give the same pixels as SDL for the same draw.
#include <SDL.h>

namespace Velbo::Sdl {

// The surface's pixel layout is the one these loops write.
bool TakesOwnPixels(const SDL_Surface* surface);

// What SDL_RenderFillRect does: an opaque colour replaces the pixels of `area` (already clipped to
// the surface), any other is blended over them (SDL_BLENDMODE_BLEND, premultiplied by its alpha).
void BlendFill(SDL_Surface* surface, const SDL_Rect& area, SDL_Color colour);

} // namespace Velbo::Sdl
