#include "platform/sdl/SdlWindow.h"

#include "platform/sdl/KeyMap.h"

#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <thread>
#include <typeinfo>
#include <vector>

#include "core/Animator.h"
#include "core/Camera.h"
#include "core/Node.h"
#include "core/ParticleSystem.h"
#include "core/audio/AudioBackend.h"
#include "core/audio/AudioSource.h"
#include "core/widgets/PointerInput.h"
#ifdef VELBO_HAVE_ART
#include "platform/art/SpriteRaster.h"
#endif

namespace Velbo::Sdl {

namespace {

constexpr const char* kKeyW = "window_width";
constexpr const char* kKeyH = "window_height";
constexpr const char* kKeyX = "window_x";
constexpr const char* kKeyY = "window_y";

bool EnvIs(const char* name, const char* value) {
    const char* v = std::getenv(name);
    return v && SDL_strcasecmp(v, value) == 0;
}

// Something under n keeps changing the screen by itself (or, with `sound`, is heard). Walked on every
// frame of a quiet screen: one type look-up per component (the three kinds are final).
bool AnyBusy(const Core::Node* n, bool sound) {
    if (!n->activeSelf()) return false;
    for (const auto& c : n->components()) {
        if (!c->enabled()) continue;
        const std::type_info& type = typeid(*c);
        if (type == typeid(Core::ParticleSystem)) {
            if (static_cast<const Core::ParticleSystem&>(*c).IsAlive()) return true;
        } else if (type == typeid(Core::Animator)) {
            const auto& a = static_cast<const Core::Animator&>(*c);
            for (const auto& s : a.states())
                if (s.name == a.currentState() && (s.loop || a.stateTime() < s.length || !s.next.empty()))
                    return a.speed != 0.f;
        } else if (sound && type == typeid(Core::AudioSource)) {
            if (static_cast<const Core::AudioSource&>(*c).IsPlaying()) return true;
        }
    }
    for (const Core::Node* ch : n->children())
        if (AnyBusy(ch, sound)) return true;
    return false;
}

// Wall-clock seconds, which a launcher measuring start-up can read too (date +%s.%N).
double WallSeconds() {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

} // namespace

bool NoDisplay(std::string& why) {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver) {
        why = "no video driver is running";
        return true;
    }
    if (SDL_strcasecmp(driver, "offscreen") == 0 && !EnvIs("SDL_VIDEODRIVER", "offscreen")) {
        why = "no display is available (SDL fell back to its offscreen driver); set DISPLAY or "
              "WAYLAND_DISPLAY, "
              "or SDL_VIDEODRIVER=dummy to run without a window";
        return true;
    }
    return false;
}

SdlWindow::SdlWindow() = default;

struct SdlWindow::PendingIcon {
    static constexpr int kSize = 64; // what title bars and task switchers scale down from
    std::string svg;
    std::thread worker; // started in the second frame, so it never delays the first
    std::atomic<bool> done{false};
    std::vector<std::uint8_t> rgba;
    std::string error;
    ~PendingIcon() {
        if (worker.joinable()) worker.join();
    }
};

struct SdlWindow::EventWaker {
    std::mutex mutex;
    std::condition_variable cv;
    bool woken = false;
    // Called by whichever thread queues an event, just before it is queued.
    static int SDLCALL Watch(void* self, SDL_Event*) {
        auto* w = static_cast<EventWaker*>(self);
        {
            std::lock_guard<std::mutex> lock(w->mutex);
            w->woken = true;
        }
        w->cv.notify_one();
        return 0;
    }
};

SdlWindow::~SdlWindow() {
    if (_waker) SDL_DelEventWatch(&EventWaker::Watch, _waker.get());
    _waker.reset();
    _icon.reset(); // waits for its worker
    if (_window) SaveGeometry();
    _scene.reset();
    _text.reset();
    _textures.reset();
    if (_renderer) SDL_DestroyRenderer(_renderer);
    if (_window) SDL_DestroyWindow(_window);
    IMG_Quit();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    ReleaseFontConfig();
}

bool SdlWindow::Open(const WindowOptions& options, std::unique_ptr<SpriteSource> sprites,
                     std::string& error) {
    _options = options;
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_SetHint(SDL_HINT_APP_NAME, options.title.c_str());
    // SDL reads these from the environment when the video starts; one set by the user stays.
    if (!options.appId.empty()) {
        setenv("SDL_VIDEO_X11_WMCLASS", options.appId.c_str(), 0);
        setenv("SDL_VIDEO_WAYLAND_WMCLASS", options.appId.c_str(), 0);
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot start SDL video: ") + SDL_GetError();
        return false;
    }
    if (NoDisplay(error)) return false;

    int w = options.width, h = options.height;
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    if (options.geometry) {
        GeometryStore& store = *options.geometry;
        const auto sw = store.GetInt(kKeyW), sh = store.GetInt(kKeyH);
        if (sw && sh && *sw >= 200 && *sh >= 200 && *sw <= 16384 && *sh <= 16384) {
            w = *sw;
            h = *sh;
        }
        const auto sx = store.GetInt(kKeyX), sy = store.GetInt(kKeyY);
        if (sx && sy) {
            // Only where some display still shows the window's top-left corner.
            const int n = SDL_GetNumVideoDisplays();
            for (int i = 0; i < n; ++i) {
                SDL_Rect b;
                if (SDL_GetDisplayBounds(i, &b) == 0 && *sx >= b.x && *sy >= b.y && *sx < b.x + b.w - 40 &&
                    *sy < b.y + b.h - 40) {
                    x = *sx;
                    y = *sy;
                }
            }
        }
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
    _window = SDL_CreateWindow(options.title.c_str(), x, y, w, h, flags);
    if (!_window) {
        error = std::string("cannot open the window: ") + SDL_GetError();
        return false;
    }
    SDL_SetWindowMinimumSize(_window, std::min(w, 200), std::min(h, 200));
    _iconError.clear();
    _icon.reset();
    if (!options.iconSvg.empty()) {
#ifdef VELBO_HAVE_ART
        _icon = std::make_unique<PendingIcon>();
        _icon->svg = options.iconSvg;
#else
        _iconError = options.iconSvg + ": this build draws no SVG (no art back end)";
#endif
    }

    std::string want = options.renderer;
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool headlessVideo =
        driver && (SDL_strcasecmp(driver, "dummy") == 0 || SDL_strcasecmp(driver, "offscreen") == 0);
    if (headlessVideo && !_waker) {
        _waker = std::make_unique<EventWaker>();
        SDL_AddEventWatch(&EventWaker::Watch, _waker.get());
    }
    if (want.empty() && (headlessVideo || EnvIs("SDL_RENDER_DRIVER", "software"))) want = "software";
    const Uint32 vsync =
        options.fixedStep || options.hidden ? 0u : static_cast<Uint32>(SDL_RENDERER_PRESENTVSYNC);
    if (want == "software") {
        _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_SOFTWARE);
    } else if (want == "opengl") {
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
        _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_ACCELERATED | vsync);
        if (!_renderer) {
            error = std::string("cannot start the OpenGL renderer: ") + SDL_GetError();
            return false;
        }
    } else if (!want.empty()) {
        error = "unknown renderer \"" + want + "\" (software or opengl)";
        return false;
    } else {
        _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_ACCELERATED | vsync);
        if (!_renderer) _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!_renderer) {
        error = std::string("cannot start a renderer: ") + SDL_GetError();
        return false;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(_renderer, &info) == 0) {
        _rendererName = info.name;
        // The software renderer claims vsync but presents at once: it is paced by the loop.
        _vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0 && (info.flags & SDL_RENDERER_SOFTWARE) == 0;
    }
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);

    _sprites = sprites ? std::move(sprites) : MakeThemeSpriteSource();
    _textures = std::make_unique<TextureCache>(_renderer, *_sprites);
    _textures->SetWorkers(options.rasterThreads);
    _text = std::make_unique<TextRenderer>(_renderer);
    std::string fontError;
    if (!_text->Open(fontError)) SDL_Log("velbo: texts are not drawn: %s", fontError.c_str());
    _scene = std::make_unique<SceneRenderer>(_renderer, *_textures, *_text);
    _lastTick = SDL_GetPerformanceCounter();
    return true;
}

