#pragma once
// The draw walk: the active scene's renderers in draw order (core/render/DrawOrder.h) turned into one
// list of textured triangles in window pixels, drawn with SDL_RenderGeometry in as few calls as the
// textures allow. Build() answers whether the list differs from the last one drawn, so a frame whose
// scene did not change is not drawn again.
//
// With the software renderer the window keeps its pixels between frames, and Draw() redraws only
// where this frame's commands differ from the last drawn (SceneRendererRegion.h): a few rectangles,
// each cleared and drawn with every command that meets it, in order. Invalidate() (exposure, resize,
// a lost render target, a screenshot) makes the next Draw() redraw everything.
#include <SDL.h>

#include <cstdint>
#include <unordered_map>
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
    // Rectangles a partial redraw is made of, at most.
    static constexpr int MAX_RECTS = 8;

    // The frame's triangles for the camera drawing to a w x h pixel target. True when they differ
    // from the last drawn (or Invalidate was called since).
    bool Build(const Core::Engine& engine, const Core::Camera& camera, int width, int height);
    // Clears to the camera's background and draws what Build made; it becomes the last drawn.
    void Draw();
    void Invalidate() { _invalid = true; }
    // Off: every Draw() redraws the whole window (the reference the partial redraw must equal).
    void SetPartialRedraw(bool on) { _partial = on; }
    // Off: every pixel is drawn by SDL, none by our own loops (SceneRendererPixels.h).
    void SetOwnPixels(bool on) { _ownPixels = on; }
    // Draws the last drawn commands again over the whole window (tests compare it with a partial draw).
    void RedrawAll();
    // The target's pixels as they are now: RGBA rows from the top.
    bool ReadTarget(std::vector<unsigned char>& rgba, int& width, int& height) const;
    // Pixels the last Draw() drew over (the sum of its rectangles), and how many rectangles.
    long long lastDrawnPixels() const { return _drawnPixels; }
    int lastRectCount() const { return _drawnRects; }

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
        // Filled in by Finish():
        SDL_Rect src{0, 0, 0, 0}; // quad: texture pixels
        int flip = 0;             // quad: SDL_RendererFlip
        SDL_Rect box{0, 0, 0, 0}; // the window pixels it may change
        uint64_t key = 0;         // equal keys draw equal pixels
        bool whole = false;       // only exact unclipped (scaled or flipped blits)
        bool own = false;         // blended by our own loop (SceneRendererPixels.h)
    };
    // Source rectangles, boxes and keys of the commands, once they are all made.
    void Finish();
    uint64_t Serial(SDL_Texture* t);
    // Draws one command (its own clip met with `region` when given) from these vertex lists.
    void DrawCmd(const Cmd& cmd, const std::vector<SDL_Vertex>& verts, const std::vector<int>& idx,
                 const SDL_Rect* region);
    // Every command over the whole target, or those meeting `region` inside it.
    void DrawPass(const std::vector<Cmd>& cmds, const std::vector<SDL_Vertex>& verts,
                  const std::vector<int>& idx, const SDL_Rect* region);
    // Where this frame must be redrawn; false when all of it must.
    bool Changed(std::vector<SDL_Rect>& rects);
    void SetClip(const SDL_Rect& r);
    // The window surface the software renderer draws in, when our own loops can write it.
    SDL_Surface* OwnTarget() const;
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
    // The pixel size the local rectangle is drawn at (a raster of it copies 1:1).
    SDL_FPoint DrawnSize(const Xf& xf, float x0, float y0, float x1, float y1) const;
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
    bool _partial = true;
    bool _ownPixels = true;
    SDL_Surface* _own = nullptr; // during a draw
    bool _ownAtBuild = false;    // our loops could draw when the commands were made
    // Scaled copies of kept images, by texture, part, size and flip: a particle keeps its size for
    // many frames. Those not drawn for a few frames go.
    struct ScaledImage {
        ImagePixels pixels;
        uint64_t used = 0;
    };
    const ImagePixels& ScaledFor(const Cmd& cmd, const ImagePixels& base, int w, int h);
    void TrimScaled();
    std::unordered_map<uint64_t, ScaledImage> _scaled;
    size_t _scaledBytes = 0;
    uint64_t _frame = 0;
    int _lastWidth = 0, _lastHeight = 0;
    uint64_t _serials = 0;
    SDL_Rect _currentClip{0, 0, 0, 0};
    long long _drawnPixels = 0;
    int _drawnRects = 0;
};

} // namespace Velbo::Sdl
