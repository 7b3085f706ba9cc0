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
        bool operator==(const Batch&) const = default;
    };
    // Local (x, y) to window pixels.
    struct Xf {
        float ox, oy, xx, xy, yx, yy;
        SDL_FPoint operator()(float x, float y) const { return {ox + x * xx + y * yx, oy + x * xy + y * yy}; }
        float sx() const;
        float sy() const;
    };
    Xf XfOf(const Core::Node& node) const;
    void Quad(SDL_Texture* t, const Xf& xf, float x0, float y0, float x1, float y1, float u0, float v0, float u1,
              float v1, Core::Colour c);
    void Extend(SDL_Texture* t, int indices);
    void Sprite(const Core::Renderer& r);
    void Image(const Core::Renderer& r);
    void Label(const Core::Renderer& r);
    // Hands the vertices a UI graphic appended from `first` to the mesh effects on its node.
    void ApplyMeshEffects(const Core::Node& node, size_t first, size_t firstIndex);
    void MeshOf(const Core::Renderer& r);
    void Line(const Core::Renderer& r);
    void Particles(const Core::Renderer& r);

    SDL_Renderer* _renderer;
    TextureCache& _textures;
    TextRenderer& _text;
    const Core::Camera* _camera = nullptr;
    int _width = 0, _height = 0;
    bool _invalid = true;
    Core::Colour _clear, _lastClear;
    std::vector<Core::DrawEntry> _order;
    std::vector<SDL_Vertex> _verts, _lastVerts;
    std::vector<int> _idx, _lastIdx;
    std::vector<Batch> _batches, _lastBatches;
};

} // namespace Velbo::Sdl
