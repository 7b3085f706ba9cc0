#pragma once
// Small builders shared by the popups built in code: a full-screen root with its own canvas, the
// dimmer, the panel, buttons, texts and icons, all with their looks from the theme.
#include <string>

#include "board/EZSortingEnum.h"
#include "core/Math.h"
#include "core/Node.h"
#include "core/widgets/Button.h"
#include "core/widgets/Graphic.h"
#include "core/widgets/RectTransform.h"
#include "ui/popups/MBPopup.h"

namespace Velbo::PopupScene {

// Popups draw above the screens, their bars and the map; each popup above the one built before it.
inline constexpr int POPUP_SORTING_ORDER = static_cast<int>(EZSortingEnum::POPUPS_0);

// A node covering the parent's rectangle (the screen), drawn at sortingOrder. A popup on it that
// needs `content` (width, height, centred) shrinks as a whole on a screen with less room.
Core::Node* Root(Core::Node* parent, const std::string& name, int sortingOrder, Core::Vector2 content = {});
// What a panel of that size with its title ribbon needs.
Core::Vector2 FramedContent(Core::Vector2 panelSize);
// A full-screen black image, transparent until an entrance dims it; it takes every tap behind it.
Core::UIImage* Blocker(Core::Node* root);
// The panel, centred on the screen, with "Popup.Panel" sliced over it.
Core::Node* Panel(Core::Node* root, Core::Vector2 size);
// A rectangle of the given size whose centre sits at pos in the parent's space.
Core::RectTransform* Place(Core::Node* n, Core::Vector2 pos, Core::Vector2 size);
Core::Text* Label(Core::Node* parent, const std::string& name, const std::string& text, Core::Vector2 pos,
                  Core::Vector2 size, float fontSize);
Core::UIImage* Icon(Core::Node* parent, const std::string& name, const std::string& sprite, Core::Vector2 pos,
                    Core::Vector2 size);
// A sprite button with an optional centred label (empty: none).
Core::Button* SpriteButton(Core::Node* parent, const std::string& name, const std::string& sprite,
                           const std::string& label, Core::Vector2 pos, Core::Vector2 size);

// The ribbon with the popup's title across the panel's top edge; answers the title text.
Core::Text* TitleRibbon(Core::Node* panel, Core::Vector2 panelSize, const std::string& title);
// The close button at the panel's top right.
Core::Button* CloseButton(Core::Node* panel, Core::Vector2 panelSize);
// The popup's dimmer and its panel of that size.
void Frame(Velbo::UI::MBPopupBase* popup, Core::Node* root, Core::Vector2 panelSize);

// A popup P on its own root at sortingOrder: the dimmer, a panel of that size with the title ribbon
// and the close button, which calls P::XClicked.
template <class P>
P* FramedPopup(Core::Node* parent, const std::string& name, Core::Vector2 size, const std::string& title,
               int sortingOrder = POPUP_SORTING_ORDER) {
    Core::Node* root = Root(parent, name, sortingOrder, FramedContent(size));
    auto* p = root->AddComponent<P>();
    Frame(p, root, size);
    TitleRibbon(p->PopupContainer, size, title);
    CloseButton(p->PopupContainer, size)->onClick = [p] { p->XClicked(); };
    return p;
}

} // namespace Velbo::PopupScene
