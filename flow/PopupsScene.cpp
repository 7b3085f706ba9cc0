/*
 * Builds the game's popups out of nodes and widgets, wires their buttons to the popup components
 * and gathers them in one MBPopups. Each private builder makes one popup's tree, stores the parts
 * the component needs later (texts, icons, groups) in its fields and returns it. BuildPopups calls
 * these builders and those of RewardPopupsScene, then supplies what popups take from outside:
 * streak stage, level goals, economy and click sound. Children made later under the same parent
 * lie above earlier ones, so the order of creation matters throughout.
 */
#include "flow/PopupsScene.h"

#include <string>

#include "economy/RoyalBlastFeature.h"
#include "economy/VBGoodsManager.h"
#include "flow/MBBuyGoodPopup.h"
#include "flow/MBChestBonus.h"
#include "flow/MBDailyBonusPopup.h"
#include "flow/MBGameSettings.h"
#include "flow/MBLevelLose.h"
#include "flow/MBLevelWon.h"
#include "flow/MBPopups.h"
#include "flow/MBRateUsPopup.h"
#include "flow/MBRoyalBalastPopup.h"
#include "flow/MBStartGame.h"
#include "flow/PopupScene.h"
#include "flow/RewardPopupsScene.h"
#include "flow/displays/DisplaysScene.h"
#include "flow/displays/MBWallet.h"
#include "level/DataCenter.h"

