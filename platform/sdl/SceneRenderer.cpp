/*
 * Turns the scene's renderers into vertices and indices and draws them. Build fixes the clip of
 * each entry in draw order, lets one method per kind append to the shared lists, and tells whether
 * the result differs from the last drawn frame. Draw puts it on the target and swaps the lists
 * into their _last counterparts, so it needs a Build before it. SDL's software renderer is fed
 * from the command list, which Finish completes, so that just the changed rectangles need
 * repainting; other renderers get the batches as plain geometry.
 */
#include "platform/sdl/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/Node.h"
#include "core/ParticleSystem.h"
#include "core/render/LineRenderer.h"
#include "core/render/MeshRenderer.h"
#include "core/render/ParticleSystemRenderer.h"
#include "core/render/SpriteRenderer.h"
#include "core/widgets/Graphic.h"
#include "core/widgets/MeshEffect.h"
#include "core/widgets/RectMask2D.h"
#include "core/widgets/RectTransform.h"
#include "platform/sdl/MeshWrap.h"
#include "platform/sdl/SceneRendererPixels.h"
#include "platform/sdl/SceneRendererRegion.h"

namespace Velbo::Sdl {

namespace {

SDL_Color ToSdl(Core::Colour c) {
    return {Core::ColourByte(c.r), Core::ColourByte(c.g), Core::ColourByte(c.b), Core::ColourByte(c.a)};
}

// Compares raw bytes, so 0 and -0 count as different, which costs no more than a redraw. The empty
// test keeps memcmp away from the data() of an empty vector, which may be null.
template <class T> bool SameBytes(const std::vector<T>& a, const std::vector<T>& b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

Core::Rect RectOf(const Core::Node& n) {
    if (const auto* rt = n.GetComponent<Core::RectTransform>()) return rt->rect();
    return {};
}

} // namespace

// Tests the box around the four mapped corners against the target. For a turned rectangle that box
// is larger than the shape, so the test may let something unseen through but does not drop
// anything visible.
bool SceneRenderer::OnScreen(const Xf& xf, float x0, float y0, float x1, float y1) const {
    float a = 1e30f, b = 1e30f, c = -1e30f, d = -1e30f;
    for (const SDL_FPoint p : {xf(x0, y0), xf(x1, y0), xf(x0, y1), xf(x1, y1)}) {
        a = std::min(a, p.x);
        b = std::min(b, p.y);
        c = std::max(c, p.x);
        d = std::max(d, p.y);
    }
    return c >= 0.f && d >= 0.f && a <= static_cast<float>(_width) && b <= static_cast<float>(_height);
}

// Pixels per local unit along the node's x axis, as the length of that axis on screen: xx = 3 and
// xy = 4 give 5. Being a length, it does not show mirroring.
float SceneRenderer::Xf::sx() const {
    return std::sqrt(xx * xx + xy * xy);
}
float SceneRenderer::Xf::sy() const {
    return std::sqrt(yx * yx + yy * yy);
}

// The size in pixels a rectangle will cover, used to ask the texture cache for a matching raster.
// With corners at 10.4 and 126.1 the rounded edges are 10 and 126, a width of 116; at 10.6 and
// 126.3 they are 11 and 126, a width of 115.
SDL_FPoint SceneRenderer::DrawnSize(const Xf& xf, float x0, float y0, float x1, float y1) const {
    if (_blits && std::fabs(xf.xy) < 1e-4f && std::fabs(xf.yx) < 1e-4f) {
        // An unturned quad lands on whole pixels (Quad): a cell 115.7 pixels wide is drawn 115 or
        // 116 wide by where it stands. The raster of that size is copied 1:1; one pixel off would be
        // SDL's scaled blit, several times slower.
        const SDL_FPoint a = xf(x0, y0), b = xf(x1, y1);
        return {std::fabs(std::round(b.x) - std::round(a.x)), std::fabs(std::round(b.y) - std::round(a.y))};
    }
    return {std::fabs(x1 - x0) * xf.sx(), std::fabs(y1 - y0) * xf.sy()};
}

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, TextureCache& textures, TextRenderer& text)
    : _renderer(renderer), _textures(textures), _text(text) {}

// Derives the map from local units to target pixels by projecting three points: the origin and one
// unit along x and y. The differences are the two axes in pixels, which is exact as long as the
// camera's projection is affine. Screen points count y upwards and SDL counts it downwards, hence
// _height - s.y. Build must have set _camera and _height.
SceneRenderer::Xf SceneRenderer::XfOf(const Core::Node& node) const {
    auto px = [&](Core::Vector3 local) {
        const Core::Vector3 s = _camera->WorldToScreenPoint(node.TransformPoint(local));
        return SDL_FPoint{s.x, static_cast<float>(_height) - s.y};
    };
    const SDL_FPoint o = px({0.f, 0.f, 0.f}), x = px({1.f, 0.f, 0.f}), y = px({0.f, 1.f, 0.f});
    return {o.x, o.y, x.x - o.x, x.y - o.y, y.x - o.x, y.y - o.y};
}

// Records the last `indices` entries of _idx as one range, so it must be called right after they
// are appended.
void SceneRenderer::Extend(SDL_Texture* t, int indices) {
    Range(t, static_cast<int>(_idx.size()) - indices, indices);
}

// Enters a run of triangles in both lists: as a geometry command and as a batch. A quad command in
// between ends the run, so things keep their draw order.
void SceneRenderer::Range(SDL_Texture* t, int first, int count) {
    // Ranges only merge when they follow each other in the index list.
    if (!_cmds.empty() && !_cmds.back().quad && _cmds.back().texture == t &&
        _cmds.back().first + _cmds.back().count == first &&
        SDL_RectEquals(&_cmds.back().clip, &_clip) == SDL_TRUE)
        _cmds.back().count += count;
    else
        _cmds.push_back({t, _clip, false, first, count, {}, 0, 0, 0, 0, {}});
    AddBatch(t, first, count);
}

// Batches cover the triangles of the whole frame, including those the software renderer copies as
// quads; Build compares them to notice a changed texture or clip. Neighbours with the same texture
// and clip join: first 0, count 6 followed by first 6, count 6 becomes first 0, count 12.
void SceneRenderer::AddBatch(SDL_Texture* t, int first, int count) {
    if (!_batches.empty() && _batches.back().texture == t &&
        _batches.back().first + _batches.back().count == first &&
        SDL_RectEquals(&_batches.back().clip, &_clip) == SDL_TRUE)
        _batches.back().count += count;
    else
        _batches.push_back({t, first, count, _clip});
}

// The nearest enabled mask, starting at the node itself and going up through its parents, gives
// the clip as the pixel box around its mapped corners. A zero rectangle means that nothing clips.
SDL_Rect SceneRenderer::ClipOf(const Core::Node& node) const {
    for (const Core::Node* n = &node; n; n = n->parent()) {
        const auto* mask = n->GetComponent<Core::RectMask2D>();
        if (!mask || !mask->enabled()) continue;
        const auto* rt = n->GetComponent<Core::RectTransform>();
        if (!rt) return {0, 0, 0, 0};
        const Core::Rect r = rt->rect();
        const Xf xf = XfOf(*n);
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (const SDL_FPoint p :
             {xf(r.x, r.y), xf(r.xMax(), r.y), xf(r.x, r.yMax()), xf(r.xMax(), r.yMax())}) {
            x0 = std::min(x0, p.x);
            y0 = std::min(y0, p.y);
            x1 = std::max(x1, p.x);
            y1 = std::max(y1, p.y);
        }
        // Width 0 stands for "no clip" in SetClip, DrawCmd and Finish, so the width of a mask is
        // kept at 1 or more. A mask without any size at pixel (10, 20) gives {10, 20, 1, 0}.
        const int ix = static_cast<int>(std::round(x0)), iy = static_cast<int>(std::round(y0));
        // An empty mask still clips everything away.
        return {ix, iy, std::max(1, static_cast<int>(std::round(x1)) - ix),
                std::max(0, static_cast<int>(std::round(y1)) - iy)};
    }
    return {0, 0, 0, 0};
}

// Appends a local rectangle with its corner (x0, y0) at the bottom left; v0 belongs to the upper
// edge y1. The vertices are written in either mode, because Build compares them between frames. An
// unturned textured quad on the software renderer also becomes a copy command, anything else a
// geometry range.
void SceneRenderer::Quad(SDL_Texture* t, const Xf& xf, float x0, float y0, float x1, float y1, float u0,
                         float v0, float u1, float v1, Core::Colour c) {
    if (c.a <= 0.f) return;
    const SDL_Color col = ToSdl(c);
    const int base = static_cast<int>(_verts.size());
    SDL_FPoint tl = xf(x0, y1), tr = xf(x1, y1), br = xf(x1, y0), bl = xf(x0, y0);
    // Unturned quads land on whole pixels: neighbours (slices, tiles) then meet without seams.
    const bool straight = std::fabs(xf.xy) < 1e-4f && std::fabs(xf.yx) < 1e-4f;
    if (straight) {
        for (SDL_FPoint* p : {&tl, &tr, &br, &bl}) {
            p->x = std::round(p->x);
            p->y = std::round(p->y);
        }
    }
    // Top-left, top-right, bottom-right, bottom-left; v runs down the texture.
    _verts.push_back({tl, col, {u0, v0}});
    _verts.push_back({tr, col, {u1, v0}});
    _verts.push_back({br, col, {u1, v1}});
    _verts.push_back({bl, col, {u0, v1}});
    for (int i : {0, 1, 2, 2, 3, 0})
        _idx.push_back(base + i);
    if (straight && t && _blits) {
        // A mirrored node (negative scale) swaps the corners: keep the rectangle, flip the uvs.
        float ua = u0, ub = u1, va = v0, vb = v1;
        // With a scale of -1 in x the left corner may land at 100 and the right one at 90: dst
        // then starts at 90 with width 10, and u runs from 1 to 0. Finish turns the reversed order
        // into a flip.
        if (tl.x > tr.x) std::swap(ua, ub);
        if (tl.y > bl.y) std::swap(va, vb);
        const SDL_FRect dst{std::min(tl.x, tr.x), std::min(tl.y, bl.y), std::fabs(tr.x - tl.x),
                            std::fabs(bl.y - tl.y)};
        // Entered by hand instead of through Extend, which would add a geometry command and draw
        // the quad twice. The command needs no index range, as it is drawn from dst; Finish fills
        // in its source rectangle, box and key.
        AddBatch(t, static_cast<int>(_idx.size()) - 6, 6);
        _cmds.push_back({t, _clip, true, 0, 0, dst, ua, va, ub, vb, col});
        return;
    }
    Extend(t, 6);
}

// Draws one sprite around its pivot, which is a fraction of the size: pivot 0.5 and size 2 span -1
// to 1. A size of zero in both directions means the sprite's natural size, or 1 by 1 when the
// source does not know it.
void SceneRenderer::Sprite(const Core::Renderer& r) {
    const auto& sr = static_cast<const Core::SpriteRenderer&>(r);
    if (sr.sprite.empty()) return;
    SpriteInfo info;
    const bool known = _textures.source().Find(sr.sprite, info);
    Core::Vector2 size = sr.size;
    if (size.x == 0.f && size.y == 0.f) size = known ? info.size : Core::Vector2{1.f, 1.f};
    const Xf xf = XfOf(*sr.node());
    const float x0 = -info.pivot.x * size.x, y0 = -info.pivot.y * size.y;
    if (!OnScreen(xf, x0, y0, x0 + size.x, y0 + size.y)) return;
    const SDL_FPoint px = DrawnSize(xf, x0, y0, x0 + size.x, y0 + size.y);
    SDL_Texture* t = _textures.Get(sr.sprite, px.x, px.y);
    if (!t) return; // still being rasterised
    float u0 = 0.f, u1 = 1.f, v0 = 0.f, v1 = 1.f;
    // Flipping swaps texture coordinates and leaves the corners alone, so the rectangle stays
    // where its pivot puts it.
    if (sr.flipX) std::swap(u0, u1);
    if (sr.flipY) std::swap(v0, v1);
    Quad(t, xf, x0, y0, x0 + size.x, y0 + size.y, u0, v0, u1, v1, sr.color);
}

// Draws an image in one of three ways: without a sprite as a white quad tinted by the colour,
// sliced as up to nine quads from one raster, or as a single quad, fitted into the rectangle when
// the aspect ratio is to be kept. A node without a RectTransform draws nothing.
void SceneRenderer::Image(const Core::Renderer& r) {
    const auto& img = static_cast<const Core::UIImage&>(r);
    const Core::Node& n = *img.node();
    if (!n.GetComponent<Core::RectTransform>()) return;
    const Core::Rect rect = RectOf(n);
    const Xf xf = XfOf(n);
    if (!OnScreen(xf, rect.x, rect.y, rect.xMax(), rect.yMax())) return;
    if (img.sprite.empty()) {
        Quad(_textures.White(), xf, rect.x, rect.y, rect.xMax(), rect.yMax(), 0.f, 0.f, 1.f, 1.f, img.color);
        return;
    }
    SpriteInfo info;
    const bool known = _textures.source().Find(img.sprite, info);
    if (img.type == Core::UIImage::Type::Sliced && known && info.sliced) {
        // Borders keep their natural size (shrunk only when the rectangle is smaller than both).
        const float sx = xf.sx(), sy = xf.sy();
        // The raster is made at natural size times scale, not at the size of the rectangle: the
        // borders then show at their own size and the middle parts are stretched.
        SDL_Texture* t = _textures.Get(img.sprite, info.size.x * sx, info.size.y * sy);
        if (!t) return;
        float l = info.left, rr = info.right, b = info.bottom, tp = info.top;
        // With a width of 30 and borders of 20 and 40, k is 0.5 and the borders become 10 and 20,
        // which fill the rectangle exactly and leave no middle column.
        if (l + rr > rect.width && l + rr > 0.f) {
            const float k = rect.width / (l + rr);
            l *= k;
            rr *= k;
        }
        if (b + tp > rect.height && b + tp > 0.f) {
            const float k = rect.height / (b + tp);
            b *= k;
            tp *= k;
        }
        const float xs[4] = {rect.x, rect.x + l, rect.xMax() - rr, rect.xMax()};
        const float ys[4] = {rect.y, rect.y + b, rect.yMax() - tp, rect.yMax()};
        // Taken from the unshrunk borders, so a shrunk border still shows its whole part of the
        // sprite. A sprite 100 wide with borders of 20 has its cuts at 0, 0.2, 0.8 and 1.
        const float us[4] = {0.f, info.left / info.size.x, 1.f - info.right / info.size.x, 1.f};
        // v runs down the texture: the bottom of the rectangle is v = 1.
        const float vs[4] = {1.f, 1.f - info.bottom / info.size.y, info.top / info.size.y, 0.f};
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i) {
                if (i == 1 && j == 1 && !img.fillCenter) continue;
                // A border of zero, or a rectangle used up by its borders, leaves cells without
                // area; these are skipped.
                if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
                // ys goes up while vs goes down the texture, so the upper edge of row j takes vs[j
                // + 1] and the lower edge vs[j].
                Quad(t, xf, xs[i], ys[j], xs[i + 1], ys[j + 1], us[i], vs[j + 1], us[i + 1], vs[j],
                     img.color);
            }
        return;
    }
    Core::Rect draw = rect;
    if (img.preserveAspect && known && info.size.x > 0.f && info.size.y > 0.f) {
        // The smaller ratio makes the whole sprite fit. A 50 by 50 sprite in a 200 by 100
        // rectangle gets k = 2 and is drawn 100 by 100, moved 50 to the right to sit in the
        // middle.
        const float k = std::min(rect.width / info.size.x, rect.height / info.size.y);
        draw.width = info.size.x * k;
        draw.height = info.size.y * k;
        draw.x = rect.x + (rect.width - draw.width) * 0.5f;
        draw.y = rect.y + (rect.height - draw.height) * 0.5f;
    }
    const SDL_FPoint px = DrawnSize(xf, draw.x, draw.y, draw.xMax(), draw.yMax());
    SDL_Texture* t = _textures.Get(img.sprite, px.x, px.y);
    if (!t) return;
    Quad(t, xf, draw.x, draw.y, draw.xMax(), draw.yMax(), 0.f, 0.f, 1.f, 1.f, img.color);
}

