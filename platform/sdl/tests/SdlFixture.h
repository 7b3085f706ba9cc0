/*
 * Gives a test built on the fixture an engine, a main camera over black and a way to read back
 * drawn pixels. SetUp must open the window before attaching the engine and hanging the camera
 * under the root. A test then adds nodes, calls Shot to run one frame through a file, and compares
 * pixels with At and Near. KeysOf serves input tests by turning key state into text.
 */
#pragma once
// A hidden software-rendered window over a sprite source of flat colours, one world unit per
// logical pixel with (0, 0) at the bottom-left, for tests of the draw walk and the script driver.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "core/Camera.h"
#include "core/Engine.h"
#include "core/Input.h"
#include "core/Node.h"
#include "platform/sdl/SdlWindow.h"

namespace SdlTest {

struct FlatColours : Velbo::Sdl::SpriteSource {
    // The transparent std::less<> lets find take a string_view without building a std::string.
    std::map<std::string, SDL_Color, std::less<>> colours{{"red", {255, 0, 0, 255}},
                                                          {"blue", {0, 0, 255, 255}}};
    bool Find(std::string_view sprite, Velbo::Sdl::SpriteInfo& out) const override {
        if (colours.find(sprite) == colours.end()) return false;
        out = {};
        out.size = {40.f, 40.f};
        return true;
    }
    bool Rasterize(std::string_view sprite, int w, int h, Velbo::Sdl::Pixels& out,
                   std::string& error) const override {
        auto it = colours.find(sprite);
        if (it == colours.end()) {
            error = "unknown";
            return false;
        }
        out.width = w;
        out.height = h;
        // The cast comes first so the product is computed in size_t; 40 x 40 needs 6400 bytes.
        out.rgba.resize(static_cast<size_t>(w) * h * 4);
        for (size_t i = 0; i < out.rgba.size(); i += 4) {
            out.rgba[i] = it->second.r;
            out.rgba[i + 1] = it->second.g;
            out.rgba[i + 2] = it->second.b;
            out.rgba[i + 3] = it->second.a;
        }
        return true;
    }
};

class Window : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        // A fatal failure here makes gtest skip the test body, so no test runs with a null camera.
        ASSERT_TRUE(window.Open(Velbo::Sdl::WindowOptions::Offscreen(200, 200),
                                std::make_unique<FlatColours>(), error))
            << error;
        window.Attach(engine);
        engine.AddRoot(&root);
        Core::Node* camNode = root.CreateChild("camera");
        camNode->localPosition = {100.f, 100.f, -10.f};
        camera = camNode->AddComponent<Core::Camera>();
        // Half the visible height: centred on 100, the view spans 0 to 200, matching the 200-pixel
        // window.
        camera->orthographicSize = 100.f;
        camera->backgroundColor = {0.f, 0.f, 0.f, 1.f};
        camera->MakeMain();
    }

    // The next frame as a surface (RGBA32), read from its PNG.
    SDL_Surface* Shot(const std::string& name) {
        const std::string dir = std::filesystem::temp_directory_path() / "velbo-sdl-tests";
        const std::string file = dir + "/" + name + ".png";
        // Must come before RunFrame, the frame that serves the request.
        window.RequestScreenshot(file);
        window.RunFrame();
        EXPECT_EQ(window.screenshotError(), "");
        SDL_Surface* loaded = IMG_Load(file.c_str());
        if (!loaded) return nullptr;
        // RGBA32 fixes the byte order as r, g, b, a on any machine, which At relies on.
        SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        // The fixture owns the surface until the test ends, so callers must not free it.
        surfaces.emplace_back(s, SDL_FreeSurface);
        return s;
    }
    // Pixel at logical (x, y), y down.
    static SDL_Color At(SDL_Surface* s, int x, int y) {
        // Rows are pitch bytes apart, which may exceed width * 4. Nothing checks bounds, so x and
        // y must lie inside the surface.
        const auto* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
        return {p[0], p[1], p[2], p[3]};
    }

    Velbo::Sdl::SdlWindow window;
    Core::Engine engine;
    Core::Node root{"root"};
    Core::Camera* camera = nullptr;
    std::vector<std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)>> surfaces;
};

// The keys one frame saw, as "enter shift+tab".
inline std::string KeysOf(const Core::Input& in) {
    std::string s;
    // Keys come out in enum order, plain before shifted; no key gives an empty string.
    for (int k = 0; k < static_cast<int>(Core::NavKey::Count); ++k)
        for (const Core::KeyMod m : {Core::KeyMod::None, Core::KeyMod::Shift})
            if (in.keyPressed(static_cast<Core::NavKey>(k), m))
                s += std::string(s.empty() ? "" : " ") + (m == Core::KeyMod::Shift ? "shift+" : "") +
                     Core::NavKeyName(static_cast<Core::NavKey>(k));
    return s;
}

// Alpha is ignored. Channels promote to int, so 126 against 128 gives -2 and passes at the default
// tolerance.
inline bool Near(SDL_Color a, SDL_Color b, int tol = 2) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}

} // namespace SdlTest
