#include "platform/sdl/MeshWrap.h"

#include <algorithm>
#include <cmath>

namespace Velbo::Sdl {

namespace {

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
    scratch.clear();
    auto inside = [&](const SDL_Vertex& v) {
        return sign * ((axis == 0 ? v.tex_coord.x : v.tex_coord.y) - edge) >= 0.f;
    };
    for (std::size_t i = 0; i < poly.size(); ++i) {
        const SDL_Vertex& p = poly[i];
        const SDL_Vertex& q = poly[(i + 1) % poly.size()];
        const bool pin = inside(p), qin = inside(q);
        if (pin) scratch.push_back(p);
        if (pin != qin) {
            const float pc = axis == 0 ? p.tex_coord.x : p.tex_coord.y;
            const float qc = axis == 0 ? q.tex_coord.x : q.tex_coord.y;
            scratch.push_back(Mix(p, q, (edge - pc) / (qc - pc)));
        }
    }
    poly.swap(scratch);
}

} // namespace

bool NeedsWrap(const SDL_Vertex* vertices, int count) {
    for (int i = 0; i < count; ++i) {
        const SDL_FPoint uv = vertices[i].tex_coord;
        if (uv.x < 0.f || uv.x > 1.f || uv.y < 0.f || uv.y > 1.f) return true;
    }
    return false;
}

void AppendWrapped(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, std::vector<SDL_Vertex>& out) {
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
            if (poly.size() < 3) continue;
            for (SDL_Vertex& v : poly) {
                v.tex_coord.x = std::clamp(v.tex_coord.x - static_cast<float>(i), 0.f, 1.f);
                v.tex_coord.y = std::clamp(v.tex_coord.y - static_cast<float>(j), 0.f, 1.f);
            }
            for (std::size_t k = 1; k + 1 < poly.size(); ++k) out.insert(out.end(), {poly[0], poly[k], poly[k + 1]});
        }
    }
}

} // namespace Velbo::Sdl
