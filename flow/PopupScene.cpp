/*
 * Builds popups out of nodes and components. Root makes the canvas layer, Frame puts the dimmer
 * and the panel on it, and the remaining builders hang ribbon, texts, icons and buttons on a given
 * parent. Positions are offsets from the parent's centre with y upwards, which is why half the
 * panel's size marks its edges. The builders return what they made, so the caller can wire clicks
 * and change texts.
 */
#include "flow/PopupScene.h"

#include <algorithm>

#include "core/widgets/Canvas.h"
#include "ui/popups/PopupFit.h"
#include "ui/popups/PressedLook.h"

namespace Velbo::PopupScene {

namespace {
const Core::Colour WHITE{1.f, 1.f, 1.f, 1.f};
const Core::Colour OUTLINE{0.16f, 0.1f, 0.3f, 1.f};
// The ribbon's folded ends, each this wide, hold no text.
constexpr float RIBBON_END_WIDTH = 30.f;
constexpr float RIBBON_MAX_WIDTH = 360.f;
constexpr float RIBBON_HEIGHT = 96.f;
constexpr float RIBBON_DROP = 10.f; // its centre below the panel's top edge
// How far the ribbon stands out above the panel: 96 / 2 - 10 = 38.
constexpr float RIBBON_RISE = RIBBON_HEIGHT * 0.5f - RIBBON_DROP;
} // namespace

Core::Node* Root(Core::Node* parent, const std::string& name, int sortingOrder, Core::Vector2 content) {
    Core::Node* root = parent->CreateChild(name);
    root->AddComponent<Core::RectTransform>()->Stretch();
    root->AddComponent<Core::Canvas>()->sortingOrder = sortingOrder;
    // The default content of zero adds no PopupFit, so such a root is never shrunk; both sizes
    // must be positive.
    if (content.x > 0.f && content.y > 0.f) root->AddComponent<Velbo::UI::PopupFit>()->Content = content;
    return root;
}

// A 600 by 800 panel needs 620 by 876: 20 more in width, and 38 above and below.
Core::Vector2 FramedContent(Core::Vector2 panelSize) {
    // The ribbon stands RIBBON_RISE above the panel; the popup is kept centred, so twice that.
    return {panelSize.x + 20.f, panelSize.y + 2.f * RIBBON_RISE};
}

Core::UIImage* Blocker(Core::Node* root) {
    Core::Node* n = root->CreateChild("TouchBlockerBlack");
    n->AddComponent<Core::RectTransform>()->Stretch();
    auto* img = n->AddComponent<Core::UIImage>();
    img->color = {0.f, 0.f, 0.f, 0.f};
    img->raycastTarget = true;
    return img;
}

// Adds the RectTransform itself, so call it once on a fresh node. The position is written to the
// node as well, so both hold the same place from the start.
Core::RectTransform* Place(Core::Node* n, Core::Vector2 pos, Core::Vector2 size) {
    auto* rt = n->AddComponent<Core::RectTransform>();
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    n->localPosition = {pos.x, pos.y, 0.f};
    return rt;
}

Core::Node* Panel(Core::Node* root, Core::Vector2 size) {
    Core::Node* n = root->CreateChild("PopupContainer");
    Place(n, {}, size);
    auto* img = n->AddComponent<Core::UIImage>();
    img->sprite = "Popup.Panel";
    img->type = Core::UIImage::Type::Sliced;
    img->color = WHITE;
    return n;
}

Core::Text* Label(Core::Node* parent, const std::string& name, const std::string& text, Core::Vector2 pos,
                  Core::Vector2 size, float fontSize) {
    Core::Node* n = parent->CreateChild(name);
    Place(n, pos, size);
    auto* t = n->AddComponent<Core::Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->bold = true;
    t->color = WHITE;
    // The outline grows with the font: size 38 gets about 3.
    t->outlineWidth = fontSize * 0.08f;
    t->outlineColor = OUTLINE;
    return t;
}

Core::UIImage* Icon(Core::Node* parent, const std::string& name, const std::string& sprite, Core::Vector2 pos,
                    Core::Vector2 size) {
    Core::Node* n = parent->CreateChild(name);
    Place(n, pos, size);
    auto* img = n->AddComponent<Core::UIImage>();
    img->sprite = sprite;
    img->preserveAspect = true;
    img->color = WHITE;
    img->raycastTarget = false; // icons sit on buttons: the button takes the tap
    return img;
}

Core::Button* SpriteButton(Core::Node* parent, const std::string& name, const std::string& sprite,
                           const std::string& label, Core::Vector2 pos, Core::Vector2 size) {
    Core::Node* n = parent->CreateChild(name);
    Place(n, pos, size);
    auto* img = n->AddComponent<Core::UIImage>();
    img->sprite = sprite;
    // Text buttons stretch their sprite; icon buttons keep its shape.
    if (label.empty())
        img->preserveAspect = true;
    else
        img->type = Core::UIImage::Type::Sliced;
    img->color = WHITE;
    auto* b = n->AddComponent<Core::Button>();
    n->AddComponent<Velbo::UI::PressedLook>();
    // The label fills the button's rectangle, with a font of 42% of its height: a button 100 high
    // gets size 42.
    if (!label.empty()) Label(n, "Label", label, {}, size, size.y * 0.42f);
    return b;
}

Core::Text* TitleRibbon(Core::Node* panel, Core::Vector2 panelSize, const std::string& title) {
    const float y = panelSize.y * 0.5f - RIBBON_DROP;
    // Sliced so its middle grows with the panel: the ends keep their shape, the title gets the
    // whole band; it stops short of the close button at the panel's corner.
    const float w = std::min(RIBBON_MAX_WIDTH, panelSize.x - 150.f);
    // A 600 wide panel gets the full 360, a 480 wide one 480 - 150 = 330. The title loses another
    // 60 for the folded ends, so a panel must be wider than 210 to leave it any room.
    Core::UIImage* ribbon = Icon(panel, "Ribbon", "Popup.Ribbon", {0.f, y}, {w, RIBBON_HEIGHT});
    // Icon turned this on; left on, the ribbon would keep its sprite's shape instead of filling
    // the width worked out above.
    ribbon->preserveAspect = false;
    ribbon->type = Core::UIImage::Type::Sliced;
    // The title is a child of the panel, not of the ribbon, so moving the ribbon later does not
    // carry it along.
    return Label(panel, "Title", title, {0.f, y + 6.f}, {w - 2.f * RIBBON_END_WIDTH, 60.f}, 38.f);
}

Core::Button* CloseButton(Core::Node* panel, Core::Vector2 panelSize) {
    // On a 600 by 800 panel the centre lands at (254, 326), which leaves 14 between the button and
    // the panel's right edge.
    return SpriteButton(panel, "Close", "Button.Close", "",
                        {panelSize.x * 0.5f - 46.f, panelSize.y * 0.5f - 74.f}, {64.f, 64.f});
}

// Must run before TitleRibbon and CloseButton, which are given the PopupContainer set here. Dimmer
// and panel are siblings under root, so an entrance can scale the panel without touching the
// dimmer.
void Frame(Velbo::UI::MBPopupBase* popup, Core::Node* root, Core::Vector2 panelSize) {
    popup->TouchBlockerBlack = Blocker(root);
    popup->PopupContainer = Panel(root, panelSize);
}

} // namespace Velbo::PopupScene