// Draws a text from rasters made at its pixel size: the run's size is turned back into local
// units, placed by the alignment, and drawn as an outline quad under a fill quad.
void SceneRenderer::Label(const Core::Renderer& r) {
    const auto& txt = static_cast<const Core::Text&>(r);
    if (txt.text.empty()) return;
    const Core::Node& n = *txt.node();
    const Xf xf = XfOf(n);
    const float sx = xf.sx(), sy = xf.sy();
    // Both scales are divisors further down; a node scaled to nothing has no text to show anyway.
    if (sx <= 0.f || sy <= 0.f) return;
    const Core::Rect bounds = RectOf(n);
    // Text may overflow its rectangle: cull on a generous box around it.
    const float slack = txt.fontSize * 4.f;
    if (!OnScreen(xf, bounds.x - slack, bounds.y - slack, bounds.xMax() + slack, bounds.yMax() + slack))
        return;
    // The alignment counts columns within rows, three to a row: 5 gives h = 2 and v = 1, which is
    // the right side at middle height.
    const int a = static_cast<int>(txt.alignment);
    const int h = a % 3, v = a / 3;
    const int px = static_cast<int>(std::lround(txt.fontSize * sy));
    // A wanted outline is at least one pixel wide, so it does not vanish when the text is drawn
    // small.
    const int outline =
        txt.outlineWidth > 0.f ? std::max(1, static_cast<int>(std::lround(txt.outlineWidth * sy))) : 0;
    const TextRun* run = _text.Get(txt.text, px, txt.bold, outline, h);
    if (!run) return;
    const Core::Rect rect = RectOf(n);
    // The run is measured in pixels. Dividing by the scale gives local units, which the transform
    // multiplies out again, so the raster is drawn at its own size.
    const float w = run->width / sx, hh = run->height / sy;
    const float x0 = h == 0 ? rect.x : h == 1 ? rect.center().x - w * 0.5f : rect.xMax() - w;
    const float top = v == 0 ? rect.yMax() : v == 1 ? rect.center().y + hh * 0.5f : rect.y + hh;
    // Whole pixels keep glyphs sharp when the text is not turned.
    auto snap = [&](float lx, float ly, float& ox, float& oy) {
        const SDL_FPoint p = xf(lx, ly);
        ox = (std::round(p.x) - p.x);
        oy = (std::round(p.y) - p.y);
    };
    // The shift moves the whole transform, so outline and fill get the same one and stay aligned.
    // A top left corner at 10.3 is moved by -0.3 pixels.
    float dx = 0.f, dy = 0.f;
    if (std::fabs(xf.xy) < 1e-4f && std::fabs(xf.yx) < 1e-4f) snap(x0, top, dx, dy);
    Xf at = xf;
    at.ox += dx;
    at.oy += dy;
    if (run->outline) {
        // The outline's quad reaches pad pixels further than the fill's on each side. It goes
        // first so that the fill lies on top, and its alpha is multiplied by the text's so that
        // both fade together.
        const float p = run->pad;
        Core::Colour oc = txt.outlineColor;
        oc.a *= txt.color.a;
        Quad(run->outline, at, x0 - p / sx, top - hh - p / sy, x0 + w + p / sx, top + p / sy, 0.f, 0.f, 1.f,
             1.f, oc);
    }
    Quad(run->fill, at, x0, top - hh, x0 + w, top, 0.f, 0.f, 1.f, 1.f, txt.color);
}

