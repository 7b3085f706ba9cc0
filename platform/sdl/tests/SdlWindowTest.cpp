#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/Input.h"
#include "core/ParticleSystem.h"
#include "core/Task.h"
#include "core/audio/AudioBackend.h"
#include "core/render/SpriteRenderer.h"
#include "platform/sdl/tests/SdlFixture.h"

namespace {

struct MemoryGeometry : Velbo::Sdl::GeometryStore {
    std::map<std::string, int> values;
    std::optional<int> GetInt(const char* key) override {
        auto it = values.find(key);
        return it == values.end() ? std::nullopt : std::optional<int>(it->second);
    }
    void SetInt(const char* key, int value) override { values[key] = value; }
};

Velbo::Sdl::WindowOptions Hidden() {
    Velbo::Sdl::WindowOptions o;
    o.renderer = "software";
    o.hidden = true;
    return o;
}

TEST(WindowGeometry, TheLastSizeIsRestoredAndImpossibleOnesAreNot) {
    MemoryGeometry store;
    Velbo::Sdl::WindowOptions o = Hidden();
    o.geometry = &store;
    {
        Velbo::Sdl::SdlWindow w;
        std::string error;
        ASSERT_TRUE(w.Open(o, std::make_unique<SdlTest::FlatColours>(), error)) << error;
        SDL_SetWindowSize(w.window(), 300, 420);
    } // closing saves
    EXPECT_EQ(store.values["window_width"], 300);
    EXPECT_EQ(store.values["window_height"], 420);
    {
        Velbo::Sdl::SdlWindow w;
        std::string error;
        ASSERT_TRUE(w.Open(o, std::make_unique<SdlTest::FlatColours>(), error)) << error;
        EXPECT_EQ(w.logicalWidth(), 300);
        EXPECT_EQ(w.logicalHeight(), 420);
    }
    store.values["window_width"] = 5; // a damaged value falls back to the default size
    Velbo::Sdl::SdlWindow w;
    std::string error;
    ASSERT_TRUE(w.Open(o, std::make_unique<SdlTest::FlatColours>(), error)) << error;
    EXPECT_EQ(w.logicalWidth(), 540);
    EXPECT_EQ(w.logicalHeight(), 960);
}

// Records what the window asks of the sound.
struct PauseProbe : Core::IAudioBackend {
    bool paused = false;
    int calls = 0;
    Core::VoiceId Play(std::string_view, bool, float) override { return 0; }
    void Stop(Core::VoiceId) override {}
    bool IsPlaying(Core::VoiceId) const override { return false; }
    void SetVolume(Core::VoiceId, float) override {}
    float ClipLength(std::string_view) const override { return 0.f; }
    std::vector<std::string> GroupClips(std::string_view) const override { return {}; }
    void PauseAll(bool p) override {
        paused = p;
        ++calls;
    }
    bool Paused() const override { return paused; }
    void SetMuted(bool) override {}
    bool Muted() const override { return false; }
};

TEST(WindowIcon, TheGamesIconIsSetAndABadOneIsNamedWithoutStoppingTheWindow) {
    const char* assets = std::getenv("VELBO_ASSETS_DIR");
    ASSERT_TRUE(assets) << "run through ctest, which names the assets";
    struct Case {
        const char* name;
        std::string svg, says;
        bool byFrames; // left to the frame loop rather than waited for
    };
    const Case cases[] = {
        {"the shipped icon", std::string(assets) + "/icon.svg", "", false},
        {"the shipped icon, set by the frames", std::string(assets) + "/icon.svg", "", true},
        {"none asked", "", "", false},
        {"a missing file", "/nonexistent/icon.svg", "/nonexistent/icon.svg", false},
    };
    for (const Case& c : cases) {
        Velbo::Sdl::SdlWindow window;
        Velbo::Sdl::WindowOptions o = Hidden();
        o.iconSvg = c.svg;
        std::string error;
        ASSERT_TRUE(window.Open(o, nullptr, error)) << c.name << ": " << error;
        Core::Engine engine;
        if (c.byFrames) {
            window.Attach(engine);
            for (int i = 0; i < 5000 && window.iconPending(); ++i) {
                window.RunFrame();
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        } else {
            window.FinishIcon();
        }
        EXPECT_FALSE(window.iconPending()) << c.name;
        if (c.says.empty())
            EXPECT_EQ(window.iconError(), "") << c.name;
        else
            EXPECT_NE(window.iconError().find(c.says), std::string::npos)
                << c.name << ": " << window.iconError();
    }
}

void PushWindowEvent(SDL_Window* w, Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(w);
    e.window.event = what;
    SDL_PushEvent(&e);
}

class Events : public SdlTest::Window {};

TEST_F(Events, FocusLossPausesSoundAndTheCloseButtonQuits) {
    auto probe = std::make_unique<PauseProbe>();
    PauseProbe* p = probe.get();
    Core::Audio::SetBackend(std::move(probe));
    PushWindowEvent(window.window(), SDL_WINDOWEVENT_FOCUS_LOST);
    window.RunFrame();
    EXPECT_TRUE(p->paused);
    PushWindowEvent(window.window(), SDL_WINDOWEVENT_FOCUS_GAINED);
    window.RunFrame();
    EXPECT_FALSE(p->paused);
    EXPECT_EQ(p->calls, 2);
    Core::Audio::SetBackend(nullptr);
    EXPECT_FALSE(window.quitting());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    window.RunFrame();
    EXPECT_TRUE(window.quitting());
}

void PushKeyDown(SDL_Window* w, SDL_Scancode sc, bool repeat, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.windowID = SDL_GetWindowID(w);
    e.key.state = SDL_PRESSED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.scancode = sc;
    e.key.keysym.mod = mod;
    SDL_PushEvent(&e);
}

TEST_F(Events, KeysArriveWithTheirShiftAndHeldEnterPressesOnce) {
    struct Case {
        const char* name;
        SDL_Scancode sc;
        bool repeat;
        Uint16 mod;
        const char* seen;
        bool back;
    };
    const Case cases[] = {
        {"return", SDL_SCANCODE_RETURN, false, KMOD_NONE, "enter", false},
        {"keypad enter", SDL_SCANCODE_KP_ENTER, false, KMOD_NONE, "enter", false},
        {"held return", SDL_SCANCODE_RETURN, true, KMOD_NONE, "", false},
        {"held space", SDL_SCANCODE_SPACE, true, KMOD_NONE, "", false},
        {"held down", SDL_SCANCODE_DOWN, true, KMOD_NONE, "down", false},
        {"tab", SDL_SCANCODE_TAB, false, KMOD_NONE, "tab", false},
        {"left shift tab", SDL_SCANCODE_TAB, false, KMOD_LSHIFT, "shift+tab", false},
        {"right shift tab", SDL_SCANCODE_TAB, false, KMOD_RSHIFT, "shift+tab", false},
        {"caps lock tab", SDL_SCANCODE_TAB, false, KMOD_CAPS, "tab", false},
        {"ctrl tab", SDL_SCANCODE_TAB, false, KMOD_LCTRL, "", false},
        {"alt tab", SDL_SCANCODE_TAB, false, KMOD_LALT, "", false},
        {"system key down", SDL_SCANCODE_DOWN, false, KMOD_LGUI, "", false},
        {"escape", SDL_SCANCODE_ESCAPE, false, KMOD_NONE, "", true},
        {"held escape", SDL_SCANCODE_ESCAPE, true, KMOD_NONE, "", false},
    };
    for (const Case& c : cases) {
        PushKeyDown(window.window(), c.sc, c.repeat, c.mod);
        window.RunFrame();
        EXPECT_EQ(SdlTest::KeysOf(engine.input()), c.seen) << c.name;
        EXPECT_EQ(engine.input().backPressed(), c.back) << c.name;
        window.RunFrame();
        EXPECT_EQ(SdlTest::KeysOf(engine.input()), "") << c.name << " lasted a second frame";
    }
}

TEST_F(Events, F11AndAltEnterSwitchTheFullScreenAndPressNothing) {
    auto full = [&] {
        return (SDL_GetWindowFlags(window.window()) &
                (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
    };
    ASSERT_FALSE(full());
    struct Case {
        const char* name;
        SDL_Scancode sc;
        bool repeat;
        Uint16 mod;
        bool fullAfter;
    };
    const Case cases[] = {
        {"F11", SDL_SCANCODE_F11, false, KMOD_NONE, true},
        {"F11 held", SDL_SCANCODE_F11, true, KMOD_NONE, true},
        {"alt enter", SDL_SCANCODE_RETURN, false, KMOD_RALT, false},
        {"alt keypad enter", SDL_SCANCODE_KP_ENTER, false, KMOD_LALT, true},
        {"F11 again", SDL_SCANCODE_F11, false, KMOD_NONE, false},
    };
    for (const Case& c : cases) {
        PushKeyDown(window.window(), c.sc, c.repeat, c.mod);
        window.RunFrame();
        EXPECT_EQ(SdlTest::KeysOf(engine.input()), "") << c.name;
        EXPECT_EQ(full(), c.fullAfter) << c.name;
    }
}

// A hidden 200 x 200 window over an engine whose root holds a camera of one world unit a pixel,
// (0, 0) at the bottom-left, as the draw tests see it.
class IdleLoop : public ::testing::Test {
  protected:
    void Open(double idleTick = 1.0) {
        Velbo::Sdl::WindowOptions o = Hidden();
        o.width = o.height = 200;
        o.idleTick = idleTick;
        std::string error;
        ASSERT_TRUE(window.Open(o, std::make_unique<SdlTest::FlatColours>(), error)) << error;
        window.Attach(engine);
        engine.AddRoot(&root);
        Core::Node* eye = root.CreateChild("camera");
        eye->localPosition = {100.f, 100.f, -10.f};
        auto* camera = eye->AddComponent<Core::Camera>();
        camera->orthographicSize = 100.f;
        camera->MakeMain();
    }

    Velbo::Sdl::SdlWindow window;
    Core::Engine engine;
    Core::Node root{"root"};
};

TEST_F(IdleLoop, SleepsOnlyOnceNothingRunsAndTheScreenStoppedChanging) {
    ASSERT_NO_FATAL_FAILURE(Open());
    engine.clock().SetFixedStep(true); // the effect lasts frames, not real time; the loop may still sleep
    auto* ps = root.CreateChild("fx")->AddComponent<Core::ParticleSystem>();
    ps->duration = 0.1f;
    ps->startLifetime = 0.1f;
    ps->burstCount = 5;
    ps->Play();
    long sleepsWhilePlaying = -1, frames = 0;
    // An event after every frame wakes any sleep at once, so the test takes no real time.
    window.Run({}, [&] {
        SDL_Event e{};
        e.type = SDL_USEREVENT;
        SDL_PushEvent(&e);
        if (ps->IsAlive()) sleepsWhilePlaying = window.stats().waits;
        if (++frames == 60) window.Quit();
    });
    EXPECT_EQ(frames, 60);
    EXPECT_EQ(sleepsWhilePlaying, 0);
    // Every frame once the effect is over, but the one that draws its end.
    EXPECT_GT(window.stats().waits, 40);
    EXPECT_LT(window.stats().drawn, 20);
}

} // namespace

namespace {
Core::Task PollEveryFrame(long& polls) {
    for (;;) {
        ++polls;
        co_await Core::NextFrame{};
    }
}
Core::Task AfterSeconds(float s, std::function<void()> then) {
    co_await Core::Seconds{s};
    then();
}
} // namespace

// A screen whose tasks only poll (the rules' falling loop, a hint timer) stops running frames once
// nothing changes, yet its timer ends on time and a click wakes it at once.
TEST_F(IdleLoop, PollingTasksWaitForTimersAndInputOnAQuietScreen) {
    using Clock = std::chrono::steady_clock;
    ASSERT_NO_FATAL_FAILURE(Open(5.0)); // long, so that only the timer and the click can end a wait
    auto* owner = root.AddComponent<Core::Component>();
    long polls = 0;
    owner->StartTask(PollEveryFrame(polls));
    const auto start = Clock::now();
    auto secondsSince = [](Clock::time_point t) {
        return std::chrono::duration<double>(Clock::now() - t).count();
    };
    double timerAt = -1.0;
    owner->StartTask(AfterSeconds(0.5f, [&] { timerAt = secondsSince(start); }));
    // A click from outside the loop, as a player's would come, once the screen has long been quiet.
    Clock::time_point clickedAt{};
    double clickSeen = -1.0;
    std::thread player([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(900));
        clickedAt = Clock::now();
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = e.button.y = 50;
        SDL_PushEvent(&e);
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    });
    window.Run({}, [&] {
        if (clickSeen < 0.0 && engine.input().touchBegan()) clickSeen = secondsSince(clickedAt);
        if (secondsSince(start) > 4.0) window.Quit(); // the quit event was lost
    });
    player.join();
    // A wait of seconds is due within the engine's tolerance of its end, and the loop's wait now
    // ends on time rather than up to a millisecond late.
    EXPECT_GE(timerAt, 0.5 - Core::detail::SECONDS_TOLERANCE);
    // Not at the next one-second tick nor at the end of a five-second wait; the slack is for a
    // loaded machine running the suite in parallel.
    EXPECT_LT(timerAt, 0.95);
    ASSERT_GE(clickSeen, 0.0);
    EXPECT_LT(clickSeen, 0.8); // well inside a full one-second wait
    // 1.3 s at 60 frames a second would be 78: quiet stretches ran no frames.
    EXPECT_LT(polls, 3 * Velbo::Sdl::SdlWindow::QUIET_FRAMES + 10);
    EXPECT_GE(window.stats().idleWaits, 2);
}

namespace {
// A quarter-second hint timer in small: after a first wait, a tick every `period` that calls
// `tick` with its number (1, 2, ...).
Core::Task Ticks(float first, float period, std::function<void(int)> tick) {
    co_await Core::Seconds{first};
    for (int n = 1;; ++n) {
        tick(n);
        co_await Core::Seconds{period};
    }
}
} // namespace

// A timer that wakes a quiet screen costs one frame: a tick that changes nothing draws nothing and
// the loop sleeps again at once; a tick that changes what is seen draws once.
TEST_F(IdleLoop, ATimerTickRunsOneFrameAndDrawsOnlyWhenItChangesTheScreen) {
    ASSERT_NO_FATAL_FAILURE(Open(5.0)); // only the timer wakes the loop
    Core::Node* cell = root.CreateChild("cell");
    cell->localPosition = {100.f, 100.f, 0.f};
    auto* look = cell->AddComponent<Core::SpriteRenderer>();
    look->sprite = "red";
    // Blue is on screen from the start, so the change needs no new raster.
    Core::Node* other = root.CreateChild("other");
    other->localPosition = {30.f, 30.f, 0.f};
    other->AddComponent<Core::SpriteRenderer>()->sprite = "blue";
    auto* owner = root.AddComponent<Core::Component>();
    int ticks = 0;
    // Ticks 1 and 2 set what is already shown; tick 3 changes it.
    owner->StartTask(Ticks(0.5f, 0.3f, [&](int n) {
        ticks = n;
        look->sprite = n == 3 ? "blue" : "red";
    }));
    struct Seen {
        long frames, drawn, wakes;
    };
    std::vector<Seen> afterTick;
    int seenTicks = 0;
    window.Run({}, [&] {
        if (ticks != seenTicks) {
            seenTicks = ticks;
            const Velbo::Sdl::FrameStats& st = window.stats();
            afterTick.push_back({st.frames, st.drawn, st.timerWakes});
        }
        if (ticks == 3 || window.stats().frames > 400) window.Quit();
    });
    ASSERT_EQ(afterTick.size(), 3u);
    EXPECT_EQ(afterTick[1].frames - afterTick[0].frames, 1) << "tick 2 ran its own frame only";
    EXPECT_EQ(afterTick[1].wakes - afterTick[0].wakes, 1);
    EXPECT_EQ(afterTick[1].drawn, afterTick[0].drawn) << "an unchanged tick draws nothing";
    EXPECT_EQ(afterTick[2].frames - afterTick[1].frames, 1);
    EXPECT_EQ(afterTick[2].drawn - afterTick[1].drawn, 1) << "the changed tick is drawn";
}

// SIGTERM becomes a quit event only when events are pumped: a long quiet wait still pumps, so the
// loop ends soon after the signal instead of at the end of its wait.
TEST_F(IdleLoop, ATerminationSignalEndsALongQuietWait) {
    using Clock = std::chrono::steady_clock;
    ASSERT_NO_FATAL_FAILURE(Open(30.0));
    struct sigaction current {};
    sigaction(SIGTERM, nullptr, &current);
    if (current.sa_handler == SIG_DFL) GTEST_SKIP() << "SDL left SIGTERM to the system here";
    long polls = 0;
    root.AddComponent<Core::Component>()->StartTask(PollEveryFrame(polls));
    Clock::time_point signalled{};
    std::thread killer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(700)); // the loop is asleep by then
        signalled = Clock::now();
        std::raise(SIGTERM);
    });
    window.Run();
    const double after = std::chrono::duration<double>(Clock::now() - signalled).count();
    killer.join();
    EXPECT_GE(window.stats().idleWaits, 1);
    EXPECT_LT(after, 3.0) << "ended by the wait's end, not by the signal";
}

