/*
 * Runs a small scene of camera, button and sprite through the headless platform and checks time,
 * screen size, draw order, a click and quitting. Touches go into the engine's input between
 * frames, and the next RunFrame dispatches them.
 */
#include <gtest/gtest.h>

#include "core/Camera.h"
#include "core/Engine.h"
#include "core/Node.h"
#include "core/Time.h"
#include "core/render/SpriteRenderer.h"
#include "core/widgets/Button.h"
#include "core/widgets/RectTransform.h"
#include "platform/headless/HeadlessPlatform.h"

namespace {

TEST(Headless, FixedStepsScreenSizeInputAndDrawOrderWithoutAWindow) {
    Core::Engine engine;
    Core::Node root("root");
    engine.AddRoot(&root);
    Core::Node* camNode = root.CreateChild("camera");
    auto* cam = camNode->AddComponent<Core::Camera>();
    cam->orthographicSize = 480.f;
    cam->MakeMain();
    Core::Node* b = root.CreateChild("button");
    b->AddComponent<Core::RectTransform>()->sizeDelta = {100.f, 100.f};
    auto* button = b->AddComponent<Core::Button>();
    auto* sr = root.CreateChild("sprite")->AddComponent<Core::SpriteRenderer>();
    sr->sprite = "cell";

    Velbo::Headless::HeadlessPlatform platform(540, 960);
    platform.Attach(engine);
    engine.clock().SetFixedStep(false); // the platform steps fixed whatever the clock was told
    // Attach switches the fixed step back on, so three frames take 3/60 s.
    platform.Attach(engine);
    platform.RunFrames(3);
    EXPECT_NEAR(Core::Time::time(), 3.f / 60.f, 1e-6f);
    EXPECT_EQ(cam->pixelWidth(), 540);
    // The button has no sprite renderer, so only the sprite node is listed.
    ASSERT_EQ(platform.lastDrawOrder().size(), 1u);
    EXPECT_EQ(platform.lastDrawOrder()[0].renderer, sr);

    // The centre of the screen is the camera's position, where the button sits.
    engine.input().PointerDown({270.f, 480.f});
    // Press and release get a frame each, so that the dispatcher sees the pointer down before it
    // sees it up.
    platform.RunFrame();
    engine.input().PointerUp({270.f, 480.f});
    platform.RunFrame();
    EXPECT_EQ(button->clickCount, 1);
    platform.Quit();
    platform.RunFrames(5);
    // Three frames, one for the press and one for the release; the five asked for after Quit do
    // not run.
    EXPECT_EQ(platform.frames(), 5);
}

} // namespace
