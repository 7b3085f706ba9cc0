/*
 * Checks the order in which renderers are drawn and the rules for valid mesh data, without a
 * window. The draw tests build a small tree under one root, collect it and compare the node names
 * as a single string, bottom first. Each sprite has a node of its own, so a name stands for one
 * renderer.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Engine.h"
#include "core/Node.h"
#include "core/render/DrawOrder.h"
#include "core/render/MeshRenderer.h"
#include "core/render/SpriteRenderer.h"
#include "core/widgets/Canvas.h"
#include "core/widgets/Graphic.h"

namespace {

class DrawWalk : public ::testing::Test {
  protected:
    DrawWalk() { engine.AddRoot(&root); }

    // Hangs a new child under the parent for each call, so the order of calls is the order of the
    // scene walk among siblings.
    Core::SpriteRenderer* Sprite(Core::Node* parent, const std::string& name, int layer, int order) {
        auto* sr = parent->CreateChild(name)->AddComponent<Core::SpriteRenderer>();
        sr->sprite = name;
        sr->sortingLayer = layer;
        sr->sortingOrder = order;
        return sr;
    }
    // Collects afresh on each call, so it shows the tree as it is now.
    std::string Names() const {
        std::vector<Core::DrawEntry> out;
        Core::CollectDrawOrder(engine, out);
        std::string s;
        for (const auto& e : out)
            s += (s.empty() ? "" : " ") + e.renderer->node()->name();
        return s;
    }

    Core::Engine engine;
    Core::Node root{"root"};
};

TEST_F(DrawWalk, LayerThenOrderThenSceneOrder) {
    // Layer is compared first, so top-layer ends last in spite of its order of -5. The two sprites
    // of order 3 tie, and tie-first wins by its place in the walk: its group was created before
    // tie-second.
    Sprite(&root, "top-layer", 1, -5);
    Sprite(&root, "high-order", 0, 10);
    Core::Node* group = root.CreateChild("group");
    Sprite(group, "tie-first", 0, 3);
    Sprite(&root, "tie-second", 0, 3);
    Sprite(&root, "low", 0, -1);
    EXPECT_EQ(Names(), "low tie-first tie-second high-order top-layer");
}

TEST_F(DrawWalk, InactiveNodesAndDisabledRenderersAreLeftOut) {
    Sprite(&root, "shown", 0, 0);
    // The orders rise from sprite to sprite, so anything wrongly kept would show up after "shown".
    Sprite(&root, "hidden", 0, 1)->node()->SetActive(false);
    Sprite(&root, "disabled", 0, 2)->SetEnabled(false);
    Core::Node* off = root.CreateChild("off");
    Sprite(off, "under-inactive", 0, 3);
    // Only the parent is switched off; the sprite below it stays active and enabled itself and
    // must still go.
    off->SetActive(false);
    EXPECT_EQ(Names(), "shown");
}

TEST_F(DrawWalk, CanvasGivesItsKeyToTheGraphicsBelowIt) {
    // A popup canvas at order 133 draws its images in scene order above a sprite of order 120,
    // whatever the images' own orders say; a sprite under the canvas keeps its own key.
    Sprite(&root, "board", 0, 120);
    Core::Node* popup = root.CreateChild("popup");
    popup->AddComponent<Core::Canvas>()->sortingOrder = 133;
    auto* back = popup->CreateChild("back")->AddComponent<Core::UIImage>();
    back->sortingOrder = 900;
    popup->CreateChild("label")->AddComponent<Core::Text>()->sortingOrder = -900;
    // The keys come out as (0, 120, 0) for board, (0, 133, 1) for back, (0, 133, 2) for label and
    // (0, 0, 3) for this sprite, which is no Graphic and so takes nothing from the canvas.
    Sprite(popup, "sprite-in-popup", 0, 0);
    EXPECT_EQ(Names(), "sprite-in-popup board back label");
}

TEST(MeshData, ValidityTable) {
    struct Case {
        const char* what;
        int vertices;
        std::vector<int> triangles;
        int uvs, colours;
        bool valid;
    };
    // Each invalid row breaks just one rule, so a failure points at the check behind it. A count
    // of 0 uvs or colours means the array is absent, which is valid.
    const Case cases[] = {
        {"quad", 4, {0, 1, 2, 2, 3, 0}, 4, 0, true},       {"empty", 0, {}, 0, 0, true},
        {"index past the end", 3, {0, 1, 3}, 0, 0, false}, {"negative index", 3, {0, -1, 2}, 0, 0, false},
        {"not a triple", 3, {0, 1}, 0, 0, false},          {"uv count off", 3, {0, 1, 2}, 2, 0, false},
        {"colour count off", 3, {0, 1, 2}, 0, 4, false},
    };
    for (const Case& c : cases) {
        Core::Mesh m;
        // The positions stay at their defaults, as validity depends only on counts and indices.
        m.vertices.resize(c.vertices);
        m.triangles = c.triangles;
        m.uv.resize(c.uvs);
        m.colors.resize(c.colours);
        EXPECT_EQ(m.IsValid(), c.valid) << c.what;
    }
}

} // namespace