// Appends a mesh with its vertices already in pixels and its colours tinted. Textures that repeat
// are cut into pieces first; then, for the software renderer, the index list is searched for
// triangle pairs that can be copied or filled as rectangles.
void SceneRenderer::MeshOf(const Core::Renderer& r) {
    const auto& mr = static_cast<const Core::MeshRenderer&>(r);
    const Core::Mesh& m = mr.mesh;
    if (m.triangles.empty()) return;
    if (!m.IsValid()) {
        // One flag for all meshes: the first invalid one is reported, and the log is not flooded
        // on each frame that follows.
        static bool told = false;
        if (!told)
            std::fprintf(stderr, "velbo: mesh of \"%s\" is not valid; not drawn\n",
                         mr.node()->name().c_str());
        told = true;
        return;
    }
    const Xf xf = XfOf(*mr.node());
    // Untextured meshes draw as plain coloured triangles (no texture lookups per pixel).
    SDL_Texture* t = nullptr;
    if (!mr.texture.empty()) {
        SpriteInfo info;
        _textures.source().Find(mr.texture, info);
        t = _textures.Get(mr.texture, info.size.x * xf.sx(), info.size.y * xf.sy());
        if (!t) return;
    }
    const int base = static_cast<int>(_verts.size());
    // Unturned meshes land on whole pixels, as blitted quads do: pieces drawn either way then meet.
    const bool straight = _blits && std::fabs(xf.xy) < 1e-4f && std::fabs(xf.yx) < 1e-4f;
    for (size_t i = 0; i < m.vertices.size(); ++i) {
        const Core::Colour c = Core::Tint(m.colors.empty() ? Core::Colour{} : m.colors[i], mr.color);
        const Core::Vector2 uv = m.uv.empty() ? Core::Vector2{} : m.uv[i];
        SDL_FPoint p = xf(m.vertices[i].x, m.vertices[i].y);
        if (straight) p = {std::round(p.x), std::round(p.y)};
        // The mesh counts v upwards and SDL counts it down the texture, hence 1 - uv.y.
        _verts.push_back({p, ToSdl(c), {uv.x, 1.f - uv.y}});
    }
    int first = static_cast<int>(_idx.size());
    if (t && NeedsWrap(_verts.data() + base, static_cast<int>(m.vertices.size()))) {
        // Repeating texture: SDL refuses coordinates outside 0..1, so the triangles are cut per repeat.
        const std::vector<SDL_Vertex> mesh(_verts.begin() + base, _verts.end());
        // The uncut vertices are taken off again, since the cut ones go in their place. They were
        // copied before this because AppendWrappedMesh reads the mesh while it appends to _verts.
        _verts.resize(static_cast<size_t>(base));
        AppendWrappedMesh(mesh, m.triangles.data(), m.triangles.size(), _verts, _idx);
    } else {
        for (int i : m.triangles)
            _idx.push_back(base + i);
    }
    const int count = static_cast<int>(_idx.size()) - first;
    if (!_blits) {
        Range(t, first, count);
        return;
    }
    // The software renderer's triangle filler is slow: triangle pairs that make an unturned
    // rectangle with a straight uv mapping (cell backgrounds, strips) are copied as quads, or
    // filled when the mesh has no texture.
    for (int k = 0; k < count;) {
        const int at = first + k;
        Cmd quad{};
        // A pair needs six indices in a row. When it fails, just one triangle is passed over, so a
        // rectangle made of the second and third triangle is still found.
        if (k + 6 <= count && RectFromPair(&_idx[at], quad)) {
            quad.texture = t;
            quad.clip = _clip;
            _cmds.push_back(quad);
            // The quad's triangles go into the batches too, so that a change in them is noticed by
            // Build.
            AddBatch(t, at, 6);
            k += 6;
            continue;
        }
        Range(t, at, 3); // not a rectangle: this triangle as geometry
        k += 3;
    }
}

