#include "game_screen/screen/GameScreen.h"

#include <algorithm>
#include <cmath>

#include "board/EZSortingEnum.h"
#include "core/Animator.h"
#include "core/Camera.h"
#include "core/Engine.h"
#include "core/Node.h"
#include "core/ParticleSystem.h"
#include "core/Random.h"
#include "core/Theme.h"
#include "core/Time.h"
#include "core/audio/AudioSource.h"
#include "core/render/ParticleLookApply.h"
#include "core/render/ParticleSystemRenderer.h"
#include "core/render/SpriteRenderer.h"
#include "core/widgets/Button.h"
#include "core/widgets/Graphic.h"
#include "core/widgets/RectTransform.h"
#include "game_screen/background/BoardBGScene.h"
#include "game_screen/background/MBBoardBG.h"
#include "game_screen/effects/MBGameEffects.h"
#include "game_screen/flows/BoosterFlows.h"
#include "game_screen/flows/EndCardPopup.h"
#include "game_screen/flows/MBMagicTimeFireworks.h"
#include "game_screen/hud/MBBoost.h"
#include "game_screen/hud/MBBoostActive.h"
#include "game_screen/hud/MBGoal.h"
#include "game_screen/hud/MBRoyalBlastPillow.h"
#include "game_screen/layout/GameScreenLayout.h"
#include "game_screen/screen/HudBuild.h"
#include "game_screen/screen/MBGame.h"
#include "game_screen/screen/TestPanelScene.h"
#include "game_screen/screen/TutorialScene.h"
#include "game_screen/sound/MBBGMusic.h"
#include "game_screen/sound/MBSFX.h"
#include "storage/VBStorage.h"
#include "ui/popups/PressedLook.h"

namespace Velbo {

namespace {

constexpr int kGoalSlots = 4;
constexpr int kSfxSources = 6;

int order(EZSortingEnum e) {
    return static_cast<int>(e);
}

// Spreads the active goal slots evenly about the row's origin, so that one goal sits in the
// middle of its panel and four fill it.
// Each slot also tells the rules where it stands in the board's space, for the flights to it.
class MBGoalsRow final : public Core::Component {
  public:
    float Spacing = 80.f;
    Core::Node* Board = nullptr;
    void Update() override {
        std::vector<Core::Node*> shown;
        for (Core::Node* c : node()->children())
            if (c->activeSelf()) shown.push_back(c);
        const float first = -Spacing * static_cast<float>(shown.size() - 1) / 2.f;
        for (size_t i = 0; i < shown.size(); ++i) {
            shown[i]->localPosition = {first + Spacing * static_cast<float>(i), 0.f, 0.f};
            if (auto* goal = shown[i]->GetComponent<MBGoal>(); goal && Board) {
                const Core::Vector3 at = Board->InverseTransformPoint(shown[i]->position());
                goal->BoardPosition = {at.x, at.y};
            }
        }
    }
};

// Breathes the keyboard's cursor so it reads over any brick, for a while after it last moved; then
// it rests at its own size (on a crossing of that size, so it does not jump), and a keyboard
// player's idle board is no longer redrawn every frame.
class MBCursorPulse final : public Core::Component {
  public:
    static constexpr float BREATHE_FOR = 10.f; // seconds after a move
    void OnEnable() override {
        _t = 0.f;
        _still = 0.f;
        _at = node()->localPosition;
        _resting = false;
    }
    void Update() override {
        if (node()->localPosition != _at) {
            _at = node()->localPosition;
            _still = 0.f;
            _resting = false;
        }
        if (_resting) return;
        const float before = std::sin(7.f * _t);
        _t += Core::Time::deltaTime();
        _still += Core::Time::deltaTime();
        const float wave = std::sin(7.f * _t);
        if (_still >= BREATHE_FOR && (wave == 0.f || (wave > 0.f) != (before > 0.f))) {
            node()->localScale = {1.f, 1.f, 1.f};
            _resting = true;
            return;
        }
        const float s = 1.f + 0.06f * wave;
        node()->localScale = {s, s, 1.f};
    }

