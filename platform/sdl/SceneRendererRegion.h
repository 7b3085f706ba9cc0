#pragma once
// Which parts of the window a software frame redraws. The draw walk gives every command a key (what
// it draws, texture and colours included) and its box on screen. A pixel whose covering commands
// are the same, in the same order, in the last drawn list and in this one keeps its colour; so the
// frame redraws the boxes of the commands that were added, removed or changed, and of those that
// moved in the order relative to the rest.
#include <SDL.h>

#include <cstdint>
#include <vector>

namespace Velbo::Sdl {

// Marks the commands of both lists that stay: a longest run of commands whose key occurs exactly
// once in each list, in the same order in both. Everything not kept is to be redrawn.
void KeepInOrder(const std::vector<uint64_t>& before, const std::vector<uint64_t>& after,
                 std::vector<char>& keptBefore, std::vector<char>& keptAfter);

// At most maxRects rectangles that together cover every box (empty boxes are dropped). Boxes near
// each other are joined when that adds little area, and the cheapest joins are made until few are
// left: each rectangle costs a pass over the commands, each pixel in it a redraw.
std::vector<SDL_Rect> CoverBoxes(const std::vector<SDL_Rect>& boxes, int maxRects);

// Grows the rectangles until every box of `whole` that meets one lies inside it (a scaled blit is
// only exact when drawn unclipped). Rectangles inside another are dropped. False when it did not
// settle within `rounds` rounds.
bool GrowOverWhole(std::vector<SDL_Rect>& rects, const std::vector<SDL_Rect>& whole, int rounds);

inline long long Area(const SDL_Rect& r) {
    return r.w > 0 && r.h > 0 ? static_cast<long long>(r.w) * r.h : 0;
}

} // namespace Velbo::Sdl
