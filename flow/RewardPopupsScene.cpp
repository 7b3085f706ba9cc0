/*
 * Builds the four reward popups as node trees: daily bonus, winning streak, chest and rate-us.
 * Small helpers make the repeated parts (dark text, turning glows, particle bursts, day cards),
 * and each builder stores in its component the parts that change while the popup runs. The buttons
 * only call methods of that component, which holds the behaviour. Lists such as Cards, GOCrowns
 * and Gifts are filled in display order, so an index into them stands for a day, a stage or a
 * slot.
 */
#include "flow/RewardPopupsScene.h"

#include <string>

#include "core/ParticleSystem.h"
#include "core/Theme.h"
#include "core/render/ParticleLookApply.h"
#include "core/render/ParticleSystemRenderer.h"
#include "core/widgets/Canvas.h"
#include "core/widgets/Slider.h"
#include "flow/MBChestBonus.h"
#include "flow/MBDailyBonusPopup.h"
#include "flow/MBRateUsPopup.h"
#include "flow/MBRoyalBalastPopup.h"
#include "flow/PopupScene.h"
#include "ui/MBRotate.h"

namespace Velbo::RewardPopupsScene {

namespace {

using namespace PopupScene;
using V2 = Core::Vector2;

const Core::Colour DARK_TEXT{0.23f, 0.16f, 0.36f, 1.f};

// Text in the panel's own ink rather than white on the light panel.
Core::Text* PanelText(Core::Node* parent, const std::string& name, const std::string& text, V2 pos, V2 size,
                      float fontSize) {
    Core::Text* t = Label(parent, name, text, pos, size, fontSize);
    t->color = DARK_TEXT;
    t->outlineWidth = 0.f;
    return t;
}

Core::Node* Group(Core::Node* parent, const std::string& name, V2 pos, V2 size) {
    Core::Node* n = parent->CreateChild(name);
    Place(n, pos, size);
    return n;
}

// A glow that turns slowly behind what it lights.
Core::Node* Glow(Core::Node* parent, const std::string& name, V2 pos, float size, float degreesPerSecond) {
    Core::Node* n = Icon(parent, name, "Popup.Rays", pos, {size, size})->node();
    n->AddComponent<Velbo::UI::Animation::MBRotate>()->Speed = degreesPerSecond;
    return n;
}

// A one-shot burst of the theme's look, drawn just above the popup.
Core::ParticleSystem* Burst(Core::Node* parent, const std::string& look) {
    // The node takes the look's name. If the theme has no such look, the particle system is still
    // returned with its own defaults, so callers needn't handle a missing burst.
    Core::Node* fx = parent->CreateChild(look);
    auto* ps = fx->AddComponent<Core::ParticleSystem>();
    auto* pr = fx->AddComponent<Core::ParticleSystemRenderer>();
    pr->sortingOrder = POPUP_SORTING_ORDER + 1;
    if (const Core::ParticleLook* l = Core::Theme::Instance().FindParticle(look))
        Core::ApplyParticleLook(*l, *ps, pr);
    // Set after the look is applied, so that a look that loops can't turn the burst into an
    // endless one.
    ps->loop = false;
    return ps;
}

MBDailyCard* DayCard(Core::Node* panel, int day, V2 pos, V2 size) {
    Core::Node* n = Group(panel, "Day" + std::to_string(day), pos, size);
    auto* card = n->AddComponent<MBDailyCard>();
    card->CardCanvas = n->AddComponent<Core::Canvas>();
    card->CardCanvas->sortingOrder = MBDailyCard::SORTING;
    card->Background = n->AddComponent<Core::UIImage>();
    card->Background->sprite = "DailyCard";
    card->Background->type = Core::UIImage::Type::Sliced;
    card->Background->raycastTarget = false;
    // Two gifts share the card side by side; one sits in the middle.
    const bool two = size.x > 200.f;
    // A 140 wide card is a single: x1 is 0 and its gift sits in the middle. The 295 wide one is a
    // double, with gifts at -64.9 and 64.9. The second ray, picture and count are built on single
    // cards too, so those fields are set on every card.
    const float x1 = two ? -size.x * 0.22f : 0.f, x2 = size.x * 0.22f;
    // Both rays are made before the pictures, so they turn behind them.
    card->Ray = Glow(n, "Ray", {x1, -4.f}, 130.f, 30.f);
    card->Ray2 = Glow(n, "Ray2", {x2, -4.f}, 130.f, 30.f);
    card->Img = Icon(n, "Img", "Gift.CoinsPack", {x1, -4.f}, {72.f, 72.f});
    card->Img2 = Icon(n, "Img2", "Gift.CoinsPack", {x2, -4.f}, {72.f, 72.f});
    card->Title = Label(n, "Title", "Day " + std::to_string(day), {0.f, size.y * 0.5f - 22.f},
                        {size.x - 24.f, 32.f}, MBDailyCard::TITLE_SIZE);
    card->Count = Label(n, "Count", "X1", {x1, -size.y * 0.5f + 24.f}, {100.f, 34.f}, 26.f);
    card->Count2 = Label(n, "Count2", "X1", {x2, -size.y * 0.5f + 24.f}, {100.f, 34.f}, 26.f);
    card->Check =
        Icon(n, "Check", "Icon.Tick", {size.x * 0.5f - 22.f, -size.y * 0.5f + 22.f}, {56.f, 56.f})->node();
    return card;
}

} // namespace

MBDailyBonusPopup* BuildDailyBonus(Core::Node* parent) {
    const V2 size{500.f, 780.f};
    auto* p = FramedPopup<MBDailyBonusPopup>(parent, "DailyBonus", size, "Daily Bonus");
    Core::Node* panel = p->PopupContainer;
    PanelText(panel, "Hint", "A new gift every day!", {0.f, 290.f}, {440.f, 36.f}, 22.f);
    const V2 card{140.f, 170.f};
    // Three columns and three rows, filled from the left. Day 5 has i = 4, so column 1 and row 1,
    // at (0, -5); day 7 starts the last row at (-155, -185). Day 8 covers the other two columns:
    // 155 + 140 = 295 wide and centred at 77.5, halfway between 0 and 155.
    const float xs[3] = {-155.f, 0.f, 155.f};
    const float ys[3] = {175.f, -5.f, -185.f};
    for (int day = 1; day <= 7; ++day) {
        const int i = day - 1;
        p->Cards.push_back(DayCard(panel, day, {xs[i % 3], ys[i / 3]}, card));
    }
    // The last day holds the big prize: two gifts on a double card.
    p->Cards.push_back(DayCard(panel, 8, {77.5f, ys[2]}, {295.f, card.y}));

    const float bottom = -322.f;
    // A dark copy of the button's shape that shows as its shadow: 4 past each side and 8 below the
    // 280 by 90 button. It is a sibling made earlier, since a child would be drawn over the
    // button, so hiding the button doesn't hide it and the popup needs both nodes.
    Core::Node* backing = Group(panel, "ClaimBacking", {0.f, bottom - 6.f}, {288.f, 94.f});
    auto* shade = backing->AddComponent<Core::UIImage>();
    shade->sprite = "Button.Green";
    shade->type = Core::UIImage::Type::Sliced;
    shade->color = {0.05f, 0.22f, 0.05f, 0.45f};
    shade->raycastTarget = false;
    p->ClaimBacking = backing;
    Core::Button* claim = SpriteButton(panel, "Claim", "Button.Green", "Claim", {0.f, bottom}, {280.f, 90.f});
    claim->onClick = [p] { p->CollectedBonus(); };
    p->ClaimButton = claim->node();

    // The countdown takes the same place as the claim button, so the popup has to show one or the
    // other.
    Core::Node* next = Group(panel, "NextTime", {0.f, bottom}, {360.f, 90.f});
    Icon(next, "Clock", "Icon.Clock", {-130.f, 0.f}, {60.f, 60.f});
    PanelText(next, "Caption", "Next bonus in", {30.f, 20.f}, {260.f, 32.f}, 24.f);
    p->TimeText = PanelText(next, "TimeText", "24:00:00", {30.f, -18.f}, {260.f, 42.f}, 36.f);
    p->NextTime = next;
    // Needs the eight cards, so it comes after they are all in the list.
    p->FillCards();
    return p;
}

MBRoyalBalastPopup* BuildRoyalBalast(Core::Node* parent) {
    const V2 size{480.f, 600.f};
    auto* p = FramedPopup<MBRoyalBalastPopup>(parent, "RoyalBalast", size, "Win Streak");
    Core::Node* panel = p->PopupContainer;
    PanelText(panel, "Hint", "Win levels in a row to start\nwith free rockets and bombs!", {0.f, 170.f},
              {420.f, 70.f}, 24.f);

    // The bar: empty at stage 0, the crowns and prizes of stages 1 to 3 over its three thirds.
    const float barW = 330.f, barY = 20.f;
    Core::Node* bar = Group(panel, "Stages", {0.f, barY}, {barW, 30.f});
    auto* back = bar->AddComponent<Core::UIImage>();
    back->sprite = "Slider.Back";
    back->type = Core::UIImage::Type::Sliced;
    Core::Node* fill = bar->CreateChild("Fill");
    auto* fillRect = fill->AddComponent<Core::RectTransform>();
    // The fill hangs on the bar's left edge over its full height and starts with no width. The
    // slider gets its rectangle below and takes over its extent from there.
    fillRect->anchorMin = {0.f, 0.f};
    fillRect->anchorMax = {0.f, 1.f};
    fillRect->sizeDelta = {};
    auto* fillImg = fill->AddComponent<Core::UIImage>();
    fillImg->sprite = "Slider.Fill";
    fillImg->type = Core::UIImage::Type::Sliced;
    p->sldStage = bar->AddComponent<Core::Slider>();
    p->sldStage->fillRect = fillRect;

    // Same place and size as the bar, but a sibling made after it, so the crowns and prizes are
    // drawn over the fill.
    Core::Node* marks = Group(panel, "Marks", {0.f, barY}, {barW, 30.f});
    p->Flash = Glow(marks, "Flash", {}, 150.f, 45.f);
    for (int stage = 1; stage <= 3; ++stage) {
        // The marks stand where the popup's own table puts each stage, so they follow if it
        // changes. A value of 1/3 gives -165 + 110 = -55, and a value of 1 gives the right end,
        // 165. Entry 0 of the table is stage 0, which has no crown or prize.
        const float x = -barW * 0.5f + barW * p->StagesValus[static_cast<size_t>(stage)];
        const float s = 50.f + 8.f * static_cast<float>(stage);
        // Stage 1 goes in at index 0, in GOCrowns as in GOPrizes, one less than its index in the
        // table above.
        p->GOCrowns.push_back(
            Icon(marks, "Crown" + std::to_string(stage), "Icon.Crown", {x, 56.f}, {s * 1.25f, s})->node());
        // The stage's free boosts: one rocket and one bomb per stage.
        Core::Node* prize = Group(marks, "Prize" + std::to_string(stage), {x, -86.f}, {96.f, 110.f});
        Icon(prize, "Rocket", "Gift.SU_BST_ROCKET", {-16.f, 18.f}, {54.f, 54.f});
        Icon(prize, "Bomb", "Gift.SU_BST_BOMB", {18.f, 18.f}, {54.f, 54.f});
        Label(prize, "Count", "X" + std::to_string(stage), {0.f, -32.f}, {90.f, 34.f}, 28.f);
        p->GOPrizes.push_back(prize);
    }
    p->Ps = Burst(marks, "StreakBurst");
    p->StageText = PanelText(panel, "StageText", "", {0.f, -142.f}, {420.f, 40.f}, 30.f);
    SpriteButton(panel, "Continue", "Button.Green", "Continue", {0.f, -222.f}, {300.f, 96.f})->onClick = [p] {
        p->ContinueClicked();
    };
    return p;
}

MBChestBonus* BuildChestBonus(Core::Node* parent) {
    const V2 stageSize{480.f, 800.f};
    Core::Node* root = Root(parent, "ChestBonus", POPUP_SORTING_ORDER, stageSize);
    auto* p = root->AddComponent<MBChestBonus>();
    p->TouchBlockerBlack = Blocker(root);
    // No panel: the chest stands on the dimmed screen.
    Core::Node* stage = Group(root, "PopupContainer", {}, stageSize);
    p->PopupContainer = stage;
    // The popups' ribbon over the gifts names the chest.
    p->Title = TitleRibbon(stage, {480.f, 730.f}, MBChestBonus::TitleOf(ChestKind::STARS));
    // The closed and the open chest have the same place and size, so swapping them looks like the
    // chest opening where it stands. Neither is hidden here.
    p->CloseImage = Icon(stage, "CloseImage", "Chest.Closed", {0.f, -10.f}, {264.f, 242.f})->node();
    p->OpenImage = Icon(stage, "OpenImage", "Chest.Open", {0.f, -10.f}, {264.f, 242.f})->node();
    for (int i = 0; i < 2; ++i) {
        const float x = i == 0 ? -110.f : 110.f;
        Core::Node* n = Group(stage, "Gift" + std::to_string(i + 1), {x, 215.f}, {150.f, 170.f});
        auto* slot = n->AddComponent<MBChestBonusGift>();
        Glow(n, "Glow", {0.f, 10.f}, 170.f, 40.f);
        slot->Img = Icon(n, "Img", "Gift.CoinsPack", {0.f, 10.f}, {104.f, 104.f});
        slot->Text = Label(n, "Text", "X1", {0.f, -62.f}, {140.f, 44.f}, 36.f);
        p->Gifts.push_back(slot);
    }
    p->OpenBurst = Burst(stage, "ChestBurst");
    // Moves the burst from the stage's centre to the chest, so it has to come after the open image
    // is placed.
    p->OpenBurst->node()->localPosition = p->OpenImage->localPosition;
    p->PlayButton = SpriteButton(stage, "PlayButton", "Button.Green", "Open", {0.f, -230.f}, {300.f, 100.f});
    p->PlayButton->onClick = [p] { p->ButtonClicked(); };
    p->PlayButtonText = p->PlayButton->node()->Find("Label")->GetComponent<Core::Text>();
    // Comes last, when the title, images, gift slots and play button it may rely on are in their
    // fields.
    p->Bind();
    return p;
}

MBRateUsPopup* BuildRateUs(Core::Node* parent) {
    const V2 size{460.f, 480.f};
    auto* p = FramedPopup<MBRateUsPopup>(parent, "RateUs", size, "Rate Us");
    Core::Node* panel = p->PopupContainer;
    PanelText(panel, "Text", "Enjoying the game?\nTell us with five stars!", {0.f, 90.f}, {400.f, 90.f},
              28.f);
    // The stars stand 75 apart, from -150 to 150. They are plain pictures with no click handler;
    // the Rate button alone acts.
    for (int i = 0; i < 5; ++i)
        Icon(panel, "Star" + std::to_string(i + 1), "Icon.Star",
             {-150.f + 75.f * static_cast<float>(i), -10.f}, {66.f, 66.f});
    SpriteButton(panel, "Rate", "Button.Green", "Rate", {0.f, -140.f}, {280.f, 96.f})->onClick = [p] {
        p->RateUsClicked();
    };
    return p;
}

} // namespace Velbo::RewardPopupsScene
