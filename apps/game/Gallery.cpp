/*
 * Builds one tall page of cards and moves a camera down it. Layout makes the header and the page
 * from scratch for a given window size, working downwards with a running y that each section and
 * grid lowers, and the final y gives the content height. Update lays out again on a resize, turns
 * wheel, keys and drags into one scroll target, and starts particle effects as their cards come
 * into view. Scrolling moves only the camera and the header, never the cards. Without built-in art
 * the theme lookups give fallback colours and empty lists, so the page still opens.
 */
#include "apps/game/Gallery.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/Camera.h"
#include "core/Engine.h"
#include "core/Node.h"
#include "core/ParticleSystem.h"
#include "core/render/ParticleLookApply.h"
#include "core/render/ParticleSystemRenderer.h"
#include "core/widgets/Button.h"
#include "core/widgets/Canvas.h"
#include "core/widgets/Graphic.h"
#include "core/widgets/RectMask2D.h"
#include "core/widgets/RectTransform.h"

#ifdef VELBO_HAVE_ART
#include "core/Theme.h"
#endif

namespace Velbo::Game {

namespace {

using M = GalleryMetrics;

constexpr int kHeaderOrder = 1000; // the header stays above the scrolling page

// Splits 0xRRGGBB into bytes and scales each to 0..1: 0x1b2350 gives 27, 35 and 80, so about 0.11,
// 0.14 and 0.31.
Core::Colour Hex(unsigned rgb, float a = 1.f) {
    return {((rgb >> 16) & 255) / 255.f, ((rgb >> 8) & 255) / 255.f, (rgb & 255) / 255.f, a};
}

Core::Colour ThemeColour(const char* name, Core::Colour fallback) {
#ifdef VELBO_HAVE_ART
    return Core::Theme::Instance().GetColour(name, fallback);
#else
    (void)name;
    return fallback;
#endif
}

std::vector<std::string> SpriteNames() {
#ifdef VELBO_HAVE_ART
    return Core::Theme::Instance().SpriteNames();
#else
    return {};
#endif
}

// Splits the theme's sprite names in two: names containing "Hint" go to the overlay section and
// are counted apart in the header, the rest are plain sprites.
bool IsHint(const std::string& name) {
    return name.find("Hint") != std::string::npos;
}

// A rectangle under parent, placed from the parent's top-left corner (x right, y down).
Core::RectTransform* Place(Core::Node* n, float x, float y, float w, float h,
                           Core::Vector2 pivot = {0.f, 1.f}) {
    auto* rt = n->AddComponent<Core::RectTransform>();
    rt->anchorMin = rt->anchorMax = {0.f, 1.f};
    rt->pivot = pivot;
    rt->sizeDelta = {w, h};
    // The anchor is the parent's top-left corner and y grows upwards, so a distance down has to be
    // negated.
    rt->anchoredPosition = {x, -y};
    rt->Sync();
    return rt;
}

// Shrinks the font in proportion when the estimated width is too large, but never below 9. With
// width 130 and size 13, 20 characters need 156, so the size becomes 13 * 130 / 156, about 10.8.
// Text at the floor of 9 can still be wider than asked. The length is in bytes, so accented
// letters in UTF-8 count more than once and shrink the text a little sooner.
float FitFont(const std::string& text, float width, float size) {
    // DejaVu Sans averages a little over half an em per character.
    const float need = 0.6f * size * static_cast<float>(text.size());
    return need > width ? std::max(9.f, size * width / need) : size;
}

} // namespace

GalleryColours GalleryPalette() {
    GalleryColours c;
    c.page = ThemeColour("Board.BG", Hex(0x1b2350));
    c.card = ThemeColour("Board.Cell", Hex(0x26306a));
    c.header = ThemeColour("Board.CellAlt", Hex(0x222b60));
    c.rule = ThemeColour("UI.Gold", Hex(0xffc928));
    c.text = ThemeColour("UI.Text", Hex(0xffffff));
    c.outline = ThemeColour("UI.TextOutline", Hex(0x2a1f4a));
    c.accent = ThemeColour("UI.Gold", Hex(0xffc928));
    // The same text colour at 60% opacity, so dimmed text follows the theme.
    c.dim = Core::Colour{c.text.r, c.text.g, c.text.b, 0.6f};
    return c;
}

MBGallery::MBGallery(std::function<Core::Vector2()> logicalSize) : _logicalSize(std::move(logicalSize)) {}

MBGallery::~MBGallery() = default;

// The camera has to exist before Layout, which ends in ScrollTo and PlaceCamera, and those use it
// without a null check.
void MBGallery::Awake() {
    _cameraNode = node()->CreateChild("camera");
    _camera = _cameraNode->AddComponent<Core::Camera>();
    _camera->MakeMain();
    _camera->backgroundColor = GalleryPalette().page;
    Layout(_logicalSize());
}

void MBGallery::ScrollTo(float y) {
    // The last position shows the bottom of the page at the bottom of the view: content 2000 in a
    // view of 960 scrolls from 0 to 1040. Content shorter than the view gives a limit of 0.
    // Callers may therefore pass any target.
    _scroll = std::clamp(y, 0.f, std::max(0.f, _contentHeight - _viewHeight));
    PlaceCamera();
}

void MBGallery::PlaceCamera() {
    const Core::Vector2 size = _laidOut;
    _camera->orthographicSize = size.y * 0.5f;
    // The page's top-left corner is the origin and the page runs towards negative y. In a 540x960
    // window scrolled by 100 the camera stands at (270, -580) and sees y from -100 down to -1060.
    // The header is lowered by the same 100, which keeps it at the top of the view.
    _cameraNode->localPosition = {size.x * 0.5f, -size.y * 0.5f - _scroll, -10.f};
    if (_header) _header->localPosition = {0.f, -_scroll, 0.f};
}

void MBGallery::Label(Core::Node* parent, const std::string& text, float w, float y, float size,
                      Core::Colour c, bool bold) {
    Core::Node* n = parent->CreateChild("label");
    Place(n, 4.f, y, w - 8.f, size * 1.5f);
    auto* t = n->AddComponent<Core::Text>();
    t->text = text;
    // The text gets 2 less width than its box, on top of the 4 of inset on both sides.
    t->fontSize = FitFont(text, w - 10.f, size);
    t->color = c;
    t->bold = bold;
}

// Makes a card whose top-left corner is at (x, y) on the page, with its name 28 below the art
// area's end line counted from the bottom edge. The card belongs to the page, so the returned
// pointer lasts only until the next Layout.
Core::Node* MBGallery::Card(const std::string& name, float x, float y, float w, float h) {
    const GalleryColours pal = GalleryPalette();
    Core::Node* card = _page->CreateChild(name);
    card->localPosition = {x, y, 0.f};
    auto* rt = card->AddComponent<Core::RectTransform>();
    rt->pivot = {0.f, 1.f};
    rt->sizeDelta = {w, h};
    card->AddComponent<Core::UIImage>()->color = pal.card;
    Label(card, name, w, h - M::labelHeight + 6.f, 13.f, pal.text, false);
    ++_cards;
    return card;
}

// Adds a heading at y and returns the y where its content starts, 56 lower (52 of heading and 4 of
// space). The caller must store the result, or the cards would be placed over the heading.
float MBGallery::Section(const std::string& title, const std::string& note, float y, float width) {
    const GalleryColours pal = GalleryPalette();
    _sections.push_back(title);
    Core::Node* s = _page->CreateChild("section " + title);
    s->localPosition = {M::margin, y, 0.f};
    auto* rt = s->AddComponent<Core::RectTransform>();
    rt->pivot = {0.f, 1.f};
    rt->sizeDelta = {width - 2 * M::margin, M::sectionHeight};
    Core::Node* t = s->CreateChild("title");
    Place(t, 0.f, 12.f, width * 0.6f, 30.f);
    auto* tt = t->AddComponent<Core::Text>();
    tt->text = title;
    tt->fontSize = 22.f;
    tt->bold = true;
    tt->alignment = Core::TextAnchor::MiddleLeft;
    tt->color = pal.accent;
    tt->outlineWidth = 2.f;
    tt->outlineColor = pal.outline;
    Core::Node* nn = s->CreateChild("note");
    Place(nn, width * 0.4f, 12.f, width * 0.6f - 2 * M::margin, 30.f);
    auto* nt = nn->AddComponent<Core::Text>();
    nt->text = note;
    nt->fontSize = 13.f;
    nt->alignment = Core::TextAnchor::MiddleRight;
    nt->color = pal.dim;
    Core::Node* rule = s->CreateChild("rule");
    Place(rule, 0.f, M::sectionHeight - 6.f, width - 2 * M::margin, 2.f);
    auto* ri = rule->AddComponent<Core::UIImage>();
    ri->color = Core::Colour{pal.rule.r, pal.rule.g, pal.rule.b, 0.5f};
    return y - M::sectionHeight - 4.f;
}

void MBGallery::Header(Core::Vector2 size) {
    const GalleryColours pal = GalleryPalette();
    _header = std::make_unique<Core::Node>("header");
    _header->SetParent(node());
    // A canvas of its own lets the header be sorted above the page whatever order the nodes were
    // made in.
    _header->AddComponent<Core::Canvas>()->sortingOrder = kHeaderOrder;
    Core::Node* bar = _header->CreateChild("bar");
    bar->localPosition = {0.f, 0.f, 0.f};
    auto* rt = bar->AddComponent<Core::RectTransform>();
    rt->pivot = {0.f, 1.f};
    rt->sizeDelta = {size.x, M::headerHeight};
    bar->AddComponent<Core::UIImage>()->color = pal.header;
    Core::Node* line = bar->CreateChild("rule");
    Place(line, 0.f, M::headerHeight - 3.f, size.x, 3.f)->pivot = {0.f, 1.f};
    line->AddComponent<Core::UIImage>()->color = pal.rule;

    Core::Node* title = bar->CreateChild("title");
    Place(title, M::margin, 10.f, size.x - 2 * M::margin, 40.f);
    auto* t = title->AddComponent<Core::Text>();
    t->text = "Velbo art gallery";
    t->fontSize = 30.f;
    t->bold = true;
    t->alignment = Core::TextAnchor::MiddleLeft;
    t->color = pal.text;
    t->outlineWidth = 2.5f;
    t->outlineColor = pal.outline;

    int sprites = 0, hints = 0, looks = 0;
    // Counts with the same test Layout uses to split the names, so these numbers agree with the
    // sections below.
    for (const std::string& n : SpriteNames())
        (IsHint(n) ? hints : sprites)++;
#ifdef VELBO_HAVE_ART
    looks = static_cast<int>(Core::Theme::Instance().ParticleNames().size());
#endif
    Core::Node* sub = bar->CreateChild("subtitle");
    Place(sub, M::margin, 50.f, size.x - 2 * M::margin, 24.f);
    auto* s = sub->AddComponent<Core::Text>();
    char buf[160];
    // The bytes C2 B7 are a middle dot in UTF-8. The literal is split by spaces after them, so no
    // following letter can be read as part of the hex escape.
    std::snprintf(buf, sizeof buf, "%d sprites \xC2\xB7 %d hints \xC2\xB7 %d particles", sprites, hints,
                  looks);
    s->text = buf;
    s->fontSize = 14.f;
    s->alignment = Core::TextAnchor::MiddleLeft;
    s->color = pal.accent;
    Core::Node* keys = bar->CreateChild("keys");
    Place(keys, size.x * 0.5f, 50.f, size.x * 0.5f - M::margin, 24.f);
    auto* k = keys->AddComponent<Core::Text>();
    k->text = "wheel, drag or keys scroll \xC2\xB7 Esc quits";
    k->fontSize = 12.f;
    k->alignment = Core::TextAnchor::MiddleRight;
    k->color = pal.dim;
}

// Rebuilds everything for the new size and keeps only the scroll position. Since the particle list
// is refilled with unplayed entries, the effects in view play again after a resize.
void MBGallery::Layout(Core::Vector2 size) {
    _laidOut = size;
    _viewHeight = size.y;
    _cards = 0;
    _sections.clear();
    // The entries point into the old page, so they go before the page is replaced.
    _particles.clear();
    _page = std::make_unique<Core::Node>("page");
    _page->SetParent(node());
    _header.reset();
    Header(size);
    const GalleryColours pal = GalleryPalette();

    const float inner = size.x - 2 * M::margin;
    // Fits as many preferred-width cards as possible, at least two, then widens them to fill the
    // row. At 540 wide, inner is 508 and (508 + 12) / (120 + 12) is 3.9, so 3 columns; each card
    // is then (508 - 24) / 3, about 161 wide. The gap is added to inner because the last column
    // has none after it.
    const int cols = std::max(2, static_cast<int>((inner + M::gap) / (M::cardTarget + M::gap)));
    const float cw = (inner - (cols - 1) * M::gap) / static_cast<float>(cols);
    const float ch = cw + M::labelHeight - 10.f;
    float y = -M::headerHeight - 8.f;

    // A grid of cards, filled by `fill(card, w, h)`.
    auto grid = [&](const std::vector<std::string>& names, auto fill) {
        int i = 0;
        for (const std::string& name : names) {
            const int c = i % cols, r = i / cols;
            Core::Node* card = Card(name, M::margin + c * (cw + M::gap), y - r * (ch + M::gap), cw, ch);
            fill(card, name);
            ++i;
        }
        // Rounds up to whole rows: 7 names in 3 columns take 3 rows. No names take 0 rows, and y
        // then drops only by the 8 of spacing.
        const int rows = (static_cast<int>(names.size()) + cols - 1) / cols;
        y -= rows * (ch + M::gap) + 8.f;
    };
    // Puts a sprite in the area above the label. The brick and the hint over it both come through
    // here with the same rectangle; the overlay is added second.
    auto art = [&](Core::Node* card, const std::string& sprite, const char* name) {
        Core::Node* a = card->CreateChild(name);
        Place(a, 10.f, 8.f, cw - 20.f, ch - M::labelHeight - 8.f);
        auto* img = a->AddComponent<Core::UIImage>();
        img->sprite = sprite;
        img->preserveAspect = true;
        return img;
    };

    std::vector<std::string> sprites, hints;
    for (const std::string& n : SpriteNames())
        (IsHint(n) ? hints : sprites).push_back(n);

    y = Section("Sprites", std::to_string(sprites.size()) + " names from the theme", y, size.x);
    if (sprites.empty()) {
        Core::Node* none = _page->CreateChild("no theme");
        none->localPosition = {M::margin, y, 0.f};
        auto* rt = none->AddComponent<Core::RectTransform>();
        rt->pivot = {0.f, 1.f};
        rt->sizeDelta = {inner, 40.f};
        auto* t = none->AddComponent<Core::Text>();
        t->text = "No theme sprites are built into this program.";
        t->fontSize = 16.f;
        t->color = pal.dim;
        y -= 48.f;
    }
    grid(sprites, [&](Core::Node* card, const std::string& name) {
#ifdef VELBO_HAVE_ART
        const Core::SpriteLook* look = Core::Theme::Instance().FindSprite(name);
        if (look && look->slice) {
            // A sliced panel shows its borders kept while the middle stretches.
            Core::Node* a = card->CreateChild("art");
            // Uses a box that is wider than tall and does not keep the sprite's aspect, so the
            // stretching can be seen.
            Place(a, 8.f, 10.f, cw - 16.f, (ch - M::labelHeight) * 0.7f);
            auto* img = a->AddComponent<Core::UIImage>();
            img->sprite = name;
            img->type = Core::UIImage::Type::Sliced;
            return;
        }
#endif
        art(card, name, "art");
    });

    y = Section("Hint overlays", hints.empty() ? "none in the theme" : "over the brick of their colour", y,
                size.x);
    grid(hints, [&](Core::Node* card, const std::string& name) {
        // The part after the last dot is taken as the colour, and the first brick whose name ends
        // in it is used. A hint ending in ".Red" looks for a name with "Brick" in it, without
        // "Glow", that ends in "Red". A hint without a dot has no colour and takes the first such
        // brick; when none matches, the overlay is shown alone.
        const size_t dot = name.rfind('.');
        const std::string colour = dot == std::string::npos ? "" : name.substr(dot + 1);
        std::string brick;
        for (const std::string& s : sprites)
            if (s.find("Brick") != std::string::npos && s.find("Glow") == std::string::npos &&
                (colour.empty() || (s.size() > colour.size() &&
                                    s.compare(s.size() - colour.size(), colour.size(), colour) == 0))) {
                brick = s;
                break;
            }
        if (!brick.empty()) art(card, brick, "brick");
        art(card, name, "overlay");
    });

    y = Section("Text styles", "DejaVu Sans through the text cache", y, size.x);
    struct Style {
        const char* sample;
        float size;
        bool bold;
        float outline;
        Core::Colour colour;
        const char* name;
    };
    const Style styles[] = {
        {"Level 42", 40.f, true, 3.f, pal.text, "title: 40 bold, outlined"},
        {"Goals 3 / 5", 28.f, true, 2.f, pal.accent, "counter: 28 bold, outlined"},
        {"Tap two or more bricks of a colour", 18.f, false, 0.f, pal.text, "body: 18"},
        {"+250 coins", 24.f, true, 2.f, ThemeColour("UI.ButtonGreen", Hex(0x52c84a)), "reward: 24 bold"},
        {"Moves left: 7", 14.f, false, 0.f, pal.dim, "small: 14"},
    };
    for (const Style& st : styles) {
        // The row grows with its sample: size 40 gives 64 for the text and 22 for the label, 86 in
        // all.
        const float h = st.size * 1.6f + 22.f;
        Core::Node* row = Card(st.name, M::margin, y, inner, h);
        Core::Node* sample = row->CreateChild("sample");
        Place(sample, 12.f, 4.f, inner - 24.f, st.size * 1.6f);
        auto* t = sample->AddComponent<Core::Text>();
        t->text = st.sample;
        t->fontSize = st.size;
        t->bold = st.bold;
        t->outlineWidth = st.outline;
        t->outlineColor = pal.outline;
        t->color = st.colour;
        t->alignment = Core::TextAnchor::MiddleCenter;
        // The card's own label sits under the sample.
        if (auto* label = row->Find("label")) {
            auto* lt = label->GetComponent<Core::Text>();
            lt->color = pal.dim;
            lt->fontSize = 12.f;
            auto* lrt = label->GetComponent<Core::RectTransform>();
            // Card placed the label for a normal card; here it moves into the bottom 22 of the
            // row, clear of the sample.
            lrt->anchoredPosition = {4.f, -(h - 22.f)};
            lrt->sizeDelta = {inner - 8.f, 18.f};
        }
        y -= h + M::gap;
    }
    y -= 8.f;

#ifdef VELBO_HAVE_ART
    const std::vector<std::string> looks = Core::Theme::Instance().ParticleNames();
#else
    const std::vector<std::string> looks;
#endif
    y = Section("Particle looks", looks.empty() ? "none in the theme" : "tap a card to play it again", y,
                size.x);
    grid(looks, [&](Core::Node* card, const std::string& name) {
        card->AddComponent<Core::RectMask2D>(); // effects stay on their card
        Core::Node* e = card->CreateChild("emitter");
        // The middle of the area above the label; y is negative because the card hangs down from
        // its top edge.
        e->localPosition = {cw * 0.5f, -(ch - M::labelHeight) * 0.5f, 0.f};
        auto* ps = e->AddComponent<Core::ParticleSystem>();
        auto* pr = e->AddComponent<Core::ParticleSystemRenderer>();
        float scale = cw * 0.35f; // board looks: a cell is about a third of the card
#ifdef VELBO_HAVE_ART
        if (const Core::ParticleLook* look = Core::Theme::Instance().FindParticle(name)) {
            Core::ApplyParticleLook(*look, *ps, pr);
            ps->loop = false; // played once so the page comes to rest; a tap plays it again
            // Screen looks are sized in pixels of the 540-wide screen: shrink them to the card.
            if (std::max(look->sizeMin, look->sizeMax) > 3.f)
                scale = std::min(0.5f, cw / std::max(1.f, look->shapeSize.x));
        }
#else
        (void)name;
        (void)pr;
#endif
        // One scale serves both kinds of look. On a card 161 wide a board look is scaled by about
        // 56, while a screen look 540 wide gets 161 / 540, about 0.3, and never more than 0.5. A
        // shape width below 1 counts as 1, so the division cannot fail on zero.
        e->localScale = {scale, scale, 1.f};
        // Starts unplayed; Update plays it once the card is in view.
        _particles.push_back({card, ps, false});
        auto* b = card->AddComponent<Core::Button>();
        // The emitter is a child of the card that holds this button, so both go with the page and
        // the raw pointer serves for the button's life. Clear removes particles left from the last
        // run before the new one starts.
        b->onClick = [ps] {
            ps->Stop();
            ps->Clear();
            ps->Play();
        };
    });

    // By now y is the negative of the distance used, so its sign is turned and a bottom margin
    // added.
    _contentHeight = -y + M::margin;
    // The kept scroll may be past the end of a page that has become shorter, so it is clamped
    // again, and the camera gets its new size.
    ScrollTo(_scroll);
}

void MBGallery::Update() {
    const Core::Vector2 size = _logicalSize();
    // Comes before the input, so that the scroll limits and page step below use the new size.
    if (!(size == _laidOut)) Layout(size);
    Core::Engine* engine = Core::Engine::Current();
    if (!engine) return;
    const Core::Input& in = engine->input();
    float to = _scroll - in.wheel() * 60.f;
    // A page step leaves some of the old view visible: a view of 960 moves by 960 - 84 - 40 = 836.
    // Tiny windows still move by 60.
    const float page = std::max(60.f, _viewHeight - M::headerHeight - 40.f);
    if (in.keyPressed(Core::NavKey::Down)) to += 60.f;
    if (in.keyPressed(Core::NavKey::Up)) to -= 60.f;
    if (in.keyPressed(Core::NavKey::PageDown) || in.keyPressed(Core::NavKey::Space)) to += page;
    if (in.keyPressed(Core::NavKey::PageUp)) to -= page;
    if (in.keyPressed(Core::NavKey::Home)) to = 0.f;
    // Deliberately past the end; ScrollTo brings it back to the last position.
    if (in.keyPressed(Core::NavKey::End)) to = _contentHeight;
    // Dragging: the page follows the finger (screen pixels to logical ones).
    const float perLogical = _camera->pixelHeight() / std::max(1.f, size.y);
    // The first frame of a touch only records where it began, so the page does not jump by the
    // distance from an earlier touch.
    if (in.touchBegan()) {
        _dragging = true;
        _dragY = in.position().y;
    } else if (_dragging && in.touching()) {
        // Adds the movement since the last frame: 30 screen pixels at 2 per logical pixel scroll
        // by 15.
        to += (in.position().y - _dragY) / perLogical;
        _dragY = in.position().y;
        if (in.touchEnded()) _dragging = false;
    } else {
        _dragging = false;
    }
    if (to != _scroll) ScrollTo(to);
    // Each effect plays once when its card first comes into view.
    for (ParticleCard& p : _particles) {
        if (p.played) continue;
        // A card counts as in view when its top edge is above the view's bottom and at most 40
        // hidden behind the header. With a view of 960 and no scroll that is y from -44 to -960,
        // so a card at -1000 waits until the page has scrolled by 40.
        const float top = p.card->localPosition.y;
        if (top <= -_scroll - M::headerHeight + 40.f && top >= -_scroll - _viewHeight) {
            p.played = true;
            p.system->Play();
        }
    }
}

} // namespace Velbo::Game
