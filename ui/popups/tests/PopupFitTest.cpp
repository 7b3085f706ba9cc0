// A popup on a screen with less room than it needs shrinks as a whole around the centre, its dimmer
// still covering the screen; with room enough it stays as authored; a resize re-fits it.
#include <gtest/gtest.h>

#include "core/Node.h"
#include "core/widgets/RectTransform.h"
#include "ui/popups/PopupFit.h"

namespace Velbo::UI {
namespace {

struct FitScene {
    Core::Node screen{"screen"};
    Core::Node* root = nullptr;
    Core::Node* dimmer = nullptr;
    Core::Node* panel = nullptr;
    PopupFit* fit = nullptr;

    FitScene(Core::Vector2 room, Core::Vector2 content, Core::Vector2 panelSize) {
        screen.AddComponent<Core::RectTransform>()->sizeDelta = room;
        root = screen.CreateChild("popup");
        root->AddComponent<Core::RectTransform>()->Stretch();
        fit = root->AddComponent<PopupFit>();
        fit->Content = content;
        dimmer = root->CreateChild("dimmer");
        dimmer->AddComponent<Core::RectTransform>()->Stretch();
        panel = root->CreateChild("panel");
        panel->AddComponent<Core::RectTransform>()->sizeDelta = panelSize;
    }
    // World corners of a node's rectangle: bottom-left and top-right.
    static std::pair<Core::Vector3, Core::Vector3> Box(const Core::Node* n) {
        Core::Vector3 c[4];
        n->GetComponent<Core::RectTransform>()->GetWorldCorners(c);
        return {c[0], c[2]};
    }
};

TEST(PopupFit, ShrinksAsAWholeOnlyWhenTheScreenHasLessRoomThanTheContent) {
    struct Case {
        const char* what;
        Core::Vector2 room, content;
        float scale;
    };
    const float m = 2.f * PopupFit::MARGIN;
    for (const Case& c : {
             Case{"a phone has room", {540.f, 960.f}, {500.f, 870.f}, 1.f},
             Case{"a short desktop strip", {1152.f, 720.f}, {500.f, 870.f}, (720.f - m) / 870.f},
             Case{"a narrow window", {400.f, 960.f}, {500.f, 600.f}, (400.f - m) / 500.f},
             Case{"exactly enough", {500.f + m, 600.f + m}, {500.f, 600.f}, 1.f},
         }) {
        SCOPED_TRACE(c.what);
        FitScene s(c.room, c.content, {c.content.x - 20.f, c.content.y - 80.f});
        s.fit->Apply();
        EXPECT_FLOAT_EQ(s.root->localScale.x, c.scale);
        EXPECT_FLOAT_EQ(s.root->localScale.y, c.scale);
        // The dimmer covers the screen exactly, whatever the scale.
        const auto [low, high] = FitScene::Box(s.dimmer);
        EXPECT_NEAR(low.x, -c.room.x * 0.5f, 0.01f);
        EXPECT_NEAR(low.y, -c.room.y * 0.5f, 0.01f);
        EXPECT_NEAR(high.x, c.room.x * 0.5f, 0.01f);
        EXPECT_NEAR(high.y, c.room.y * 0.5f, 0.01f);
        // The panel stays centred and inside the screen.
        const auto [pl, ph] = FitScene::Box(s.panel);
        EXPECT_NEAR(pl.x + ph.x, 0.f, 0.01f);
        EXPECT_NEAR(pl.y + ph.y, 0.f, 0.01f);
        EXPECT_LE(ph.y - pl.y, c.room.y - m + 0.01f);
        EXPECT_LE(ph.x - pl.x, c.room.x - m + 0.01f);
    }
}

TEST(PopupFit, AResizedScreenRefitsTheOpenPopup) {
    FitScene s({1152.f, 720.f}, {500.f, 870.f}, {480.f, 780.f});
    s.fit->Update();
    ASSERT_LT(s.root->localScale.x, 1.f);
    // The window grows tall: back as authored, the dimmer's rectangle the screen's again.
    s.screen.GetComponent<Core::RectTransform>()->sizeDelta = {540.f, 960.f};
    s.fit->Update();
    EXPECT_FLOAT_EQ(s.root->localScale.x, 1.f);
    EXPECT_EQ(s.root->GetComponent<Core::RectTransform>()->rect().size(), (Core::Vector2{540.f, 960.f}));
    // And short again.
    s.screen.GetComponent<Core::RectTransform>()->sizeDelta = {1152.f, 720.f};
    s.fit->Update();
    EXPECT_FLOAT_EQ(s.root->localScale.x, (720.f - 2.f * PopupFit::MARGIN) / 870.f);
}

} // namespace
} // namespace Velbo::UI