// Reads two triangles as an upright rectangle in one colour and fills the geometry, uvs and colour
// of out; texture and clip are left to the caller. On failure out is untouched. Sides under half a
// pixel are refused, since they could round to nothing.
bool SceneRenderer::RectFromPair(const int* tri, Cmd& out) const {
    // Four distinct corners at two x and two y values, each corner's uv a function of its place.
    int ids[4];
    if (!QuadCorners(tri, ids)) return false;
    const SDL_Vertex& a = _verts[ids[0]];
    float x0 = a.position.x, x1 = x0, y0 = a.position.y, y1 = y0;
    for (int id : ids) {
        const SDL_Vertex& v = _verts[id];
        x0 = std::min(x0, v.position.x);
        x1 = std::max(x1, v.position.x);
        y0 = std::min(y0, v.position.y);
        y1 = std::max(y1, v.position.y);
        if (std::memcmp(&v.color, &a.color, sizeof a.color) != 0) return false;
    }
    if (x1 - x0 < 0.5f || y1 - y0 < 0.5f) return false;
    float uL = 0, uR = 0, vT = 0, vB = 0;
    bool have[4] = {};
    for (int id : ids) {
        const SDL_Vertex& v = _verts[id];
        const bool left = std::fabs(v.position.x - x0) < 0.01f, right = std::fabs(v.position.x - x1) < 0.01f;
        const bool top = std::fabs(v.position.y - y0) < 0.01f, bottom = std::fabs(v.position.y - y1) < 0.01f;
        // Equal flags mean that the corner lies on neither side or, in a very narrow shape, on
        // both; either way it has no clear place in a rectangle.
        if (left == right || top == bottom) return false;
        float& u = left ? uL : uR;
        float& w = top ? vT : vB;
        bool& hu = have[left ? 0 : 1];
        bool& hv = have[top ? 2 : 3];
        // The two corners on one side must agree: both left ones on u, both top ones on v. A
        // texture turned by 90 degrees has u = 0 and u = 1 on the left side and is refused here,
        // as a copy could not show it.
        if (hu && std::fabs(u - v.tex_coord.x) > 1e-4f) return false;
        if (hv && std::fabs(w - v.tex_coord.y) > 1e-4f) return false;
        u = v.tex_coord.x;
        w = v.tex_coord.y;
        hu = hv = true;
    }
    // The edges are rounded and the size is taken from them, not rounded by itself. Edges at 10.4
    // and 20.6 become 10 and 21, and a neighbour that starts at 20.6 starts at 21 as well, without
    // gap or overlap.
    const float rx0 = std::round(x0), ry0 = std::round(y0);
    out.quad = true;
    out.dst = {rx0, ry0, std::round(x1) - rx0, std::round(y1) - ry0};
    out.u0 = uL;
    out.u1 = uR;
    out.v0 = vT;
    out.v1 = vB;
    out.colour = a.color;
    return true;
}

// Builds a quad for each segment, with width and colour blended from start to end of the line.
// Positions go through the node's transform or, in world space, straight through the camera.
void SceneRenderer::Line(const Core::Renderer& r) {
    const auto& lr = static_cast<const Core::LineRenderer&>(r);
    const size_t n = lr.positions.size();
    if (n < 2) return;
    const Core::Node& node = *lr.node();
    const Xf xf = XfOf(node);
    auto px = [&](Core::Vector3 p) {
        if (!lr.useWorldSpace) return xf(p.x, p.y);
        const Core::Vector3 s = _camera->WorldToScreenPoint(p);
        return SDL_FPoint{s.x, static_cast<float>(_height) - s.y};
    };
    // Pixels per unit of width. The orthographic size is half the height of the view, so 720
    // pixels at size 5 give 720 / 10 = 72.
    const float unit =
        lr.useWorldSpace ? static_cast<float>(_height) / (2.f * _camera->orthographicSize) : xf.sy();
    SDL_Texture* t = lr.texture.empty() ? _textures.White() : _textures.Get(lr.texture, 64.f, 16.f);
    if (!t) return;
    const size_t segments = lr.loop ? n : n - 1;
    for (size_t i = 0; i < segments; ++i) {
        // Progress along the line goes by segment number, not by length: with four segments each
        // one takes a quarter of the widths, colours and texture, however long it is.
        const float t0 = static_cast<float>(i) / segments, t1 = static_cast<float>(i + 1) / segments;
        // The remainder matters for a loop alone, where the last segment runs from the last point
        // back to the first.
        const SDL_FPoint a = px(lr.positions[i]), b = px(lr.positions[(i + 1) % n]);
        const float dx = b.x - a.x, dy = b.y - a.y, len = std::sqrt(dx * dx + dy * dy);
        // Two equal points have no direction, and the division by len below would fail.
        if (len <= 0.f) continue;
        // The unit vector at right angles to the segment. Half the width goes to either side: a
        // segment running right has the normal (0, 1), so its first edge lies lower on the screen.
        const float nx = -dy / len, ny = dx / len;
        const float w0 = Core::Lerp(lr.startWidth, lr.endWidth, t0) * unit * 0.5f;
        const float w1 = Core::Lerp(lr.startWidth, lr.endWidth, t1) * unit * 0.5f;
        const SDL_Color c0 = ToSdl(lr.startColor + (lr.endColor - lr.startColor) * t0);
        const SDL_Color c1 = ToSdl(lr.startColor + (lr.endColor - lr.startColor) * t1);
        const int base = static_cast<int>(_verts.size());
        _verts.push_back({{a.x + nx * w0, a.y + ny * w0}, c0, {t0, 0.f}});
        _verts.push_back({{b.x + nx * w1, b.y + ny * w1}, c1, {t1, 0.f}});
        _verts.push_back({{b.x - nx * w1, b.y - ny * w1}, c1, {t1, 1.f}});
        _verts.push_back({{a.x - nx * w0, a.y - ny * w0}, c0, {t0, 1.f}});
        for (int k : {0, 1, 2, 2, 3, 0})
            _idx.push_back(base + k);
        Extend(t, 6);
    }
}

