#pragma once
// The desktop window: SDL video, a renderer, the draw walk, and the frame loop that feeds SDL's
// events to the engine's Input (left button = first finger, Escape / AC Back = back key).
//
// What a caller may rely on:
// - Open() fails with one line when no window can be shown (no display: SDL would silently pick its
//   offscreen driver) unless SDL_VIDEODRIVER asks for dummy or offscreen on purpose.
// - Window coordinates are the logical pixels scripts and players click in; the camera gets the
//   renderer's output pixels (more than logical on high-DPI screens).
// - RunFrame() draws only when the scene's triangles changed (or a redraw was asked for); Run()
//   sleeps in SDL_WaitEventTimeout while nothing runs (no task, particle, animator or sound) and the
//   last frame changed nothing. When tasks run but nothing moves (no particle, animator or raster
//   under way; sound plays on by itself), no input came and QUIET_FRAMES frames running drew nothing, Run()
//   waits for input until the next wait of seconds is due (at most `idleTick`): the time slept passes on the
//   engine's clock without frames, so timers end on time, and input wakes the loop at once. A wake whose
//   frame draws nothing goes back to sleep at once. On video drivers without a wait of their own (dummy,
//   offscreen) the wait sleeps too, woken by events other threads push, instead of SDL's polling.
// - The close button and Quit() end Run() after the current frame; focus loss pauses every voice.
#include <SDL.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/Engine.h"
#include "core/Platform.h"
#include "platform/sdl/SceneRenderer.h"
#include "platform/sdl/SpriteSource.h"
#include "platform/sdl/TextRenderer.h"
#include "platform/sdl/TextureCache.h"

namespace Velbo::Sdl {

// Where the window keeps its size and position between runs (the game's preference store).
class GeometryStore {
  public:
    virtual ~GeometryStore() = default;
    virtual std::optional<int> GetInt(const char* key) = 0;
    virtual void SetInt(const char* key, int value) = 0;
};

struct WindowOptions {
    std::string title = "Velbo";
    // The window's class (X11) and app id (Wayland): the desktop entry's id, so docks show its icon.
    std::string appId = "org.velbo.Velbo";
    // The window's own icon (title bar, task switcher) when not empty: an SVG drawn as the window opens.
    std::string iconSvg;
    int width = 540, height = 960; // logical pixels
    bool fullscreen = false;
    std::string renderer; // "software", "opengl" or empty for the best that works
    bool fixedStep = false;
    bool hidden = false;               // no window on screen (benchmarks)
    int rasterThreads = 0;             // sprite rasters made on this many worker threads (0: at once, on use)
    double idleTick = 1.0;             // longest wait of a quiet screen whose tasks poll (seconds)
    GeometryStore* geometry = nullptr; // restores and saves size and position; null remembers nothing

    // A hidden software window at fixed steps: what tests and benchmarks draw into, the same
    // pixels on every machine and without a display.
    static WindowOptions Offscreen(int width, int height) {
        WindowOptions o;
        o.width = width;
        o.height = height;
        o.renderer = "software";
        o.fixedStep = true;
        o.hidden = true;
        return o;
    }
};

struct FrameStats {
    long frames = 0, drawn = 0, skipped = 0, waits = 0;
    long idleWaits = 0; // waits of a quiet screen whose tasks still ran
    // How the waits (of either kind) ended: an event arrived, or their time ran out.
    long inputWakes = 0, timerWakes = 0;
    // Pointer moves with no button held that arrived during a wait and were dropped unseen.
    long motionIgnored = 0;
};

class SdlWindow final : public Core::IPlatform {
  public:
    SdlWindow();
    ~SdlWindow() override;
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    bool Open(const WindowOptions& options, std::unique_ptr<SpriteSource> sprites, std::string& error);
    // The window icon is drawn on a worker thread from the second frame on (its drawing
    // starts the SVG library, too slow for the first frame) and set by the frame loop when ready.
    // FinishIcon draws it now if need be, waits for it and sets it.
    bool iconPending() const { return _icon != nullptr; }
    void FinishIcon();
    // Why the window icon was not set ("" when it was, is pending or none was asked); the window
    // works anyway.
    const std::string& iconError() const { return _iconError; }
    // Installs the input and render steps on the engine.
    void Attach(Core::Engine& engine) override;

