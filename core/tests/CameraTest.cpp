/*
 * Checks an orthographic camera's conversions between viewport, screen and world in both
 * directions, and the rule that picks the main camera. The cameras sit on plain nodes without an
 * engine, so the tests set the screen size themselves. The main camera is shared by all tests of
 * the process, so each test must let its cameras die with it.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/Camera.h"
#include "core/Node.h"

namespace {

void ExpectNear(Core::Vector3 a, Core::Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

// The z of a viewport point is the distance in front of the camera: with the camera at z -10, a
// viewport z of 10 is world z 0.
struct CameraCase {
    int w, h;
    float size;
    Core::Vector3 at;
    Core::Vector3 viewport;
    Core::Vector3 world;
};

class CameraPoints : public ::testing::TestWithParam<CameraCase> {};

TEST_P(CameraPoints, MapViewportAndScreenToWorldAndBack) {
    const CameraCase& c = GetParam();
    Core::Node n("cam");
    n.localPosition = c.at;
    auto* cam = n.AddComponent<Core::Camera>();
    cam->orthographicSize = c.size;
    // The half width follows from this size: orthographicSize times width over height, so 10 * 540
    // / 960 = 5.625.
    cam->SetScreenSize(c.w, c.h);
    ExpectNear(cam->ViewportToWorldPoint(c.viewport), c.world);
    ExpectNear(cam->WorldToViewportPoint(c.world), c.viewport);
    // A screen point is the viewport point in pixels with z unchanged: (0.5, 0.5) on 540 x 960 is
    // (270, 480).
    const Core::Vector3 screen{c.viewport.x * static_cast<float>(c.w), c.viewport.y * static_cast<float>(c.h),
                               c.viewport.z};
    ExpectNear(cam->ScreenToWorldPoint(screen), c.world);
    ExpectNear(cam->WorldToScreenPoint(c.world), screen);
}

// In the landscape case the view is 160/9 wide and 10 high. Viewport (0.25, 0.75) lies a quarter
// of each from the centre, so x is 2 - 4.44 and y is -1 + 2.5 = 1.5.
INSTANTIATE_TEST_SUITE_P(
    Cases, CameraPoints,
    ::testing::Values(
        // Portrait 540 x 960, half height 10: the view is 11.25 x 20.
        CameraCase{540, 960, 10.f, {0, 0, -10}, {0, 0, 0}, {-5.625f, -10.f, -10.f}},
        CameraCase{540, 960, 10.f, {0, 0, -10}, {1, 1, 10}, {5.625f, 10.f, 0.f}},
        CameraCase{540, 960, 10.f, {0, 0, -10}, {0.5f, 0.5f, 10}, {0.f, 0.f, 0.f}},
        // Landscape, moved camera.
        CameraCase{1920, 1080, 5.f, {2, -1, -10}, {0.25f, 0.75f, 10}, {2.f - 0.25f * 160.f / 9.f, 1.5f, 0.f}},
        CameraCase{100, 100, 1.f, {0, 0, 0}, {1, 0, 0}, {1.f, -1.f, 0.f}}));

TEST(Camera, AspectFollowsTheScreenAndRejectsEmptySizes) {
    Core::Node n("cam");
    auto* cam = n.AddComponent<Core::Camera>();
    cam->SetScreenSize(540, 960);
    EXPECT_FLOAT_EQ(cam->aspect(), 0.5625f);
    // Zero and negative sizes are raised to 1 x 1, which also keeps the aspect from dividing by
    // zero.
    cam->SetScreenSize(0, -5);
    EXPECT_EQ(cam->pixelWidth(), 1);
    EXPECT_EQ(cam->pixelHeight(), 1);
    EXPECT_FLOAT_EQ(cam->aspect(), 1.f);
}

TEST(Camera, MainIsTheOneMadeMainElseTheFirstWokenStillAlive) {
    EXPECT_EQ(Core::Camera::main(), nullptr);
    auto a = std::make_unique<Core::Node>("a");
    auto* ca = a->AddComponent<Core::Camera>();
    Core::Node inactive("inactive");
    // Switched off before it gets its camera, so that camera never wakes and cannot become main,
    // though it is older than the one on b.
    inactive.SetActive(false);
    inactive.AddComponent<Core::Camera>();
    auto b = std::make_unique<Core::Node>("b");
    auto* cb = b->AddComponent<Core::Camera>();
    EXPECT_EQ(Core::Camera::main(), ca);
    cb->MakeMain();
    EXPECT_EQ(Core::Camera::main(), cb);
    b.reset();
    EXPECT_EQ(Core::Camera::main(), ca) << "a destroyed main camera leaves no dangling pointer";
    a.reset();
    // The camera on the inactive node is still alive here and is still not chosen.
    EXPECT_EQ(Core::Camera::main(), nullptr);
}

} // namespace
