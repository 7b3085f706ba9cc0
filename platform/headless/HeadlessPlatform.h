#pragma once
// The back end without a window: the same scene, components, input path and draw order as the SDL
// one, nothing drawn, every frame exactly 1/60 s. Tests and tools feed touches straight into the
// engine's Input; the render step still walks the draw order, so what would be drawn is countable.
#include <vector>

#include "core/Platform.h"
#include "core/render/DrawOrder.h"

namespace Velbo::Headless {

class HeadlessPlatform final : public Core::IPlatform {
  public:
    explicit HeadlessPlatform(int width = 540, int height = 960) : _width(width), _height(height) {}

    void Attach(Core::Engine& engine) override;
    void RunFrame() override;
    void RunFrames(int n) {
        for (int i = 0; i < n && !_quit; ++i)
            RunFrame();
    }
    void Quit() override { _quit = true; }
    bool quitting() const override { return _quit; }
    Core::Vector2Int screenSize() const override { return {_width, _height}; }
    void Resize(int width, int height) {
        _width = width;
        _height = height;
    }

    // Renderers the last frame would have drawn, bottom first.
    const std::vector<Core::DrawEntry>& lastDrawOrder() const { return _order; }
    long frames() const { return _frames; }

  private:
    Core::Engine* _engine = nullptr;
    int _width, _height;
    bool _quit = false;
    long _frames = 0;
    std::vector<Core::DrawEntry> _order;
};

} // namespace Velbo::Headless
