/*
 * Cuts textured triangles whose uvs leave 0..1 into pieces whose uvs stay inside it, so that a
 * texture repeats without the renderer having to wrap it. AppendWrappedMesh walks the index list:
 * six indices that form an upright rectangle of one colour are cut along whole uv numbers by
 * AppendRectPieces, and other triangles are clipped one by one against each repeat in
 * AppendWrapped. NeedsWrap tells whether a mesh has such uvs at all. Results are added behind what
 * the output vectors already hold, and nothing is kept between calls.
 */
#include "platform/sdl/MeshWrap.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Velbo::Sdl {

namespace {

// t = 0 gives p and t = 1 gives q; outside that range a colour byte could overflow. Colours are
// rounded, so 10 to 20 at t = 0.25 is 12.5 and becomes 13.
SDL_Vertex Mix(const SDL_Vertex& p, const SDL_Vertex& q, float t) {
    auto lerp = [t](float a, float b) { return a + (b - a) * t; };
    auto byte = [t](Uint8 a, Uint8 b) {
        return static_cast<Uint8>(std::lround(static_cast<float>(a) + (static_cast<float>(b) - a) * t));
    };
    return {{lerp(p.position.x, q.position.x), lerp(p.position.y, q.position.y)},
            {byte(p.color.r, q.color.r), byte(p.color.g, q.color.g), byte(p.color.b, q.color.b),
             byte(p.color.a, q.color.a)},
            {lerp(p.tex_coord.x, q.tex_coord.x), lerp(p.tex_coord.y, q.tex_coord.y)}};
}

// Keeps the part of the polygon where sign * (coordinate - edge) >= 0 (axis 0: u, 1: v).
void Clip(std::vector<SDL_Vertex>& poly, int axis, float edge, float sign, std::vector<SDL_Vertex>& scratch) {
    // Walks the edges in order, the last corner joining back to the first: a corner inside is
    // kept, and an edge with its ends on different sides adds the crossing point. A triangle that
    // loses one corner comes out with four.
    scratch.clear();
    auto inside = [&](const SDL_Vertex& v) {
        return sign * ((axis == 0 ? v.tex_coord.x : v.tex_coord.y) - edge) >= 0.f;
    };
    for (std::size_t i = 0; i < poly.size(); ++i) {
        const SDL_Vertex& p = poly[i];
        const SDL_Vertex& q = poly[(i + 1) % poly.size()];
        const bool pin = inside(p), qin = inside(q);
        if (pin) scratch.push_back(p);
        // One end is inside and the other is not, so their coordinates differ and the division
        // below is never by zero. From u 0.5 to 2.5 the edge at 1 is crossed at t = 0.25.
        if (pin != qin) {
            const float pc = axis == 0 ? p.tex_coord.x : p.tex_coord.y;
            const float qc = axis == 0 ? q.tex_coord.x : q.tex_coord.y;
            scratch.push_back(Mix(p, q, (edge - pc) / (qc - pc)));
        }
    }
    // The two vectors trade places, so their memory is used again by the next clip.
    poly.swap(scratch);
}

} // namespace

// Exactly 0 and 1 count as inside, so a quad showing the whole texture once needs no cutting.
bool NeedsWrap(const SDL_Vertex* vertices, int count) {
    for (int i = 0; i < count; ++i) {
        const SDL_FPoint uv = vertices[i].tex_coord;
        if (uv.x < 0.f || uv.x > 1.f || uv.y < 0.f || uv.y > 1.f) return true;
    }
    return false;
}

// Visits each whole-number cell that the triangle's uv bounds touch: u from 0.5 to 2.25 gives
// cells 0, 1 and 2. floor also serves negative uvs: -0.5 lies in cell -1 and ends up at 0.5.
void AppendWrapped(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c,
                   std::vector<SDL_Vertex>& out) {
    const float u0 = std::min({a.tex_coord.x, b.tex_coord.x, c.tex_coord.x});
    const float u1 = std::max({a.tex_coord.x, b.tex_coord.x, c.tex_coord.x});
    const float v0 = std::min({a.tex_coord.y, b.tex_coord.y, c.tex_coord.y});
    const float v1 = std::max({a.tex_coord.y, b.tex_coord.y, c.tex_coord.y});
    const int i0 = static_cast<int>(std::floor(u0)), j0 = static_cast<int>(std::floor(v0));
    // A triangle lying on a whole-number line still gets one repeat.
    const int i1 = std::max(i0 + 1, static_cast<int>(std::ceil(u1)));
    const int j1 = std::max(j0 + 1, static_cast<int>(std::ceil(v1)));
    std::vector<SDL_Vertex> poly, scratch;
    for (int i = i0; i < i1; ++i) {
        for (int j = j0; j < j1; ++j) {
            poly.assign({a, b, c});
            Clip(poly, 0, static_cast<float>(i), 1.f, scratch);
            if (poly.size() >= 3) Clip(poly, 0, static_cast<float>(i + 1), -1.f, scratch);
            if (poly.size() >= 3) Clip(poly, 1, static_cast<float>(j), 1.f, scratch);
            if (poly.size() >= 3) Clip(poly, 1, static_cast<float>(j + 1), -1.f, scratch);
            // The cells cover the bounding box of the uvs, so a slanted triangle can miss some of
            // them entirely.
            if (poly.size() < 3) continue;
            for (SDL_Vertex& v : poly) {
                // Moves the cell back to 0..1. The clamp takes off the rounding error of a cut
                // corner, which could otherwise lie just past the texture's edge.
                v.tex_coord.x = std::clamp(v.tex_coord.x - static_cast<float>(i), 0.f, 1.f);
                v.tex_coord.y = std::clamp(v.tex_coord.y - static_cast<float>(j), 0.f, 1.f);
            }
            // A fan around corner 0 works because a triangle cut by straight lines stays convex.
            // Four corners give 0 1 2 and 0 2 3.
            for (std::size_t k = 1; k + 1 < poly.size(); ++k)
                out.insert(out.end(), {poly[0], poly[k], poly[k + 1]});
        }
    }
}