void SdlWindow::ToggleFullscreen() {
    const bool full = SDL_GetWindowFlags(_window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP);
    if (!full) SaveGeometry(); // the windowed size comes back next run, not the screen's
    SDL_SetWindowFullscreen(_window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    _changed = true;
}

bool SdlWindow::Resize(int width, int height, std::string& error) {
    if (SDL_GetWindowFlags(_window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP))
        SDL_SetWindowFullscreen(_window, 0);
    if (SDL_GetWindowFlags(_window) & SDL_WINDOW_MAXIMIZED) SDL_RestoreWindow(_window);
    SDL_SetWindowSize(_window, width, height);
    int w = 0, h = 0;
    SDL_GetWindowSize(_window, &w, &h);
    _changed = true;
    _quietFrames = 0;
    if (w != width || h != height) {
        error = "the window took " + std::to_string(w) + "x" + std::to_string(h) + ", not " +
                std::to_string(width) + "x" + std::to_string(height);
        return false;
    }
    return true;
}

void SdlWindow::StartIcon() {
#ifdef VELBO_HAVE_ART
    if (!_icon || _icon->worker.joinable() || _icon->done) return;
    _icon->worker = std::thread([icon = _icon.get()] {
        Core::SpriteLook look;
        look.name = "window icon";
        look.svgPath = icon->svg;
        Art::RgbaImage image;
        if (Art::RasterizeSprite(look, PendingIcon::kSize, PendingIcon::kSize, image, icon->error))
            icon->rgba = std::move(image.pixels);
        icon->done.store(true, std::memory_order_release);
    });
#endif
}

void SdlWindow::SetIconWhenReady(bool wait) {
    if (!_icon) return;
    if (wait) StartIcon();
    if (!wait && !_icon->done.load(std::memory_order_acquire)) return;
    if (_icon->worker.joinable()) _icon->worker.join();
    if (_icon->error.empty()) {
        constexpr int n = PendingIcon::kSize;
        if (SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(_icon->rgba.data(), n, n, 32, n * 4,
                                                                      SDL_PIXELFORMAT_RGBA32)) {
            SDL_SetWindowIcon(_window, surface); // SDL copies the pixels
            SDL_FreeSurface(surface);
        } else {
            _icon->error = std::string("window icon: ") + SDL_GetError();
        }
    }
    _iconError = _icon->error;
    if (!_iconError.empty()) std::fprintf(stderr, "velbo: %s; the window has no icon\n", _iconError.c_str());
    _icon.reset();
}

void SdlWindow::FinishIcon() {
    SetIconWhenReady(true);
}

void SdlWindow::SaveGeometry() {
    if (!_options.geometry || !_window) return;
    if (SDL_GetWindowFlags(_window) &
        (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_MAXIMIZED))
        return;
    int w = 0, h = 0, x = 0, y = 0;
    SDL_GetWindowSize(_window, &w, &h);
    SDL_GetWindowPosition(_window, &x, &y);
    GeometryStore& store = *_options.geometry;
    if (store.GetInt(kKeyW) != w) store.SetInt(kKeyW, w);
    if (store.GetInt(kKeyH) != h) store.SetInt(kKeyH, h);
    if (store.GetInt(kKeyX) != x) store.SetInt(kKeyX, x);
    if (store.GetInt(kKeyY) != y) store.SetInt(kKeyY, y);
}

void SdlWindow::Attach(Core::Engine& engine) {
    _engine = &engine;
    engine.clock().SetFixedStep(_options.fixedStep);
    engine.SetInputHook([this] {
        Pump();
        // Taps are mapped through the camera before the render step sizes it.
        if (Core::Camera* cam = Core::Camera::main()) {
            const Core::Vector2Int s = screenSize();
            cam->SetScreenSize(s.x, s.y);
        }
        _engine->input().BeginFrame();
        Core::DispatchPointer(*_engine, _engine->input());
    });
    engine.SetRenderHook([this] { Render(); });
}

int SdlWindow::logicalWidth() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(_window, &w, &h);
    return std::max(1, w);
}

