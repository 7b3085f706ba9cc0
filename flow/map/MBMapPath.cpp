/*
 * Draws a winding trail of numbered levels from pooled visuals and scrolls it by wheel, keys and
 * drag. Build makes the layers and the first pools, SetLevels gives the path its length and opened
 * level, and Update reads input each frame. Input, glide, resize and CenterOn all move the view
 * through SetScroll, which clamps the offset and calls layout. Layout works out what is shown from
 * _scroll, the view's height and the level numbers, so a reused visual must be set again in full.
 */
#include "flow/map/MBMapPath.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/Camera.h"
#include "core/Engine.h"
#include "core/Node.h"
#include "core/Time.h"
#include "core/widgets/Graphic.h"
#include "core/widgets/PointerInput.h"
#include "core/widgets/RectTransform.h"
#include "flow/map/MBFlag.h"

namespace Velbo {

namespace {

// Node visuals made at first; a taller view makes more as it needs them.
constexpr size_t MIN_SLOTS = 12;
constexpr int DOTS_PER_GAP = 3;
constexpr int TRAIL_PER_GAP = 12; // sand discs along the path between two levels
constexpr int DECOR = 12;
constexpr float DECOR_BAND = 210.f;
constexpr float DRAG_START = 8.f; // pixels a press moves before it scrolls
// A level shown a little below the view's middle: where CenterOn puts it and what a resize keeps.
constexpr float FOCUS = 0.42f;
constexpr const char* DECOR_SPRITES[] = {"Map.Tree", "Map.Bush", "Map.Rock", "Map.Flowers", "Map.Tree"};

const Core::Colour WHITE{1.f, 1.f, 1.f, 1.f};
const Core::Colour LOCKED{0.78f, 0.8f, 0.86f, 0.9f};
const Core::Colour DOT_DONE{1.f, 0.78f, 0.2f, 1.f};
const Core::Colour DOT_AHEAD{1.f, 1.f, 1.f, 0.7f};
const Core::Colour TRAIL_EDGE{0.79f, 0.54f, 0.25f, 1.f};
const Core::Colour TRAIL_SAND{0.96f, 0.85f, 0.63f, 1.f};

Core::Node* child(Core::Node* parent, const std::string& name, Core::Vector2 size, Core::Vector2 pos = {}) {
    Core::Node* n = parent->CreateChild(name);
    auto* rt = n->AddComponent<Core::RectTransform>();
    rt->sizeDelta = size;
    rt->anchoredPosition = pos;
    n->localPosition = {pos.x, pos.y, 0.f};
    return n;
}

Core::UIImage* image(Core::Node* n, const std::string& sprite) {
    auto* img = n->AddComponent<Core::UIImage>();
    img->sprite = sprite;
    img->preserveAspect = true;
    img->raycastTarget = false;
    img->color = WHITE;
    return img;
}

// Mixes the bits of x with no stored state, so the same input gives the same scenery each time it
// scrolls into view.
uint32_t hash(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

} // namespace

void MBMapPath::Build() {
    if (!Content) return;
    // One group per layer, in drawing order: scenery, the sand trail's edge, its middle, the
    // footsteps, the nodes. The flag, added after them, stands over all.
    for (Core::Node** g : {&_decorLayer, &_edgeLayer, &_sandLayer, &_dotLayer, &_nodeLayer})
        *g = Content->CreateChild("Layer");
    for (int i = 0; i < DECOR; ++i) {
        Core::Node* n = child(_decorLayer, "Decor" + std::to_string(i), {96.f, 96.f});
        _decor.push_back(image(n, DECOR_SPRITES[0]));
    }
    // The pool must exist before layout, which does nothing while there are no slots.
    grow(MIN_SLOTS);
    layout();
}

// Only ever adds. Each slot brings the discs and dots of one gap, and an edge and its sand share
// an index, which layout relies on. New visuals start active and unplaced, so layout has to run
// afterwards to place or hide them.
void MBMapPath::grow(size_t slots) {
    while (_slots.size() < slots) {
        const std::string i = std::to_string(_slots.size());
        for (int k = 0; k < TRAIL_PER_GAP; ++k) {
            Core::UIImage* edge = image(child(_edgeLayer, "Edge" + i, {46.f, 46.f}), "Map.Trail");
            edge->color = TRAIL_EDGE;
            _trailEdge.push_back(edge);
            Core::UIImage* sand = image(child(_sandLayer, "Sand" + i, {34.f, 34.f}), "Map.Trail");
            sand->color = TRAIL_SAND;
            _trailSand.push_back(sand);
        }
        for (int k = 0; k < DOTS_PER_GAP; ++k)
            _dots.push_back(image(child(_dotLayer, "Dot" + i, {12.f, 12.f}), "Map.PathDot"));
        Slot s;
        s.root = child(_nodeLayer, "Node" + i, {84.f, 84.f});
        s.image = image(s.root, "Map.NodeAhead");
        Core::Node* label = child(s.root, "Label", {84.f, 44.f}, {0.f, 4.f});
        s.label = label->AddComponent<Core::Text>();
        s.label->fontSize = 30.f;
        s.label->bold = true;
        s.label->color = WHITE;
        s.label->outlineWidth = 2.5f;
        s.label->outlineColor = {0.16f, 0.1f, 0.3f, 1.f};
        s.stars = child(s.root, "Stars", {84.f, 30.f}, {0.f, 44.f});
        for (int k = 0; k < 3; ++k) {
            // Offsets -25, 0 and 25 with tilts of 14, 0 and -14 degrees fan the three stars out,
            // the middle one raised.
            const float x = (static_cast<float>(k) - 1.f) * 25.f;
            Core::Node* st =
                child(s.stars, "Star" + std::to_string(k), {28.f, 28.f}, {x, k == 1 ? 7.f : 0.f});
            st->localRotation = (1.f - static_cast<float>(k)) * 14.f;
            image(st, "Icon.Star");
        }
        _slots.push_back(s);
    }
}

void MBMapPath::SetLevels(int levelCount, int opened) {
    // At least one level, so that the clamp below has a valid range. The scroll is then clamped
    // again, because the new path may be shorter.
    _levelCount = std::max(1, levelCount);
    _opened = std::clamp(opened, 1, _levelCount);
    SetScroll(_scroll);
    layout();
}

// t is the level number less one; fractions give points between two levels. The weights add up to
// 1, so the path stays within Amplitude of CentreX.
float MBMapPath::pathX(float t) const {
    // Two waves of different lengths: the path winds without repeating a plain zigzag.
    return CentreX + Amplitude * (0.8f * std::sin(t * 0.85f) + 0.2f * std::sin(t * 2.1f + 1.f));
}

Core::Vector2 MBMapPath::LevelPosition(int level) const {
    const float t = static_cast<float>(level - 1);
    return {pathX(t), BottomMargin + t * Spacing};
}

float MBMapPath::viewHeight() const {
    return Viewport ? Viewport->rect().height : 0.f;
}

float MBMapPath::MaxScroll() const {
    // With the default margins and a view 800 high, 50 levels put the last node at 90 + 49 * 124 =
    // 6166, so the limit is 6166 + 140 - 800 = 5506. A path shorter than the view gives 0.
    const float top = LevelPosition(_levelCount).y + TopMargin;
    return std::max(0.f, top - viewHeight());
}

void MBMapPath::SetScroll(float s) {
    _scroll = std::clamp(s, 0.f, MaxScroll());
    layout();
}

// Stops a glide first, or it would carry the view off again. In a view 800 high, level 20 at 2446
// gives a scroll of 2446 - 336 = 2110; near the ends SetScroll's clamp wins and the level sits off
// the focus.
void MBMapPath::CenterOn(int level) {
    _velocity = 0.f;
    SetScroll(LevelPosition(std::clamp(level, 1, _levelCount)).y - viewHeight() * FOCUS);
}

// The node belongs to the pool and may show another level after the next scroll, so look it up
// again rather than keep it.
Core::Node* MBMapPath::NodeOf(int level) const {
    for (const Slot& s : _slots)
        if (s.level == level && s.root->activeSelf()) return s.root;
    return nullptr;
}

std::vector<int> MBMapPath::LevelsInView() const {
    std::vector<int> out;
    for (const Slot& s : _slots)
        if (s.level > 0 && s.root->activeSelf()) out.push_back(s.level);
    std::sort(out.begin(), out.end());
    return out;
}

void MBMapPath::Update() {
    // A resized window changes the view: lay the path out for it, the level at the view's focus
    // (where CenterOn puts one) staying there.
    if (const float h = viewHeight(); h != _laidOutHeight) {
        // The focus height, _scroll + FOCUS * h, must not change: from 800 to 1000 high the scroll
        // drops by 84, just as the focus rises from 336 to 420 above the bottom. The starting
        // height of -1 is skipped, as there is no earlier view to keep.
        if (_laidOutHeight > 0.f) _scroll += FOCUS * (_laidOutHeight - h);
        SetScroll(_scroll);
    }
    readInput();
    if (!_dragging && _velocity != 0.f) {
        const float dt = Core::Time::deltaTime();
        SetScroll(_scroll + _velocity * dt);
        // Exponential decay slows the glide alike at any frame rate: at the default damping, 1000
        // pixels per second falls to the cut-off of 5 in about 1.3 seconds.
        _velocity *= std::exp(-GlideDamping * dt);
        if (std::abs(_velocity) < 5.f || _scroll <= 0.f || _scroll >= MaxScroll()) _velocity = 0.f;
    }
}

void MBMapPath::readInput() {
    Core::Engine* engine = Core::Engine::Current();
    Core::Camera* cam = Core::Camera::main();
    if (!engine || !cam || !Viewport) return;
    const Core::Input& in = engine->input();
    const bool allowed = !CanScroll || CanScroll();
    if (!allowed) {
        // Forgetting the press means that a finger still down when scrolling is allowed again does
        // nothing until a new touch.
        _pressed = _dragging = false;
        _velocity = 0.f;
        return;
    }
    if (in.wheel() != 0.f) {
        _velocity = 0.f;
        SetScroll(_scroll + in.wheel() * WheelStep);
    }
    // The keyboard: a level at a time, a page at a time, or to either end.
    const float page = viewHeight() * 0.8f;
    // End and Home move by the whole range and leave it to SetScroll's clamp to stop exactly at
    // the end.
    const struct {
        Core::NavKey key;
        float by;
    } steps[] = {{Core::NavKey::Up, Spacing},      {Core::NavKey::Down, -Spacing},
                 {Core::NavKey::PageUp, page},     {Core::NavKey::PageDown, -page},
                 {Core::NavKey::End, MaxScroll()}, {Core::NavKey::Home, -MaxScroll()}};
    for (const auto& st : steps)
        if (in.keyPressed(st.key)) {
            _velocity = 0.f;
            SetScroll(_scroll + st.by);
        }
    const Core::Vector3 world = cam->ScreenToWorldPoint({in.position().x, in.position().y, 0.f});
    // Turns world units into content units, so that the content keeps pace with the finger at any
    // canvas scale. The content's own offset is left out: only differences of y are used, and
    // scrolling must not feed back into them.
    const float scale = Content ? std::max(1e-4f, Content->lossyScale().y) : 1.f;
    const float y = world.y / scale;
    if (in.touchBegan()) {
        _pressed = Viewport->ContainsWorldPoint(world) && !Core::ButtonAt(*engine, *cam, in.position());
        _dragging = false;
        _velocity = 0.f;
        _pressY = _lastY = y;
        _pressScroll = _scroll;
        return;
    }
    if (!_pressed) return;
    // _velocity is kept on release, and Update starts the glide from it in this same frame.
    if (in.touchEnded() || !in.touching()) {
        _pressed = _dragging = false;
        return;
    }
    if (!_dragging && std::abs(y - _pressY) >= DRAG_START) _dragging = true;
    if (_dragging) {
        const float dt = std::max(Core::Time::deltaTime(), 1e-4f);
        // The content follows the finger: moving it up shows lower levels.
        const float before = _scroll;
        // Measured from the press, not from the last frame, so clamping at an end adds up no
        // error.
        SetScroll(_pressScroll - (y - _pressY));
        // A smoothed speed: one uneven frame counts for 40 percent, and a finger held still fades
        // it by 0.6 a frame, so letting go after a pause hardly glides.
        _velocity = 0.6f * _velocity + 0.4f * ((_scroll - before) / dt);
        _lastY = y;
    }
}

void MBMapPath::layout() {
    if (!Content || _slots.empty()) return;
    const float h = viewHeight();
    _laidOutHeight = h;
    // Puts the content height equal to _scroll on the view's bottom edge.
    Content->localPosition = {0.f, -h * 0.5f - _scroll, 0.f};
    // Levels whose node may show: one beyond each edge of the view.
    const int first = std::max(1, static_cast<int>(std::floor((_scroll - BottomMargin) / Spacing)));
    // At scroll 586 in a view 800 high, first is 4, at height 462 below the edge, and needed is 7
    // + 3 = 10, so last is 13 at 1578, above the view's top at 1386.
    const int needed = static_cast<int>(std::ceil(h / Spacing)) + 3;
    // Must come before the loop, since growing can move the slots in memory and placeSlot takes a
    // reference to one.
    grow(static_cast<size_t>(needed));
    const int last = std::min(_levelCount, first + needed - 1);
    size_t slot = 0;
    size_t dot = 0;
    size_t trail = 0;
    for (int level = first; level <= last && slot < _slots.size(); ++level, ++slot) {
        placeSlot(_slots[slot], level);
        // A gap belongs to the level below it, so the last level laid out has none.
        if (level == last) continue;
        for (int k = 0; k < TRAIL_PER_GAP && trail < _trailSand.size(); ++k, ++trail) {
            const float t = static_cast<float>(level - 1) + static_cast<float>(k) / TRAIL_PER_GAP;
            const Core::Vector3 at{pathX(t), BottomMargin + t * Spacing, 0.f};
            for (Core::UIImage* d : {_trailEdge[trail], _trailSand[trail]}) {
                d->node()->SetActive(true);
                d->node()->localPosition = at;
            }
        }
        for (int k = 1; k <= DOTS_PER_GAP && dot < _dots.size(); ++k, ++dot) {
            // Quarter points of the gap, so that no dot falls on a node.
            const float t = static_cast<float>(level - 1) + static_cast<float>(k) / (DOTS_PER_GAP + 1);
            Core::UIImage* d = _dots[dot];
            d->node()->SetActive(true);
            d->node()->localPosition = {pathX(t), BottomMargin + t * Spacing, 0.f};
            d->color = level < _opened ? DOT_DONE : DOT_AHEAD;
        }
    }
    for (; slot < _slots.size(); ++slot) {
        // Level 0 marks a free slot, which LevelsInView passes over.
        _slots[slot].level = 0;
        _slots[slot].root->SetActive(false);
    }
    for (; dot < _dots.size(); ++dot)
        _dots[dot]->node()->SetActive(false);
    for (; trail < _trailSand.size(); ++trail) {
        _trailEdge[trail]->node()->SetActive(false);
        _trailSand[trail]->node()->SetActive(false);
    }
    // Scenery: one piece per band of the content, on the side away from the path.
    const int band0 = std::max(0, static_cast<int>(std::floor(_scroll / DECOR_BAND)) - 1);
    for (size_t i = 0; i < _decor.size(); ++i) {
        const int band = band0 + static_cast<int>(i);
        // Seeded by the band, not the pool index, so a piece keeps its look when another visual
        // takes over its band. Separate bits choose height, sideways offset, sprite and scale.
        const uint32_t r = hash(static_cast<uint32_t>(band) * 2654435761U + 17U);
        const float y =
            (static_cast<float>(band) + 0.2f + 0.6f * static_cast<float>(r & 0xff) / 255.f) * DECOR_BAND;
        const float t = (y - BottomMargin) / Spacing;
        const float px = pathX(t);
        const float side = px > CentreX ? -1.f : 1.f;
        const float x = px + side * (Amplitude * 0.9f + 40.f + static_cast<float>((r >> 8) & 0x3f));
        Core::UIImage* d = _decor[i];
        d->sprite = DECOR_SPRITES[(r >> 16) % std::size(DECOR_SPRITES)];
        d->node()->SetActive(y < h + _scroll + DECOR_BAND);
        d->node()->localPosition = {x, y, 0.f};
        const float s = 0.8f + 0.4f * static_cast<float>((r >> 24) & 0xff) / 255.f;
        d->node()->localScale = {side < 0.f && (r & 0x100) ? -s : s, s, 1.f};
    }
    if (Flag) {
        // Always active, so that its swing goes on while it is out of view.
        const Core::Vector2 p = LevelPosition(_opened);
        Flag->node()->localPosition = {p.x + 30.f, p.y + 28.f, 0.f};
    }
}

void MBMapPath::placeSlot(Slot& s, int level) {
    s.level = level;
    s.root->SetActive(true);
    const Core::Vector2 p = LevelPosition(level);
    s.root->localPosition = {p.x, p.y, 0.f};
    // With level 7 opened, 1 to 6 are won, 7 is current and larger, and 8 onwards are dimmed.
    const bool done = level < _opened;
    const bool current = level == _opened;
    s.image->sprite = done ? "Map.NodeWon" : current ? "Map.NodeCurrent" : "Map.NodeAhead";
    s.image->color = done || current ? WHITE : LOCKED;
    const float size = current ? 108.f : 84.f;
    s.root->GetComponent<Core::RectTransform>()->sizeDelta = {size, size};
    s.label->text = std::to_string(level);
    s.label->fontSize = current ? 38.f : 30.f;
    s.label->color = done || current ? WHITE : Core::Colour{0.9f, 0.92f, 0.97f, 1.f};
    s.stars->SetActive(done);
}

} // namespace Velbo
