#pragma once
// The gallery: every sprite of the theme, the hint overlays over the bricks they mark, the text
// styles and the particle looks, each on a card with its name, on one scrollable page (wheel, drag,
// arrow and page keys). The screen an artist and a reviewer check the look on.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Colour.h"
#include "core/Component.h"
#include "core/Math.h"

namespace Core {
class Camera;
class Node;
class ParticleSystem;
} // namespace Core

namespace Velbo::Game {

// The colours the page is painted with: theme colours, or fallbacks when the theme lacks them.
struct GalleryColours {
    Core::Colour page, card, header, rule, text, outline, accent, dim;
};
GalleryColours GalleryPalette();

// Sizes of the page in logical pixels.
struct GalleryMetrics {
    static constexpr float margin = 16.f;
    static constexpr float gap = 12.f;
    static constexpr float headerHeight = 84.f;
    static constexpr float sectionHeight = 52.f;
    static constexpr float cardTarget = 120.f; // preferred card width
    static constexpr float labelHeight = 34.f;
};

class MBGallery : public Core::Component {
  public:
    // logicalSize: the window's size in logical pixels, read every frame (a resize lays out again).
    explicit MBGallery(std::function<Core::Vector2()> logicalSize);
    ~MBGallery() override;

    void Awake() override;
    void Update() override;

    float scroll() const { return _scroll; }
    float contentHeight() const { return _contentHeight; }
    void ScrollTo(float y);
    int cardCount() const { return _cards; }
    // Names of the sections in page order, for tests.
    const std::vector<std::string>& sections() const { return _sections; }

  private:
    void Layout(Core::Vector2 size);
    void Header(Core::Vector2 size);
    float Section(const std::string& title, const std::string& note, float y, float width);
    Core::Node* Card(const std::string& name, float x, float y, float w, float h);
    void Label(Core::Node* parent, const std::string& text, float w, float y, float size, Core::Colour c,
               bool bold);
    void PlaceCamera();

    std::function<Core::Vector2()> _logicalSize;
    Core::Vector2 _laidOut{-1.f, -1.f};
    Core::Node* _cameraNode = nullptr;
    Core::Camera* _camera = nullptr;
    std::unique_ptr<Core::Node> _page;
    std::unique_ptr<Core::Node> _header;
    float _scroll = 0.f;
    float _contentHeight = 0.f;
    float _viewHeight = 0.f;
    int _cards = 0;
    std::vector<std::string> _sections;
    struct ParticleCard {
        Core::Node* card;
        Core::ParticleSystem* system;
        bool played;
    };
    std::vector<ParticleCard> _particles;
    bool _dragging = false;
    float _dragY = 0.f;
};

} // namespace Velbo::Game
