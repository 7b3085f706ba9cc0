#include "flow/map/MapScene.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "core/ParticleSystem.h"
#include "core/Theme.h"
#include "core/render/ParticleLookApply.h"
#include "core/render/ParticleSystemRenderer.h"
#include "core/widgets/Button.h"
#include "core/widgets/Canvas.h"
#include "core/widgets/Graphic.h"
#include "core/widgets/RectMask2D.h"
#include "core/widgets/RectTransform.h"
#include "core/widgets/Slider.h"
#include "flow/MBChestBonus.h"
#include "flow/MBPopups.h"
#include "flow/PopupScene.h"
#include "flow/RewardPopupFlows.h"
#include "flow/displays/DisplaysScene.h"
#include "flow/displays/MBCoinsAnim.h"
#include "flow/main/ScreenSpace.h"
#include "flow/map/MBChestButton.h"
#include "flow/map/MBDailyBonusBtn.h"
#include "flow/map/MBFlag.h"
#include "flow/map/MBMap.h"
#include "flow/map/MBMapPath.h"
#include "flow/map/MBPlayButton.h"
#include "flow/map/MBStarsAnimation.h"
#include "level/AppSettings.h"
#include "level/DataCenter.h"

namespace Velbo {

namespace {

using namespace PopupScene;
using V2 = Core::Vector2;

// Pixels in one unit of the shakes (about a board cell on the reference screen).
constexpr float SHAKE_UNIT = 60.f;
constexpr int STREAK_STAGES = 3;
constexpr int FLYING_STARS = 3;
// The path shows this many levels past the opened one.
constexpr int LEVELS_AHEAD = 30;

// The bottom bar's height on a phone and on a window wider than tall, where the strip's bars would
// leave little of the path between them; the play button sits half over its top edge either way.
constexpr float BOTTOM_BAR = 176.f;
constexpr float BOTTOM_BAR_LANDSCAPE = 124.f;
constexpr float PLAY_OVER_BAR = 4.f; // the button's middle above the bar's top edge

// Fits the bottom bar (and the play button on it) to the map's shape, every frame before the
// layout is read, so a resized window gets the landscape or the portrait bar at once.
class MBMapBars final : public Core::Component {
  public:
    Core::RectTransform* Screen = nullptr;
    Core::RectTransform* Bottom = nullptr;
    Core::RectTransform* Play = nullptr;

