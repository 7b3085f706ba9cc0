/*
 * Checks how sorting names become draw orders, how those orders spread down a node tree, and how a
 * vertical gradient colours a mesh. The name tests go from a string through the parser to a
 * number; the manager test applies such numbers to renderers and a canvas and reads them back. The
 * gradient tests pass small hand-built meshes to the modifier and look at the vertex colours it
 * leaves.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/Node.h"
#include "core/render/Mesh.h"
#include "core/render/SpriteRenderer.h"
#include "core/widgets/Canvas.h"
#include "ui/MEGradient.h"
#include "ui/sorting/Sorting.h"

namespace {

using Velbo::EZSortingEnumDrawersHelper;
using Velbo::MBABSSorting;
using Velbo::MBVelboSorting;

TEST(Sorting, NamesGiveTheirDrawOrderExactly) {
    struct Case {
        const char* name;
        int value;
    };
    Core::Node n("sorted");
    auto* s = n.AddComponent<MBVelboSorting>();
    // One component is renamed again and again, so the number has to follow the current name
    // rather than one resolved earlier. An unknown name gives 0, the same number as MAP_UI.
    for (const Case& c : {Case{"POPUPS_1", 133}, Case{"GAME_BOARD_BG", 7}, Case{"MAP_UI", 0},
                          Case{"GAME_CELL_END", 117}, Case{"TRANISTION", 135}, Case{"ON_BARS", 131},
                          // Exact and case-sensitive: anything else is no member.
                          Case{"popups_1", 0}, Case{"POPUPS_1 ", 0}, Case{"", 0}}) {
        s->Sorting = c.name;
        EXPECT_EQ(s->GetSortingNumber(), c.value) << '"' << c.name << '"';
    }
    // Only the parser tells an unknown name from MAP_UI, since it returns an empty optional where
    // GetSortingNumber falls back to 0.
    EXPECT_FALSE(EZSortingEnumDrawersHelper::Parse("popups_1").has_value());
    s->Method = MBABSSorting::EMethod::ONLY_THIS;
    EXPECT_EQ(s->GetMethod(), MBABSSorting::EMethod::ONLY_THIS);
}

TEST(Sorting, NamesListEveryMemberInDeclarationOrder) {
    const auto& names = EZSortingEnumDrawersHelper::EZSortingEnumNames();
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.front(), "MAP_UI");
    EXPECT_EQ(names.back(), "TRANISTION");
    // Declaration order is value order; every value from 0 to 135 outside the cell range has a name.
    int last = -1;
    // Starting from -1 lets the first member have the value 0 and still pass the strictly rising
    // check.
    for (const std::string& name : names) {
        const auto v = EZSortingEnumDrawersHelper::Parse(name);
        // Must stop the test here, because the lines below dereference the optional.
        ASSERT_TRUE(v.has_value()) << name;
        EXPECT_GT(Velbo::ToInt(*v), last) << name;
        if (Velbo::ToInt(*v) > 9 && Velbo::ToInt(*v) < 117)
            ADD_FAILURE() << name << " inside the cells' range";
        last = Velbo::ToInt(*v);
    }
    EXPECT_EQ(last, 135);
    // Together with the checks in the loop this proves there are no gaps: 29 strictly rising
    // values, none in 10 to 116 and the last 135, can only be all of 0 to 9 and 117 to 135.
    EXPECT_EQ(names.size(), 10u + 19u); // 0 to 9 and 117 to 135
}

TEST(Sorting, ManagerHandsTheNearestOrderDown) {
    // root (RECURSIVE ON_BOARD) > child > popup (ONLY_THIS POPUPS_0) > inner; loose: no sorting above.
    Core::Node root("root");
    root.AddComponent<MBVelboSorting>()->Sorting = "ON_BOARD";
    auto* rootSr = root.AddComponent<Core::SpriteRenderer>();
    Core::Node* child = root.CreateChild("child");
    auto* childSr = child->AddComponent<Core::SpriteRenderer>();
    Core::Node* popup = child->CreateChild("popup");
    auto* ps = popup->AddComponent<MBVelboSorting>();
    ps->Sorting = "POPUPS_0";
    ps->Method = MBABSSorting::EMethod::ONLY_THIS;
    auto* popupCanvas = popup->AddComponent<Core::Canvas>();
    auto* inner = popup->CreateChild("inner")->AddComponent<Core::SpriteRenderer>();
    Core::Node loose("loose");
    auto* looseSr = loose.AddComponent<Core::SpriteRenderer>();
    // A value no sorting name in this test gives, so that any write to it would show.
    looseSr->sortingOrder = 42;

    // The result counts the components given an order: the sprites of root, child and inner, and
    // the popup's canvas.
    EXPECT_EQ(Velbo::MBSortingManger::Apply(root), 4);
    EXPECT_EQ(rootSr->sortingOrder, 121);
    EXPECT_EQ(childSr->sortingOrder, 121);
    EXPECT_EQ(popupCanvas->sortingOrder, 132);
    // The inner sprite's nearest sorting is the popup's, but ONLY_THIS makes the search pass over
    // it to the root's ON_BOARD, 121.
    EXPECT_EQ(inner->sortingOrder, 121) << "ONLY_THIS does not reach the descendants";
    // With no sorting on the node or above it nothing is counted, and the order set by hand stays.
    EXPECT_EQ(Velbo::MBSortingManger::Apply(loose), 0);
    EXPECT_EQ(looseSr->sortingOrder, 42);
}

// A rectangle 2 wide from y0 to y1: vertices 0 and 1 lie on the bottom edge, 2 and 3 on the top
// one. Vertex 4 is the centre; no triangle uses it, and it is there to sample the blend halfway
// up. Equal y0 and y1 give a mesh without height.
Core::Mesh Quad(float y0, float y1) {
    Core::Mesh m;
    m.vertices = {{0, y0}, {2, y0}, {2, y1}, {0, y1}, {1, (y0 + y1) / 2}};
    m.triangles = {0, 3, 2, 0, 1, 2};
    return m;
}

TEST(Gradient, TopEdgeTakesTopColourAndBottomEdgeBottomColourExactly) {
    Core::Node n("label");
    auto* g = n.AddComponent<Velbo::UI::MEGradient>();
    g->topColor = {255, 200, 0, 255};
    g->bottomColor = {0, 100, 50, 128};
    Core::Mesh m = Quad(-1, 3);
    g->ModifyMesh(m);
    ASSERT_EQ(m.colors.size(), 5u);
    const Core::Colour top = g->topColor.ToColor(), bottom = g->bottomColor.ToColor();
    // Compared for equality, not nearness: the edges must carry the end colours with no rounding
    // left over from the blend.
    EXPECT_EQ(m.colors[0], bottom);
    EXPECT_EQ(m.colors[1], bottom);
    EXPECT_EQ(m.colors[2], top);
    EXPECT_EQ(m.colors[3], top);
    // Halfway up: the per-channel middle.
    EXPECT_NEAR(m.colors[4].r, 0.5f, 1e-6f);
    // The centre is at y = 1 in a mesh from -1 to 3, so its share is (1 + 1) / 4 = 0.5, and green
    // becomes (200 + 100) / 2 = 150 of 255.
    EXPECT_NEAR(m.colors[4].g, 150.f / 255.f, 1e-6f);
    EXPECT_NEAR(m.colors[4].b, 25.f / 255.f, 1e-6f);
    EXPECT_NEAR(m.colors[4].a, (255.f + 128.f) / 2.f / 255.f, 1e-6f);
    EXPECT_EQ(m.vertices, Quad(-1, 3).vertices);
    EXPECT_TRUE(m.IsValid());
}

TEST(Gradient, EmptyFlatAndDisabledMeshes) {
    Core::Node n("label");
    auto* g = n.AddComponent<Velbo::UI::MEGradient>(); // white over black
    Core::Mesh empty;
    g->ModifyMesh(empty);
    EXPECT_TRUE(empty.colors.empty());
    // All at one height: the middle of the blend rather than a division by zero.
    Core::Mesh flat = Quad(1, 1);
    g->ModifyMesh(flat);
    for (const Core::Colour& c : flat.colors)
        EXPECT_EQ(c, (Core::Colour{0.5f, 0.5f, 0.5f, 1.f}));
    // A disabled modifier must leave the mesh as it came, which here means without any colours.
    g->SetEnabled(false);
    Core::Mesh off = Quad(0, 1);
    g->ModifyMesh(off);
    EXPECT_TRUE(off.colors.empty());
}

} // namespace
