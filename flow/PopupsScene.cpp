#include "flow/PopupsScene.h"

#include <string>

#include "flow/MBBuyGoodPopup.h"
#include "flow/MBChestBonus.h"
#include "flow/MBDailyBonusPopup.h"
#include "flow/MBGameSettings.h"
#include "flow/MBPopups.h"
#include "flow/MBRateUsPopup.h"
#include "flow/MBRoyalBalastPopup.h"
#include "flow/MBStartGame.h"
#include "flow/PopupScene.h"
#include "flow/RewardPopupsScene.h"

namespace Velbo {

namespace {

using namespace PopupScene;
using V2 = Core::Vector2;

MBStartBoost* BoostSlot(Core::Node* panel, const std::string& name, IAP::EGoods eg, V2 pos) {
    Core::Button* b = SpriteButton(panel, name, "Boost.Button", "", pos, {120.f, 120.f});
    Core::Node* n = b->node();
    auto* boost = n->AddComponent<MBStartBoost>();
    boost->STBstBUtton = b;
    Icon(n, "Picture", "Gift." + std::string(IAP::GoodKey(eg)), {0.f, 6.f}, {84.f, 84.f});
    Core::Node* badge = Icon(n, "CountBadge", "Boost.CountBadge", {40.f, -40.f}, {48.f, 48.f})->node();
    boost->Count = Label(badge, "Count", "+", {}, {48.f, 40.f}, 28.f);
    boost->VImage = Icon(n, "Tick", "Icon.Tick", {40.f, -40.f}, {52.f, 52.f})->node();
    boost->SetChecked(false);
    return boost;
}

MBStartGame* BuildStartGame(Core::Node* parent) {
    Core::Node* root = Root(parent, "StartGame", POPUP_SORTING_ORDER);
    auto* p = root->AddComponent<MBStartGame>();
    // Takes the taps around the panel; hidden with the panel while a boost is being bought.
    Core::Node* blocker = root->CreateChild("TouchBlocker");
    blocker->AddComponent<Core::RectTransform>()->Stretch();
    auto* catcher = blocker->AddComponent<Core::UIImage>();
    catcher->color = {0.f, 0.f, 0.f, 0.f};
    const V2 size{480.f, 560.f};
    p->TouchBlockerBlack = Blocker(root);
    blocker->SetParent(root); // above the dimmer
    p->TouchBlocker = blocker;
    p->PopupContainer = Panel(root, size);
    Core::Node* panel = p->PopupContainer;
    p->Title = TitleRibbon(panel, size.y, "Level 1");
    CloseButton(panel, size)->onClick = [p] { p->XClicked(); };
    // One crown per streak stage, growing with the stage; at most one shows.
    for (int i = 0; i < 3; ++i) {
        const float s = 56.f + 12.f * static_cast<float>(i);
        p->RBCrowns.push_back(
            Icon(panel, "Crown" + std::to_string(i + 1), "Icon.Crown", {0.f, 140.f}, {s * 1.25f, s})->node());
    }
    Label(panel, "Hint", "Boosts for this level", {0.f, 70.f}, {420.f, 40.f}, 26.f);
    p->RocketBoost = BoostSlot(panel, "RocketBoost", IAP::EGoods::SU_BST_ROCKET, {-140.f, -20.f});
    p->BombBoost = BoostSlot(panel, "BombBoost", IAP::EGoods::SU_BST_BOMB, {0.f, -20.f});
    p->ColorballBoost = BoostSlot(panel, "ColorballBoost", IAP::EGoods::SU_BST_COLORFULL, {140.f, -20.f});
    Core::Button* go = SpriteButton(panel, "Go", "Button.Green", "Play On", {0.f, -190.f}, {300.f, 96.f});
    go->onClick = [p] { p->PlayClicked(); };
    p->GoBtnText = go->node()->Find("Label")->GetComponent<Core::Text>();
    return p;
}

MBBuyGoodPopup* BuildBuyGood(Core::Node* parent) {
    const V2 size{460.f, 520.f};
    auto* p = FramedPopup<MBBuyGoodPopup>(parent, "BuyGood", size, "", POPUP_SORTING_ORDER + 10);
    Core::Node* panel = p->PopupContainer;
    p->Title = panel->Find("Title")->GetComponent<Core::Text>();
    p->Picture = Icon(panel, "Picture", "Gift.SU_BST_ROCKET", {0.f, 100.f}, {130.f, 130.f});
    p->PackCount = Label(panel, "PackCount", "", {90.f, 50.f}, {100.f, 50.f}, 34.f);
    p->Description = Label(panel, "Description", "", {0.f, -20.f}, {400.f, 80.f}, 24.f);
    Core::Button* buy = SpriteButton(panel, "Buy", "Button.Green", "", {0.f, -170.f}, {260.f, 96.f});
    buy->onClick = [p] { p->BuyClicked(); };
    Icon(buy->node(), "Coin", "Coin", {-62.f, 0.f}, {52.f, 52.f});
    p->Price = Label(buy->node(), "Price", "", {26.f, 0.f}, {130.f, 60.f}, 40.f);
    return p;
}

MBGameSettings* BuildSettings(Core::Node* parent) {
    const V2 size{440.f, 600.f};
    auto* p = FramedPopup<MBGameSettings>(parent, "GameSettings", size, "Settings");
    Core::Node* panel = p->PopupContainer;
    Core::Button* sfx = SpriteButton(panel, "Sfx", "Button.Round", "", {-80.f, 140.f}, {110.f, 110.f});
    sfx->onClick = [p] { p->SFXClicked(); };
    p->SfxOn = Icon(sfx->node(), "On", "Icon.Sound", {}, {64.f, 64.f})->node();
    p->NoSfx = Icon(sfx->node(), "NoSfx", "Icon.SoundOff", {}, {64.f, 64.f})->node();
    Core::Button* music = SpriteButton(panel, "Music", "Button.Round", "", {80.f, 140.f}, {110.f, 110.f});
    music->onClick = [p] { p->MusicBgClicked(); };
    p->BGMusicOn = Icon(music->node(), "On", "Icon.Music", {}, {64.f, 64.f})->node();
    p->NoBGMusic = Icon(music->node(), "NoBGMusic", "Icon.MusicOff", {}, {64.f, 64.f})->node();
    SpriteButton(panel, "Continue", "Button.Green", "Continue", {0.f, 10.f}, {300.f, 90.f})->onClick = [p] {
        p->ContinueClicked();
    };
    SpriteButton(panel, "Restart", "Button.Orange", "Restart", {0.f, -100.f}, {300.f, 90.f})->onClick = [p] {
        p->RestartClicked();
    };
    SpriteButton(panel, "Back", "Button.Blue", "Back To Map", {0.f, -210.f}, {300.f, 90.f})->onClick = [p] {
        p->BackClicked();
    };
    return p;
}

} // namespace

MBPopups* BuildPopups(Core::Node* parent, VBGoodsManager* goods) {
    Core::Node* holder = parent->CreateChild("Popups");
    holder->AddComponent<Core::RectTransform>()->Stretch();
    auto* popups = holder->AddComponent<MBPopups>();
    popups->Goods = goods;
    popups->StartGame = BuildStartGame(holder);
    popups->GameSettings = BuildSettings(holder);
    popups->ChestBonus = RewardPopupsScene::BuildChestBonus(holder);
    popups->DailyBonusPopup = RewardPopupsScene::BuildDailyBonus(holder);
    popups->RateUs = RewardPopupsScene::BuildRateUs(holder);
    popups->RoyalBalastPopup = RewardPopupsScene::BuildRoyalBalast(holder);
    popups->BuyGoodPopup = BuildBuyGood(holder);
    for (Velbo::UI::MBPopupBase* p : std::initializer_list<Velbo::UI::MBPopupBase*>{
             popups->StartGame, popups->GameSettings, popups->BuyGoodPopup, popups->ChestBonus,
             popups->DailyBonusPopup, popups->RateUs, popups->RoyalBalastPopup})
        p->ClickSound = [popups] { popups->PlaySound("Click"); };
    popups->StartGame->Bind(*popups);
    popups->Init();
    return popups;
}

} // namespace Velbo