    void Awake() override { Fit(); }
    void LateUpdate() override { Fit(); }
    void Fit() {
        if (!Screen || !Bottom || !Play) return;
        const Core::Rect r = Screen->rect();
        const float h = r.width > r.height ? BOTTOM_BAR_LANDSCAPE : BOTTOM_BAR;
        Bottom->sizeDelta.y = h;
        // The button is placed from the bar's middle.
        Play->anchoredPosition = {0.f, h / 2.f + PLAY_OVER_BAR};
    }
};

// A bar across the parent's top (top = true) or bottom edge, h pixels high; its origin is the middle
// of that edge, so children sit at (x, -y) from the top or (x, y) from the bottom.
Core::Node* Bar(Core::Node* parent, const std::string& name, bool top, float h) {
    Core::Node* n = parent->CreateChild(name);
    auto* rt = n->AddComponent<Core::RectTransform>();
    const float y = top ? 1.f : 0.f;
    rt->anchorMin = {0.f, y};
    rt->anchorMax = {1.f, y};
    rt->pivot = {0.5f, y};
    rt->sizeDelta = {0.f, h};
    return n;
}

Core::UIImage* Fill(Core::Node* parent, const std::string& name, const std::string& sprite) {
    Core::Node* n = parent->CreateChild(name);
    n->AddComponent<Core::RectTransform>()->Stretch();
    auto* img = n->AddComponent<Core::UIImage>();
    img->sprite = sprite;
    img->color = {1.f, 1.f, 1.f, 1.f};
    img->raycastTarget = false;
    return img;
}

Core::ParticleSystem* Particles(Core::Node* parent, const std::string& name, const char* look, int order) {
    Core::Node* n = parent->CreateChild(name);
    auto* ps = n->AddComponent<Core::ParticleSystem>();
    auto* pr = n->AddComponent<Core::ParticleSystemRenderer>();
    pr->sortingOrder = order;
    if (const Core::ParticleLook* l = Core::Theme::Instance().FindParticle(look))
        Core::ApplyParticleLook(*l, *ps, pr);
    ps->loop = false;
    return ps;
}

// A pill of dark glass behind a small text.
// A dark pill with a label; `inset` keeps the text that far from its rounded ends and edges.
Core::Text* Pill(Core::Node* parent, const std::string& name, const std::string& text, V2 pos, V2 size,
                 float fontSize, V2 inset = {}) {
    Core::Node* n = parent->CreateChild(name);
    Place(n, pos, size);
    auto* back = n->AddComponent<Core::UIImage>();
    back->sprite = "Wallet.Back";
    back->type = Core::UIImage::Type::Sliced;
    back->color = {1.f, 1.f, 1.f, 1.f};
    back->raycastTarget = false;
    return Label(n, "Text", text, {}, {size.x - 2.f * inset.x, size.y - 2.f * inset.y}, fontSize);
}

MBPlayButton* BuildPlayButton(Core::Node* bottom, MBMap* map) {
    Core::Button* b = SpriteButton(bottom, "PlayButton", "Map.PlayButton", "Level 1",
                                   {0.f, BOTTOM_BAR / 2.f + PLAY_OVER_BAR}, {280.f, 104.f});
    Core::Node* n = b->node();
    auto* play = n->AddComponent<MBPlayButton>();
    play->RT = n->GetComponent<Core::RectTransform>();
    play->Btn = b;
    play->Text = n->Find("Label")->GetComponent<Core::Text>();
    play->Text->fontSize = 46.f;
    play->Text->outlineWidth = 3.5f;
    play->LabelShakeStrength = 0.2f * SHAKE_UNIT;
    map->BtnText = play->Text;
    play->PS = Particles(n, "Glow", "PlayButtonGlow", MAP_FLIGHTS_ORDER - 1);
    for (int i = 0; i < STREAK_STAGES; ++i) {
        Core::Node* m = Icon(n, "RBStage" + std::to_string(i + 1), "Map.StreakStage" + std::to_string(i + 1),
                             {-128.f, 44.f}, {72.f, 63.f})
                            ->node();
        m->SetActive(false);
        play->RBStages.push_back(m);
    }
    Core::Node* burst = Particles(n, "StreakBurst", "CoinBurst", MAP_FLIGHTS_ORDER - 1)->node();
    burst->localPosition = {-128.f, 44.f, 0.f};
    play->PSRB = burst->GetComponent<Core::ParticleSystem>();
    return play;
}

// The chest's picture and the "open" text shake together; the progress under it shows until ready.
template <class T>
T* ChestButton(Core::Node* parent, const std::string& name, const std::string& sprite, V2 pos) {
    Core::Node* n = parent->CreateChild(name);
    Place(n, pos, {116.f, 150.f});
    auto* btn = n->AddComponent<Core::Button>();
    auto* chest = n->AddComponent<T>();
    chest->Btn = btn;
    chest->ShakeStrength = 0.05f * SHAKE_UNIT;
    chest->Chest = Icon(n, "Chest", sprite, {0.f, 22.f}, {104.f, 104.f})->node();
    chest->OnProgress = n->CreateChild("OnProgress");
    Place(chest->OnProgress, {0.f, -50.f}, {116.f, 50.f});
    chest->CanCollect = n->CreateChild("CanCollect");
    Place(chest->CanCollect, {0.f, -50.f}, {116.f, 50.f});
    chest->OpenText = Label(chest->CanCollect, "OpenText", "Open!", {}, {116.f, 40.f}, 30.f)->node();
    chest->OpenText->template GetComponent<Core::Text>()->color = {1.f, 0.87f, 0.3f, 1.f};
    chest->CanCollect->SetActive(false);
    return chest;
}

MBStarChestButton* BuildStarChest(Core::Node* parent, V2 pos) {
    auto* chest = ChestButton<MBStarChestButton>(parent, "StarChestButton", "Map.StarChest", pos);
    chest->Star = chest->Chest;
    Core::Node* bar = chest->OnProgress->CreateChild("Slider");
    Place(bar, {0.f, 4.f}, {108.f, 30.f});
    auto* back = bar->AddComponent<Core::UIImage>();
    back->sprite = "Slider.Back";
    back->type = Core::UIImage::Type::Sliced;
    back->raycastTarget = false;
    Core::Node* fill = bar->CreateChild("Fill");
    auto* frt = fill->AddComponent<Core::RectTransform>();
    frt->Stretch({3.f, 3.f}, {-3.f, -3.f});
    auto* fimg = fill->AddComponent<Core::UIImage>();
    fimg->sprite = "Slider.Fill";
    fimg->type = Core::UIImage::Type::Sliced;
    fimg->raycastTarget = false;
    auto* slider = bar->AddComponent<Core::Slider>();
    slider->fillRect = frt;
    slider->wholeNumbers = true;
    chest->Slider = slider;
    chest->TxtProgress = Label(bar, "Progress", "0/30", {0.f, 1.f}, {108.f, 28.f}, 22.f);
    Icon(bar, "Star", "Icon.Star", {-56.f, 2.f}, {38.f, 38.f});
    return chest;
}

MBLevelReachedBtn* BuildLevelChest(Core::Node* parent, V2 pos) {
    auto* chest = ChestButton<MBLevelReachedBtn>(parent, "LevelReachedBtn", "Map.LevelChest", pos);
    // Two lines: room around them inside the pill, which sits just under the chest.
    chest->LevelText = Pill(chest->OnProgress, "LevelText", "Reached\nLevel 10", {0.f, -8.f}, {136.f, 66.f},
                            19.f, {16.f, 7.f});
    return chest;
}

MBDailyBonusBtn* BuildDailyBonus(Core::Node* top, V2 pos) {
    // Inside the bar, timer included, so that the path never runs under it.
    Core::Button* b = SpriteButton(top, "DailyBonusBtn", "Map.DailyBonus", "", pos, {78.f, 78.f});
    Core::Node* n = b->node();
    auto* daily = n->AddComponent<MBDailyBonusBtn>();
    daily->Button = b;
    daily->TimerContainer = n->CreateChild("TimerContainer");
    Place(daily->TimerContainer, {0.f, -40.f}, {112.f, 30.f});
    daily->TimerText = Pill(daily->TimerContainer, "Timer", "23:59:59", {}, {112.f, 30.f}, 20.f);
    daily->PS = Particles(n, "Sparkle", "CoinBurst", MAP_FLIGHTS_ORDER - 1);
    return daily;
}

MBStarsAnimation* BuildStars(Core::Node* root, MBStarChestButton* chest) {
    Core::Node* n = root->CreateChild("StarsAnimation");
    n->AddComponent<Core::RectTransform>()->Stretch();
    n->AddComponent<Core::Canvas>()->sortingOrder = MAP_FLIGHTS_ORDER;
    auto* stars = n->AddComponent<MBStarsAnimation>();
    stars->StarChestButton = chest;
    const V2 at[FLYING_STARS] = {{-120.f, 40.f}, {0.f, 80.f}, {120.f, 40.f}};
    for (int i = 0; i < FLYING_STARS; ++i) {
        Core::Node* s = Icon(n, "Star" + std::to_string(i), "Icon.Star", at[i], {120.f, 120.f})->node();
        s->SetActive(false);
        stars->Stars.push_back(s);
    }
    return stars;
}

// Hidden until its code is keyed in: sets the opened level, for trying any level.
void BuildTestPanel(Core::Node* root, MBMap* map) {
    Core::Node* panel = root->CreateChild("TestPanel");
    Place(panel, {0.f, 60.f}, {420.f, 300.f});
    panel->AddComponent<Core::Canvas>()->sortingOrder = MAP_FLIGHTS_ORDER + 1;
    auto* back = panel->AddComponent<Core::UIImage>();
    back->sprite = "Popup.Panel";
    back->type = Core::UIImage::Type::Sliced;
    Label(panel, "Title", "Test panel", {0.f, 104.f}, {360.f, 44.f}, 32.f);
    map->_TEST_PANEL = panel;
    map->_TEST_InpLvl = Pill(panel, "Level", "1", {0.f, 40.f}, {160.f, 56.f}, 36.f);
    Core::Text* field = map->_TEST_InpLvl;
    const int steps[] = {-10, -1, 1, 10};
    for (int i = 0; i < 4; ++i) {
        const int d = steps[i];
        const std::string label = (d > 0 ? "+" : "") + std::to_string(d);
        Core::Button* b = SpriteButton(panel, "Step" + label, d > 0 ? "Button.Green" : "Button.Orange", label,
                                       {-150.f + 100.f * static_cast<float>(i), -36.f}, {88.f, 60.f});
        b->onClick = [field, d] {
            int v = 1;
            try {
                v = std::stoi(field->text);
            } catch (...) {
            }
            field->text = std::to_string(std::max(1, v + d));
        };
    }
    SpriteButton(panel, "Set", "Button.Blue", "Set Level", {0.f, -110.f}, {220.f, 66.f})->onClick = [map] {
        map->TestSetLevel();
    };
}

Core::Task NoPopup() {
    co_return;
}

} // namespace

MBMap* BuildMapScene(Core::Node* parent, MBPopups* popups, EconomyManager* economy) {
    Core::Node* root = Root(parent, "Map", MAP_SORTING_ORDER);
    // Built inactive: the pieces wake (and take their rest looks) once their fields are set.
    root->SetActive(false);
    Fill(root, "Background", "Map.Field");
    auto* map = root->AddComponent<MBMap>();
    map->Popups = popups;

    Core::Node* view = root->CreateChild("PathView");
    view->AddComponent<Core::RectTransform>()->Stretch();
    view->AddComponent<Core::RectMask2D>();
    auto* path = view->AddComponent<MBMapPath>();
    path->Viewport = view->GetComponent<Core::RectTransform>();
    path->Content = view->CreateChild("Content");
    // The path winds right of the chest buttons.
    path->CentreX = 44.f;
    path->Amplitude = 112.f;
    path->BottomMargin = 250.f;
    path->TopMargin = 260.f;
    path->Build();
    Core::Node* flag = path->Content->CreateChild("Flag");
    auto* frt = flag->AddComponent<Core::RectTransform>();
    frt->sizeDelta = {64.f, 80.f};
    frt->pivot = {0.17f, 0.06f};
    auto* fimg = flag->AddComponent<Core::UIImage>();
    fimg->sprite = "Map.Flag";
    fimg->raycastTarget = false;
    path->Flag = flag->AddComponent<MBFlag>();
    path->Flag->StartFrom = -12.f; // degrees about the pole: a gentle flutter in a flat picture
    map->Path = path;
    map->LevelCount = [](int opened) {
        const LevelSet& set = DataCenter::Instance().LevelSetData;
        return std::min(set.MaxLevel, std::max(set.PlayableCount(), opened + LEVELS_AHEAD));
    };

    Core::Node* top = Bar(root, "TopBar", true, 128.f);
    Fill(top, "Back", "Map.TopBar");
    map->Wallet = DisplaysScene::BuildWallet(top, {-150.f, -58.f}, economy);
    map->DailyBonusBtn = BuildDailyBonus(top, {200.f, -44.f});

    Core::Node* side = Bar(root, "Chests", true, 0.f);
    map->StarChestButton = BuildStarChest(side, {-196.f, -226.f});
    map->LevelReachedBtn = BuildLevelChest(side, {-196.f, -396.f});

    Core::Node* bottom = Bar(root, "BottomBar", false, BOTTOM_BAR);
    Fill(bottom, "Back", "Map.BottomBar");
    map->PlayButton = BuildPlayButton(bottom, map);
    auto* bars = root->AddComponent<MBMapBars>();
    bars->Screen = root->GetComponent<Core::RectTransform>();
    bars->Bottom = bottom->GetComponent<Core::RectTransform>();
    bars->Play = map->PlayButton->RT;
    // The two hidden keys of the test panel, in the bottom corners.
    const char keys[] = {'1', '2'};
    for (int i = 0; i < 2; ++i) {
        Core::Node* k = bottom->CreateChild(std::string("TestKey") + keys[i]);
        Place(k, {(i == 0 ? -1.f : 1.f) * 225.f, 40.f}, {90.f, 80.f});
        const char key = keys[i];
        k->AddComponent<Core::Button>()->onClick = [map, key] { map->TestKey(key); };
    }

    map->StarsAnimation = BuildStars(root, map->StarChestButton);
    map->CoinsAnim = DisplaysScene::BuildCoinsAnim(root, map->Wallet, MAP_FLIGHTS_ORDER);
    map->CoinsAnim->node()->SetActive(false);
    map->GoodAnimations =
        DisplaysScene::BuildGoodAnimations(root, map->PlayButton->node(), MAP_FLIGHTS_ORDER);
    BuildTestPanel(root, map);

    map->PlayButton->Sounds = [map](std::string_view clip) { PlayMapSound(map->Sounds, clip); };
    map->StarsAnimation->Sounds = [map](std::string_view clip) { PlayMapSound(map->Sounds, clip); };

    // The reward popups through their flows, looked up when they open: the main scene builds its
    // popups after the map. Without popups a flow ends at once.
    map->RunChestPopup = [map](std::vector<Gifts::Gift> gifts, bool starChest) {
        MBPopups* p = map->PopupsInUse();
        return p ? RewardPopupFlows::Chest(*p, std::move(gifts),
                                           starChest ? ChestKind::STARS : ChestKind::LEVELS)
                 : NoPopup();
    };
    map->RunDailyBonusPopup = [map](std::vector<Gifts::Gift>* collected) {
        MBPopups* p = map->PopupsInUse();
        return p ? RewardPopupFlows::DailyBonus(*p, collected) : NoPopup();
    };
    map->RunStreakPopup = [map](int fromStage) {
        MBPopups* p = map->PopupsInUse();
        return p ? RewardPopupFlows::Streak(*p, fromStage) : NoPopup();
    };

    // The code is a setting, never one of ours: without a valid one the panel stays shut.
    std::string code = AppSettings::Instance().Find(MBMap::TEST_PANEL_CODE_SETTING).value_or("");
    if (!code.empty() && !MBMap::IsTestPanelCode(code)) {
        std::fprintf(
            stderr,
            "velbo: settings: \"%s\" must be %zu keys, each 1 or 2; the map's test panel stays shut\n",
            MBMap::TEST_PANEL_CODE_SETTING.data(), MBMap::TEST_PANEL_CODE_LENGTH);
        code.clear();
    }
    map->PASS = code;
    root->SetActive(true);
    map->Init();
    return map;
}

MBTransitioner* BuildMapScreen(Core::Node& parent, int pixelWidth, int pixelHeight) {
    // A screen-space layer, one unit a pixel, over whichever camera is the main one.
    parent.AddComponent<Core::RectTransform>()->sizeDelta = {static_cast<float>(pixelWidth),
                                                             static_cast<float>(pixelHeight)};
    auto* follow = parent.AddComponent<MBFollowMainCamera>();
    follow->PixelWidth = pixelWidth;
    follow->PixelHeight = pixelHeight;
    return BuildMapScene(&parent, nullptr);
}

} // namespace Velbo
