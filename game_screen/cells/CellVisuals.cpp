/*
 * Builds and drives the sprites that show board items, as components on scene nodes. Awake finds
 * or creates a component's parts, so its other methods may run only after it. A hit on a stand
 * hides parts and starts a task that plays the hit state, while Update reads the animator and
 * squashes the body node; the chest and the case swap their sprite and pop their body likewise.
 * Init returns a reused visual to its starting look.
 */
#include "game_screen/cells/CellVisuals.h"

#include <cmath>
#include <numbers>

#include "core/Node.h"

namespace Velbo {

namespace {
Core::SpriteRenderer* addSprite(Core::Node& parent, const char* name, std::string sprite,
                                Core::Vector2 local) {
    Core::Node* n = parent.CreateChild(name);
    n->localPosition = {local.x, local.y, 0.f};
    auto* sr = n->AddComponent<Core::SpriteRenderer>();
    sr->sprite = std::move(sprite);
    return sr;
}
void show(Core::SpriteRenderer* sr, bool on) {
    if (sr && sr->node()) sr->node()->SetActive(on);
}
} // namespace

// ---- One sprite

void MBOnlySpriteBrick::Awake() {
    _sr = node()->GetComponent<Core::SpriteRenderer>();
    if (!_sr) _sr = node()->AddComponent<Core::SpriteRenderer>();
}

// The scale is written only when the name changes, so a scale set by hand lasts until the next
// different sprite and has to be set after it.
void MBOnlySpriteBrick::SetSprite(std::string_view sprite) {
    if (_sr->sprite == sprite) return;
    _sr->sprite = std::string(sprite);
    node()->localScale = {CellWorldSize, CellWorldSize, CellWorldSize};
}

void MBOnlySpriteBrick::SetColor(Core::Color rgba) {
    _sr->color = rgba;
}
void MBOnlySpriteBrick::SetSorting(int sort) {
    _sr->sortingOrder = sort;
}
int MBOnlySpriteBrick::GetSorting() const {
    return _sr->sortingOrder;
}

// ---- Brick and hint

void MBTwoSpriteBrick::Awake() {
    _top = node()->GetComponent<MBOnlySpriteBrick>();
    if (!_top) _top = node()->AddComponent<MBOnlySpriteBrick>();
    Core::Node* under = node()->CreateChild("under");
    _under = under->AddComponent<MBOnlySpriteBrick>();
}

void MBTwoSpriteBrick::SetUnderPos(Core::Vector2 pos) {
    _under->node()->localPosition = {pos.x, pos.y, 0.f};
}

void MBTwoSpriteBrick::SetSorting(int sort) {
    _top->SetSorting(sort);
    _under->SetSorting(sort + 1);
}

// ---- Stands

void MBHitStand::buildAnimator(const char* hitState, const char* idleState) {
    _hitState = hitState;
    _body = node()->CreateChild("body");
    _animator = node()->AddComponent<Core::Animator>();
    _animator->AddState(idleState, 0.f);
    _animator->AddState(hitState, 0.3f, idleState);
}

void MBHitStand::startHitAnimation() {
    // A hit during a running animation does not restart it, and an inactive stand starts none; by
    // then Hit has already hidden the parts.
    if (_inHitAnimation || !isActiveAndEnabled()) return;
    StartTask(hitAnimation());
}

Core::Task MBHitStand::hitAnimation() {
    _inHitAnimation = true;
    _animator->Play(_hitState);
    // Resumes once the animator has left the hit state. If the task is ended before that, the flag
    // below stays set and Init has to clear it.
    co_await Core::While{[this] { return _animator->IsInState(_hitState); }};
    _inHitAnimation = false;
}

void MBHitStand::Update() {
    // The squash of a hit: up and down once over the hit state.
    const float t = _animator && _animator->IsInState(_hitState) ? _animator->normalizedTime() : 0.f;
    // Half a sine wave: no squash at t = 0, a body 1.08 wide and 0.92 high at t = 0.5, and back to
    // 1 at t = 1.
    const float squash = 0.08f * std::sin(t * std::numbers::pi_v<float>);
    _body->localScale = {1.f + squash, 1.f - squash, 1.f};
}

std::vector<Core::Vector2> MBStandWood::_pos;

void MBStandWood::Awake() {
    buildAnimator(HIT_STATE, "cans_stand_idle");
    Stand = addSprite(*_body, "stand", "StandWood.Stand", {0.f, 0.f});
    for (int i = 0; i < ITEMS; ++i) {
        // Three rows of three cans on the stand's shelves, the first row at the bottom.
        const Core::Vector2 at{static_cast<float>(i % 3 - 1) * 0.5f, static_cast<float>(i / 3 - 1) * 0.5f};
        // Can 0 lands at (-0.5, -0.5), can 5 at (0.5, 0) and can 8 at (0.5, 0.5), so the top row
        // holds the highest indexes, which go first as hp falls.
        Items[static_cast<size_t>(i)] = addSprite(*_body, "can", "StandWood.Can", at);
    }
}

void MBStandWood::Init() {
    if (_pos.capacity() < ITEMS) _pos.reserve(ITEMS);
    for (auto* item : Items)
        show(item, true);
    // Deactivating a stand in mid-hit ends its task before it can clear this flag; left set, it
    // would block the hit animations of the reused stand.
    _inHitAnimation = false;
}

void MBStandWood::SetSorting(int sort) {
    Stand->sortingOrder = sort;
    for (int i = 0; i < ITEMS; ++i)
        Items[static_cast<size_t>(i)]->sortingOrder = sort + 1 + i;
}

const std::vector<Core::Vector2>& MBStandWood::Hit(int hp, const Core::Node* space) {
    _pos.clear();
    // With hp = 7, cans 7 and 8 go. A can hidden earlier is skipped, so a second call with the
    // same hp answers an empty list. A negative hp counts as 0, and from 9 up no can is hidden,
    // though the hit animation is still asked for.
    for (int i = hp < 0 ? 0 : hp; i < ITEMS; ++i) {
        Core::Node* can = Items[static_cast<size_t>(i)]->node();
        if (!can->activeSelf()) continue;
        const Core::Vector3 world = can->position();
        const Core::Vector3 p = space ? space->InverseTransformPoint(world) : world;
        _pos.push_back({p.x, p.y});
        can->SetActive(false);
    }
    startHitAnimation();
    return _pos;
}

int MBStandWood::ItemsShown() const {
    int n = 0;
    // Counts the cans' own flags, so the number holds even while the stand itself is hidden.
    for (const auto* item : Items)
        n += item->node()->activeSelf() ? 1 : 0;
    return n;
}

void MBMagicBottlesStand::Awake() {
    buildAnimator(HIT_STATE, "magic_stand_idle");
    BG = addSprite(*_body, "bg", "MagicBottlesStand.BG", {0.f, 0.f});
    // Four bottles side by side on the shelf.
    Yellow = addSprite(*_body, "yellow", "MagicBottlesStand.YELLOW", {-0.6f, -0.1f});
    Red = addSprite(*_body, "red", "MagicBottlesStand.RED", {-0.2f, -0.1f});
    Green = addSprite(*_body, "green", "MagicBottlesStand.GREEN", {0.2f, -0.1f});
    Blue = addSprite(*_body, "blue", "MagicBottlesStand.BLUE", {0.6f, -0.1f});
}

void MBMagicBottlesStand::Init() {
    for (auto* b : {Blue, Green, Red, Yellow})
        show(b, true);
    _inHitAnimation = false;
}

void MBMagicBottlesStand::SetSorting(int sort) {
    BG->sortingOrder = sort;
    Yellow->sortingOrder = sort + 1;
    Red->sortingOrder = sort + 2;
    Green->sortingOrder = sort + 3;
    Blue->sortingOrder = sort + 4;
}

void MBMagicBottlesStand::Hit(ECOLOR clr) {
    switch (clr) {
    case ECOLOR::RED:
        show(Red, false);
        break;
    case ECOLOR::YELLOW:
        show(Yellow, false);
        break;
    case ECOLOR::BLUE:
        show(Blue, false);
        break;
    case ECOLOR::GREEN:
        show(Green, false);
        break;
    // A colour without a bottle still asks for the hit animation, as does one whose bottle is
    // already gone.
    default:
        break;
    }
    startHitAnimation();
}

// ---- Chest and case

void MBTwoStateCase::build(std::string start, std::string open, std::string close, std::string closedSprite,
                           std::string openSprite) {
    _start = std::move(start);
    _open = std::move(open);
    _close = std::move(close);
    _closedSprite = std::move(closedSprite);
    _openSprite = std::move(openSprite);
    _body = node()->CreateChild("body");
    _animator = node()->AddComponent<Core::Animator>();
    _animator->AddState(_start, 0.f);
    _animator->AddState(_open, 0.35f);
    _animator->AddState(_close, 0.35f);
    _srs.push_back(addSprite(*_body, "case", _closedSprite, {0.f, 0.f}));
}

void MBTwoStateCase::play(bool open) {
    _animator->Play(open ? _open : _close);
    for (auto* sr : _srs)
        sr->sprite = open ? _openSprite : _closedSprite;
}

const std::string& MBTwoStateCase::State() const {
    return _animator->currentState();
}

void MBTwoStateCase::SetSorting(int sort) {
    for (size_t i = 0; i < _srs.size(); ++i)
        _srs[i]->sortingOrder = sort + static_cast<int>(i);
}

void MBTwoStateCase::Update() {
    // A small pop as it opens or closes.
    const bool moving = _animator->IsInState(_open) || _animator->IsInState(_close);
    // At rest t is 1, where the sine is zero apart from rounding, so the body keeps scale 1;
    // halfway through a movement it is 1.12.
    const float t = moving ? _animator->normalizedTime() : 1.f;
    const float pop = 0.12f * std::sin(t * std::numbers::pi_v<float>);
    _body->localScale = {1.f + pop, 1.f + pop, 1.f};
}

void MBOnOffChest::Awake() {
    build(START, OPEN, CLOSE, "OnOffChest.Off", "OnOffChest.On");
}

// Sets the closed look directly instead of through play(false), so a reused chest makes no closing
// movement and OnToggled is not called.
void MBOnOffChest::Init() {
    _animator->Play(_start);
    for (auto* sr : _srs)
        sr->sprite = _closedSprite;
}

void MBOnOffChest::PlayOnOff(bool flag) {
    play(flag);
    if (OnToggled) {
        const Core::Vector3 p = node()->localPosition;
        OnToggled({p.x, p.y}, flag);
    }
}

void MBOpenClose::Awake() {
    build(START, OPEN, CLOSE, "OpenCloseCase.Closed", "OpenCloseCase.Open");
}

void MBOpenClose::Init() {
    _animator->Play(_start);
    for (auto* sr : _srs)
        sr->sprite = _closedSprite;
}

void MBOpenClose::PlayOpenClose(bool flag) {
    play(flag);
}

} // namespace Velbo
