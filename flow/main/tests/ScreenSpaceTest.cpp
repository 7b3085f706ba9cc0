// The screen-space layers that carry the map, the popups and the cover: they span the screen in
// reference pixels and follow a window that changes size, so what hangs in them is drawn as on the
// 540-wide phone, centred, and grows in a larger window.
#include <gtest/gtest.h>

#include <string>

#include "core/Camera.h"
#include "core/Engine.h"
#include "core/Node.h"
#include "core/widgets/RectTransform.h"
#include "flow/main/ScreenSpace.h"
#include "platform/headless/HeadlessPlatform.h"

namespace Velbo {
namespace {

struct ScreenBox {
    float x0, y0, x1, y1; // screen pixels, y up
};

class ScreenLayer : public ::testing::Test {
  protected:
    ScreenLayer() {
        platform.Attach(engine);
        engine.AddRoot(&root);
        Core::Node* camNode = root.CreateChild("Camera");
        camNode->localPosition = {3.f, -2.f, -10.f}; // the layer follows the camera wherever it is
        camera = camNode->AddComponent<Core::Camera>();
        camera->orthographicSize = 10.f;
        camera->MakeMain();
        layer = root.CreateChild("Layer");
        layer->AddComponent<Core::RectTransform>();
        layer->AddComponent<MBFollowMainCamera>();
        // A popup of 400 x 600 reference pixels in the middle, and a cover over the whole layer.
        popup = layer->CreateChild("Popup")->AddComponent<Core::RectTransform>();
        popup->sizeDelta = {400.f, 600.f};
        cover = layer->CreateChild("Cover")->AddComponent<Core::RectTransform>();
        cover->Stretch();
    }
    ScreenBox OnScreen(const Core::RectTransform& rt) {
        Core::SyncLayout(engine);
        Core::Vector3 c[4];
        rt.GetWorldCorners(c);
        const Core::Vector3 lo = camera->WorldToScreenPoint(c[0]), hi = camera->WorldToScreenPoint(c[2]);
        return {lo.x, lo.y, hi.x, hi.y};
    }

    Core::Engine engine;
    Headless::HeadlessPlatform platform;
    Core::Node root{"root"};
    Core::Camera* camera = nullptr;
    Core::Node* layer = nullptr;
    Core::RectTransform* popup = nullptr;
    Core::RectTransform* cover = nullptr;
};

TEST_F(ScreenLayer, SpansTheWindowInReferencePixelsAndFollowsItsResizes) {
    struct Case {
        int w, h;
        float scale;          // screen pixels per reference pixel
        float layerW, layerH; // the layer's rectangle, reference pixels
    };
    const Case cases[] = {
        {540, 960, 1.f, 540.f, 960.f},     // the reference phone: as authored
        {1080, 1920, 2.f, 540.f, 960.f},   // the same shape, twice the pixels
        {1920, 1080, 1.5f, 1280.f, 720.f}, // landscape: the strip is 3/4 of the height
        {1280, 720, 1.f, 1280.f, 720.f},
        {400, 960, 400.f / 540.f, 540.f, 960.f * 540.f / 400.f}, // narrower than the phone
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        platform.Resize(c.w, c.h);
        platform.RunFrame();
        const Core::Vector2 size = layer->GetComponent<Core::RectTransform>()->sizeDelta;
        EXPECT_NEAR(size.x, c.layerW, 0.01f);
        EXPECT_NEAR(size.y, c.layerH, 0.01f);
        const ScreenBox p = OnScreen(*popup);
        EXPECT_NEAR(p.x1 - p.x0, 400.f * c.scale, 0.05f);
        EXPECT_NEAR(p.y1 - p.y0, 600.f * c.scale, 0.05f);
        EXPECT_NEAR((p.x0 + p.x1) / 2.f, c.w / 2.f, 0.05f);
        EXPECT_NEAR((p.y0 + p.y1) / 2.f, c.h / 2.f, 0.05f);
        const ScreenBox all = OnScreen(*cover);
        EXPECT_NEAR(all.x0, 0.f, 0.05f);
        EXPECT_NEAR(all.y0, 0.f, 0.05f);
        EXPECT_NEAR(all.x1, static_cast<float>(c.w), 0.05f);
        EXPECT_NEAR(all.y1, static_cast<float>(c.h), 0.05f);
    }
}

} // namespace
} // namespace Velbo