    // One frame: pump events, run the engine frame, draw if changed.
    void RunFrame() override;
    // Frames until Quit or the close button. `beforeFrame` runs first each frame and keeps the loop
    // awake (scripts); `afterFrame` runs after each frame and lets it sleep (timers, measurements).
    void Run(const std::function<void()>& beforeFrame = {}, const std::function<void()>& afterFrame = {});
    void Quit() override { _quit = true; }
    // Off: Run starts the next frame at once instead of holding to 60 a second (a loading screen
    // whose frames each do a piece of work).
    void SetPaced(bool paced) { _paced = paced; }
    bool quitting() const override { return _quit; }
    Core::Vector2Int screenSize() const override;

    // The next frame is drawn whatever changed, and read into this PNG before it is presented.
    void RequestScreenshot(std::string path) { _screenshot = std::move(path); }
    // Answers the result of the last screenshot ("" when fine, else why it failed).
    const std::string& screenshotError() const { return _screenshotError; }
    bool ScreenshotPending() const { return !_screenshot.empty(); }
    void Redraw() { _scene->Invalidate(); }
    // Gives the window a new logical size (leaving fullscreen or maximised first), as a player's drag
    // would; the screens follow from the next frame. False with `error` when the window kept another
    // size.
    bool Resize(int width, int height, std::string& error);

    SDL_Window* window() const { return _window; }
    SDL_Renderer* renderer() const { return _renderer; }
    const std::string& rendererName() const { return _rendererName; }
    TextureCache& textures() { return *_textures; }
    TextRenderer& text() { return *_text; }
    SceneRenderer& scene() { return *_scene; }
    const FrameStats& stats() const { return _stats; }
    Core::Engine* engine() const { return _engine; }
    // Logical window size and the output pixels per logical pixel.
    int logicalWidth() const;
    int logicalHeight() const;
    float pixelScale() const;
    // Logical window point (y down) to camera screen pixels (y up) and back.
    Core::Vector2 ToScreen(float x, float y) const;
    Core::Vector2 ToLogical(Core::Vector2 screen) const;
    // Frames drawing nothing, with no input, before a screen whose tasks run may wait for input.
    static constexpr int QUIET_FRAMES = 15;

    // Busy: something runs that will change the screen without input.
    bool Busy() const;
    // Moving: a particle, animator or raster under way (tasks and sound left out).
    bool Moving() const;
    // Wall-clock time (Unix seconds) of the first present; negative until then.
    double firstPresent() const { return _firstPresent; }

  private:
    void Pump();
    void Render();
    void SaveGeometry();
    void StartIcon();
    void SetIconWhenReady(bool wait);
    void ToggleFullscreen();
    bool Present(bool drew);
    // Sleeps until an event is queued or ms have passed; true when an event ended it. Pointer moves
    // with no button held are dropped and the sleep goes on.
    bool WaitForEvent(int ms);
    bool WaitForAnyEvent(std::chrono::steady_clock::time_point end);

    WindowOptions _options;
    SDL_Window* _window = nullptr;
    SDL_Renderer* _renderer = nullptr;
    std::string _rendererName;
    std::unique_ptr<SpriteSource> _sprites;
    std::unique_ptr<TextureCache> _textures;
    std::unique_ptr<TextRenderer> _text;
    std::unique_ptr<SceneRenderer> _scene;
    Core::Engine* _engine = nullptr;
    bool _quit = false;
    bool _paced = true;
    bool _changed = true;
    int _quietFrames = 0; // frames running that drew nothing and saw no input
    bool _vsync = false;
    std::string _screenshot, _screenshotError, _iconError;
    struct PendingIcon;
    std::unique_ptr<PendingIcon> _icon;
    // Video drivers without a wait of their own (dummy, offscreen), where SDL's wait polls every
    // millisecond: events pushed by other threads wake this instead.
    struct EventWaker;
    std::unique_ptr<EventWaker> _waker;
    FrameStats _stats;
    Uint64 _lastTick = 0;
    double _firstPresent = -1.0;
};

// SDL's current video driver cannot show a window to a person (offscreen picked for want of a
// display), unless the environment asked for it.
bool NoDisplay(std::string& why);

} // namespace Velbo::Sdl