  private:
    float _t = 0.f, _still = 0.f;
    Core::Vector3 _at;
    bool _resting = false;
};

// The boosters' looks over the board, in cell units.
MBGameBoostsAnims* AddBoostsAnims(Core::Node& board) {
    Core::Node* root = board.CreateChild("BoostsAnims");
    auto* anims = root->AddComponent<MBGameBoostsAnims>();
    const int over = order(EZSortingEnum::ON_BOARD_ANIM_ALPHA_3);
    auto sprite = [&](const char* name, const char* look, float size) {
        Core::Node* n = root->CreateChild(name);
        auto* sr = n->AddComponent<Core::SpriteRenderer>();
        sr->sprite = look;
        sr->size = {size, size};
        sr->sortingOrder = over;
        n->SetActive(false);
        return n;
    };
    auto particles = [&](Core::Node& parent, const char* name, std::string_view look, bool loop) {
        Core::Node* n = parent.CreateChild(name);
        auto* ps = n->AddComponent<Core::ParticleSystem>();
        auto* pr = n->AddComponent<Core::ParticleSystemRenderer>();
        pr->sortingOrder = over - 1;
        if (const Core::ParticleLook* l = Core::Theme::Instance().FindParticle(look))
            Core::ApplyParticleLook(*l, *ps, pr);
        ps->loop = loop;
        return ps;
    };
    anims->Hammer = sprite("Hammer", "Gift.BST_HAMMER", 1.6f);
    anims->HammerAnimator = anims->Hammer->AddComponent<Core::Animator>();
    MBGameBoostsAnims::AddHammerStates(*anims->HammerAnimator);
    anims->HammerPSStars = particles(*anims->Hammer, "Stars", "ExtraMoveStars", true);
    anims->HammerPS = particles(*root, "HammerHit", "BricksExplosion", false);
    anims->RowBst = sprite("RowBst", "Gift.BST_ROW", 1.6f);
    anims->RowBstPSStars = particles(*anims->RowBst, "Stars", "ExtraMoveStars", true);
    anims->ColBst = sprite("ColBst", "Gift.BST_COL", 1.4f);
    anims->ColBstPSStars = particles(*anims->ColBst, "Stars", "ExtraMoveStars", true);
    return anims;
}

// The streak's banner, in cell units: the stage's crown on the left, three rocket-and-bomb pairs.
MBRoyalBlastPillow* AddRoyalBlastPillow(Core::Node& board) {
    Core::Node* root = board.CreateChild("RoyalBlastPillow");
    auto* pillow = root->AddComponent<MBRoyalBlastPillow>();
    const int sorting = order(EZSortingEnum::ON_BOARD_ANIM_ALPHA_2);
    auto sprite = [&](const char* name, std::string look, float x, Core::Vector2 size, int sortingOrder) {
        Core::Node* n = root->CreateChild(name);
        auto* sr = n->AddComponent<Core::SpriteRenderer>();
        sr->sprite = std::move(look);
        sr->size = size;
        sr->sortingOrder = sortingOrder;
        n->localPosition = {x, 0.f, 0.f};
        return n;
    };
    sprite("Banner", "Streak.Pillow", 0.f, {}, sorting);
    pillow->Width = 6.4f;
    for (int s = 0; s < 3; ++s)
        pillow->GOCrowns[static_cast<size_t>(s)] =
            sprite("Crown", "Map.StreakStage" + std::to_string(s + 1), -2.3f, {1.2f, 1.05f}, sorting + 1);
    MBRoyalBlastPillow::PairPrizes* pairs[] = {&pillow->GOPrizesA, &pillow->GOPrizesB, &pillow->GOPrizesC};
    for (int p = 0; p < 3; ++p) {
        const float x = -0.85f + 1.45f * static_cast<float>(p);
        pairs[p]->Rocket = sprite("Rocket", "Gift.SU_BST_ROCKET", x - 0.33f, {0.7f, 0.7f}, sorting + 1);
        pairs[p]->Bomb = sprite("Bomb", "Gift.SU_BST_BOMB", x + 0.33f, {0.7f, 0.7f}, sorting + 1);
    }
    root->SetActive(false);
    return pillow;
}

} // namespace

std::unique_ptr<GameScreen> GameScreen::Create(Core::Engine& engine, int pixelWidth, int pixelHeight) {
    std::unique_ptr<GameScreen> screen(new GameScreen());
    screen->_layout = std::make_unique<GameScreenLayout>(&engine, pixelWidth, pixelHeight);
    screen->_layout->Camera().MakeMain();
    screen->_layout->Camera().backgroundColor = Hud::ThemeColour("Board.BG", {0.12f, 0.14f, 0.3f, 1.f});
    screen->_root = std::make_unique<Core::Node>("GameScreenUI");
    engine.AddRoot(screen->_root.get());
    screen->buildHud(static_cast<float>(pixelWidth), static_cast<float>(pixelHeight));
    GameScreen* self = screen.get();
    screen->_layout->OnResized = [self](int w, int h) { self->relayout(w, h); };
    return screen;
}

GameScreen::~GameScreen() {
    if (_game) _game->AfterExit();
    _root.reset();
    _layout.reset();
}

Core::Camera& GameScreen::Camera() {
    return _layout->Camera();
}

void GameScreen::placeHud() {
    // One unit a screen pixel, the origin at the view's top-left corner.
    Core::Camera& cam = _layout->Camera();
    const Core::Vector2 view = cam.ViewSize();
    const float perPixel = view.y / static_cast<float>(cam.pixelHeight());
    _hud->localScale = {perPixel, perPixel, 1.f};
    _hud->localPosition = {-view.x / 2.f, view.y / 2.f, 0.f};
}

void GameScreen::relayout(int pixelWidth, int pixelHeight) {
    placeHud();
    _hudLayout->Apply(Hud::Metrics::For(static_cast<float>(pixelWidth), static_cast<float>(pixelHeight),
                                        _layout->Layout().TopBGRatio));
    if (_game) _game->LayoutChanged();
}

void GameScreen::buildHud(float pixelWidth, float pixelHeight) {
    using M = Hud::Metrics;
    using B = Hud::Box;
    // The bars hang in world space under a node that maps one unit to one screen pixel, its origin
    // at the view's top-left corner. Every piece is placed by a rule of the screen's measures, run
    // again when the window changes size.
    _hud = _root->CreateChild("HUD");
    placeHud();
    _hudLayout =
        _hud->AddComponent<Hud::MBHudLayout>(M::For(pixelWidth, pixelHeight, _layout->Layout().TopBGRatio));
    Hud::MBHudLayout& L = *_hudLayout;
    Core::Node* hud = _hud;

    // Backdrop and bars. The bars span the width; their height and what sits on them are sized
    // from the layout's bar width, which is the width itself on phone shapes and a centred strip
    // of it on a landscape window, so the board keeps the room between them.
    Hud::Image(
        L, *hud, "GameBG", "GameBG",
        [](const M& m) {
            return B{m.W / 2.f, m.H / 2.f, m.W, m.H};
        },
        order(EZSortingEnum::GAME_BG))
        ->preserveAspect = false;
    Core::UIImage* topBG = Hud::Image(
        L, *hud, "TopBG", "TopBG",
        [](const M& m) {
            return B{m.W / 2.f, m.topH / 2.f, m.W, m.topH};
        },
        order(EZSortingEnum::BARS_BG));
    topBG->preserveAspect = false;
    // Wider than the bar strip: the bar runs plain to the edges, its panels stay over the moves and
    // the goals in the strip.
    Core::UIImage* topPanels = Hud::Image(
        L, *hud, "TopBGPanels", "TopBGPanels",
        [](const M& m) {
            return B{m.W / 2.f, m.topH / 2.f, m.U, m.topH};
        },
        order(EZSortingEnum::BARS_BG));
    topPanels->preserveAspect = false;
    L.Add([topBG, topPanels](const M& m) {
        const bool strip = m.U < m.W;
        topBG->sprite = strip ? "TopBGPlain" : "TopBG";
        topPanels->node()->SetActive(strip);
    });
    Hud::Image(
        L, *hud, "BottomBG", "BottomBG",
        [](const M& m) {
            return B{m.W / 2.f, m.H - m.bottomH / 2.f, m.W, m.bottomH};
        },
        order(EZSortingEnum::BARS_BG))
        ->preserveAspect = false;

    const int onBars = order(EZSortingEnum::ON_BARS);
    MBGame::Scene scene;
    scene.Layout = _layout.get();

    // The top bar's two panels: the moves on the left, the level and its goals on the right.
    auto leftX = [](const M& m) { return m.X0 + 0.157f * m.U; };
    auto rightX = [](const M& m) { return m.X0 + 0.633f * m.U; };
    Hud::Image(
        L, *hud, "MovesIcon", "Icon.Moves",
        [=](const M& m) {
            return B{leftX(m), 0.3f * m.topH, 0.11f * m.U, 0.11f * m.U};
        },
        onBars);
    scene.TxtMoves = Hud::Label(
        L, *hud, "TxtMoves", "0",
        [=](const M& m) {
            return B{leftX(m), 0.62f * m.topH, 0.22f * m.U, 0.1f * m.U};
        },
        46.f, onBars);
    scene.TxtLevel = Hud::Label(
        L, *hud, "TxtLevel", "Level",
        [=](const M& m) {
            return B{rightX(m), 0.24f * m.topH, 0.5f * m.U, 30.f * m.k};
        },
        22.f, onBars);

    Core::Node* goals = hud->CreateChild("Goals");
    auto* row = goals->AddComponent<MBGoalsRow>();
    row->Board = &_layout->Board();
    L.Add([=](const M& m) {
        goals->localPosition = {rightX(m), -0.58f * m.topH, 0.f};
        row->Spacing = 0.15f * m.U;
    });
    auto slotW = [](const M& m) { return 0.13f * m.U; };
    for (int i = 0; i < kGoalSlots; ++i) {
        // The row places the slots along it; their size follows the strip.
        Core::Node* slotNode = goals->CreateChild("Goal");
        auto* slotRect = slotNode->AddComponent<Core::RectTransform>();
        L.Add([=](const M& m) { slotRect->sizeDelta = {slotW(m), slotW(m)}; });
        auto* goal = slotNode->AddComponent<MBGoal>();
        goal->Img = Hud::Image(
            L, *slotNode, "Img", "GoalIcon.RED_BRICK",
            [=](const M& m) {
                return B{0.f, -0.05f * slotW(m), 0.75f * slotW(m), 0.75f * slotW(m)};
            },
            onBars);
        goal->VImg = Hud::Image(
            L, *slotNode, "VImg", "GoalCheck",
            [=](const M& m) {
                return B{0.25f * slotW(m), 0.3f * slotW(m), 0.42f * slotW(m), 0.42f * slotW(m)};
            },
            onBars);
        goal->Txt = Hud::Label(
            L, *slotNode, "Txt", "0",
            [=](const M& m) {
                return B{0.f, 0.42f * slotW(m), slotW(m), 0.36f * slotW(m)};
            },
            24.f, onBars);
        goal->VImg->node()->SetActive(false);
        scene.GoalSlots.push_back(goal);
    }

    // Booster buttons along the bottom bar; their flows come with the in-game boosters.
    Core::Node* boosts = hud->CreateChild("Boosts");
    const char* icons[] = {"Gift.BST_HAMMER", "Gift.BST_ROW", "Gift.BST_COL", "Gift.BST_SHFFLE"};
    for (int i = 0; i < 4; ++i) {
        const float slot = 0.2f + 0.2f * static_cast<float>(i);
        Core::Node* b = Hud::Place(L, *boosts, "Boost", [slot](const M& m) {
            return B{m.X0 + m.U * slot, m.H - 0.5f * m.bottomH, 0.17f * m.U, 0.17f * m.U};
        });
        Core::UIImage* plate = Hud::Image(
            L, *b, "Button", "Boost.Button",
            [](const M& m) {
                return B{0.f, 0.f, 0.17f * m.U, 0.17f * m.U};
            },
            onBars);
        Hud::Image(
            L, *b, "Icon", icons[i],
            [](const M& m) {
                return B{0.f, 0.f, 0.11f * m.U, 0.11f * m.U};
            },
            onBars);
        Hud::Image(
            L, *b, "Badge", "Boost.CountBadge",
            [](const M& m) {
                return B{0.055f * m.U, 0.055f * m.U, 0.06f * m.U, 0.06f * m.U};
            },
            onBars);
        auto* boost = b->AddComponent<MBBoost>();
        boost->TxtCount = Hud::Label(
            L, *b, "Count", "+",
            [](const M& m) {
                return B{0.055f * m.U, 0.055f * m.U, 0.06f * m.U, 0.05f * m.U};
            },
            20.f, onBars);
        boost->Btn = b->AddComponent<Core::Button>();
        b->AddComponent<UI::PressedLook>()->image = plate;
        scene.BoostButtons[static_cast<size_t>(i)] = boost;
    }

    // The booster banner over the top bar; the shade under the cells darkens all but the board's
    // items, so the target stays clear.
    auto fullScreen = [](const M& m) { return B{m.W / 2.f, m.H / 2.f, m.W, m.H}; };
    Core::UIImage* shade =
        Hud::Image(L, *hud, "BoostShade", "UI.White", fullScreen, order(EZSortingEnum::UNDER_CELLS));
    shade->preserveAspect = false;
    shade->color = {0.f, 0.f, 0.f, 0.f};
    Core::Node* banner = Hud::Place(L, *hud, "BoostActive", [](const M& m) {
        return B{m.W / 2.f, 0.5f * m.topH, 0.94f * m.U, 0.8f * m.topH};
    });
    auto* bannerBg = banner->AddComponent<Core::UIImage>();
    bannerBg->sprite = "Boost.Banner";
    bannerBg->preserveAspect = false;
    bannerBg->sortingOrder = order(EZSortingEnum::POPUPS_1); // over the goal counts
    auto* active = banner->AddComponent<MBBoostActive>();
    active->ImgBlack = shade;
    active->TopBar = banner;
    active->ImgBoost = Hud::Image(
        L, *banner, "Icon", "Gift.BST_HAMMER",
        [](const M& m) {
            return B{-0.34f * m.U, 0.f, 0.16f * m.U, 0.16f * m.U};
        },
        order(EZSortingEnum::POPUPS_2));
    active->Title = Hud::Label(
        L, *banner, "Title", "",
        [](const M& m) {
            return B{0.08f * m.U, -0.2f * m.topH, 0.6f * m.U, 40.f * m.k};
        },
        32.f, order(EZSortingEnum::POPUPS_2));
    active->Text = Hud::Label(
        L, *banner, "Text", "",
        [](const M& m) {
            return B{0.08f * m.U, 0.12f * m.topH, 0.66f * m.U, 60.f * m.k};
        },
        20.f, order(EZSortingEnum::POPUPS_2));
    shade->node()->SetActive(false);
    banner->SetActive(false);
    scene.BoostActive = active;

    // The end card, over everything: the level-end flows' popups until the real ones come.
    Core::Node* card = Hud::Place(L, *hud, "EndCard", [](const M& m) {
        return B{m.W / 2.f, m.H * 0.45f, 0.8f * m.U, 0.3f * m.H};
    });
    auto* panel = card->AddComponent<Core::UIImage>();
    panel->sprite = "Popup.Panel";
    panel->type = Core::UIImage::Type::Sliced;
    panel->sortingOrder = order(EZSortingEnum::POPUPS_0);
    _endPopup = card->AddComponent<EndCardPopup>();
    _endPopup->Title = Hud::Label(
        L, *card, "Title", "",
        [](const M& m) {
            return B{0.f, -0.09f * m.H, 0.7f * m.U, 60.f * m.k};
        },
        40.f, order(EZSortingEnum::POPUPS_1));
    _endPopup->Line = Hud::Label(
        L, *card, "Text", "",
        [](const M& m) {
            return B{0.f, -0.02f * m.H, 0.7f * m.U, 40.f * m.k};
        },
        28.f, order(EZSortingEnum::POPUPS_1));
    // Dark text on the light panel.
    for (Core::Text* t : {_endPopup->Title, _endPopup->Line}) {
        t->color = Hud::ThemeColour("UI.TextDark", {0.25f, 0.15f, 0.1f, 1.f});
        t->outlineWidth = 0.f;
    }
    auto button = [&](const char* name, const char* sprite, Hud::BoxRule at, Core::Text*& label) {
        Core::Node* b = Hud::Place(L, *card, name, at);
        auto* img = b->AddComponent<Core::UIImage>();
        img->sprite = sprite;
        img->type = Core::UIImage::Type::Sliced;
        img->sortingOrder = order(EZSortingEnum::POPUPS_1);
        label = Hud::Label(
            L, *b, "Label", "",
            [at](const M& m) {
                return B{0.f, 0.f, at(m).w, 30.f * m.k};
            },
            26.f, order(EZSortingEnum::POPUPS_2));
        auto* btn = b->AddComponent<Core::Button>();
        b->AddComponent<UI::PressedLook>();
        b->SetActive(false);
        return btn;
    };
    EndCardPopup* endPopup = _endPopup;
    // Beside the second button when both show; alone in the middle of the card.
    _endPopup->Primary = button(
        "Primary", "Button.Green",
        [endPopup](const M& m) {
            endPopup->PrimaryX = -0.17f * m.U;
            const bool pair = endPopup->Secondary && endPopup->Secondary->node()->activeSelf();
            return B{pair ? endPopup->PrimaryX : 0.f, 0.075f * m.H, 0.36f * m.U, 0.09f * m.U};
        },
        _endPopup->PrimaryText);
    _endPopup->Secondary = button(
        "Secondary", "Button.Red",
        [](const M& m) {
            return B{0.2f * m.U, 0.075f * m.H, 0.26f * m.U, 0.09f * m.U};
        },
        _endPopup->SecondaryText);
    card->SetActive(false);
    scene.WonPopup = &_endPopup->WonPopup();
    scene.LosePopup = &_endPopup->LosePopup();

    // The fireworks after a win, over the darkened screen. Their looks are sized in reference pixels:
    // the show runs in a node scaled like the texts, over the screen's size in those pixels.
    Core::Node* fwNode = hud->CreateChild("Fireworks");
    fwNode->SetActive(false); // each activation plays the show
    _fireworks = fwNode->AddComponent<MBMagicTimeFireworks>();
    auto fwScreen = [](const M& m) { return B{m.W / m.k / 2.f, m.H / m.k / 2.f, m.W / m.k, m.H / m.k}; };
    Core::UIImage* fwShade =
        Hud::Image(L, *fwNode, "BlackBG", "UI.White", fwScreen, order(EZSortingEnum::POPUPS_0));
    fwShade->preserveAspect = false;
    _fireworks->BlackBG = fwShade;
    _fireworks->BlackBG->color = {0.f, 0.f, 0.f, 0.f};
    _fireworks->Looks = &Core::Random::Look();
    auto particles = [&](const char* name, std::string_view look) {
        Core::Node* n = fwNode->CreateChild(name);
        auto* ps = n->AddComponent<Core::ParticleSystem>();
        auto* pr = n->AddComponent<Core::ParticleSystemRenderer>();
        pr->sortingOrder = order(EZSortingEnum::POPUPS_1);
        if (const Core::ParticleLook* l = Core::Theme::Instance().FindParticle(look))
            Core::ApplyParticleLook(*l, *ps, pr);
        ps->loop = false;
        return ps;
    };
    for (int i = 0; i < 5; ++i) {
        // The flash first, so the burst's stars are drawn over it.
        Core::ParticleSystem* light = particles("Light", "Fireworks.Light");
        Core::ParticleSystem* rising = particles("Shooting", "Fireworks.Shooting");
        _fireworks->FWS.push_back({rising, particles("Burst", "Fireworks.Burst"), light});
    }
    // The show places its text as it goes; the rule sizes it.
    constexpr float FW_TEXT = 80.f;
    Core::Text* done = Hud::Label(
        L, *fwNode, "TextLevelCompleated", "Level Complete!",
        [](const M& m) {
            return B{0.f, 0.f, m.W / m.k, FW_TEXT};
        },
        [](const M&) { return 50.f; }, order(EZSortingEnum::POPUPS_2));
    // Gold over the darkened board, clear of a phone's edges.
    done->color = Hud::ThemeColour("Gold", {1.f, 0.79f, 0.16f, 1.f});
    _fireworks->TextLevelCompleated = done->node();
    MBMagicTimeFireworks* fireworks = _fireworks;
    L.Add([fireworks, fwNode, done](const M& m) {
        fwNode->localScale = {m.k, m.k, 1.f};
        done->outlineWidth = 3.f; // the node's scale grows it
        fireworks->ScreenMin = {0.f, -m.H / m.k};
        fireworks->ScreenSize = {m.W / m.k, m.H / m.k};
        fireworks->TextHeight = FW_TEXT;
    });
    scene.Fireworks = _fireworks;

    const TestPanelButtons testButtons = AddTestPanel(L, *hud, scene);
    Core::Button* tutorialContinue = AddTutorial(L, *hud, _layout->Board(), scene);

    // Sound players.
    Core::Node* sound = _root->CreateChild("Sounds");
    std::vector<Core::AudioSource*> sources;
    for (int i = 0; i < kSfxSources; ++i)
        sources.push_back(sound->AddComponent<Core::AudioSource>());
    auto& storage = VBStorage::Instance();
    // The sound bank names the clips of each group and the game's music playlist.
    const Core::IAudioBackend& audio = Core::Audio::Backend();
    std::map<std::string, std::vector<std::string>, std::less<>> groups;
    for (const char* g : {"Match", "CansHit", "Parrot"})
        groups[g] = audio.GroupClips(g);
    scene.Sfx =
        sound->AddComponent<MBSFX>(sources, std::move(groups), storage.SFXMuted, Core::Random::Look());
    _fireworks->Sounds = scene.Sfx;
    Core::Node* musicNode = _root->CreateChild("Music");
    auto* musicSource = musicNode->AddComponent<Core::AudioSource>();
    musicSource->volume = 0.6f;
    scene.Music = musicNode->AddComponent<MBBGMusic>(*musicSource, audio.GroupClips("GameMusic"),
                                                     storage.BGMusicMuted, Core::Random::Look());

    // The board: background meshes, the cells, the effects over them.
    Core::Node& board = _layout->Board();
    scene.BoardBg = AddBoardBackground(board, Hud::ThemeColour("Board.BG", {0.15f, 0.2f, 0.45f, 1.f}));
    scene.CellsContainer = board.CreateChild("CellsContainer");
    Core::Node* fxNode = board.CreateChild("Effects");
    scene.Effects = fxNode->AddComponent<MBGameEffects>();
    scene.BoostsAnims = AddBoostsAnims(board);
    scene.RoyalBlastPillow = AddRoyalBlastPillow(board);
    // The keyboard's cursor over the cells.
    Core::Node* cursor = board.CreateChild("Cursor");
    auto* cursorLook = cursor->AddComponent<Core::SpriteRenderer>();
    cursorLook->sprite = "Board.Cursor";
    cursorLook->sortingOrder = order(EZSortingEnum::ON_BOARD_ANIM_ALPHA_2);
    cursor->AddComponent<MBCursorPulse>();
    cursor->SetActive(false);
    scene.Cursor = cursor;

    Core::Node* gameNode = _root->CreateChild("Game");
    _game = gameNode->AddComponent<MBGame>(std::move(scene));
    WireTestPanel(testButtons, *_game);
    tutorialContinue->onClick = [g = _game] { g->toturial_ClearContinueClicked(); };
}

void GameScreen::ShowEndCard(const std::string& title, const std::string& text) {
    _endPopup->ShowText(title, text);
}

void GameScreen::HideEndCard() {
    _endPopup->Hide();
}

bool GameScreen::EndCardShown() const {
    return _endPopup->Shown();
}

} // namespace Velbo
