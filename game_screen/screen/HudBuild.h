#pragma once
// Small builders of the bars' nodes, in the HUD's pixel space (y grows downwards from the top).
#include <string>
#include <string_view>

#include "core/Colour.h"

namespace Core {
class Node;
class Text;
class UIImage;
class Button;
} // namespace Core

namespace Velbo::Hud {

Core::Colour ThemeColour(std::string_view name, Core::Colour fallback);
// A node at (x, y) pixels from the parent's origin, w x h pixels.
Core::Node* Place(Core::Node& parent, const char* name, float x, float y, float w, float h);
Core::UIImage* Image(Core::Node& parent, const char* name, std::string sprite, float x, float y, float w,
                     float h, int sortingOrder);
Core::Text* Label(Core::Node& parent, const char* name, std::string s, float x, float y, float w, float h,
                  float size, int sortingOrder);
// A sliced button with a label; `label` receives the label's text.
Core::Button* TextButton(Core::Node& parent, const char* name, const char* sprite, std::string caption,
                         float x, float y, float w, float h, int sortingOrder);

} // namespace Velbo::Hud
