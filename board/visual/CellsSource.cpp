/*
 * Turns an item kind, with its colour or hit points where it has them, into a visual from the pool
 * that already shows the right sprite. The Provide methods pick a name and pass it to sprite(), or
 * ask the pool directly for visuals with two sprites or a kind of their own. The lookups by hit
 * points also serve items whose count changes later; they report a count they do not know and
 * still return a usable name. Handles go to the caller and are not kept here.
 */
#include "board/visual/CellsSource.h"

namespace Velbo {
namespace {
constexpr Core::Color kWhite{1.f, 1.f, 1.f, 1.f};
// The order must follow the numeric values of ECOLOR, since they are used as the index. The first
// entry doubles as the fallback.
constexpr std::string_view kColorSuffix[6] = {"RED", "YELLOW", "PURPLE", "BLUE", "ORANGE", "GREEN"};
} // namespace

// Joins the names once, for example "Bricks" and "ORANGE" to "Bricks.ORANGE", so that Get can hand
// out views without building strings.
ColorsSprites::ColorsSprites(std::string_view prefix) {
    for (size_t i = 0; i < _names.size(); ++i)
        _names[i] = std::string(prefix) + "." + std::string(kColorSuffix[i]);
}

// The view points into this object and is valid only as long as it lives.
std::string_view ColorsSprites::Get(ECOLOR c) const {
    const int i = ToInt(c);
    // Values outside 1 to 5 all end at entry 0, so ECOLOR::LENGTH gives the red name instead of
    // reading past the array.
    return (i >= 1 && i <= 5) ? _names[static_cast<size_t>(i)] : _names[0];
}

// All shifts scale with the cell size. Half a cell leads to the centre of one cell, and a whole
// cell to the middle of a 2 x 2 item. Bricks and big items sit a tenth of a cell higher in y: for
// s = 2 a brick gets (1, 1.2).
DisplayOffsets DisplayOffsets::For(float s) {
    const Core::Vector2 half{0.5f * s, 0.5f * s};
    return {.ShiftBricksPos = {0.5f * s, 0.6f * s},
            .ShiftRocketH = half,
            .ShiftRocketV = half,
            .ShiftBomb = half,
            .ShiftByCellOnly = half,
            .ShiftBigWithExtra = {s, 1.1f * s}};
}

// The pool is used by the Provide calls, so it must outlive this object. The offsets are computed
// from the parameter and not from _s, so they do not depend on the order of the members.
CellsSource::CellsSource(IVisualPool& pool, BugReport bug, float cellWorldSize)
    : _pool(pool), _bug(std::move(bug)), _s(cellWorldSize), _offsets(DisplayOffsets::For(cellWorldSize)) {}

// Common path for items with a single sprite. The tint is set to white so that the sprite shows in
// its own colours.
VisualRef CellsSource::sprite(std::string_view name, const IVisualHandle* parent) {
    auto v = _pool.Provide(EVisualKind::ONLY_SPRITE, parent);
    v->SetSprite(name);
    v->SetColor(kWhite);
    return v;
}

VisualRef CellsSource::ProvideColorBrick(ECOLOR clr) {
    auto v = _pool.Provide(EVisualKind::TWO_SPRITE);
    v->SetSprite(Bricks.Get(clr));
    v->SetUnderSprite(Hints.Get(clr));
    v->SetColor(kWhite);
    v->SetUnderColor(kWhite);
    // The hint lies a tenth of a cell below the brick. That cancels the extra tenth in
    // ShiftBricksPos, 0.6 - 0.1 = 0.5, and puts the hint at the cell's centre.
    v->SetUnderPos({0.f, -0.1f * _s});
    return v;
}

// Here the item is the under sprite and the background the main one, so a hit can remove the item
// by clearing the under sprite alone.
VisualRef CellsSource::ProvideMultiHit() {
    auto v = _pool.Provide(EVisualKind::TWO_SPRITE);
    v->SetSprite(MultiHitBG);
    v->SetUnderSprite(MultiHitItem);
    v->SetColor(kWhite);
    v->SetUnderColor(kWhite);
    return v;
}

VisualRef CellsSource::ProvideBomb() {
    return sprite(BombSprite);
}
VisualRef CellsSource::ProvideColorBall(ECOLOR clr) {
    return sprite(ColorBallSprites.Get(clr));
}
VisualRef CellsSource::ProvideRocket(EROCKET_DIRECTION direction) {
    switch (direction) {
    case EROCKET_DIRECTION::HORIZONTAL:
        return sprite(RocketHSprite);
    case EROCKET_DIRECTION::VERTICAL:
        return sprite(RocketVSprite);
    // Any other direction still takes a visual from the pool, so the caller gets a handle that has
    // to be freed like the rest.
    default:
        return sprite("");
    }
}
VisualRef CellsSource::ProvideBrickGlow(const IVisualHandle* parent) {
    return sprite(BrickGlow, parent);
}
VisualRef CellsSource::ProvideHitAndRescueVisual() {
    return sprite(HitAndRescue);
}
VisualRef CellsSource::ProvideHitAndRescueGoal() {
    return sprite(HitAndRescueGoal);
}
VisualRef CellsSource::ProvideCloseOpenGoal() {
    return sprite(OpenCloseGoal);
}
VisualRef CellsSource::ProvideMultiHitGoal() {
    return sprite(MultiHitItem);
}
VisualRef CellsSource::ProvideBig9Goal() {
    return sprite(Big9Goal);
}
VisualRef CellsSource::ProvideBaloon() {
    return sprite(BaloonSprite);
}
VisualRef CellsSource::ProvideBaloon(ECOLOR clr) {
    return sprite(ColoredBaloonSprite.Get(clr));
}
VisualRef CellsSource::ProvideBubble() {
    return sprite(BubbleSprite);
}
VisualRef CellsSource::ProvideToy() {
    return sprite(Toy1Sprite);
}
VisualRef CellsSource::ProvideSpread() {
    return sprite(Spread);
}
VisualRef CellsSource::ProvideWrapJelly() {
    return sprite(WrapJellySprite);
}
VisualRef CellsSource::ProvideStrongFish() {
    return sprite(StrongFishSprite);
}
VisualRef CellsSource::ProvideBoxMetal() {
    return sprite(BoxMetal);
}
// The name comes from the checked lookup, so a box created with a count outside 1 to 3 is reported
// and still gets a sprite.
VisualRef CellsSource::ProvideBox(int hit_points) {
    return sprite(GetBoxSprite(hit_points));
}
VisualRef CellsSource::ProvideBox(ECOLOR clr, int hit_points) {
    return sprite(GetColoredBoxeSprites(hit_points, clr));
}
// Starts at the full count of 2. Three-hits and the sandcastle likewise start with their
// three-point sprite.
VisualRef CellsSource::ProvideTwoHits() {
    return sprite(TwoHits2);
}
VisualRef CellsSource::ProvideThreeHits() {
    return sprite(ThreeHits3);
}
VisualRef CellsSource::ProvideSandcastle() {
    return sprite(Sandcastle3);
}
VisualRef CellsSource::ProvideBubblesMaker() {
    return sprite(BubblesMakerOn);
}
VisualRef CellsSource::ProvideFallingAfterHit() {
    return sprite(FallingAfterHit1);
}
// No sprite is set for this kind or the ones below, since they are not drawn from a single named
// sprite. Their look comes from the visual itself, such as the nine pieces of the stand.
VisualRef CellsSource::ProvideStandWood() {
    return _pool.Provide(EVisualKind::STAND_WOOD);
}
VisualRef CellsSource::ProvideMagicStand() {
    return _pool.Provide(EVisualKind::MAGIC_BOTTLES_STAND);
}
VisualRef CellsSource::ProvideOnOff() {
    return _pool.Provide(EVisualKind::ON_OFF_CHEST);
}
VisualRef CellsSource::ProvideOpenClose() {
    return _pool.Provide(EVisualKind::OPEN_CLOSE);
}
// The booster is taken by reference because this visual needs a parent, unlike the glow, whose
// parent is passed as a pointer.
VisualRef CellsSource::ProvideMultiBoost(const IVisualHandle& booster) {
    return _pool.Provide(EVisualKind::MULTI_BOOST, &booster);
}

// Expects the count after the hit, from 1 to 3. Do not ask for 0: a broken box has no sprite, and
// the call would be reported.
std::string_view CellsSource::GetBoxSprite(int hit_points) const {
    switch (hit_points) {
    case 1:
        return Box;
    case 2:
        return Box2;
    case 3:
        return Box3;
    default:
        Report(_bug, "box_hp");
        return Box;
    }
}

// Reports the same code as the plain box, so the code alone does not tell which of the two lookups
// failed.
std::string_view CellsSource::GetColoredBoxeSprites(int hit_points, ECOLOR clr) const {
    switch (hit_points) {
    case 1:
        return ColoredBoxs.Get(clr);
    case 2:
        return ColoredBoxs2.Get(clr);
    case 3:
        return ColoredBoxs3.Get(clr);
    default:
        Report(_bug, "box_hp");
        return ColoredBoxs.Get(clr);
    }
}

std::string_view CellsSource::GetTWoHitsSprites(int hit_points) const {
    switch (hit_points) {
    case 1:
        return TwoHits1;
    case 2:
        return TwoHits2;
    default:
        Report(_bug, "th_hp");
        return TwoHits1;
    }
}

// Unlike the boxes, an unknown count falls back to the undamaged look.
std::string_view CellsSource::GetThreeHitsSprite(int hit_points) const {
    switch (hit_points) {
    case 1:
        return ThreeHits1;
    case 2:
        return ThreeHits2;
    case 3:
        return ThreeHits3;
    default:
        Report(_bug, "trh_hp");
        return ThreeHits3;
    }
}

std::string_view CellsSource::GetSandcastleSprite(int hit_points) const {
    switch (hit_points) {
    case 1:
        return Sandcastle1;
    case 2:
        return Sandcastle2;
    case 3:
        return Sandcastle3;
    default:
        Report(_bug, "sc_hp");
        return Sandcastle3;
    }
}

// Also resets the under tint, which the three booster hints below leave as it is. A hint that was
// faded or coloured therefore shows plainly again only through this one.
void CellsSource::updateHint(IVisualHandle& mb, ECOLOR clr) const {
    mb.SetUnderSprite(Hints.Get(clr));
    mb.SetUnderColor(kWhite);
}
void CellsSource::updateHintForRocket(IVisualHandle& mb, ECOLOR clr) const {
    mb.SetUnderSprite(RocketHint.Get(clr));
}
void CellsSource::updateHintForBomb(IVisualHandle& mb, ECOLOR clr) const {
    mb.SetUnderSprite(BombtHint.Get(clr));
}
void CellsSource::updateHintForColorball(IVisualHandle& mb, ECOLOR clr) const {
    mb.SetUnderSprite(ColorballHint.Get(clr));
}

} // namespace Velbo
