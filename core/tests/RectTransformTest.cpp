/*
 * Checks how anchors, pivot and offsets turn into a rectangle and a node position, and how hit
 * tests and a slider's fill follow from them. The Layout fixture puts a child in a 200 x 100
 * parent whose lower-left corner is the origin, so expected positions read as parent coordinates.
 * Its tests write fields, then call Sync or ask for the world corners, and compare the node with
 * numbers worked out by hand.
 */
#include <gtest/gtest.h>

#include "core/BoxCollider2D.h"
#include "core/Node.h"
#include "core/widgets/RectTransform.h"
#include "core/widgets/Slider.h"

namespace {

struct Layout : ::testing::Test {
    Layout() {
        parentRt = parent.AddComponent<Core::RectTransform>();
        parentRt->sizeDelta = {200.f, 100.f};
        parentRt->pivot = {0.f, 0.f}; // parent rectangle from (0,0) to (200,100)
        child = parent.CreateChild("child");
        rt = child->AddComponent<Core::RectTransform>();
    }
    Core::Node parent{"parent"};
    Core::RectTransform* parentRt;
    Core::Node* child;
    Core::RectTransform* rt;
};

TEST_F(Layout, AnchorsSpanAddsToSizeDeltaAndPlaceThePivot) {
    struct Case {
        Core::Vector2 amin, amax, pos, delta, pivot;
        Core::Rect rect;     // local rectangle
        Core::Vector2 local; // node position in the parent
    };
    // Size is the anchor span times the parent's size plus sizeDelta, and the node sits at the
    // pivot's place in that span plus anchoredPosition. Second row: width 1 * 200 - 20 = 180, left
    // edge -0.5 * 180 = -90, node x 0.5 * 200 = 100. Third row: node x 1 * 200 - 5 = 195.
    const Case cases[] = {
        // centred point anchor: size is sizeDelta, pivot at the parent's centre
        {{.5f, .5f}, {.5f, .5f}, {0, 0}, {40, 20}, {.5f, .5f}, {-20, -10, 40, 20}, {100, 50}},
        // stretched with 10 of inset each side
        {{0, 0}, {1, 1}, {0, 0}, {-20, -20}, {.5f, .5f}, {-90, -40, 180, 80}, {100, 50}},
        // bottom-right corner, pivot at its own bottom-right, moved in by (-5, 5)
        {{1, 0}, {1, 0}, {-5, 5}, {30, 30}, {1, 0}, {-30, 0, 30, 30}, {195, 5}},
        // horizontal stretch, top-anchored bar
        {{0, 1}, {1, 1}, {0, 0}, {0, 16}, {.5f, 1}, {-100, -16, 200, 16}, {100, 100}},
    };
    for (const Case& c : cases) {
        rt->anchorMin = c.amin;
        rt->anchorMax = c.amax;
        rt->anchoredPosition = c.pos;
        rt->sizeDelta = c.delta;
        rt->pivot = c.pivot;
        rt->Sync();
        EXPECT_EQ(rt->rect(), c.rect);
        EXPECT_EQ(child->localPosition.xy(), c.local);
    }
}

TEST_F(Layout, OffsetsMoveOneCornerAndKeepTheOther) {
    rt->Stretch({10.f, 20.f}, {-30.f, -40.f});
    EXPECT_EQ(rt->offsetMin(), (Core::Vector2{10.f, 20.f}));
    EXPECT_EQ(rt->offsetMax(), (Core::Vector2{-30.f, -40.f}));
    Core::Vector3 c[4];
    rt->GetWorldCorners(c);
    EXPECT_EQ(c[0], (Core::Vector3{10.f, 20.f, 0.f}));
    EXPECT_EQ(c[2], (Core::Vector3{170.f, 60.f, 0.f}));
    // Moving the lower-left offset changes both size and position, so corner 2 has to come out
    // unchanged at 200 - 30 = 170 and 100 - 40 = 60.
    rt->SetOffsetMin({0.f, 0.f});
    rt->GetWorldCorners(c);
    EXPECT_EQ(c[0], (Core::Vector3{0.f, 0.f, 0.f}));
    EXPECT_EQ(c[2], (Core::Vector3{170.f, 60.f, 0.f}));
}

TEST_F(Layout, MovingTheNodeDirectlyBecomesTheAnchoredPosition) {
    rt->anchoredPosition = {5.f, 5.f};
    rt->Sync();
    child->localPosition = {30.f, 40.f, 2.f};
    rt->Sync();
    // The anchor point is the parent's centre (100, 50), so the moved node gives 30 - 100 = -70
    // and 40 - 50 = -10, replacing the earlier (5, 5).
    EXPECT_EQ(rt->anchoredPosition, (Core::Vector2{-70.f, -10.f}));
    EXPECT_EQ(child->localPosition, (Core::Vector3{30.f, 40.f, 2.f}));
    // A parent resize then carries the child along with its anchors.
    parentRt->sizeDelta = {400.f, 100.f};
    rt->Sync();
    // The anchor point has moved to x 200, and 200 - 70 = 130.
    EXPECT_EQ(child->localPosition.xy(), (Core::Vector2{130.f, 40.f}));
}

TEST(RectTransformAlone, KeepsThePositionOfANodePlacedBeforeIt) {
    Core::Node n("placed");
    n.localPosition = {3.f, 4.f, 0.f};
    n.AddComponent<Core::RectTransform>();
    EXPECT_EQ(n.localPosition, (Core::Vector3{3.f, 4.f, 0.f}));
}

TEST(Hits, RectAndBoxFollowScaleAndRotation) {
    Core::Node n("n");
    n.localPosition = {10.f, 0.f, 0.f};
    n.localScale = {2.f, 2.f, 1.f};
    n.localRotation = 90.f;
    auto* box = n.AddComponent<Core::BoxCollider2D>();
    box->size = {2.f, 1.f}; // turned a quarter and doubled: x 9..11, y -2..2 in the world
    auto* rt = n.AddComponent<Core::RectTransform>();
    rt->sizeDelta = {2.f, 1.f};
    struct Case {
        Core::Vector3 p;
        bool inside;
    };
    // The outer points sit 0.1 to one side of an edge. Without the rotation the box would span x
    // 8..12 and y -1..1, which would reverse the second and fourth answers.
    const Case cases[] = {{{10.f, 0.f, 0.f}, true},
                          {{10.f, 1.9f, 0.f}, true},
                          {{10.9f, 0.f, 0.f}, true},
                          {{11.1f, 0.f, 0.f}, false},
                          {{10.f, 2.1f, 0.f}, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(box->OverlapPoint(c.p), c.inside) << c.p.x << "," << c.p.y;
        EXPECT_EQ(rt->ContainsWorldPoint(c.p), c.inside) << c.p.x << "," << c.p.y;
    }
}

TEST(SliderValue, ClampsRoundsAndDrivesTheFill) {
    Core::Node n("slider");
    auto* fill = n.CreateChild("fill")->AddComponent<Core::RectTransform>();
    auto* s = n.AddComponent<Core::Slider>();
    s->fillRect = fill;
    // Written directly, so the new limit first counts in the SetValue below; SetMaxValue further
    // down also clamps the present value and moves the fill.
    s->maxValue = 30.f;
    s->wholeNumbers = true;
    s->SetValue(7.4f);
    EXPECT_EQ(s->value(), 7.f);
    EXPECT_FLOAT_EQ(fill->anchorMax.x, 7.f / 30.f);
    s->SetValue(99.f);
    EXPECT_EQ(s->value(), 30.f);
    s->SetMaxValue(10.f);
    EXPECT_EQ(s->value(), 10.f);
    EXPECT_FLOAT_EQ(fill->anchorMax.x, 1.f);
    // With an empty range there is no span to divide by, and the answer is 0.
    s->maxValue = s->minValue;
    EXPECT_EQ(s->normalizedValue(), 0.f);
}

} // namespace