// True when the six indices name exactly four vertices, listed in ids in order of first use: 0 1 2
// 2 3 0 gives 0, 1, 2, 3. Indices are compared, not positions, so two vertices at one place count
// as two.
bool QuadCorners(const int* tri, int (&ids)[4]) {
    int n = 0;
    for (int i = 0; i < 6; ++i) {
        bool seen = false;
        for (int j = 0; j < n; ++j)
            seen = seen || ids[j] == tri[i];
        if (!seen) {
            if (n == 4) return false;
            ids[n++] = tri[i];
        }
    }
    return n == 4;
}

namespace {

// Corner uvs of an unturned rectangle, at its left / right and top / bottom (window pixels).
struct RectPair {
    float x0, y0, x1, y1;
    SDL_FPoint uv00, uvX, uvY; // top-left, change to the right edge, change to the bottom edge
    SDL_Color colour;
};

// out is written only on success. A refusal sends the caller to the triangle path, which handles
// any shape.
bool AsRect(const std::vector<SDL_Vertex>& mesh, const int* tri, RectPair& out) {
    int ids[4];
    if (!QuadCorners(tri, ids)) return false;
    const SDL_Vertex& a = mesh[static_cast<std::size_t>(ids[0])];
    float x0 = a.position.x, x1 = x0, y0 = a.position.y, y1 = y0;
    for (int id : ids) {
        const SDL_Vertex& v = mesh[static_cast<std::size_t>(id)];
        // The pieces carry one colour. A gradient has to go through AppendWrapped, where Mix
        // blends it.
        if (std::memcmp(&v.color, &a.color, sizeof a.color) != 0) return false;
        x0 = std::min(x0, v.position.x);
        x1 = std::max(x1, v.position.x);
        y0 = std::min(y0, v.position.y);
        y1 = std::max(y1, v.position.y);
    }
    if (x1 - x0 < 1e-3f || y1 - y0 < 1e-3f) return false;
    SDL_FPoint uv[2][2];
    bool have[2][2] = {};
    for (int id : ids) {
        const SDL_Vertex& v = mesh[static_cast<std::size_t>(id)];
        const bool left = std::fabs(v.position.x - x0) < 0.01f, right = std::fabs(v.position.x - x1) < 0.01f;
        const bool top = std::fabs(v.position.y - y0) < 0.01f, bottom = std::fabs(v.position.y - y1) < 0.01f;
        // left == right means a corner on neither side, as in a turned shape, or on both, as in
        // one thinner than the tolerance. have refuses a place taken twice, so four corners that
        // pass fill all of uv.
        if (left == right || top == bottom || have[right][bottom]) return false;
        have[right][bottom] = true;
        uv[right][bottom] = v.tex_coord;
    }
    const SDL_FPoint dX{uv[1][0].x - uv[0][0].x, uv[1][0].y - uv[0][0].y};
    const SDL_FPoint dY{uv[0][1].x - uv[0][0].x, uv[0][1].y - uv[0][0].y};
    // Affine, and each coordinate runs along one side only.
    if (std::fabs(uv[1][1].x - uv[0][0].x - dX.x - dY.x) > 1e-4f ||
        std::fabs(uv[1][1].y - uv[0][0].y - dX.y - dY.y) > 1e-4f)
        return false;
    // Keeps the lines where u or v is a whole number parallel to the sides; slanted ones would not
    // cut a rectangle into rectangles.
    if ((dX.x != 0.f && dY.x != 0.f) || (dX.y != 0.f && dY.y != 0.f)) return false;
    out = {x0, y0, x1, y1, uv[0][0], dX, dY, a.color};
    return true;
}

// Fractions 0..1 along one side where a coordinate that changes by d from c crosses a whole number.
void Breaks(float c, float d, std::vector<float>& at) {
    // A coordinate that does not change crosses nothing, and would divide by zero below.
    if (d == 0.f) return;
    const float lo = std::min(c, c + d), hi = std::max(c, c + d);
    // Whole numbers at the ends are left out, since the caller already has 0 and 1. c = 0.5 with d
    // = 2 gives 0.25 and 0.75; a falling coordinate works too, c = 2.5 with d = -2 giving 0.75,
    // then 0.25.
    for (float k = std::floor(lo) + 1.f; k < hi; k += 1.f)
        at.push_back((k - c) / d);
}

void AppendRectPieces(const RectPair& r, std::vector<SDL_Vertex>& vertices, std::vector<int>& indices) {
    std::vector<float> xs{0.f, 1.f}, ys{0.f, 1.f};
    // u and v may each run along either side, so both are tried on both; the one that stays
    // constant adds nothing.
    Breaks(r.uv00.x, r.uvX.x, xs);
    Breaks(r.uv00.y, r.uvX.y, xs);
    Breaks(r.uv00.x, r.uvY.x, ys);
    Breaks(r.uv00.y, r.uvY.y, ys);
    // The ends come first in the lists and a falling coordinate adds its breaks backwards, so
    // neighbours form strips only after sorting.
    std::sort(xs.begin(), xs.end());
    std::sort(ys.begin(), ys.end());
    const bool transposed = r.uvY.x != 0.f || r.uvX.y != 0.f;
    auto uvAt = [&](float s, float t) {
        return SDL_FPoint{r.uv00.x + r.uvX.x * s + r.uvY.x * t, r.uv00.y + r.uvX.y * s + r.uvY.y * t};
    };
    for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
        for (std::size_t j = 0; j + 1 < ys.size(); ++j) {
            const float sa = xs[i], sb = xs[i + 1], ta = ys[j], tb = ys[j + 1];
            // Two breaks at nearly the same place leave a sliver with nothing to draw.
            if (sb - sa < 1e-6f || tb - ta < 1e-6f) continue;
            // The middle decides which repeat the piece lies in. Its corners sit on whole numbers,
            // where floor could pick the neighbour: for u from 1 to 2 the middle 1.5 gives cell 1,
            // and the corners become 0 and 1.
            const SDL_FPoint mid = uvAt((sa + sb) / 2.f, (ta + tb) / 2.f);
            const float cu = std::floor(mid.x), cv = std::floor(mid.y);
            auto corner = [&](float s, float t) {
                const SDL_FPoint uv = uvAt(s, t);
                return SDL_Vertex{{r.x0 + (r.x1 - r.x0) * s, r.y0 + (r.y1 - r.y0) * t},
                                  r.colour,
                                  {std::clamp(uv.x - cu, 0.f, 1.f), std::clamp(uv.y - cv, 0.f, 1.f)}};
            };
            // Taken before the insert, so it is the index of this piece's first corner.
            const int base = static_cast<int>(vertices.size());
            const SDL_Vertex tl = corner(sa, ta), tr = corner(sb, ta), br = corner(sb, tb),
                             bl = corner(sa, tb);
            if (transposed) {
                // SDL's software renderer copies an indexed rectangle as a quad and loses a mapping
                // that runs u down it; six corners of their own keep it drawn as triangles.
                vertices.insert(vertices.end(), {tl, tr, br, br, bl, tl});
                for (int k = 0; k < 6; ++k)
                    indices.push_back(base + k);
            } else {
                vertices.insert(vertices.end(), {tl, tr, br, bl});
                for (int k : {0, 1, 2, 2, 3, 0})
                    indices.push_back(base + k);
            }
        }
    }
}

} // namespace

void AppendWrappedMesh(const std::vector<SDL_Vertex>& mesh, const int* tris, std::size_t count,
                       std::vector<SDL_Vertex>& vertices, std::vector<int>& indices) {
    std::size_t k = 0;
    // Added to k rather than subtracted from count, which is unsigned and would wrap below 2. One
    // or two indices left at the end are ignored.
    while (k + 2 < count) {
        RectPair rect;
        if (k + 5 < count && AsRect(mesh, tris + k, rect)) {
            AppendRectPieces(rect, vertices, indices);
            k += 6;
            continue;
        }
        // AppendWrapped adds plain triangles that share no corners, so their indices simply count
        // up from here.
        const std::size_t before = vertices.size();
        AppendWrapped(mesh[static_cast<std::size_t>(tris[k])], mesh[static_cast<std::size_t>(tris[k + 1])],
                      mesh[static_cast<std::size_t>(tris[k + 2])], vertices);
        for (std::size_t i = before; i < vertices.size(); ++i)
            indices.push_back(static_cast<int>(i));
        k += 3;
    }
}

} // namespace Velbo::Sdl
