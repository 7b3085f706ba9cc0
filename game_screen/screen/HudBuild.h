#pragma once
// Small builders of the bars' nodes, in the HUD's pixel space (y grows downwards from the top).
//
// Every node is placed by a rule of the screen's measures (Metrics), kept by the HUD's MBHudLayout:
// the builder places it at once for the size the HUD is built for, and the layout runs every rule
// again, in the order added, when the window takes a new size. Text sizes are given in pixels of the
// 540-wide reference screen and drawn times the screen's scale (Core::UiScale), as are outlines.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Colour.h"
#include "core/Component.h"

namespace Core {
class Node;
class Text;
class UIImage;
class Button;
} // namespace Core

namespace Velbo::Hud {

// The HUD's measures for one screen size, in pixels.
struct Metrics {
    float W = 0.f, H = 0.f; // the screen
    float U = 0.f;          // the bar strip's width (the width, or 3/4 of the height when wider)
    float X0 = 0.f;         // the strip's left edge
    float topH = 0.f, bottomH = 0.f;
    float k = 1.f; // screen pixels per reference pixel (texts, outlines)

    // topBarRatio: the top bar's height as a fraction of the strip's width.
    static Metrics For(float W, float H, float topBarRatio);
};

// A node's place: its middle (x, y) from the parent's origin and its size, in pixels.
struct Box {
    float x = 0.f, y = 0.f, w = 0.f, h = 0.f;
};
using BoxRule = std::function<Box(const Metrics&)>;
using SizeRule = std::function<float(const Metrics&)>;

// The HUD's placing rules. Apply runs them all for a screen size and remembers it (Current).
class MBHudLayout : public Core::Component {
  public:
    explicit MBHudLayout(const Metrics& first) : _current(first) {}
    // Runs the rule now with the current measures, and again on every Apply.
    void Add(std::function<void(const Metrics&)> rule);
    void Apply(const Metrics& m);
    const Metrics& Current() const { return _current; }

  private:
    Metrics _current;
    std::vector<std::function<void(const Metrics&)>> _rules;
};

Core::Colour ThemeColour(std::string_view name, Core::Colour fallback);
// Puts a node with a RectTransform at a box (pixels, y down).
void PlaceAt(Core::Node& node, const Box& box);
// A node placed by `at`.
Core::Node* Place(MBHudLayout& layout, Core::Node& parent, const char* name, BoxRule at);
Core::UIImage* Image(MBHudLayout& layout, Core::Node& parent, const char* name, std::string sprite,
                     BoxRule at, int sortingOrder);
// A bold outlined label; `size` in reference pixels (times the scale) or a rule of its own.
Core::Text* Label(MBHudLayout& layout, Core::Node& parent, const char* name, std::string s, BoxRule at,
                  float size, int sortingOrder);
Core::Text* Label(MBHudLayout& layout, Core::Node& parent, const char* name, std::string s, BoxRule at,
                  SizeRule size, int sortingOrder);
// A sliced button with a label sized from the button's height.
Core::Button* TextButton(MBHudLayout& layout, Core::Node& parent, const char* name, const char* sprite,
                         std::string caption, BoxRule at, int sortingOrder);

} // namespace Velbo::Hud