// The mouse is a finger: moving it with no button held changes nothing, so a quiet screen stays
// asleep through it, while moves with the button held (a drag) run frames as any input does.
TEST_F(IdleLoop, APointerMovingWithNoButtonHeldRunsNoFrame) {
    using Clock = std::chrono::steady_clock;
    ASSERT_NO_FATAL_FAILURE(Open(5.0));
    long polls = 0;
    root.AddComponent<Core::Component>()->StartTask(PollEveryFrame(polls));
    const auto start = Clock::now();
    auto since = [&] { return std::chrono::duration<double>(Clock::now() - start).count(); };
    std::thread mouse([] {
        auto moves = [](int n, Uint32 buttons) {
            for (int i = 0; i < n; ++i) {
                SDL_Event e{};
                e.type = SDL_MOUSEMOTION;
                e.motion.state = buttons;
                e.motion.x = e.motion.y = 50 + i;
                SDL_PushEvent(&e);
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        };
        std::this_thread::sleep_for(std::chrono::milliseconds(500)); // the loop is asleep by then
        moves(30, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        moves(10, SDL_BUTTON_LMASK);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    });
    long idleMoveFrames = 0, dragFrames = 0;
    window.Run({}, [&] {
        const double t = since();
        if (t >= 0.55 && t < 1.1) ++idleMoveFrames;
        if (t >= 1.2 && t < 1.6) ++dragFrames;
        if (t > 5.0) window.Quit(); // the quit event was lost
    });
    mouse.join();
    EXPECT_LE(idleMoveFrames, 2);
    EXPECT_GE(window.stats().motionIgnored, 10);
    EXPECT_GE(dragFrames, 10);
}