// Draws each particle as a square centred on its position in the node's space: size 2 at (5, 5)
// covers 4 to 6 both ways. Turning and scaling come from the node alone.
void SceneRenderer::Particles(const Core::Renderer& r) {
    const auto& pr = static_cast<const Core::ParticleSystemRenderer&>(r);
    const auto* ps = pr.node()->GetComponent<Core::ParticleSystem>();
    if (!ps || ps->particles().empty()) return;
    const Xf xf = XfOf(*pr.node());
    // One raster for every particle of a look: they change size all the time.
    SDL_Texture* t = pr.sprite.empty() ? _textures.Dot() : _textures.Get(pr.sprite, 64.f, 64.f);
    if (!t) return;
    for (const Core::Particle& p : ps->particles()) {
        const float h = p.size * 0.5f;
        Quad(t, xf, p.position.x - h, p.position.y - h, p.position.x + h, p.position.y + h, 0.f, 0.f, 1.f,
             1.f, p.color);
    }
}

// Build asks this before the graphic is appended, because the answer decides whether quads may
// become copy commands.
bool SceneRenderer::HasMeshEffects(const Core::Node& node) {
    for (const Core::BaseMeshEffect* effect : node.GetComponents<Core::BaseMeshEffect>())
        if (effect->isActiveAndEnabled()) return true;
    return false;
}

// Runs the node's mesh effects over what was just appended, from vertex `first` and index
// `firstIndex` to the end of the lists. The effects get positions, colours and triangles, but no
// uvs; positions and colours alone are taken back, so changes to the triangles have no effect.
void SceneRenderer::ApplyMeshEffects(const Core::Node& node, size_t first, size_t firstIndex) {
    if (first == _verts.size()) return;
    const auto effects = node.GetComponents<Core::BaseMeshEffect>();
    // Back to the node's local space, where the effects work.
    const Xf xf = XfOf(node);
    const float det = xf.xx * xf.yy - xf.yx * xf.xy;
    // A node squashed flat has no inverse transform, so its vertices stay as they are.
    if (std::fabs(det) < 1e-12f) return;
    Core::Mesh mesh;
    for (size_t i = first; i < _verts.size(); ++i) {
        const float px = _verts[i].position.x - xf.ox, py = _verts[i].position.y - xf.oy;
        // The inverse of the 2 by 2 part of the transform. With xx = 2, yy = -2 and no turn, det
        // is -4, and a pixel offset of (4, -6) gives the local point (2, 3).
        mesh.vertices.push_back({(px * xf.yy - py * xf.yx) / det, (py * xf.xx - px * xf.xy) / det, 0.f});
        const SDL_Color c = _verts[i].color;
        mesh.colors.push_back({c.r / 255.f, c.g / 255.f, c.b / 255.f, c.a / 255.f});
    }
    // _idx counts from the start of the frame's vertices and the mesh from its own first vertex.
    for (size_t k = firstIndex; k < _idx.size(); ++k)
        mesh.triangles.push_back(_idx[k] - static_cast<int>(first));
    const size_t count = mesh.vertices.size();
    for (const Core::BaseMeshEffect* effect : effects)
        if (effect->isActiveAndEnabled()) effect->ModifyMesh(mesh);
    if (mesh.vertices.size() != count) return; // an effect may not add or drop vertices
    for (size_t i = 0; i < count; ++i) {
        _verts[first + i].position = xf(mesh.vertices[i].x, mesh.vertices[i].y);
        // An effect may leave the colour list at another length; the old colours are then kept.
        if (mesh.colors.size() == count) _verts[first + i].color = ToSdl(mesh.colors[i]);
    }
}

// Collects the frame and returns true when it must be drawn. The comparison is with the last frame
// that went through Draw, so a caller may skip Draw on false and call Build again later.
bool SceneRenderer::Build(const Core::Engine& engine, const Core::Camera& camera, int width, int height) {
    _camera = &camera;
    _width = width;
    _height = height;
    _clear = camera.backgroundColor;
    _verts.clear();
    _idx.clear();
    _batches.clear();
    _cmds.clear();
    if (SDL_RendererInfo info; SDL_GetRendererInfo(_renderer, &info) == 0)
        _blits = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    _textures.BeginFrame();
    _text.BeginFrame();
    // The layout must be settled before the loop, since the clips and the drawing methods read the
    // nodes' rectangles.
    Core::SyncLayout(engine);
    Core::CollectDrawOrder(engine, _order);
    for (const Core::DrawEntry& e : _order) {
        _clip = ClipOf(*e.renderer->node());
        switch (e.renderer->kind()) {
        case Core::RenderKind::Sprite:
            Sprite(*e.renderer);
            break;
        case Core::RenderKind::Image:
        case Core::RenderKind::Text: {
            const size_t first = _verts.size(), firstIndex = _idx.size();
            // A graphic with mesh effects is drawn as geometry: a blit has one colour.
            const bool blits = _blits;
            const bool effects = HasMeshEffects(*e.renderer->node());
            // With copies off, Quad emits geometry whose colours and positions live in _verts,
            // where the effects can still change them; a copy command carries its own colour and
            // rectangle.
            if (effects) _blits = false;
            if (e.renderer->kind() == Core::RenderKind::Image)
                Image(*e.renderer);
            else
                Label(*e.renderer);
            // Put back before the next entry, or the rest of the frame would lose its copies and
            // Finish would be skipped.
            _blits = blits;
            if (effects) ApplyMeshEffects(*e.renderer->node(), first, firstIndex);
            break;
        }
        case Core::RenderKind::Mesh:
            MeshOf(*e.renderer);
            break;
        case Core::RenderKind::Line:
            Line(*e.renderer);
            break;
        case Core::RenderKind::Particles:
            Particles(*e.renderer);
            break;
        }
    }
    // Must come after the loop: the keys are made from vertex contents, which mesh effects change
    // after they are appended.
    if (_blits) Finish();
    const bool same = !_invalid && _clear == _lastClear && SameBytes(_verts, _lastVerts) &&
                      SameBytes(_idx, _lastIdx) && _batches == _lastBatches;
    return !same;
}

