#pragma once
// A 540 x 960 headless screen (one world unit per pixel, origin at the centre) holding the game's
// popups over a fresh player's coins and goods, with the sounds and purchases they report logged.
// Taps go through the real input path: the pointer, the draw order and the buttons' hit tests.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "core/Camera.h"
#include "core/Engine.h"
#include "core/Node.h"
#include "core/widgets/Button.h"
#include "core/widgets/RectTransform.h"
#include "economy/tests/EconomyTestSupport.h"
#include "flow/MBPopups.h"
#include "flow/PopupsScene.h"
#include "platform/headless/HeadlessPlatform.h"

namespace Velbo::FlowTest {

// The 1 s drop at 1/60 s steps and the tween's closing steps.
inline constexpr int ENTRANCE_FRAMES = 63;

class PopupsFixture : public ::testing::Test {
  protected:
    PopupsFixture() {
        engine.AddRoot(&root);
        auto* cam = root.CreateChild("Camera")->AddComponent<Core::Camera>();
        cam->orthographicSize = 480.f;
        cam->MakeMain();
        screen = root.CreateChild("Screen");
        screen->AddComponent<Core::RectTransform>()->sizeDelta = {540.f, 960.f};
        platform.Attach(engine);
        popups = BuildPopups(screen, &run.Goods);
        popups->Sounds = [this](std::string_view clip) { sounds.emplace_back(clip); };
        popups->OnBoughtBoost = [this](std::string_view name) { bought.emplace_back(name); };
        platform.RunFrame();
    }

    void Frames(int n) { platform.RunFrames(n); }
    // A finger down and up on the button's centre, one frame each.
    void Tap(const Core::Button* b) { TapAt(b->node()->position()); }
    void TapAt(Core::Vector3 world) {
        const Core::Vector2 at{world.x + 270.f, world.y + 480.f};
        engine.input().PointerDown(at);
        platform.RunFrame();
        engine.input().PointerUp(at);
        platform.RunFrame();
    }
    void Back() {
        engine.input().BackKey();
        platform.RunFrame();
    }
    Core::Button* ButtonIn(Core::Node* under, const std::string& path) const {
        Core::Node* n = under->Find(path);
        EXPECT_NE(n, nullptr) << path;
        return n ? n->GetComponent<Core::Button>() : nullptr;
    }
    int Count(const std::string& clip) const {
        int c = 0;
        for (const auto& s : sounds)
            c += s == clip;
        return c;
    }

    EconomyTest::TempDir dir;
    Velbo::Storage::PreferenceStore store{dir.Path() / "prefs.db"};
    EconomyTest::GameRun run{store};
    Core::Engine engine;
    Core::Node root{"root"};
    Core::Node* screen = nullptr;
    Velbo::Headless::HeadlessPlatform platform{540, 960};
    MBPopups* popups = nullptr;
    std::vector<std::string> sounds;
    std::vector<std::string> bought;
};

} // namespace Velbo::FlowTest