namespace Velbo {

namespace {

using namespace PopupScene;
using V2 = Core::Vector2;

// The winning streak's stage while it is open, else 0.
int StreakStageNow() {
    const RoyalBlastFeature& rb = RoyalBlastFeature::Instance();
    return rb.IsOpen ? rb.Stage() : 0;
}

// One boost on the start popup. The picture's sprite is named from the good's key, so the theme
// needs a "Gift." sprite for each good passed in. The count badge and the tick share the corner at
// (40, -40). No click handler is set here: the component receives the button, and the slot starts
// unchecked.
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

// A button with a coin and a price on it; returns the price's text.
Core::Text* PriceButton(Core::Node* parent, const std::string& name, const std::string& sprite, V2 pos,
                        V2 size, const std::function<void()>& onClick) {
    Core::Button* b = SpriteButton(parent, name, sprite, "", pos, size);
    auto* img = b->node()->GetComponent<Core::UIImage>();
    // Sliced drawing keeps the sprite's corners intact while its middle stretches. The aspect lock
    // has to be off for that, because these buttons are much wider than they are tall.
    img->preserveAspect = false;
    img->type = Core::UIImage::Type::Sliced;
    b->onClick = onClick;
    Label(b->node(), "Label", "Play On", {-size.x * 0.21f, 0.f}, {size.x * 0.56f, size.y}, size.y * 0.4f);
    // The parts scale with the button. At 360 by 96 the coin is 48 wide and centred at 43.2, so
    // the price runs from 73.2 to 160: 86.8 wide, centred at 116.6.
    const float coin = size.y * 0.5f, coinX = size.x * 0.12f;
    Icon(b->node(), "Coin", "Coin", {coinX, 0.f}, {coin, coin});
    // The price starts just right of the coin, so a longer price grows away from it.
    const float from = coinX + coin * 0.5f + 6.f, to = size.x * 0.5f - 20.f;
    Core::Text* price =
        Label(b->node(), "Price", "100", {(from + to) * 0.5f, 0.f}, {to - from, size.y}, size.y * 0.36f);
    price->alignment = Core::TextAnchor::MiddleLeft;
    return price;
}

// A node of no size at the parent's centre: its children keep the panel's coordinates, and one
// SetActive shows or hides them together.
Core::Node* Group(Core::Node* parent, const std::string& name) {
    Core::Node* n = parent->CreateChild(name);
    Place(n, {}, {});
    return n;
}

// The panel has two faces, the offer of five moves and the "Are you sure?" question, which starts
// hidden. Play On calls ContinueClicked from either face, and the close button and Give Up both
// call XClicked, so the popup itself has to know which face is showing.
MBLevelLose* BuildLevelLose(Core::Node* parent) {
    const V2 size{460.f, 520.f};
    // The hint to look at the board sits under the panel: the popup needs room down to its bottom.
    const float hintY = -380.f, hintH = 100.f;
    // The content is centred, so its height is twice the distance down to the hint's bottom edge:
    // 2 * (380 + 50) = 860, with a width of 480.
    Core::Node* root =
        Root(parent, "LevelLose", POPUP_SORTING_ORDER, {size.x + 20.f, 2.f * (-hintY + hintH * 0.5f)});
    root->SetActive(false); // its entrance starts each time it is shown
    auto* p = root->AddComponent<MBLevelLose>();
    Frame(p, root, size);
    Core::Node* panel = p->PopupContainer;
    TitleRibbon(panel, size, "Out of Moves")->fontSize = 32.f;
    CloseButton(panel, size)->onClick = [p] { p->XClicked(); };

    Core::Node* offer = Group(panel, "Plus5Moves");
    p->Plus5Moves = offer;
    Icon(offer, "Moves", "Icon.Moves", {-60.f, 100.f}, {120.f, 120.f});
    Label(offer, "Plus5", "+5", {60.f, 100.f}, {120.f, 100.f}, 80.f);
    Label(offer, "Line", "Get 5 more moves\nand finish the level!", {0.f, -10.f}, {400.f, 80.f}, 28.f);
    Core::Text* note = Label(offer, "NotEnoughCoins", "Not enough coins", {0.f, -80.f}, {400.f, 40.f}, 26.f);
    note->color = {1.f, 0.42f, 0.45f, 1.f};
    p->NotEnoughCoins = note->node();
    p->CoinsCount = PriceButton(offer, "PlayOn", "Button.Green", {0.f, -170.f}, {360.f, 96.f},
                                [p] { p->ContinueClicked(); });

    Core::Node* ays = Group(panel, "Ays");
    p->Ays = ays;
    auto* aysmb = ays->AddComponent<MBAYS>();
    p->AYSmb = aysmb;
    Label(ays, "Sure", "Are you sure?", {0.f, 150.f}, {400.f, 50.f}, 38.f);
    // The crowns are 70, 84 and 98 high and lie on one spot, so showing more than one would stack
    // them.
    for (int i = 0; i < 3; ++i) {
        const float s = 70.f + 14.f * static_cast<float>(i);
        aysmb->GOCrowns.push_back(
            Icon(ays, "Crown" + std::to_string(i + 1), "Icon.Crown", {0.f, 70.f}, {s * 1.25f, s})->node());
    }
    Label(ays, "Line", "Giving up ends your\nwinning streak!", {0.f, -20.f}, {400.f, 80.f}, 28.f);
    p->AysCoinsCount = PriceButton(ays, "PlayOn", "Button.Green", {0.f, -110.f}, {360.f, 90.f},
                                   [p] { p->ContinueClicked(); });
    SpriteButton(ays, "GiveUp", "Button.Red", "Give Up", {0.f, -205.f}, {240.f, 76.f})->onClick = [p] {
        p->XClicked();
    };
    ays->SetActive(false);

    // Over the board while it is looked at: a band that keeps the hint readable.
    Core::Node* band = root->CreateChild("GameBlackWindow");
    // Across the whole width, whatever the window's shape.
    Core::RectTransform* bandRect = Place(band, {0.f, hintY}, {0.f, hintH + 20.f});
    // With the anchors at 0 and 1 across, the zero width given to Place means no difference from
    // the parent's width, so the band follows it. Both vertical anchors stay at the middle, which
    // keeps the height at 120 around y = -380.
    bandRect->anchorMin = {0.f, 0.5f};
    bandRect->anchorMax = {1.f, 0.5f};
    auto* bandImg = band->AddComponent<Core::UIImage>();
    bandImg->color = {0.f, 0.f, 0.f, 0.55f};
    // The band is there to be seen and takes no taps; the clear ShowBoard image made after it, 420
    // by 110, does that for the hint.
    bandImg->raycastTarget = false;
    p->GameBlackWindow = bandImg;
    Core::Node* show = root->CreateChild("ShowBoard");
    Place(show, {0.f, hintY}, {420.f, hintH + 10.f});
    show->AddComponent<Core::UIImage>()->color = {0.f, 0.f, 0.f, 0.f}; // takes the tap
    p->ShowBoard = show->AddComponent<Core::Button>();
    p->ShowBoard->onClick = [p] { p->TapHereClicked(); };
    p->TapHere = Label(root, "TapHere", p->TapToSee, {0.f, hintY}, {460.f, hintH}, 34.f);
    // The whole screen while the board is looked at: a tap anywhere brings the popup back.
    Core::Node* back = root->CreateChild("ReturnToPopup");
    back->AddComponent<Core::RectTransform>()->Stretch();
    back->AddComponent<Core::UIImage>()->color = {0.f, 0.f, 0.f, 0.f};
    p->ReturnToPopup = back->AddComponent<Core::Button>();
    // The same handler as ShowBoard's, so TapHereClicked has to work both ways: from the panel to
    // the board and back.
    p->ReturnToPopup->onClick = [p] { p->TapHereClicked(); };
    p->ResetView();
    return p;
}

MBLevelWon* BuildLevelWon(Core::Node* parent) {
    const V2 size{460.f, 540.f};
    Core::Node* root = Root(parent, "LevelWon", POPUP_SORTING_ORDER, FramedContent(size));
    root->SetActive(false); // its entrance starts each time it is shown
    auto* p = root->AddComponent<MBLevelWon>();
    // No dimmer: it catches the taps behind it, nothing more.
    Blocker(root);
    // Made after the blocker, so the panel lies above it and Next still gets its taps.
    p->PopupContainer = Panel(root, size);
    Core::Node* panel = p->PopupContainer;
    p->LevelTxt = TitleRibbon(panel, size, "Level 1");
    Icon(panel, "Rays", "Popup.Rays", {0.f, 120.f}, {300.f, 300.f})->color.a = 0.6f;
    const float starY[] = {110.f, 140.f, 110.f};
    for (int i = 0; i < 3; ++i)
        Icon(panel, "Star" + std::to_string(i + 1), "Icon.Star",
             {-110.f + 110.f * static_cast<float>(i), starY[i]}, i == 1 ? V2{120.f, 120.f} : V2{96.f, 96.f});
    Label(panel, "Done", "Level Complete!", {0.f, 20.f}, {400.f, 60.f}, 40.f);
    // Room for the most goals a level has, centred on those shown.
    for (int i = 0; i < 4; ++i) {
        Core::UIImage* g = Icon(panel, "Goal" + std::to_string(i + 1), "GoalIcon.RED_BRICK",
                                {-120.f + 80.f * static_cast<float>(i), -70.f}, {70.f, 70.f});
        // The tick is a child of the goal's icon, so it moves and hides with the icon when the
        // goals shown are centred.
        Icon(g->node(), "Tick", "Icon.Tick", {24.f, -24.f}, {36.f, 36.f});
        p->Goals.push_back(g);
    }
    SpriteButton(panel, "Next", "Button.Green", "Next", {0.f, -180.f}, {280.f, 96.f})->onClick = [p] {
        p->NextClicked();
    };
    return p;
}

MBStartGame* BuildStartGame(Core::Node* parent) {
    const V2 size{480.f, 640.f};
    Core::Node* root = Root(parent, "StartGame", POPUP_SORTING_ORDER, FramedContent(size));
    auto* p = root->AddComponent<MBStartGame>();
    // Takes the taps around the panel; hidden with the panel while a boost is being bought.
    Core::Node* blocker = root->CreateChild("TouchBlocker");
    blocker->AddComponent<Core::RectTransform>()->Stretch();
    auto* catcher = blocker->AddComponent<Core::UIImage>();
    catcher->color = {0.f, 0.f, 0.f, 0.f};
    p->TouchBlockerBlack = Blocker(root);
    blocker->SetParent(root); // above the dimmer
    p->TouchBlocker = blocker;
    // Made after the dimmer and the tap catcher, so the panel's buttons lie above both. All three
    // are separate children of root, and hiding one leaves the others as they are.
    p->PopupContainer = Panel(root, size);
    Core::Node* panel = p->PopupContainer;
    p->Title = TitleRibbon(panel, size, "Level 1");
    CloseButton(panel, size)->onClick = [p] { p->XClicked(); };
    // One crown per streak stage, growing with the stage; at most one shows.
    for (int i = 0; i < 3; ++i) {
        const float s = 56.f + 12.f * static_cast<float>(i);
        p->RBCrowns.push_back(
            Icon(panel, "Crown" + std::to_string(i + 1), "Icon.Crown", {0.f, 200.f}, {s * 1.25f, s})->node());
    }
    // What the level asks for, as the game screen's goals bar will show it.
    Core::Node* row = Group(panel, "Goals");
    p->GoalsRow = row; // placed when the popup opens
    for (int i = 0; i < 4; ++i) {
        Core::UIImage* icon =
            Icon(row, "Goal" + std::to_string(i + 1), "GoalIcon.RED_BRICK", {}, {64.f, 64.f});
        Core::Text* count = Label(icon->node(), "Count", "0", {0.f, -44.f}, {80.f, 32.f}, 28.f);
        p->Goals.push_back({icon, count});
    }
    Label(panel, "Hint", "Boosts for this level", {0.f, 30.f}, {420.f, 40.f}, 26.f);
    p->RocketBoost = BoostSlot(panel, "RocketBoost", IAP::EGoods::SU_BST_ROCKET, {-140.f, -60.f});
    p->BombBoost = BoostSlot(panel, "BombBoost", IAP::EGoods::SU_BST_BOMB, {0.f, -60.f});
    p->ColorballBoost = BoostSlot(panel, "ColorballBoost", IAP::EGoods::SU_BST_COLORFULL, {140.f, -60.f});
    Core::Button* go = SpriteButton(panel, "Go", "Button.Green", "Play On", {0.f, -228.f}, {300.f, 96.f});
    go->onClick = [p] { p->PlayClicked(); };
    // The caption is found by its child name. SpriteButton has to go on naming it "Label", as the
    // result is used at once.
    p->GoBtnText = go->node()->Find("Label")->GetComponent<Core::Text>();
    return p;
}

MBBuyGoodPopup* BuildBuyGood(Core::Node* parent) {
    const V2 size{460.f, 560.f};
    // Ten above the start popup's order, so that the purchase window covers whatever is still
    // shown there, and also the reward popups' particle bursts, which draw one above the common
    // order.
    auto* p = FramedPopup<MBBuyGoodPopup>(parent, "BuyGood", size, "", POPUP_SORTING_ORDER + 10);
    Core::Node* panel = p->PopupContainer;
    p->Title = panel->Find("Title")->GetComponent<Core::Text>();
    // No economy is passed here; BuildPopups sets it afterwards, when MBPopups can be asked for
    // its goods manager.
    p->Wallet = DisplaysScene::BuildWallet(panel, {-110.f, 175.f});
    p->Picture = Icon(panel, "Picture", "Gift.SU_BST_ROCKET", {0.f, 80.f}, {130.f, 130.f});
    p->PackCount = Label(panel, "PackCount", "", {95.f, 30.f}, {100.f, 50.f}, 34.f);
    p->Description = Label(panel, "Description", "", {0.f, -30.f}, {400.f, 60.f}, 24.f);
    p->Owned = Label(panel, "Owned", "", {0.f, -75.f}, {400.f, 40.f}, 24.f);
    p->Owned->color = {1.f, 0.93f, 0.6f, 1.f};
    Core::Text* note =
        Label(panel, "NotEnoughCoins", "Not enough coins!", {0.f, -118.f}, {400.f, 40.f}, 28.f);
    note->color = {1.f, 0.42f, 0.45f, 1.f};
    p->NotEnoughCoins = note->node();
    p->NotEnoughCoins->SetActive(false);
    Core::Button* buy = SpriteButton(panel, "Buy", "Button.Green", "", {0.f, -195.f}, {260.f, 96.f});
    auto* buyImg = buy->node()->GetComponent<Core::UIImage>();
    buyImg->preserveAspect = false;
    buyImg->type = Core::UIImage::Type::Sliced;
    buy->onClick = [p] { p->BuyClicked(); };
    p->BuyButton = buy->node();
    Icon(buy->node(), "Coin", "Coin", {-62.f, 0.f}, {52.f, 52.f});
    p->Price = Label(buy->node(), "Price", "", {26.f, 0.f}, {130.f, 60.f}, 40.f);
    // Last in the panel: the pack flies over everything on it.
    p->Flight = Icon(panel, "Flight", "Gift.SU_BST_ROCKET", {}, {110.f, 110.f})->node();
    p->Flight->SetActive(false);
    return p;
}

MBGameSettings* BuildSettings(Core::Node* parent) {
    const V2 size{440.f, 600.f};
    auto* p = FramedPopup<MBGameSettings>(parent, "GameSettings", size, "Settings");
    Core::Node* panel = p->PopupContainer;
    Core::Button* sfx = SpriteButton(panel, "Sfx", "Button.Round", "", {-80.f, 140.f}, {110.f, 110.f});
    sfx->onClick = [p] { p->SFXClicked(); };
    // The on and off icons lie over each other in the middle of the button, and nothing here hides
    // either. The popup gets both so that it can show the one that fits the setting. The music
    // button works the same way.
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

// The order of the steps matters. Goods is set before GoodsManager() is asked for the economy, the
// popups are stored before StartGame is bound to the whole set, and Init runs when the fields are
// filled. The click sound lambdas keep a raw pointer to MBPopups, which sits on the holder above
// the popups' own nodes.
MBPopups* BuildPopups(Core::Node* parent, VBGoodsManager* goods) {
    Core::Node* holder = parent->CreateChild("Popups");
    holder->AddComponent<Core::RectTransform>()->Stretch();
    auto* popups = holder->AddComponent<MBPopups>();
    popups->Goods = goods;
    popups->StartGame = BuildStartGame(holder);
    popups->StartGame->StreakStage = StreakStageNow;
    // Looked up by level number each time it is called. The lambda returns by value, so the caller
    // gets its own copy of the goals and can't change the level's data through it.
    popups->StartGame->LevelGoals = [](int level) {
        return DataCenter::Instance().LevelSetData.GetLevel(level).Goals;
    };
    popups->GameSettings = BuildSettings(holder);
    popups->LevelLose = BuildLevelLose(holder);
    popups->LevelLose->StreakStage = StreakStageNow;
    popups->LevelWon = BuildLevelWon(holder);
    popups->ChestBonus = RewardPopupsScene::BuildChestBonus(holder);
    popups->DailyBonusPopup = RewardPopupsScene::BuildDailyBonus(holder);
    popups->RateUs = RewardPopupsScene::BuildRateUs(holder);
    popups->RoyalBalastPopup = RewardPopupsScene::BuildRoyalBalast(holder);
    popups->BuyGoodPopup = BuildBuyGood(holder);
    // The wallet keeps a pointer, so the economy has to outlive the popup, whether it comes with
    // the goods passed in or with the player's own.
    popups->BuyGoodPopup->Wallet->Economy = &popups->GoodsManager().Economy();
    // The nine popups built above share one click sound. A new popup has to be added to this list
    // as well, or its ClickSound is not set here.
    for (Velbo::UI::MBPopupBase* p : std::initializer_list<Velbo::UI::MBPopupBase*>{
             popups->StartGame, popups->GameSettings, popups->LevelLose, popups->LevelWon,
             popups->BuyGoodPopup, popups->ChestBonus, popups->DailyBonusPopup, popups->RateUs,
             popups->RoyalBalastPopup})
        p->ClickSound = [popups] { popups->PlaySound("Click"); };
    popups->StartGame->Bind(*popups);
    popups->Init();
    return popups;
}

} // namespace Velbo