int SdlWindow::logicalHeight() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(_window, &w, &h);
    return std::max(1, h);
}

float SdlWindow::pixelScale() const {
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(_renderer, &ow, &oh);
    return ow > 0 ? static_cast<float>(ow) / static_cast<float>(logicalWidth()) : 1.f;
}

Core::Vector2Int SdlWindow::screenSize() const {
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(_renderer, &ow, &oh);
    return {ow, oh};
}

Core::Vector2 SdlWindow::ToScreen(float x, float y) const {
    const float s = pixelScale();
    return {x * s, (static_cast<float>(logicalHeight()) - y) * s};
}

Core::Vector2 SdlWindow::ToLogical(Core::Vector2 screen) const {
    const float s = pixelScale();
    return {screen.x / s, static_cast<float>(logicalHeight()) - screen.y / s};
}

void SdlWindow::Pump() {
    if (_stats.frames > 1) StartIcon(); // the first frame is on screen
    SetIconWhenReady(false);
    Core::Input& in = _engine->input();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // Anything from the system may change the screen, but a pointer moving with no button held.
        if (e.type < SDL_USEREVENT && !(e.type == SDL_MOUSEMOTION && e.motion.state == 0)) _quietFrames = 0;
        switch (e.type) {
        case SDL_QUIT:
            _quit = true;
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            _scene->Invalidate(); // the kept pixels are gone
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
            case SDL_WINDOWEVENT_SIZE_CHANGED:
            case SDL_WINDOWEVENT_EXPOSED:
            case SDL_WINDOWEVENT_RESTORED:
                _scene->Invalidate();
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                Core::Audio::Backend().PauseAll(true);
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                Core::Audio::Backend().PauseAll(false);
                break;
            default:
                break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT)
                in.PointerDown(ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT)
                in.PointerUp(ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            break;
        case SDL_MOUSEMOTION:
            in.PointerMove(ToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            break;
        case SDL_MOUSEWHEEL:
            in.Wheel(e.wheel.preciseY != 0.f ? e.wheel.preciseY : static_cast<float>(e.wheel.y));
            break;
        case SDL_KEYDOWN: {
            const SDL_Scancode sc = e.key.keysym.scancode;
            if ((sc == SDL_SCANCODE_ESCAPE || sc == SDL_SCANCODE_AC_BACK) && !e.key.repeat) in.BackKey();
            const Uint16 mod = e.key.keysym.mod;
            if (IsFullscreenToggle(sc, mod)) {
                if (!e.key.repeat) ToggleFullscreen();
                break;
            }
            // Ctrl, Alt and the system key make shortcuts for the desktop, never a move in the game.
            if (mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)) break;
            const Core::NavKey k = NavKeyFor(sc);
            if (k != Core::NavKey::Count && (!e.key.repeat || KeyRepeats(k)))
                in.Key(k, (mod & KMOD_SHIFT) ? Core::KeyMod::Shift : Core::KeyMod::None);
            break;
        }
        default:
            break;
        }
    }
}

