#pragma once
// The banner that explains the in-game booster waiting for its target, over two darkening layers
// (one over the interface, one over the board).
#include <map>
#include <string>
#include <utility>

#include "core/Component.h"
#include "core/render/SpriteRenderer.h"
#include "core/widgets/Graphic.h"
#include "economy/Gifts.h"

namespace Velbo {

class MBBoostActive : public Core::Component {
  public:
    Core::UIImage* ImgBlack = nullptr;
    Core::SpriteRenderer* SRBlack = nullptr;
    Core::Node* TopBar = nullptr;
    Core::UIImage* ImgBoost = nullptr;
    Core::Text* Title = nullptr;
    Core::Text* Text = nullptr;

    // Title and text of each in-game booster.
    static const std::map<Gifts::EGift, std::pair<std::string, std::string>>& GToText();
    // The icon of a gift kind in the theme.
    static std::string GiftSprite(Gifts::EGift g);

    static constexpr float SHADE_ALPHA = 0.85f;
    static constexpr float SHADE_SECONDS = 0.2f;

    // Shows the banner for g and darkens both layers from clear to SHADE_ALPHA, one step a frame;
    // the task ends with the last step.
    Core::Task PlayEnter(Gifts::EGift g);
    // Hides the banner and both layers.
    void DisappearAll();
};

} // namespace Velbo
