#pragma once
// Repeating textures on meshes. SDL_RenderGeometry refuses any call whose texture coordinates leave
// 0..1 (and with it every other triangle of that call), while meshes such as the board frame's
// strips repeat their texture along them (u from 0 to 10). A triangle whose coordinates leave 0..1
// is cut along the whole-number lines of texture space into pieces that each lie in one repeat, and
// each piece is moved back into 0..1: the texture repeats as a wrapping sampler would repeat it.
#include <SDL.h>

#include <cstddef>
#include <vector>

namespace Velbo::Sdl {

// Whether any coordinate of the vertices leaves 0..1.
bool NeedsWrap(const SDL_Vertex* vertices, int count);

// The four distinct corners of a pair of triangles (six indices), in order of first use; false when
// the pair does not have exactly four.
bool QuadCorners(const int* tri, int (&ids)[4]);

// Appends the pieces of triangle (a, b, c) to out as a plain triangle list (three vertices each);
// position and colour are interpolated along the cuts.
void AppendWrapped(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c,
                   std::vector<SDL_Vertex>& out);

// The triangles of a mesh (count indices into mesh) cut the same way, appended as vertices and
// indices. A pair of triangles that makes an unturned one-colour rectangle whose texture runs along
// its sides is cut into one rectangle per repeat: two triangles on four shared corners when u runs
// across and v down it (the software renderer copies those as quads), on six corners of their own
// when the mapping is turned; any other triangle is cut as above.
void AppendWrappedMesh(const std::vector<SDL_Vertex>& mesh, const int* tris, std::size_t count,
                       std::vector<SDL_Vertex>& vertices, std::vector<int>& indices);

} // namespace Velbo::Sdl