// Tells whether a quad shows a single colour and which, so that it can be filled without reading a
// texture. A texel channel of 200 under a modulation of 128 gives 200 * 128 / 255 = 100.
bool SceneRenderer::FlatColour(const Cmd& cmd, SDL_Color& out) const {
    if (!cmd.quad) return false;
    if (!cmd.texture) {
        out = cmd.colour;
        return true;
    }
    SDL_Color texel;
    if (!_textures.IsUniform(cmd.texture, texel)) return false;
    // As SDL modulates a texel: channel x modulation / 255.
    auto mod = [](Uint8 a, Uint8 b) { return static_cast<Uint8>(a * b / 255); };
    out = {mod(texel.r, cmd.colour.r), mod(texel.g, cmd.colour.g), mod(texel.b, cmd.colour.b),
           mod(texel.a, cmd.colour.a)};
    return true;
}

// Lets DrawPass leave out the clear, so it has to be strict: a clipped, translucent or smaller
// quad would leave pixels of an older frame showing. A clip width of 0 means unclipped.
bool SceneRenderer::CoversTarget(const Cmd& cmd) const {
    return cmd.quad && cmd.clip.w == 0 && cmd.colour.a == 255 && _textures.IsOpaque(cmd.texture) &&
           cmd.dst.x <= 0.f && cmd.dst.y <= 0.f && cmd.dst.x + cmd.dst.w >= static_cast<float>(_width) &&
           cmd.dst.y + cmd.dst.h >= static_cast<float>(_height);
}

// Skips calls that would change nothing. _currentClip has to match what SDL was last told, which
// is why Draw and RedrawAll reset both together.
void SceneRenderer::SetClip(const SDL_Rect& r) {
    if (SDL_RectEquals(&r, &_currentClip) == SDL_TRUE) return;
    SDL_RenderSetClipRect(_renderer, r.w > 0 ? &r : nullptr);
    _currentClip = r;
}

uint64_t SceneRenderer::Serial(SDL_Texture* t) {
    // Texture pointers come back for new textures once old ones are freed: a number of its own tells
    // a texture from the one that lived at its address before.
    if (!t) return 0;
    void* mark = SDL_GetTextureUserData(t);
    if (!mark) {
        // The counter itself is stored as the pointer value and is not an address to follow. It is
        // raised before use, so 0 stays free for "no texture".
        mark = reinterpret_cast<void*>(static_cast<uintptr_t>(++_serials));
        SDL_SetTextureUserData(t, mark);
    }
    return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(mark));
}

namespace {

// Gathers what a command looks like into 64 bits. The order of the values counts, and Changed
// takes two commands with equal keys for the same picture.
struct KeyHash {
    uint64_t h = 1469598103934665603ull;
    void Add(uint64_t v) {
        h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
        h *= 1099511628211ull;
    }
    // Hashes a value as 32-bit words, an SDL_Rect as four of them. Padding bytes would be hashed
    // too, so it suits types that have none.
    template <class T> void Bytes(const T& value) {
        static_assert(sizeof(T) % 4 == 0);
        uint32_t words[sizeof(T) / 4];
        std::memcpy(words, &value, sizeof(T));
        for (uint32_t w : words)
            Add(w);
    }
};

// Rounds outwards so that partly covered pixels are inside: 10.2 to 19.7 with a pad of 1 gives 9
// to 21, a width of 12.
SDL_Rect Bounds(float x0, float y0, float x1, float y1, int pad) {
    const int a = static_cast<int>(std::floor(x0)) - pad, b = static_cast<int>(std::floor(y0)) - pad;
    const int c = static_cast<int>(std::ceil(x1)) + pad, d = static_cast<int>(std::ceil(y1)) + pad;
    return {a, b, std::max(0, c - a), std::max(0, d - b)};
}

} // namespace

namespace {
constexpr SDL_Color kWhite{255, 255, 255, 255};
} // namespace

// Completes the commands for the software renderer: source pixels and flip for textured quads, the
// way they are to be drawn, the box of target pixels they can touch, and a key for telling them
// apart between frames.
void SceneRenderer::Finish() {
    // Remembered because the choices below depend on it; Draw asks again and repaints everything
    // if the surface can no longer be written directly.
    _ownAtBuild = OwnTarget() != nullptr;
    const SDL_Rect target{0, 0, _width, _height};
    for (Cmd& cmd : _cmds) {
        KeyHash key;
        key.Add(cmd.quad ? 1 : 2);
        key.Add(Serial(cmd.texture));
        key.Bytes(cmd.clip);
        SDL_Rect box;
        if (cmd.quad) {
            if (cmd.texture) {
                int tw = 0, th = 0;
                SDL_QueryTexture(cmd.texture, nullptr, nullptr, &tw, &th);
                const float ua = std::min(cmd.u0, cmd.u1), va = std::min(cmd.v0, cmd.v1);
                // From fractions to texels: u from 0.25 to 0.75 on a texture 64 wide starts at 16
                // and is 32 wide. At least one texel is kept, since an empty source would copy
                // nothing.
                cmd.src = {static_cast<int>(std::lround(ua * tw)), static_cast<int>(std::lround(va * th)),
                           std::max(1, static_cast<int>(std::lround(std::fabs(cmd.u1 - cmd.u0) * tw))),
                           std::max(1, static_cast<int>(std::lround(std::fabs(cmd.v1 - cmd.v0) * th)))};
                cmd.flip =
                    (cmd.u0 > cmd.u1 ? SDL_FLIP_HORIZONTAL : 0) | (cmd.v0 > cmd.v1 ? SDL_FLIP_VERTICAL : 0);
            }
            box = Bounds(cmd.dst.x, cmd.dst.y, cmd.dst.x + cmd.dst.w, cmd.dst.y + cmd.dst.h, 0);
            SDL_Color flat;
            const bool plain = !FlatColour(cmd, flat);
            const bool scaled = cmd.flip != 0 || cmd.src.w != box.w || cmd.src.h != box.h;
            const bool modulated = std::memcmp(&cmd.colour, &kWhite, sizeof kWhite) != 0;
            // SDL blends even a plain copy a pixel at a time; an opaque one it copies fast.
            cmd.own = _ownAtBuild && plain && (scaled || modulated || !_textures.IsOpaque(cmd.texture)) &&
                      _textures.PixelsOf(cmd.texture);
            // SDL clips a scaled blit by moving its source edges in whole pixels: only exact whole.
            cmd.whole = plain && scaled && !cmd.own;
            key.Bytes(cmd.dst);
            key.Bytes(cmd.src);
            key.Add(static_cast<uint64_t>(cmd.flip));
            key.Bytes(cmd.colour);
        } else {
            float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
            // The vertices are hashed, not their indices: when something earlier in the frame adds
            // vertices, the numbers shift but the key of an unchanged shape stays.
            for (int k = cmd.first; k < cmd.first + cmd.count; ++k) {
                const SDL_Vertex& v = _verts[static_cast<size_t>(_idx[static_cast<size_t>(k)])];
                x0 = std::min(x0, v.position.x);
                y0 = std::min(y0, v.position.y);
                x1 = std::max(x1, v.position.x);
                y1 = std::max(y1, v.position.y);
                key.Bytes(v);
            }
            box = cmd.count > 0 ? Bounds(x0, y0, x1, y1, 1) : SDL_Rect{0, 0, 0, 0};
        }
        // Clipped pixels cannot change, so they are left out of the box. A command that is wholly
        // hidden gets an empty box and causes no repainting.
        if (cmd.clip.w > 0 && SDL_IntersectRect(&box, &cmd.clip, &box) == SDL_FALSE) box = {0, 0, 0, 0};
        if (SDL_IntersectRect(&box, &target, &cmd.box) == SDL_FALSE) cmd.box = {0, 0, 0, 0};
        cmd.key = key.h;
    }
}

