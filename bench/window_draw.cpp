// bench-needs: velbo_platform_sdl
// Drawing a full board: 81 sprites, hint overlays on a third of them, a background mesh of the 81
// cells and 300 live particles, redrawn every frame. Software renderer at 540 x 960 with the dummy
// video driver; the OpenGL renderer at 1080 x 1920 when a display is there (scripts/bench-window
// runs it under Xvfb, where it is llvmpipe). Figures are milliseconds per frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "core/Camera.h"
#include "core/Engine.h"
#include "core/Node.h"
#include "core/ParticleSystem.h"
#include "core/render/MeshRenderer.h"
#include "core/render/ParticleSystemRenderer.h"
#include "core/render/SpriteRenderer.h"
#include "platform/sdl/SceneRendererPixels.h"
#include "platform/sdl/SdlWindow.h"

#ifdef VELBO_HAVE_ART
#include "core/Theme.h"
#endif

namespace {

// Six names, matching the modulus that picks a brick's sprite in BuildBoard.
const char* kBricks[] = {"Bricks.RED",   "Bricks.YELLOW", "Bricks.BLUE",
                         "Bricks.GREEN", "Bricks.PURPLE", "Bricks.ORANGE"};

void BuildBoard(Core::Node& root, int width, int height) {
    Core::Node* camNode = root.CreateChild("camera");
    // Cell centres lie at 0 to 8 on both axes, so (4, 4) is the middle of the board.
    camNode->localPosition = {4.f, 4.f, -10.f};
    auto* cam = camNode->AddComponent<Core::Camera>();
    // 4.5 is half the nine-cell width, scaled by the window's aspect ratio, plus a half-cell
    // margin. Both window sizes used here are 9:16 and give 4.5 * 16 / 9 + 0.5 = 8.5, so they
    // frame the same scene.
    cam->orthographicSize = 4.5f * static_cast<float>(height) / static_cast<float>(width) + 0.5f;
    cam->MakeMain();
    Core::Node* bg = root.CreateChild("background");
    // Setting NO_MESH to any value, even an empty one, leaves the background out, which shows what
    // the mesh costs.
    if (std::getenv("NO_MESH")) bg->SetActive(false);
    auto* mr = bg->AddComponent<Core::MeshRenderer>();
    mr->texture = "BoardCell";
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x) {
            // Index of this cell's first vertex, read before the four corners are appended. The
            // second cell gets b = 4 and the triangles 4, 5, 6 and 6, 7, 4.
            const int b = static_cast<int>(mr->mesh.vertices.size());
            // Half a cell back, so the quad is centred on the whole-number position where the
            // cell's sprite sits: cell 0 spans -0.5 to 0.5.
            const float fx = x - 0.5f, fy = y - 0.5f;
            mr->mesh.vertices.insert(mr->mesh.vertices.end(),
                                     {{fx, fy, 0}, {fx + 1, fy, 0}, {fx + 1, fy + 1, 0}, {fx, fy + 1, 0}});
            mr->mesh.uv.insert(mr->mesh.uv.end(), {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
            mr->mesh.triangles.insert(mr->mesh.triangles.end(), {b, b + 1, b + 2, b + 2, b + 3, b});
        }
    for (int i = 0; i < 81; ++i) {
        Core::Node* cell = root.CreateChild("cell");
        // Column from the remainder, row from the quotient: i = 40 lands at (4, 4).
        cell->localPosition = {static_cast<float>(i % 9), static_cast<float>(i / 9), 0.f};
        auto* sr = cell->AddComponent<Core::SpriteRenderer>();
        // 7 leaves remainder 1 when divided by 6, so the colours simply cycle with i: cell 8 gets
        // index 56 % 6 = 2.
        sr->sprite = kBricks[(i * 7) % 6];
        sr->sortingOrder = 10 + i / 9;
        // Every third cell, 27 of the 81, carries a hint on a child node, so it follows the cell's
        // position.
        if (i % 3 == 0) {
            auto* hint = cell->CreateChild("hint")->AddComponent<Core::SpriteRenderer>();
            hint->sprite = "RocketHint.RED";
            // One above its own brick, which equals the order of the next row's bricks: hints in
            // row 0 and bricks in row 1 both have 11.
            hint->sortingOrder = 11 + i / 9;
        }
    }
    // Three effects of 100 particles, at x = 2, 4 and 6. Setting NO_PARTICLES to any value leaves
    // them out.
    for (int e = 0; e < (std::getenv("NO_PARTICLES") ? 0 : 3); ++e) {
        Core::Node* n = root.CreateChild("effect");
        n->localPosition = {2.f + 2.f * e, 4.f, 0.f};
        auto* ps = n->AddComponent<Core::ParticleSystem>();
        ps->loop = true;
        ps->maxParticles = 100;
        // The burst alone reaches the maximum, and 100 per second living 5 seconds would call for
        // 500, so the maximum is what holds the load at 100 per effect.
        ps->burstCount = 100;
        ps->rateOverTime = 100.f;
        ps->startLifetime = 5.f;
        ps->startSpeed = 0.3f;
        ps->startSize = 0.25f;
        n->AddComponent<Core::ParticleSystemRenderer>()->sprite = "Particle.Star";
        ps->Play();
    }
}

void DrawBoard(benchmark::State& state, const char* renderer, int width, int height) {
    Velbo::Sdl::WindowOptions o;
    o.renderer = renderer;
    o.width = width;
    o.height = height;
    o.hidden = false;
    o.fixedStep = true;
    Velbo::Sdl::SdlWindow window;
    std::string error;
    if (!window.Open(o, nullptr, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    Core::Engine engine;
    window.Attach(engine);
    Core::Node root("board");
    engine.AddRoot(&root);
    BuildBoard(root, width, height);
    for (int i = 0; i < 10; ++i)
        window.RunFrame(); // textures made, particles out
    for (auto _ : state) {
        // Asked for before each frame so that a frame is drawn even if nothing in the scene
        // changed; otherwise the loop could time skipped draws.
        window.Redraw();
        window.RunFrame();
    }
    state.counters["vertices"] = window.scene().vertexCount();
    state.counters["draw_calls"] = window.scene().batchCount();
    state.SetLabel(window.rendererName() + " " + std::to_string(window.screenSize().x) + "x" +
                   std::to_string(window.screenSize().y));
}

void BM_DrawBoardSoftware540x960(benchmark::State& state) {
    // The last argument 0 keeps a driver the caller has already chosen. This must happen before
    // the window is opened, since SDL reads the variable when its video starts.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "dummy", 0);
    DrawBoard(state, "software", 540, 960);
}
void BM_DrawBoardOpenGL1080x1920(benchmark::State& state) {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    // The dummy driver is refused even when a display is set, because it offers no OpenGL window
    // to measure.
    if ((driver && std::string(driver) == "dummy") ||
        (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))) {
        state.SkipWithError("no display for OpenGL (scripts/bench-window runs this under Xvfb)");
        return;
    }
    DrawBoard(state, "opengl", 1080, 1920);
}
// Wall time, because a renderer may work on other threads whose time the main thread's CPU clock
// misses.
BENCHMARK(BM_DrawBoardSoftware540x960)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DrawBoardOpenGL1080x1920)->Unit(benchmark::kMillisecond)->UseRealTime();

// The shade over a 1042-pixel board (black at 0.8), blended by SDL's software fill and by ours,
// into a window-like surface; and a 165-pixel glow scaled from 64 and tinted (SDL, ours).
void BM_ShadeFillSdl(benchmark::State& state) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 1080, 1920, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    // Alpha 204 of 255 is the 0.8 shade. Colour and rectangle must match BM_ShadeFillOwn for the
    // two figures to be comparable.
    SDL_SetRenderDrawColor(r, 11, 15, 42, 204);
    const SDL_Rect board{19, 400, 1042, 1042};
    for (auto _ : state) {
        SDL_RenderFillRect(r, &board);
        // SDL may queue render commands; without the flush the loop could time the queueing and
        // not the pixels being blended.
        SDL_RenderFlush(r);
    }
    // The software renderer draws into the surface, so it is destroyed before the surface is
    // freed.
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(s);
}
void BM_ShadeFillOwn(benchmark::State& state) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 1080, 1920, 32, SDL_PIXELFORMAT_RGB888);
    const SDL_Rect board{19, 400, 1042, 1042};
    for (auto _ : state) {
        Velbo::Sdl::BlendFill(s, board, {11, 15, 42, 204});
        // Makes the compiler treat the blended pixels as read, so the writes cannot be dropped.
        benchmark::ClobberMemory();
    }
    SDL_FreeSurface(s);
}
Velbo::Sdl::ImagePixels Glow() {
    Velbo::Sdl::ImagePixels img{64, 64, std::vector<uint32_t>(64 * 64)};
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // Squared distance from the centre over 4, capped at 255, is taken off the alpha: full
            // at the centre, 255 - 64 = 191 at 16 pixels out, and 0 from 32 pixels on.
            const int d = std::min(255, ((x - 32) * (x - 32) + (y - 32) * (y - 32)) / 4);
            img.argb[static_cast<size_t>(y * 64 + x)] = (static_cast<uint32_t>(255 - d) << 24) | 0xffffffu;
        }
    return img;
}
void BM_GlowSdl(benchmark::State& state) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 1080, 1920, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
    SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 64, 64);
    const Velbo::Sdl::ImagePixels glow = Glow();
    SDL_UpdateTexture(t, nullptr, glow.argb.data(), 64 * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    SDL_SetTextureColorMod(t, 255, 220, 120);
    SDL_SetTextureAlphaMod(t, 180);
    const SDL_Rect dst{400, 800, 165, 165};
    for (auto _ : state) {
        // Each copy scales 64 pixels to 165 as well as tinting and blending, while BM_GlowOwn
        // scales once before its loop and times the tinted blend alone.
        SDL_RenderCopy(r, t, nullptr, &dst);
        SDL_RenderFlush(r);
    }
    SDL_DestroyTexture(t);
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(s);
}
void BM_GlowOwn(benchmark::State& state) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 1080, 1920, 32, SDL_PIXELFORMAT_RGB888);
    Velbo::Sdl::ImagePixels scaled;
    Velbo::Sdl::ScaleImage(Glow(), {0, 0, 64, 64}, 165, 165, 0, scaled); // kept while the size holds
    const SDL_Rect dst{400, 800, 165, 165}, all{0, 0, 1080, 1920};
    for (auto _ : state) {
        Velbo::Sdl::BlendImage(s, all, dst, scaled, {255, 220, 120, 180});
        benchmark::ClobberMemory();
    }
    SDL_FreeSurface(s);
}
BENCHMARK(BM_ShadeFillSdl)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ShadeFillOwn)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GlowSdl)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GlowOwn)->Unit(benchmark::kMicrosecond);

// The global below is constructed before main, so with art built in the theme is loaded before any
// benchmark draws and outside all timing. Without VELBO_HAVE_ART the constructor does nothing.
struct ThemeLoad {
    ThemeLoad() {
#ifdef VELBO_HAVE_ART
        std::string error;
        const char* dir = std::getenv("VELBO_ASSETS_DIR");
        Core::Theme::Instance().Load(dir ? dir : "assets", error);
#endif
    }
} g_theme;

} // namespace
