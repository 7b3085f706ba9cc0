#pragma once
// The draw walk: the active scene's renderers in draw order (core/render/DrawOrder.h) turned into one
// list of textured triangles in window pixels, drawn with SDL_RenderGeometry in as few calls as the
// textures allow. Build() answers whether the list differs from the last one drawn, so a frame whose
// scene did not change is not drawn again.
#include <SDL.h>

#include <vector>

#include "core/Camera.h"
#include "core/Engine.h"
#include "core/render/DrawOrder.h"
#include "platform/sdl/TextRenderer.h"
#include "platform/sdl/TextureCache.h"

namespace Velbo::Sdl {

class SceneRenderer {
  public:
    SceneRenderer(SDL_Renderer* renderer, TextureCache& textures, TextRenderer& text);

    // The frame's triangles for the camera drawing to a w x h pixel target. True when they differ
    // from the last drawn (or Invalidate was called since).
    bool Build(const Core::Engine& engine, const Core::Camera& camera, int width, int height);
    // Clears to the camera's background and draws what Build made; it becomes the last drawn.
    void Draw();
    void Invalidate() { _invalid = true; }

    int vertexCount() const { return static_cast<int>(_verts.size()); }
    int batchCount() const { return static_cast<int>(_batches.size()); }
    const std::vector<Core::DrawEntry>& order() const { return _order; }

  private:
    struct Batch {
        SDL_Texture* texture;
        int first, count;
        SDL_Rect clip; // w = 0: no clipping
        bool operator==(const Batch& o) const {
            return texture == o.texture && first == o.first && count == o.count && clip.x == o.clip.x &&
                   clip.y == o.clip.y && clip.w == o.clip.w && clip.h == o.clip.h;
        }
    };
    // What the software renderer draws: unturned quads as blits (much faster there than its triangle
    // filler), everything else as geometry ranges.
    struct Cmd {
        SDL_Texture* texture;
        SDL_Rect clip;
        bool quad;
        int first, count; // geometry: index range
        SDL_FRect dst;    // quad: window pixels
        float u0, v0, u1, v1;
        SDL_Color colour;
    };
    // A quad that draws one colour (no texture, or a texture of one colour): that colour.
    bool FlatColour(const Cmd& cmd, SDL_Color& out) const;
    // An opaque, unclipped blit at full alpha over the whole target.
    bool CoversTarget(const Cmd& cmd) const;
    // Six indices of two triangles that cover an unturned rectangle with a straight uv mapping.
    bool RectFromPair(const int* tri, Cmd& out) const;
    // The clip of the nearest RectMask2D above the node, in window pixels.
    SDL_Rect ClipOf(const Core::Node& node) const;
    // Local (x, y) to window pixels.
    struct Xf {
        float ox, oy, xx, xy, yx, yy;
        SDL_FPoint operator()(float x, float y) const { return {ox + x * xx + y * yx, oy + x * xy + y * yy}; }
        float sx() const;
        float sy() const;
    };
    Xf XfOf(const Core::Node& node) const;
    // Some of the local rectangle lies in the target: what is off screen is neither rasterised nor drawn.
    bool OnScreen(const Xf& xf, float x0, float y0, float x1, float y1) const;
    void Quad(SDL_Texture* t, const Xf& xf, float x0, float y0, float x1, float y1, float u0, float v0,
              float u1, float v1, Core::Colour c);
    // The last `indices` indices, or an explicit range, drawn as geometry with t.
    void Extend(SDL_Texture* t, int indices);
    void Range(SDL_Texture* t, int first, int count);
    void AddBatch(SDL_Texture* t, int first, int count);
    void Sprite(const Core::Renderer& r);
    void Image(const Core::Renderer& r);
    void Label(const Core::Renderer& r);
    // Hands the vertices a UI graphic appended from `first` to the mesh effects on its node.
    void ApplyMeshEffects(const Core::Node& node, size_t first, size_t firstIndex);
    static bool HasMeshEffects(const Core::Node& node);
    void MeshOf(const Core::Renderer& r);
    void Line(const Core::Renderer& r);
    void Particles(const Core::Renderer& r);

    SDL_Renderer* _renderer;
    TextureCache& _textures;
    TextRenderer& _text;
    const Core::Camera* _camera = nullptr;
    int _width = 0, _height = 0;
    SDL_Rect _clip{0, 0, 0, 0}; // of the renderer being added
    bool _invalid = true;
    Core::Colour _clear, _lastClear;
    std::vector<Core::DrawEntry> _order;
    std::vector<SDL_Vertex> _verts, _lastVerts;
    std::vector<int> _idx, _lastIdx;
    std::vector<Batch> _batches, _lastBatches;
    std::vector<Cmd> _cmds, _lastCmds;
    bool _blits = false;
};

} // namespace Velbo::Sdl
