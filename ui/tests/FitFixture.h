#pragma once
// A camera over a 500 x 1000 pixel screen showing 5 x 10 world units (one pixel is 0.01 unit),
// centred at (1, 2), with an engine to run frames; nodes hang under Root().
#include <memory>
#include <string>

#include "core/Camera.h"
#include "core/Engine.h"
#include "core/Node.h"
#include "core/widgets/RectTransform.h"
#include "ui/BannerHeight.h"

namespace FitTesting {

inline void ExpectNear(Core::Vector2 got, Core::Vector2 want, const char* what = "") {
    EXPECT_NEAR(got.x, want.x, 1e-4f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-4f) << what;
}
inline void ExpectNear(Core::Vector3 got, Core::Vector3 want, const char* what = "") {
    EXPECT_NEAR(got.x, want.x, 1e-4f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-4f) << what;
    EXPECT_NEAR(got.z, want.z, 1e-4f) << what;
}

class Screen {
  public:
    Screen() : _root(std::make_unique<Core::Node>("root")) {
        Core::Node* camNode = _root->CreateChild("camera");
        camNode->localPosition = {1.f, 2.f, -10.f};
        cam = camNode->AddComponent<Core::Camera>();
        cam->orthographicSize = 5.f;
        cam->SetScreenSize(500, 1000);
        cam->MakeMain();
        engine.AddRoot(_root.get());
    }
    ~Screen() { Velbo::UI::SetBannerHeightSource({}); }

    Core::Node& Root() { return *_root; }
    Core::Node* Child(const std::string& name, Core::Node* parent = nullptr) {
        Core::Node* n = (parent ? parent : _root.get())->CreateChild(name);
        return n;
    }
    // A node with a rectangle of the given size delta, anchored at the parent's centre.
    Core::RectTransform* RectNode(const std::string& name, Core::Vector2 size, Core::Node* parent = nullptr) {
        auto* rt = Child(name, parent)->AddComponent<Core::RectTransform>();
        rt->sizeDelta = size;
        return rt;
    }
    void Frame(int n = 1) { engine.RunFrames(n); }

    Core::Engine engine;
    Core::Camera* cam = nullptr;

  private:
    std::unique_ptr<Core::Node> _root;
};

} // namespace FitTesting
