/*
 * Fills in the booster banner and fades its two shade layers. The wording comes from GToText() and
 * the icon name from GiftSprite(). PlayEnter() is a frame task that switches the nodes on and sets
 * the content before its first wait, then raises both alphas in step, while DisappearAll()
 * switches the same nodes off at once.
 */
#include "game_screen/hud/MBBoostActive.h"

#include "core/Node.h"
#include "ui/Animators.h"

namespace Velbo {

namespace {
void activate(Core::Component* c, bool on) {
    if (c && c->node()) c->node()->SetActive(on);
}
} // namespace

const std::map<Gifts::EGift, std::pair<std::string, std::string>>& MBBoostActive::GToText() {
    // Built on the first call and kept for the whole run, so the returned reference stays valid.
    static const std::map<Gifts::EGift, std::pair<std::string, std::string>> table{
        {Gifts::EGift::BST_HAMMER, {"Hammer", "Tap any item, to destroy it!"}},
        {Gifts::EGift::BST_ROW, {"Locomotive", "Tap any item to remove\nall in that row!"}},
        {Gifts::EGift::BST_COL, {"Donut", "Tap any item to remove\nall in that column!"}},
        {Gifts::EGift::BST_SHFFLE, {"Shuffle", "Tap any cell to shffle of the board!"}},
    };
    return table;
}

std::string MBBoostActive::GiftSprite(Gifts::EGift g) {
    switch (g) {
    case Gifts::EGift::COINS_PACK:
        return "Gift.CoinsPack";
    case Gifts::EGift::BST_ROW:
        return "Gift.BST_ROW";
    case Gifts::EGift::BST_COL:
        return "Gift.BST_COL";
    case Gifts::EGift::BST_SHFFLE:
        return "Gift.BST_SHFFLE";
    case Gifts::EGift::BST_HAMMER:
        return "Gift.BST_HAMMER";
    case Gifts::EGift::SU_BST_ROCKET:
        return "Gift.SU_BST_ROCKET";
    case Gifts::EGift::SU_BST_BOMB:
        return "Gift.SU_BST_BOMB";
    case Gifts::EGift::SU_BST_COLORFULL:
        return "Gift.SU_BST_COLORFULL";
    }
    // A value that matches no case, such as a stray number cast to EGift, gets the coins icon.
    return "Gift.CoinsPack";
}

Core::Task MBBoostActive::PlayEnter(Gifts::EGift g) {
    activate(ImgBlack, true);
    activate(SRBlack, true);
    if (node()) node()->SetActive(true);
    if (ImgBoost) ImgBoost->sprite = GiftSprite(g);
    // A kind without an entry, such as COINS_PACK, changes the icon but keeps the wording of the
    // banner before.
    if (const auto it = GToText().find(g); it != GToText().end()) {
        if (Title) Title->text = it->second.first;
        if (Text) Text->text = it->second.second;
    }
    // The layers still hold the alpha of the last fade, so they are cleared before a frame can
    // show them dark.
    if (ImgBlack) ImgBlack->color.a = 0.f;
    if (SRBlack) SRBlack->color.a = 0.f;

    using Velbo::UI::Animation::Animators;
    auto alpha = Animators::AnimateNumber(0.f, SHADE_ALPHA, SHADE_SECONDS);
    while (alpha->Step()) {
        if (ImgBlack) ImgBlack->color.a = alpha->Current();
        if (SRBlack) SRBlack->color.a = alpha->Current();
        co_await Core::NextFrame{};
    }
    // Pins the exact end value, whatever the last step gave.
    if (ImgBlack) ImgBlack->color.a = SHADE_ALPHA;
    if (SRBlack) SRBlack->color.a = SHADE_ALPHA;
}

void MBBoostActive::DisappearAll() {
    activate(ImgBlack, false);
    activate(SRBlack, false);
    if (node()) node()->SetActive(false);
}

} // namespace Velbo