// Draws one command, limited to region when there is one. The lists are parameters because
// RedrawAll passes those of the last frame.
void SceneRenderer::DrawCmd(const Cmd& cmd, const std::vector<SDL_Vertex>& verts, const std::vector<int>& idx,
                            const SDL_Rect* region) {
    SDL_Rect clip = cmd.clip;
    if (region) {
        clip = *region;
        // Inside a region both limits hold, so the clip is their common part; when there is none,
        // nothing is left to draw.
        if (cmd.clip.w > 0 && SDL_IntersectRect(&cmd.clip, region, &clip) == SDL_FALSE) return;
        if (SDL_HasIntersection(&clip, &cmd.box) == SDL_FALSE) return;
    }
    SetClip(clip);
    if (!cmd.quad) {
        // The blend mode stays with the texture, and a copy of the same texture may have switched
        // blending off.
        if (cmd.texture) SDL_SetTextureBlendMode(cmd.texture, SDL_BLENDMODE_BLEND);
        SDL_RenderGeometry(_renderer, cmd.texture, verts.data(), static_cast<int>(verts.size()),
                           idx.data() + cmd.first, cmd.count);
        return;
    }
    SDL_Color flat;
    if (FlatColour(cmd, flat)) {
        if (_own) {
            // SDL fills pixel by pixel through generic macros (blended) or slowly (opaque): ours.
            SDL_Rect area{static_cast<int>(cmd.dst.x), static_cast<int>(cmd.dst.y),
                          std::max(1, static_cast<int>(cmd.dst.w)), std::max(1, static_cast<int>(cmd.dst.h))};
            // Direct writes pass by SDL's clipping, so the area is cut to the clip and to the
            // surface by hand.
            const SDL_Rect bounds{0, 0, _own->w, _own->h};
            if (clip.w > 0 && SDL_IntersectRect(&area, &clip, &area) == SDL_FALSE) return;
            if (SDL_IntersectRect(&area, &bounds, &area) == SDL_FALSE) return;
            SDL_RenderFlush(_renderer); // SDL's queued draws go first
            BlendFill(_own, area, flat);
            return;
        }
        // A one-colour quad is a filled rectangle: no texture reads, no modulation.
        SDL_SetRenderDrawBlendMode(_renderer, flat.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(_renderer, flat.r, flat.g, flat.b, flat.a);
        SDL_RenderFillRectF(_renderer, &cmd.dst);
        return;
    }
    if (cmd.own && _own) {
        if (const ImagePixels* image = _textures.PixelsOf(cmd.texture)) {
            const SDL_Rect bounds{0, 0, _own->w, _own->h};
            SDL_Rect area = bounds;
            if (clip.w > 0 && SDL_IntersectRect(&clip, &bounds, &area) == SDL_FALSE) return;
            SDL_RenderFlush(_renderer);
            const SDL_Rect dst{static_cast<int>(cmd.dst.x), static_cast<int>(cmd.dst.y),
                               static_cast<int>(cmd.dst.w), static_cast<int>(cmd.dst.h)};
            // The whole raster, unflipped and at its own size, can be blended straight from the
            // cache; anything else goes through a scaled copy.
            const bool asIs = cmd.flip == 0 && cmd.src.x == 0 && cmd.src.y == 0 &&
                              cmd.src.w == image->width && cmd.src.h == image->height &&
                              dst.w == image->width && dst.h == image->height;
            BlendImage(_own, area, dst, asIs ? *image : ScaledFor(cmd, *image, dst.w, dst.h), cmd.colour);
            return;
        }
    }
    // Opaque pixels at full alpha blend to themselves: a plain copy is several times faster.
    SDL_SetTextureBlendMode(cmd.texture, cmd.colour.a == 255 && _textures.IsOpaque(cmd.texture)
                                             ? SDL_BLENDMODE_NONE
                                             : SDL_BLENDMODE_BLEND);
    // Set for each copy, since the modulation stays with the texture and other commands may share
    // it.
    SDL_SetTextureColorMod(cmd.texture, cmd.colour.r, cmd.colour.g, cmd.colour.b);
    SDL_SetTextureAlphaMod(cmd.texture, cmd.colour.a);
    if (cmd.flip)
        SDL_RenderCopyExF(_renderer, cmd.texture, &cmd.src, &cmd.dst, 0.0, nullptr,
                          static_cast<SDL_RendererFlip>(cmd.flip));
    else
        SDL_RenderCopyF(_renderer, cmd.texture, &cmd.src, &cmd.dst);
}

// Paints the background and then the commands in order, over the whole target or inside one
// region.
void SceneRenderer::DrawPass(const std::vector<Cmd>& cmds, const std::vector<SDL_Vertex>& verts,
                             const std::vector<int>& idx, const SDL_Rect* region) {
    // An opaque background over the whole target hides the clear: a full-screen fill saved.
    if (cmds.empty() || !CoversTarget(cmds.front())) {
        SDL_Color c = ToSdl(_clear);
        // The background is painted opaque whatever alpha the camera's colour has, so nothing of
        // the previous frame shines through.
        c.a = 255;
        SDL_SetRenderDrawColor(_renderer, c.r, c.g, c.b, 255);
        if (_own) {
            SDL_Rect area{0, 0, _own->w, _own->h};
            if (!region || SDL_IntersectRect(region, &area, &area) == SDL_TRUE) {
                SDL_RenderFlush(_renderer);
                BlendFill(_own, area, c);
            }
        } else if (region) {
            // SDL_RenderClear would ignore the clip.
            SetClip(*region);
            SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
            SDL_RenderFillRect(_renderer, region);
        } else {
            SDL_RenderClear(_renderer);
        }
    }
    for (const Cmd& cmd : cmds)
        if (!region || SDL_HasIntersection(&cmd.box, region) == SDL_TRUE) DrawCmd(cmd, verts, idx, region);
}

// Finds the rectangles to repaint. False asks for a full pass: partial drawing is off, the
// background or size changed, or the rectangles would cover too much. True with no rectangles
// means that no visible pixel changed.
bool SceneRenderer::Changed(std::vector<SDL_Rect>& rects) {
    if (!_partial || _invalid || _clear != _lastClear || _width != _lastWidth || _height != _lastHeight)
        return false;
    std::vector<uint64_t> before, after;
    before.reserve(_lastCmds.size());
    after.reserve(_cmds.size());
    for (const Cmd& c : _lastCmds)
        before.push_back(c.key);
    for (const Cmd& c : _cmds)
        after.push_back(c.key);
    std::vector<char> keptBefore, keptAfter;
    KeepInOrder(before, after, keptBefore, keptAfter);
    std::vector<SDL_Rect> boxes;
    // What disappeared counts as well as what is new: a quad moved from x = 10 to x = 50 needs
    // both places repainted, the old one to show what lies behind it.
    for (size_t i = 0; i < _lastCmds.size(); ++i)
        if (!keptBefore[i]) boxes.push_back(_lastCmds[i].box);
    for (size_t i = 0; i < _cmds.size(); ++i)
        if (!keptAfter[i]) boxes.push_back(_cmds[i].box);
    rects = CoverBoxes(boxes, MAX_RECTS);
    // Scaled copies made by SDL come out right only when drawn whole, so a rectangle that cuts
    // into one has to grow over it. If that does not work out, everything is drawn.
    std::vector<SDL_Rect> whole;
    for (const Cmd& c : _cmds)
        if (c.whole && Area(c.box) > 0) whole.push_back(c.box);
    if (!GrowOverWhole(rects, whole, 8)) return false;
    long long area = 0;
    for (const SDL_Rect& r : rects)
        area += Area(r);
    // Over nearly all of the window one pass over everything is cheaper than several.
    return area * 20 < static_cast<long long>(_width) * _height * 17;
}

// Returns the part of the raster that the command shows, scaled and flipped, making it on first
// use. The colour is not in the key, because BlendImage applies it, so tints share one copy.
const ImagePixels& SceneRenderer::ScaledFor(const Cmd& cmd, const ImagePixels& base, int w, int h) {
    KeyHash key;
    key.Add(Serial(cmd.texture));
    key.Bytes(cmd.src);
    key.Add(static_cast<uint64_t>(w) << 32 | static_cast<uint32_t>(h));
    key.Add(static_cast<uint64_t>(cmd.flip));
    ScaledImage& entry = _scaled[key.h];
    if (entry.pixels.argb.empty() && w > 0 && h > 0) {
        ScaleImage(base, cmd.src, w, h, cmd.flip, entry.pixels);
        _scaledBytes += entry.pixels.argb.size() * 4;
    }
    // Marks the copy as in use, which TrimScaled goes by.
    entry.used = _frame;
    return entry.pixels;
}

// Drops scaled copies that went unused: one last used in frame 10 goes once _frame is 14. The
// budget is 24 MiB; the sum falls with each copy removed, so dropping for size ends as soon as the
// rest fits.
void SceneRenderer::TrimScaled() {
    constexpr size_t kBudget = 24u << 20;
    for (auto it = _scaled.begin(); it != _scaled.end();) {
        const bool old = it->second.used + 3 < _frame || (_scaledBytes > kBudget && it->second.used < _frame);
        if (old) {
            _scaledBytes -= it->second.pixels.argb.size() * 4;
            it = _scaled.erase(it);
        } else {
            ++it;
        }
    }
}

// The window's surface when pixels may be written to it directly, otherwise null, and SDL draws.
// It is asked for anew each time because SDL replaces the surface when the window is resized.
SDL_Surface* SceneRenderer::OwnTarget() const {
    if (!_blits || !_ownPixels || SDL_GetRenderTarget(_renderer)) return nullptr;
    SDL_Window* window = SDL_RenderGetWindow(_renderer);
    SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
    return TakesOwnPixels(surface) ? surface : nullptr;
}

// Draws what Build collected, then makes it the last frame. On the software renderer it repaints
// just the changed rectangles when Changed finds that worthwhile; _drawnPixels and _drawnRects
// keep count of the work.
void SceneRenderer::Draw() {
    _own = OwnTarget();
    // Commands made for our own loops but drawn by SDL (the surface changed under them) are only
    // exact whole.
    if (_ownAtBuild && !_own) _invalid = true;
    // SDL and our record of its clip start out equal, here both unclipped, as SetClip relies on.
    _currentClip = {0, 0, 0, 0};
    SDL_RenderSetClipRect(_renderer, nullptr);
    if (_blits) {
        std::vector<SDL_Rect> rects;
        if (Changed(rects)) {
            _drawnPixels = 0;
            for (const SDL_Rect& r : rects) {
                DrawPass(_cmds, _verts, _idx, &r);
                _drawnPixels += Area(r);
            }
            _drawnRects = static_cast<int>(rects.size());
        } else {
            DrawPass(_cmds, _verts, _idx, nullptr);
            _drawnPixels = static_cast<long long>(_width) * _height;
            _drawnRects = 1;
        }
    } else {
        for (const Batch& b : _batches) {
            SetClip(b.clip);
            SDL_RenderGeometry(_renderer, b.texture, _verts.data(), static_cast<int>(_verts.size()),
                               _idx.data() + b.first, b.count);
        }
        _drawnPixels = static_cast<long long>(_width) * _height;
        _drawnRects = 1;
    }
    // Leaves the renderer without a clip and with blending on, whatever the last command had set.
    SetClip({0, 0, 0, 0});
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    // Swapping keeps the allocated memory in use, as Build clears the lists and fills them again.
    // Afterwards _cmds and the others hold an older frame, so a second Draw needs another Build
    // first.
    _lastVerts.swap(_verts);
    _lastIdx.swap(_idx);
    _lastBatches.swap(_batches);
    _lastCmds.swap(_cmds);
    _lastClear = _clear;
    ++_frame;
    TrimScaled();
    _lastWidth = _width;
    _lastHeight = _height;
    _invalid = false;
    _textures.Trim();
}

// Reads the target back as packed RGBA rows, width * 4 bytes each, and returns false when SDL
// cannot give the size or the pixels. SDL leaves the contents undefined after presenting, so it
// belongs before that.
bool SceneRenderer::ReadTarget(std::vector<unsigned char>& rgba, int& width, int& height) const {
    if (SDL_GetRendererOutputSize(_renderer, &width, &height) != 0) return false;
    rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    return SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), width * 4) == 0;
}

// Paints the last drawn frame again in full, from the lists that Draw put aside and without a new
// Build. Other renderers have no finished commands to repeat, so nothing happens there.
void SceneRenderer::RedrawAll() {
    if (!_blits) return;
    _own = OwnTarget();
    _currentClip = {0, 0, 0, 0};
    SDL_RenderSetClipRect(_renderer, nullptr);
    DrawPass(_lastCmds, _lastVerts, _lastIdx, nullptr);
    SetClip({0, 0, 0, 0});
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
}

} // namespace Velbo::Sdl