void SdlWindow::Render() {
    Core::Camera* cam = Core::Camera::main();
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(_renderer, &ow, &oh);
    bool changed = false;
    const bool shot = !_screenshot.empty();
    // A screenshot is drawn whole, as a reference that owes nothing to earlier frames.
    if (shot) _scene->Invalidate();
    if (cam) {
        cam->SetScreenSize(ow, oh);
        changed = _scene->Build(*_engine, *cam, ow, oh);
        // A screenshot shows every sprite: wait for the rasters still being made.
        for (int i = 0; shot && i < 3 && _textures->pending() > 0; ++i) {
            _textures->Flush();
            changed = _scene->Build(*_engine, *cam, ow, oh) || changed;
        }
    }
    if (!changed && !shot) {
        _changed = false;
        ++_stats.skipped;
        ++_quietFrames;
        return;
    }
    _quietFrames = 0;
    if (cam) {
        _scene->Draw();
    } else {
        SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
        SDL_RenderClear(_renderer);
    }
    _changed = changed;
    if (shot) {
        _screenshotError.clear();
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, ow, oh, 32, SDL_PIXELFORMAT_RGBA32);
        if (!s ||
            SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch) != 0) {
            _screenshotError = std::string("cannot read the frame: ") + SDL_GetError();
        } else {
            std::error_code ec;
            const std::filesystem::path p(_screenshot);
            if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
            if (IMG_SavePNG(s, _screenshot.c_str()) != 0)
                _screenshotError = "cannot write " + _screenshot + ": " + IMG_GetError();
        }
        if (s) SDL_FreeSurface(s);
        _screenshot.clear();
    }
    SDL_RenderPresent(_renderer);
    ++_stats.drawn;
    if (_firstPresent < 0.0) _firstPresent = WallSeconds();
}

bool SdlWindow::Busy() const {
    if (!_engine) return false;
    if (_icon) return true; // keep the frames coming until the icon is set
    if (_engine->tasks().Count() > 0 || _textures->pending() > 0) return true;
    for (const Core::Node* r : _engine->roots())
        if (!r->parent() && AnyBusy(r, true)) return true;
    return false;
}

bool SdlWindow::Moving() const {
    // Sound plays on without frames (music loops, clips end by themselves).
    if (!_engine) return false;
    if (_textures->pending() > 0) return true;
    for (const Core::Node* r : _engine->roots())
        if (!r->parent() && AnyBusy(r, false)) return true;
    return false;
}

namespace {
// Pointer moves with no button held are all that is queued: the mouse is a finger, so they change
// nothing in the game and need no frame.
bool OnlyIdleMotionQueued() {
    if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_MOUSEMOTION - 1) ||
        SDL_HasEvents(SDL_MOUSEMOTION + 1, SDL_LASTEVENT))
        return false;
    SDL_Event moves[32];
    const int n = SDL_PeepEvents(moves, 32, SDL_PEEKEVENT, SDL_MOUSEMOTION, SDL_MOUSEMOTION);
    if (n <= 0 || n == 32) return false; // a full batch may hide a held button further on
    for (int i = 0; i < n; ++i)
        if (moves[i].motion.state != 0) return false;
    return true;
}
} // namespace

