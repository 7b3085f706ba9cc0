/*
 * Builds the loading screen as a node tree: a camera, a canvas with backdrop, logo, bar and
 * caption, and a node whose Startup gets the bar. The layout is in reference pixels, while the
 * camera and MBFollowMainCamera are given the real pixel size. The returned struct owns the tree
 * through Root; Boot and Bar point into it and must not be used after Root is gone.
 */
#include "flow/main/BootScene.h"

#include <algorithm>

#include "core/Camera.h"
#include "core/Theme.h"
#include "core/widgets/Canvas.h"
#include "core/widgets/Graphic.h"
#include "core/widgets/RectTransform.h"
#include "core/widgets/Slider.h"
#include "core/widgets/UiScale.h"
#include "flow/main/ScreenSpace.h"
#include "flow/main/Startup.h"

namespace Velbo {

namespace {

Core::Node* rectChild(Core::Node& parent, const char* name, Core::Vector2 at, Core::Vector2 size) {
    Core::Node* n = parent.CreateChild(name);
    auto* rt = n->AddComponent<Core::RectTransform>();
    rt->sizeDelta = size;
    n->localPosition = {at.x, at.y, 0.f};
    return n;
}

Core::UIImage* image(Core::Node& n, const char* sprite,
                     Core::UIImage::Type type = Core::UIImage::Type::Simple) {
    auto* img = n.AddComponent<Core::UIImage>();
    img->sprite = sprite;
    img->type = type;
    // The pictures are only looked at, so they take no pointer hits.
    img->raycastTarget = false;
    return img;
}

} // namespace

BootScene BuildBootScene(int pixelWidth, int pixelHeight, ZNoDestroyGameObj* noDestroy) {
    BootScene scene;
    // The screen is laid out in reference pixels (Core::UiScale): a large window shows the logo,
    // the bar and the caption as big against it as a phone does, and a resize re-centres them.
    const float k = Core::UiScale::Of(static_cast<float>(pixelWidth), static_cast<float>(pixelHeight));
    // With a k of 2, a 1080 x 1920 window is laid out as 540 x 960.
    const float W = static_cast<float>(pixelWidth) / k, H = static_cast<float>(pixelHeight) / k;
    scene.Root = std::make_unique<Core::Node>("BootScene");
    Core::Node& root = *scene.Root;

    Core::Node* camNode = root.CreateChild("Camera");
    camNode->localPosition = {0.f, 0.f, -10.f};
    auto* cam = camNode->AddComponent<Core::Camera>();
    // Half the height, because an orthographic size reaches from the middle to the edge: 960
    // pixels give 480 up and 480 down, one unit a pixel.
    cam->orthographicSize = static_cast<float>(pixelHeight) / 2.f;
    cam->SetScreenSize(pixelWidth, pixelHeight);
    cam->backgroundColor = Core::Theme::Instance().GetColour("Board.BG", {0.12f, 0.14f, 0.3f, 1.f});
    cam->MakeMain();

    Core::Node* screen = rectChild(root, "Screen", {0.f, 0.f}, {W, H});
    screen->AddComponent<Core::Canvas>();
    auto* follow = screen->AddComponent<MBFollowMainCamera>();
    follow->PixelWidth = pixelWidth;
    follow->PixelHeight = pixelHeight;
    Core::Node* bg = rectChild(*screen, "Backdrop", {0.f, 0.f}, {W, H});
    // Stretched to its parent, the backdrop goes on covering the screen when the screen's size
    // changes.
    bg->GetComponent<Core::RectTransform>()->Stretch();
    image(*bg, "GameBG");

    // The logo a little above the middle, as wide as fits with a margin.
    const float logoW = std::min(400.f, W * 0.8f);
    image(*rectChild(*screen, "Logo", {0.f, H * 0.12f}, {logoW, logoW * 0.3f}), "Logo")->preserveAspect =
        true;

    const float barW = std::min(360.f, W * 0.7f), barH = 28.f, barY = -H * 0.22f;
    Core::Node* bar = rectChild(*screen, "LoadingBar", {0.f, barY}, {barW, barH});
    image(*bar, "Slider.Back", Core::UIImage::Type::Sliced);
    Core::Node* fillArea = bar->CreateChild("FillArea");
    // A margin of 4 on each side leaves 352 x 20 for the fill in a bar of 360 x 28.
    fillArea->AddComponent<Core::RectTransform>()->Stretch({4.f, 4.f}, {-4.f, -4.f});
    Core::Node* fill = fillArea->CreateChild("Fill");
    auto* fillRect = fill->AddComponent<Core::RectTransform>();
    // Both anchors lie on the left edge and the size is zero, so the fill starts empty but at full
    // height; the slider is handed this rect to drive.
    fillRect->anchorMin = {0.f, 0.f};
    fillRect->anchorMax = {0.f, 1.f};
    fillRect->sizeDelta = {0.f, 0.f};
    image(*fill, "Slider.Fill", Core::UIImage::Type::Sliced);
    scene.Bar = bar->AddComponent<Core::Slider>();
    scene.Bar->fillRect = fillRect;

    Core::Node* caption = rectChild(*screen, "Caption", {0.f, barY - 40.f}, {barW, 36.f});
    auto* text = caption->AddComponent<Core::Text>();
    text->text = "Loading...";
    text->fontSize = 26.f;
    text->bold = true;
    text->color = Core::Theme::Instance().GetColour("UI.Text", {1.f, 1.f, 1.f, 1.f});
    text->outlineWidth = 2.f;
    text->outlineColor = Core::Theme::Instance().GetColour("UI.TextOutline", {0.1f, 0.1f, 0.25f, 1.f});

    Core::Node* bootNode = root.CreateChild("Startup");
    scene.Boot = bootNode->AddComponent<Startup>();
    // These are set after AddComponent returns, so Startup cannot count on them while it is being
    // added.
    scene.Boot->NoDestoryObject = noDestroy;
    scene.Boot->LoadingSilder = scene.Bar;
    return scene;
}

} // namespace Velbo
