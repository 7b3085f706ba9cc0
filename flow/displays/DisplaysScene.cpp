/*
 * Builds the coin wallet and the layers in which coins and gifts fly over the screen. The flying
 * icons are made in advance and hidden, and the animation components get them in lists along with
 * the node to fly to. A wallet is built first when coins should fly to it, because the coin
 * animation looks up its target inside it.
 */
#include "flow/displays/DisplaysScene.h"

#include <string>

#include "core/Node.h"
#include "core/ParticleSystem.h"
#include "core/Theme.h"
#include "core/render/ParticleLookApply.h"
#include "core/render/ParticleSystemRenderer.h"
#include "core/widgets/Canvas.h"
#include "core/widgets/Graphic.h"
#include "core/widgets/RectTransform.h"
#include "flow/PopupScene.h"
#include "flow/displays/MBCoinsAnim.h"
#include "flow/displays/MBGiftsAssets.h"
#include "flow/displays/MBGoodAnimations.h"
#include "flow/displays/MBWallet.h"

namespace Velbo::DisplaysScene {

namespace {

using V2 = Core::Vector2;

// A full-size child with a canvas of its own, so its order decides what it covers, whatever its
// place among the parent's children.
Core::Node* layer(Core::Node* parent, const std::string& name, int sortingOrder) {
    Core::Node* n = parent->CreateChild(name);
    n->AddComponent<Core::RectTransform>()->Stretch();
    n->AddComponent<Core::Canvas>()->sortingOrder = sortingOrder;
    return n;
}

} // namespace

MBWallet* BuildWallet(Core::Node* parent, V2 pos, EconomyManager* economy) {
    Core::Node* n = parent->CreateChild("Wallet");
    PopupScene::Place(n, pos, {180.f, 64.f});
    auto* back = n->AddComponent<Core::UIImage>();
    back->sprite = "Wallet.Back";
    back->type = Core::UIImage::Type::Sliced;
    back->color = {1.f, 1.f, 1.f, 1.f};
    back->raycastTarget = false;
    auto* wallet = n->AddComponent<MBWallet>();
    wallet->Economy = economy;
    PopupScene::Icon(n, "Coin", "Coin", {-62.f, 2.f}, {60.f, 60.f});
    wallet->CoinsText = PopupScene::Label(n, "Coins", "0", {20.f, 0.f}, {120.f, 50.f}, 36.f);
    // Called after both the economy and the text are set, as it brings the shown amount in line
    // with the current one.
    wallet->SyncToCurrent();
    return wallet;
}

MBCoinsAnim* BuildCoinsAnim(Core::Node* parent, MBWallet* wallet, int sortingOrder, int coins) {
    Core::Node* n = layer(parent, "CoinsAnim", sortingOrder);
    auto* anim = n->AddComponent<MBCoinsAnim>();
    anim->Wallet = wallet;
    // Relies on the child name "Coin" given in BuildWallet. Without a wallet there is no target.
    anim->Target = wallet ? wallet->node()->Find("Coin") : nullptr;
    anim->Unit = DISPLAY_UNIT;
    for (int i = 0; i < coins; ++i) {
        Core::Node* c = PopupScene::Icon(n, "Coin" + std::to_string(i), "Coin", {}, {56.f, 56.f})->node();
        c->SetActive(false);
        anim->Coins.push_back(c);
    }
    Core::Node* fx = n->CreateChild("Burst");
    auto* ps = fx->AddComponent<Core::ParticleSystem>();
    auto* pr = fx->AddComponent<Core::ParticleSystemRenderer>();
    pr->sortingOrder = sortingOrder + 1;
    if (const Core::ParticleLook* look = Core::Theme::Instance().FindParticle("CoinBurst"))
        Core::ApplyParticleLook(*look, *ps, pr);
    // After the look, which could otherwise leave the burst looping.
    ps->loop = false;
    anim->Effect = ps;
    return anim;
}

MBGoodAnimations* BuildGoodAnimations(Core::Node* parent, Core::Node* target, int sortingOrder) {
    Core::Node* n = layer(parent, "GoodAnimations", sortingOrder);
    auto* anim = n->AddComponent<MBGoodAnimations>();
    anim->Target = target;
    anim->Unit = DISPLAY_UNIT;
    // Starts at 1, so kind 0 gets no icon. EGifts and Gifts grow together and must stay in step:
    // kind 1 and its icon are both at index 0.
    for (int k = 1; k < MBGiftsAssets::KINDS; ++k) {
        const auto kind = static_cast<Gifts::EGift>(k);
        Core::Node* g =
            PopupScene::Icon(n, "Gift" + std::to_string(k), GiftSprite(kind), {}, {110.f, 110.f})->node();
        g->SetActive(false);
        anim->EGifts.push_back(kind);
        anim->Gifts.push_back(g);
    }
    return anim;
}

MBGiftsAssets* BuildGiftsAssets(Core::Node* parent) {
    return parent->CreateChild("GiftsAssets")->AddComponent<MBGiftsAssets>();
}

} // namespace Velbo::DisplaysScene