bool SdlWindow::WaitForEvent(int ms) {
    using Clock = std::chrono::steady_clock;
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        if (!WaitForAnyEvent(end)) return false;
        if (!OnlyIdleMotionQueued()) return true;
        SDL_FlushEvent(SDL_MOUSEMOTION);
        ++_stats.motionIgnored;
    }
}

bool SdlWindow::WaitForAnyEvent(std::chrono::steady_clock::time_point end) {
    using Clock = std::chrono::steady_clock;
    if (!_waker) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(end - Clock::now()).count();
        return left > 0 && SDL_WaitEventTimeout(nullptr, static_cast<int>(left)) == 1;
    }
    int settle = 0;
    {
        // Events queued before now were either handled or are seen below.
        std::lock_guard<std::mutex> lock(_waker->mutex);
        _waker->woken = false;
    }
    for (;;) {
        SDL_PumpEvents(); // a signal's quit event is made here
        if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) return true;
        std::unique_lock<std::mutex> lock(_waker->mutex);
        if (_waker->woken) {
            // The watch runs just before the event is queued: look again in a moment.
            _waker->woken = false;
            if (++settle < 20) {
                lock.unlock();
                SDL_Delay(1);
                continue;
            }
        }
        const auto now = Clock::now();
        if (now >= end) return false;
        // Woken every half second to pump, as SIGTERM and SIGINT only become quit events there; more
        // often costs a quiet screen more than its frames do.
        _waker->cv.wait_until(lock, std::min(end, now + std::chrono::milliseconds(500)),
                              [this] { return _waker->woken; });
    }
}

void SdlWindow::RunFrame() {
    const Uint64 now = SDL_GetPerformanceCounter();
    const float dt = static_cast<float>(static_cast<double>(now - _lastTick) /
                                        static_cast<double>(SDL_GetPerformanceFrequency()));
    _lastTick = now;
    ++_stats.frames;
    _engine->RunFrame(dt);
}

void SdlWindow::Run(const std::function<void()>& beforeFrame, const std::function<void()>& afterFrame) {
    const double step = 1.0 / 60.0;
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    _quit = false;
    while (!_quit) {
        if (beforeFrame) beforeFrame();
        if (_quit) break;
        const bool mayWait = !_options.fixedStep && !beforeFrame && _screenshot.empty();
        if (mayWait && !_changed && !Busy()) {
            // Nothing moves: sleep until input (or a one-second tick for components that poll).
            ++_stats.waits;
            ++(WaitForEvent(1000) ? _stats.inputWakes : _stats.timerWakes);
            _lastTick = SDL_GetPerformanceCounter();
        } else if (mayWait && _quietFrames >= QUIET_FRAMES && !Moving()) {
            // Tasks run, but frame after frame changed nothing: they poll. Wait for input or for the
            // next timer; the frame after the wait is one ordinary step, the rest of the time slept
            // passes on the clock without frames.
            const double due =
                std::min(_engine->tasks().SecondsToNextTimedWait(_engine->clock()), _options.idleTick);
            const double wait = due - step;
            if (wait > 0.002) {
                ++_stats.idleWaits;
                // Rounded up: woken a little early, the timer would not be due and cost a frame more.
                ++(WaitForEvent(static_cast<int>(std::ceil(wait * 1000.0))) ? _stats.inputWakes
                                                                            : _stats.timerWakes);
                const Uint64 now = SDL_GetPerformanceCounter();
                const auto stepTicks = static_cast<Uint64>(step * freq);
                const double since = static_cast<double>(now - _lastTick) / freq;
                _engine->clock().Pass(since - step);
                _lastTick = now - stepTicks;
            }
        }
        const Uint64 start = SDL_GetPerformanceCounter();
        RunFrame();
        if (afterFrame) afterFrame();
        // Paced to 60 frames a second even with vsync: some drivers (a virtual display) claim it and
        // present at once; with working vsync the present has already taken the frame's time.
        if (!_options.fixedStep && _paced) {
            const double spent = static_cast<double>(SDL_GetPerformanceCounter() - start) / freq;
            if (spent < step) SDL_Delay(static_cast<Uint32>((step - spent) * 1000.0));
        }
    }
    SaveGeometry();
}

} // namespace Velbo::Sdl
