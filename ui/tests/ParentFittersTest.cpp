/*
 * Exercises the components that fit a node to something else: a child to fractions of its parent,
 * a position inside the parent, a tiled sprite to the parent, a rectangle to its sprite's natural
 * size, and a box collider to a target. The tests set up nodes and fields on a fresh screen, run a
 * frame so that the component does its work, and read the result from the node. Later changes are
 * likewise followed by another frame before they are checked. The source of sprite sizes is
 * global, so the test that replaces it clears it again at its end.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "core/BoxCollider2D.h"
#include "core/Theme.h"
#include "core/render/SpriteRenderer.h"
#include "ui/SpriteSizes.h"
#include "ui/fit/MBAddFitBoxColider.h"
#include "ui/fit/ParentFitters.h"
#include "ui/tests/FitFixture.h"

namespace {

using FitTesting::ExpectNear;
using Velbo::UI::MBParentRT;

// One row of the table below. A method changes either the scale or the size delta, and the row
// also gives the untouched value of the other, so a method that wrote to both would fail.
struct ParentRTCase {
    const char* name;
    MBParentRT::METHOD method;
    bool keepRatio, keepInParent;
    // Fractions of the parent's size: 0.5 on a parent 8 wide asks for a width of 4.
    float rx, ry;
    Core::Vector2 ownSize;
    // The z part becomes 0 when the method scales, and stays 1 when it changes the rectangle.
    Core::Vector3 wantScale; // CHANGE_SCALE
    Core::Vector2 wantSize;  // CHANGE_RT
};

TEST(ParentRT, FitsToFractionsOfTheParentsSize) {
    using M = MBParentRT::METHOD;
    // The parent is twice as wide as tall: 8 x 4.
    for (const ParentRTCase& c : {
             // The free factors are 8 / 2 = 4 across and 4 / 2 = 2 down; keeping the ratio uses 2
             // for both. When kept in the parent, the wanted width 8 * 1.5 = 12 is held to 8, a
             // scale of 4, while the height 4 * 0.5 = 2 already fits, a scale of 1. A width of 0
             // gives a scale of 0 on that axis only, with no division by zero.
             ParentRTCase{"scale_keep_ratio_takes_the_smaller_factor",
                          M::CHANGE_SCALE,
                          true,
                          false,
                          1,
                          1,
                          {2, 2},
                          {2, 2, 0},
                          {2, 2}},
             ParentRTCase{"scale_free", M::CHANGE_SCALE, false, false, 1, 1, {2, 2}, {4, 2, 0}, {2, 2}},
             ParentRTCase{
                 "scale_kept_in_parent", M::CHANGE_SCALE, false, true, 1.5f, 0.5f, {2, 2}, {4, 1, 0}, {2, 2}},
             ParentRTCase{"scale_of_an_empty_rect_is_zero",
                          M::CHANGE_SCALE,
                          false,
                          false,
                          1,
                          1,
                          {0, 2},
                          {0, 2, 0},
                          {0, 2}},
             ParentRTCase{"rect_free", M::CHANGE_RT, false, false, 0.5f, 0.5f, {2, 2}, {1, 1, 1}, {4, 2}},
             ParentRTCase{"rect_keep_ratio", M::CHANGE_RT, true, false, 1, 1, {2, 2}, {1, 1, 1}, {4, 4}},
             ParentRTCase{
                 "rect_kept_in_parent", M::CHANGE_RT, false, true, 2, 0.5f, {2, 2}, {1, 1, 1}, {8, 2}},
         }) {
        SCOPED_TRACE(c.name);
        // A new screen for each row, so no size or scale carries over from the row before.
        FitTesting::Screen screen;
        Core::RectTransform* parent = screen.RectNode("parent", {8, 4});
        Core::RectTransform* rt = screen.RectNode("child", c.ownSize, parent->node());
        auto* f = rt->node()->AddComponent<MBParentRT>();
        f->Method = c.method;
        f->KeepRatio = c.keepRatio;
        f->KeepInParentRT = c.keepInParent;
        f->RatioX = c.rx;
        f->RatioY = c.ry;
        // The fields have to be set by now, since the fit happens during the frame.
        screen.Frame();
        ExpectNear(rt->node()->localScale, c.wantScale);
        ExpectNear(rt->sizeDelta, c.wantSize);
        EXPECT_EQ(f->GetRT(), rt);
    }
}

TEST(ParentRT, FollowsTheParentOnlyWhileAutoFitting) {
    FitTesting::Screen screen;
    Core::RectTransform* parent = screen.RectNode("parent", {8, 4});
    Core::RectTransform* rt = screen.RectNode("child", {2, 2}, parent->node());
    auto* f = rt->node()->AddComponent<MBParentRT>();
    f->Method = MBParentRT::METHOD::CHANGE_RT;
    screen.Frame();
    // The ratios are left at their defaults, which ask for the parent's full size. A square parent
    // gives 6 x 6 for a square child whether or not the ratio is kept.
    parent->sizeDelta = {6, 6};
    screen.Frame();
    ExpectNear(rt->sizeDelta, {6, 6});
    f->AutoFitter = false;
    parent->sizeDelta = {3, 1};
    screen.Frame();
    ExpectNear(rt->sizeDelta, {6, 6});
}

TEST(ParentRTPositioner, PlacesFromTheParentsLowerLeftCorner) {
    FitTesting::Screen screen;
    Core::RectTransform* parent = screen.RectNode("parent", {8, 4});
    // Off centre on x, so measuring from the pivot and measuring from the left edge give different
    // results: the edge lies at -2, and 6 units from it is x = 4.
    parent->pivot = {0.25f, 0.5f};
    Core::Node* n = screen.Child("child", parent->node());
    n->localPosition.z = 2.f;
    auto* p = n->AddComponent<Velbo::UI::MBParentRTPositioner>();
    p->RatioFromLeft = 0.75f;
    p->RatioFromBottom = 1.f;
    screen.Frame();
    // x: 8 * 0.75 - 8 * 0.25; y: 4 * 1 - 4 * 0.5; z: its world z.
    ExpectNear(n->localPosition, {4, 2, 2});
    // Now x is 4 * 0.75 - 4 * 0.25 = 2, while y keeps its value because the height has not
    // changed.
    parent->sizeDelta = {4, 4};
    screen.Frame();
    ExpectNear(n->localPosition, {2, 2, 2});
}

TEST(SpriteRenderTileSizeByParent, SizesTheSpriteToTheParent) {
    FitTesting::Screen screen;
    Core::RectTransform* parent = screen.RectNode("parent", {8, 4});
    Core::Node* n = screen.Child("child", parent->node());
    auto* sr = n->AddComponent<Core::SpriteRenderer>();
    auto* f = n->AddComponent<Velbo::UI::MBSpriteRenderTileSizeByParent>();
    f->RatioX = 0.5f;
    f->RatioY = 2.f;
    screen.Frame();
    ExpectNear(sr->size, {0, 0}, "no sprite: left alone");
    // The fit uses the parent's size of this frame: 6 * 0.5 = 3 wide and 2 * 2 = 4 high. A ratio
    // above 1 is not held to the parent here.
    sr->sprite = "board_tile";
    parent->sizeDelta = {6, 2};
    screen.Frame();
    ExpectNear(sr->size, {3, 4});
}

TEST(SpriteRendererRTFitter, SizesItsRectangleToTheSpritesNaturalSize) {
    FitTesting::Screen screen;
    // Knows two names; nullopt says that the natural size of a sprite is not known.
    Velbo::UI::SetSpriteSizeSource([](std::string_view name) -> std::optional<Core::Vector2> {
        if (name == "wide") return Core::Vector2{3, 1};
        if (name == "tall") return Core::Vector2{1, 2.5f};
        return std::nullopt;
    });
    // 7 x 7 matches neither sprite, so the first check passes only if a fit took place.
    Core::RectTransform* rt = screen.RectNode("sprite", {7, 7});
    auto* sr = rt->node()->AddComponent<Core::SpriteRenderer>();
    sr->sprite = "wide";
    auto* f = rt->node()->AddComponent<Velbo::UI::MBSpriteRendererRTFitter>();
    screen.Frame();
    ExpectNear(rt->sizeDelta, {3, 1});
    sr->sprite = "tall";
    screen.Frame();
    ExpectNear(rt->sizeDelta, {1, 2.5f});
    // With no known size the last fitted rectangle stays, rather than shrinking to zero.
    sr->sprite = "unknown";
    screen.Frame();
    ExpectNear(rt->sizeDelta, {1, 2.5f});
    f->AutoFitter = false;
    // This name has a known size, so only the switched-off AutoFitter keeps the rectangle as it
    // was.
    sr->sprite = "wide";
    screen.Frame();
    ExpectNear(rt->sizeDelta, {1, 2.5f});
    // Left in place, this source would answer nullopt for the sprite of the theme test below, and
    // its rectangle would stay 7 x 7.
    Velbo::UI::SetSpriteSizeSource({});
}

TEST(AddFitBoxColider, CoversTheTargetWhereverItMoves) {
    FitTesting::Screen screen;
    Core::Node* holder = screen.Child("holder");
    holder->localPosition = {5, 5, 0};
    holder->localScale = {2, 2, 1};
    Core::RectTransform* target = screen.RectNode("target", {3, 1}, holder);
    target->node()->localPosition = {1, 1, 0};
    Core::Node* other = screen.Child("other");
    // The box hangs under a different parent with a different scale, so copying the target's local
    // values would not do. The target sits at 5 + 2 * 1 = 7 on both axes with a world scale of 2,
    // which takes a local scale of 2 / 0.5 = 4 on the box.
    other->localScale = {0.5f, 0.5f, 1};
    Core::RectTransform* own = screen.RectNode("box", {0, 0}, other);
    auto* fit = own->node()->AddComponent<Velbo::UI::MBAddFitBoxColider>();
    fit->Target = target;
    screen.Frame();
    // The test does not add a collider itself; the component under test has to provide it.
    auto* box = own->node()->GetComponent<Core::BoxCollider2D>();
    ASSERT_NE(box, nullptr);
    ExpectNear(box->size, {3, 1});
    ExpectNear(own->sizeDelta, {3, 1});
    ExpectNear(own->node()->position(), target->node()->position());
    ExpectNear(own->node()->lossyScale(), {2, 2, 1});
    // A point inside the target's rectangle is inside the collider.
    EXPECT_TRUE(box->OverlapPoint(target->node()->TransformPoint({1.4f, 0.4f, 0})));
    // Half the target's width is 1.5 in its own units, so 1.4 falls inside and 1.6 outside.
    EXPECT_FALSE(box->OverlapPoint(target->node()->TransformPoint({1.6f, 0, 0})));

    // Both the parent's scale and the target's place change. The target is now at 5 - 2 = 3, 5,
    // and the box needs a local scale of 1 / 0.5 = 2.
    holder->localScale = {1, 1, 1};
    target->node()->localPosition = {-2, 0, 0};
    screen.Frame();
    ExpectNear(own->node()->position(), {3, 5, 0});
    ExpectNear(own->node()->lossyScale(), {1, 1, 1});
}

} // namespace

namespace {

TEST(SpriteRendererRTFitter, TheThemeGivesTheSizeByDefault) {
    FitTesting::Screen screen;
    Core::Theme& theme = Core::Theme::Instance();
    std::string error;
    // Stops the test if the theme does not load, with the loader's message, since the size check
    // could not succeed after that.
    ASSERT_TRUE(
        theme.LoadFromText(R"({"sprites": {"Panel": {"file": "sprites/coin.svg", "size": [2.5, 1.5]}}})",
                           "test-theme.json", "assets", error))
        << error;
    Core::RectTransform* rt = screen.RectNode("panel", {7, 7});
    rt->node()->AddComponent<Core::SpriteRenderer>()->sprite = "Panel";
    // No size source is set here, so the 2.5 x 1.5 can come only from the theme's entry for the
    // sprite.
    rt->node()->AddComponent<Velbo::UI::MBSpriteRendererRTFitter>();
    screen.Frame();
    ExpectNear(rt->sizeDelta, {2.5f, 1.5f});
}

} // namespace
