/*
 * Builds the nodes of the bars and keeps them placed as the window changes size. Place, the base
 * of the other builders, creates a child and registers a rule that turns the current Metrics into
 * a Box; PlaceAt then writes that box to the node. MBHudLayout holds these rules and replays them
 * on Apply, so a parent and its contents are each measured again from the same Metrics. Text and
 * outline sizes go through the same list.
 */
#include "game_screen/screen/HudBuild.h"

#include "core/Node.h"
#include "core/Theme.h"
#include "core/widgets/Button.h"
#include "core/widgets/Graphic.h"
#include "core/widgets/RectTransform.h"
#include "core/widgets/UiScale.h"
#include "ui/popups/PressedLook.h"

namespace Velbo::Hud {

namespace {
constexpr float OUTLINE = 2.f; // reference pixels
} // namespace

// The strip is centred, so X0 is half of what it leaves free: a 1000-wide screen with a 600-wide
// strip gives X0 = 200. With topBarRatio 0.2 that strip has topH 120 and bottomH 90.
Metrics Metrics::For(float W, float H, float topBarRatio) {
    Metrics m;
    m.W = W;
    m.H = H;
    m.U = Core::UiScale::StripWidth(W, H);
    m.X0 = (W - m.U) / 2.f;
    m.topH = topBarRatio * m.U;
    m.bottomH = 0.75f * m.topH;
    m.k = Core::UiScale::Of(W, H);
    return m;
}

// The rule runs before it is moved into the list, since it is empty afterwards.
void MBHudLayout::Add(std::function<void(const Metrics&)> rule) {
    rule(_current);
    _rules.push_back(std::move(rule));
}

// _current is set first, so a rule that reads Current() sees the new size. A rule must not call
// Add from here, as growing _rules would invalidate the loop.
void MBHudLayout::Apply(const Metrics& m) {
    _current = m;
    for (const auto& rule : _rules)
        rule(m);
}

Core::Colour ThemeColour(std::string_view name, Core::Colour fallback) {
    return Core::Theme::Instance().GetColour(name, fallback);
}

// Box y grows downwards and node y upwards, hence the sign change; z is kept.
void PlaceAt(Core::Node& node, const Box& box) {
    auto* rt = node.GetComponent<Core::RectTransform>();
    if (!rt) rt = node.AddComponent<Core::RectTransform>();
    rt->sizeDelta = {box.w, box.h};
    rt->pivot = {0.5f, 0.5f};
    node.localPosition = {box.x, -box.y, node.localPosition.z};
}

Core::Node* Place(MBHudLayout& layout, Core::Node& parent, const char* name, BoxRule at) {
    Core::Node* n = parent.CreateChild(name);
    n->AddComponent<Core::RectTransform>();
    // The rule holds a raw pointer, so the node must live as long as Apply can be called.
    layout.Add([n, at = std::move(at)](const Metrics& m) { PlaceAt(*n, at(m)); });
    return n;
}

Core::UIImage* Image(MBHudLayout& layout, Core::Node& parent, const char* name, std::string sprite,
                     BoxRule at, int sortingOrder) {
    Core::Node* n = Place(layout, parent, name, std::move(at));
    auto* img = n->AddComponent<Core::UIImage>();
    img->sprite = std::move(sprite);
    img->preserveAspect = true;
    img->sortingOrder = sortingOrder;
    img->raycastTarget = false;
    return img;
}

Core::Text* Label(MBHudLayout& layout, Core::Node& parent, const char* name, std::string s, BoxRule at,
                  float size, int sortingOrder) {
    return Label(
        layout, parent, name, std::move(s), std::move(at), [size](const Metrics& m) { return size * m.k; },
        sortingOrder);
}

Core::Text* Label(MBHudLayout& layout, Core::Node& parent, const char* name, std::string s, BoxRule at,
                  SizeRule size, int sortingOrder) {
    Core::Node* n = Place(layout, parent, name, std::move(at));
    auto* t = n->AddComponent<Core::Text>();
    t->text = std::move(s);
    t->bold = true;
    t->color = ThemeColour("UI.Text", {1.f, 1.f, 1.f, 1.f});
    t->outlineColor = ThemeColour("UI.TextOutline", {0.1f, 0.1f, 0.25f, 1.f});
    t->sortingOrder = sortingOrder;
    // A label whose outline was taken off (dark text on a panel) keeps it off.
    t->outlineWidth = OUTLINE;
    layout.Add([t, size = std::move(size)](const Metrics& m) {
        t->fontSize = size(m);
        if (t->outlineWidth > 0.f) t->outlineWidth = OUTLINE * m.k;
    });
    return t;
}

Core::Button* TextButton(MBHudLayout& layout, Core::Node& parent, const char* name, const char* sprite,
                         std::string caption, BoxRule at, int sortingOrder) {
    // The box rule is copied here, not moved, because the two label rules below need it too.
    Core::Node* b = Place(layout, parent, name, at);
    auto* img = b->AddComponent<Core::UIImage>();
    img->sprite = sprite;
    img->type = Core::UIImage::Type::Sliced;
    img->sortingOrder = sortingOrder;
    // The label is centred on the button: a height of 50 gives a text box 30 high and a font size
    // of 21.
    Label(
        layout, *b, "Label", std::move(caption),
        [at](const Metrics& m) {
            const Box box = at(m);
            return Box{0.f, 0.f, box.w, box.h * 0.6f};
        },
        [at](const Metrics& m) { return at(m).h * 0.42f; }, sortingOrder + 1);
    auto* button = b->AddComponent<Core::Button>();
    b->AddComponent<UI::PressedLook>();
    return button;
}

} // namespace Velbo::Hud
