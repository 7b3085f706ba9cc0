#include "game_screen/screen/HudBuild.h"

#include "core/Node.h"
#include "core/Theme.h"
#include "core/widgets/Button.h"
#include "core/widgets/Graphic.h"
#include "core/widgets/RectTransform.h"

namespace Velbo::Hud {

Core::Colour ThemeColour(std::string_view name, Core::Colour fallback) {
    return Core::Theme::Instance().GetColour(name, fallback);
}

Core::Node* Place(Core::Node& parent, const char* name, float x, float y, float w, float h) {
    Core::Node* n = parent.CreateChild(name);
    auto* rt = n->AddComponent<Core::RectTransform>();
    rt->sizeDelta = {w, h};
    rt->pivot = {0.5f, 0.5f};
    n->localPosition = {x, -y, 0.f};
    return n;
}

Core::UIImage* Image(Core::Node& parent, const char* name, std::string sprite, float x, float y, float w,
                     float h, int sortingOrder) {
    Core::Node* n = Place(parent, name, x, y, w, h);
    auto* img = n->AddComponent<Core::UIImage>();
    img->sprite = std::move(sprite);
    img->preserveAspect = true;
    img->sortingOrder = sortingOrder;
    img->raycastTarget = false;
    return img;
}

Core::Text* Label(Core::Node& parent, const char* name, std::string s, float x, float y, float w, float h,
                  float size, int sortingOrder) {
    Core::Node* n = Place(parent, name, x, y, w, h);
    auto* t = n->AddComponent<Core::Text>();
    t->text = std::move(s);
    t->fontSize = size;
    t->bold = true;
    t->color = ThemeColour("UI.Text", {1.f, 1.f, 1.f, 1.f});
    t->outlineWidth = 2.f;
    t->outlineColor = ThemeColour("UI.TextOutline", {0.1f, 0.1f, 0.25f, 1.f});
    t->sortingOrder = sortingOrder;
    return t;
}

Core::Button* TextButton(Core::Node& parent, const char* name, const char* sprite, std::string caption,
                         float x, float y, float w, float h, int sortingOrder) {
    Core::Node* b = Place(parent, name, x, y, w, h);
    auto* img = b->AddComponent<Core::UIImage>();
    img->sprite = sprite;
    img->type = Core::UIImage::Type::Sliced;
    img->sortingOrder = sortingOrder;
    Label(*b, "Label", std::move(caption), 0.f, 0.f, w, h * 0.6f, h * 0.42f, sortingOrder + 1);
    return b->AddComponent<Core::Button>();
}

} // namespace Velbo::Hud
