/*
 * Turns the command line into one run of the program. Options are parsed first, then the data
 * folder, art, window and sound are set up, and one of four screens is opened: a level, a
 * background, the gallery or the player's game. Taps from a script or a bot are converted to
 * window coordinates and pushed through the script driver as button events, the same way for both.
 * The frame loop then runs in one of three modes (script, screenshot, or open-ended with optional
 * measurements), and reports and files are written after it ends.
 */
#include "apps/game/GameMain.h"

#include <CLI/CLI.hpp>
#include <SDL.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "apps/game/BackgroundDemo.h"
#include "apps/game/FlowPlay.h"
#include "apps/game/Gallery.h"
#include "apps/game/LevelPlay.h"
#include "board/BoardGeometry.h"
#include "core/Engine.h"
#include "core/Node.h"
#include "core/audio/AudioBackend.h"
#include "economy/RateUsManager.h"
#include "level/ResourceStore.h"
#include "platform/sdl/ScriptDriver.h"
#include "platform/sdl/SdlWindow.h"
#include "storage/PreferenceStore.h"

#ifdef VELBO_HAVE_ART
#include "core/Theme.h"
#endif
#ifdef VELBO_HAVE_SDL_AUDIO
#include "platform/sdl/audio/SdlAudio.h"
#endif

namespace Velbo::Game {

namespace {

bool WriteFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // Flushing before the check brings out errors that buffering would hide, such as a full disk.
    // A file that could not be opened also ends here as false.
    return static_cast<bool>(out.flush());
}

// tap-cell X Y: a click on the centre of board cell (X, Y), y = 0 the bottom row.
void AddTapCellCommand(Velbo::Sdl::ScriptDriver& driver,
                       std::function<Core::Vector2(int, int)> cellToLogical) {
    using Sdl = Velbo::Sdl::ScriptDriver;
    // The entry gives the least and most number of arguments, a check that returns an error text
    // or an empty string, and a maker that turns the arguments into a step called until it reports
    // Done.
    driver.AddCommand("tap-cell", {2, 2,
                                   [](const std::vector<std::string>& a) -> std::string {
                                       for (const auto& v : a) {
                                           double n = 0;
                                           // Accepts only whole numbers inside the board: "2.5"
                                           // differs from its int value and is refused, as are
                                           // "-1" and BOARD_WIDTH itself. The step maker below
                                           // converts the same strings without a check of its own.
                                           if (!Sdl::ParseNumber(v, n) || n != static_cast<int>(n) || n < 0 ||
                                               n >= BOARD_WIDTH)
                                               return "\"" + v + "\" is not a board cell coordinate (0 to " +
                                                      std::to_string(BOARD_WIDTH - 1) + ")";
                                       }
                                       return {};
                                   },
                                   [cellToLogical](const std::vector<std::string>& a) -> Sdl::Step {
                                       const int x = std::stoi(a[0]), y = std::stoi(a[1]);
                                       bool down = false;
                                       // Takes two calls: the first presses and answers Running,
                                       // the second releases and answers Done. The lambda is
                                       // mutable because it remembers between the calls that the
                                       // button is down, and the position is worked out afresh
                                       // each time, so it follows a layout that changed in
                                       // between.
                                       return [=](Sdl& d, std::string&) mutable {
                                           const Core::Vector2 at = cellToLogical(x, y);
                                           d.PushButton(!down, at.x, at.y);
                                           if (down) return Sdl::Status::Done;
                                           down = true;
                                           return Sdl::Status::Running;
                                       };
                                   }});
}

} // namespace

namespace {

// Reads WxH and leaves w and h alone on failure. The fourth conversion is there to catch trailing
// text: "540x960" fills three fields and passes, "540x960px" fills four and "540x" two, so both
// are refused.
bool ParseSize(const std::string& s, int& w, int& h) {
    int a = 0, b = 0;
    char x = 0, extra = 0;
    if (std::sscanf(s.c_str(), "%d%c%d%c", &a, &x, &b, &extra) != 3 || (x != 'x' && x != 'X')) return false;
    if (a < 200 || b < 200 || a > 16384 || b > 16384) return false;
    w = a;
    h = b;
    return true;
}

// The window's size and place live in the preference store with the player's other settings.
class StoredGeometry final : public Velbo::Sdl::GeometryStore {
  public:
    std::optional<int> GetInt(const char* key) override {
        return Velbo::Storage::PreferenceStore::Default().GetInt(key);
    }
    void SetInt(const char* key, int value) override {
        Velbo::Storage::PreferenceStore::Default().SetInt(key, value);
    }
};

double ProcessCpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    // Adds user and system time over all threads of the process; the microsecond parts are divided
    // by 1e6 to give seconds.
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// The calling thread's CPU time: the frame loop's share, without the sound mixer's and SDL's threads.
double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

long PeakRssKib() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss; // kilobytes on Linux
}

} // namespace

// Returns 0 after a normal run, 2 for options that are refused after parsing, and 1 when something
// fails to open, run or be written. Parse errors return the code CLI11 chooses.
int GameMain(int argc, char** argv) {
    CLI::App app{"Velbo, a tap-to-blast puzzle game.\n"
                 "Without options it opens the window on the player's game at the highest level opened."};
    app.set_version_flag("--version", std::string("velbo ") + VELBO_VERSION);
    bool gallery = false, fullscreen = false, windowed = false, fixedStep = false;
    std::string size, renderer, script, screenshot;
    int frames = 1;
    bool stats = false;
    // A negative exitAfter means the option was not given, since 0 is a real request: quit after
    // the first presented frame.
    double exitAfter = -1.0, measureIdle = 0.0;
    int benchTaps = 0;
    bool exitWhenInteractive = false;
    int backgroundDemo = 0;
    int rasterThreads = -1;
    int level = 0;
    std::uint64_t seed = 0;
    std::string autoplay, record, endState, dataDir;
    app.add_flag("--gallery", gallery, "Open on the gallery of sprites, hints, text styles and particles");
    app.add_flag("--fullscreen", fullscreen, "Fill the screen");
    app.add_flag("--windowed", windowed, "Open in a window (the default)")->excludes("--fullscreen");
    app.add_option("--size", size,
                   "Window size in logical pixels, WxH (default 540x960, else the last size)");
    app.add_option("--renderer", renderer, "software or opengl (default: the accelerated one when it works)")
        ->check(CLI::IsMember({"software", "opengl"}));
    app.add_option(
           "--input-script", script,
           "Run the commands of FILE through the input path, then quit: click X Y, press X Y, release X Y, "
           "key NAME, tap-node PATH, expect-node PATH [SECONDS], expect-gone PATH [SECONDS], wait SECONDS, "
           "wait-frames N, resize W H, "
           "screenshot FILE, dump-scene, echo WORD, quit; in the player's game also tap-cell X Y and "
           "autoplay greedy|random|off")
        ->check(CLI::ExistingFile);
    app.add_flag("--fixed-step", fixedStep,
                 "Run every frame as exactly 1/60 s, as fast as the machine allows");
    app.add_option("--screenshot", screenshot, "Write frame N (see --frames) to this PNG, then quit");
    app.add_option("--frames", frames, "Frames to run before --screenshot (default 1)")
        ->check(CLI::PositiveNumber);
    app.add_option("--raster-threads", rasterThreads,
                   "Worker threads that rasterise sprites (0: on first use, at once)")
        ->check(CLI::Range(0, 16));
    app.add_flag("--stats", stats, "At exit print the first frame's Unix time, peak memory and frame counts");
    app.add_option("--exit-after", exitAfter,
                   "Quit after this many seconds (0: after the first presented frame)")
        ->check(CLI::NonNegativeNumber);
    app.add_option(
           "--measure-idle", measureIdle,
           "Let the screen settle for 3 s, then print the CPU time spent over this many seconds, and quit")
        ->check(CLI::PositiveNumber);
    app.add_option(
           "--bench-taps", benchTaps,
           "With --level and --autoplay: print the CPU time from the bot's first press until N board "
           "taps have settled (the level is played again from a new board as often as needed), and quit")
        ->check(CLI::Range(1, 10000));
    app.add_flag(
        "--exit-when-interactive", exitWhenInteractive,
        "Print the Unix time of the first frame in which the map's play button takes a tap, and quit "
        "(30 s at most)");
    app.add_option("--level", level, "Play level LEVEL of the shipped set directly, skipping the map")
        ->check(CLI::Range(1, 100000))
        ->excludes("--gallery");
    app.add_option("--seed", seed,
                   "Seed of the level's random numbers (default 1 with --level, else a new one each run)");
    app.add_option("--data", dataDir,
                   "Keep the player's progress and settings in this folder (default: $VELBO_DATA_DIR, else "
                   "$XDG_DATA_HOME/velbo)");
    app.add_option("--autoplay", autoplay, "Let a bot play the level through the mouse: greedy or random")
        ->check(CLI::IsMember({"greedy", "random"}))
        ->excludes("--gallery");
    // Recording is tied to --level because the taps are read from the directly opened level, which
    // the other screens do not have.
    app.add_option("--record", record, "At the end write the level's taps to FILE as a velbo-sim script")
        ->needs("--level");
    app.add_option("--end-state", endState,
                   "At the end write the level's state to FILE as velbo-sim's dump prints it")
        ->needs("--level");
    app.add_option("--background-demo", backgroundDemo, "Show only the board background of level LEVEL")
        ->check(CLI::Range(1, 99999))
        ->excludes("--gallery");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // --help and --version arrive here too: CLI11 throws for them, and exit prints their text
        // and returns 0.
        return app.exit(e);
    }

    // Comes before anything that reads preferences, so that the window's stored geometry is also
    // taken from the chosen folder.
    if (!dataDir.empty()) {
        std::error_code ec;
        const std::filesystem::path folder(dataDir);
        std::filesystem::create_directories(folder, ec);
        // The result is judged by whether a folder is there now, not by the error code.
        if (!std::filesystem::is_directory(folder)) {
            std::fprintf(stderr, "velbo: --data %s: not a folder that can be made or used\n",
                         dataDir.c_str());
            return 2;
        }
        // Changes only the folder; the file keeps its default name.
        Velbo::Storage::PreferenceStore::SetDefaultFile(
            folder / Velbo::Storage::PreferenceStore::DefaultFile().filename());
    }
    // Counting the option lets an explicit --seed 0 stand instead of being taken for "no seed".
    const bool seedGiven = seed != 0 || app.count("--seed") > 0;
    if (!seedGiven)
        seed = level > 0
                   ? 1
                   : static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());

    Velbo::Sdl::WindowOptions options;
    options.fullscreen = fullscreen;
    options.renderer = renderer;
    options.fixedStep = fixedStep;
    // Art streams in from worker threads, so the first frame does not wait for every sprite.
    options.rasterThreads = rasterThreads >= 0
                                ? rasterThreads
                                : std::clamp(static_cast<int>(std::thread::hardware_concurrency()) - 1, 1, 4);
    // Taking a screenshot counts as scripted too, so it does not depend on the size the player
    // last used.
    const bool scripted = !script.empty() || !screenshot.empty();
    if (!size.empty()) {
        if (!ParseSize(size, options.width, options.height)) {
            std::fprintf(stderr, "velbo: --size %s: expected WxH, each 200 to 16384 (e.g. 540x960)\n",
                         size.c_str());
            return 2;
        }
    }
    // Scripted runs are reproducible: the default size, nothing read from or written to the store.
    StoredGeometry stored;
    // An explicit --size also leaves the store out, so trying a size once does not replace the
    // remembered one.
    if (size.empty() && !scripted) options.geometry = &stored;
    // With a fixed step, frame N shows the same moment of the animation on a fast or slow machine:
    // frame 60 is one second in.
    if (!screenshot.empty()) options.fixedStep = true;

    const std::string assets = Velbo::ResourceStore::DefaultRoot().string();
    options.iconSvg = assets + "/icon.svg";
#ifdef VELBO_HAVE_ART
    {
        std::string error;
        // A theme that fails to load is reported and the run goes on.
        if (!Core::Theme::Instance().Load(assets, error))
            std::fprintf(stderr, "velbo: %s; sprites are drawn as placeholders\n", error.c_str());
    }
#endif

    Velbo::Sdl::SdlWindow window;
    std::string error;
    if (!window.Open(options, nullptr, error)) {
        std::fprintf(stderr, "velbo: %s\n", error.c_str());
        return 1;
    }
#ifdef VELBO_HAVE_SDL_AUDIO
    {
        // Sound is optional: a failure prints a line when there is a message, and the game starts
        // anyway.
        std::string audioError;
        if (auto backend = Velbo::CreateSdlAudioBackend(assets, audioError))
            Core::Audio::SetBackend(std::move(backend));
        else if (!audioError.empty())
            std::fprintf(stderr, "velbo: playing without sound: %s\n", audioError.c_str());
    }
#endif

    // The rate-us prompt's store page opens in the desktop's software centre (or whatever handles
    // the address); SDL hands it over without a shell.
    Velbo::RateUsManager::Instance().SetPageOpener([](const std::string& address) {
        if (SDL_OpenURL(address.c_str()) != 0)
            std::fprintf(stderr, "velbo: could not open %s: %s\n", address.c_str(), SDL_GetError());
    });

    // Declared after the window and before the screens. Locals are destroyed in reverse order, so
    // any screen still held goes before the engine, and the engine before the window.
    Core::Engine engine;
    window.Attach(engine);
    Core::Node root("gallery");
    std::unique_ptr<BackgroundDemo> demo;
    std::unique_ptr<LevelPlay> play;
    std::unique_ptr<FlowPlay> flow;
    // The first match wins: a level, then the background demo, then the player's game, with the
    // gallery as the last branch. The parser has already refused --gallery together with --level
    // or --background-demo.
    if (level > 0) {
        const Core::Vector2Int px = window.screenSize();
        // The screens are laid out in real pixels, which can be more than the logical size given
        // with --size.
        play = LevelPlay::Open(engine, level, seed, px.x, px.y, error);
        if (!play) {
            std::fprintf(stderr, "velbo: %s\n", error.c_str());
            return 1;
        }
    } else if (backgroundDemo > 0) {
        const Core::Vector2Int px = window.screenSize();
        demo = BackgroundDemo::ForLevel(engine, backgroundDemo, px.x, px.y, error);
        if (!demo) {
            std::fprintf(stderr, "velbo: %s\n", error.c_str());
            return 1;
        }
    } else if (!gallery) {
        const Core::Vector2Int px = window.screenSize();
        flow = FlowPlay::Open(engine, px.x, px.y, seed);
    } else {
        // The gallery's root is a local of this function; the gallery reads the window's logical
        // size through the callback, so a resize reaches it without an event.
        engine.AddRoot(&root);
        root.AddComponent<MBGallery>([&window] {
            return Core::Vector2{static_cast<float>(window.logicalWidth()),
                                 static_cast<float>(window.logicalHeight())};
        });
    }
    // The boot screen's frames each run one start-up step: they follow each other at once rather
    // than at 60 a second, so the map is up sooner.
    if (flow) engine.AddLateWork([&] { window.SetPaced(!flow || flow->InMainScene()); });
    // Back leaves the top screen: the gallery, or the game (its progress is already stored).
    engine.AddLateWork([&] {
        if (play) {
            // The level's own back key opens its settings; their "back" leaves.
            if (play->QuitAsked()) window.Quit();
        } else if (!flow && engine.input().backPressed()) {
            // In the player's game the back key belongs to the screens and popups.
            window.Quit();
        }
    });

    Velbo::Sdl::ScriptDriver driver(window);
    // Screen pixels (origin bottom-left) to the window's logical pixels (origin top-left).
    auto toLogical = [&window](Core::Vector2 screen) {
        // Scales each axis and turns y over. With 1080x1920 pixels shown as 540x960 logical ones,
        // the screen point (100, 1900) becomes (50, 10): 20 pixels below the top edge is 10
        // logical ones. The size is read on each call, so the result stays right after a resize.
        const Core::Vector2Int px = window.screenSize();
        return Core::Vector2{screen.x * static_cast<float>(window.logicalWidth()) / static_cast<float>(px.x),
                             (static_cast<float>(px.y) - screen.y) *
                                 static_cast<float>(window.logicalHeight()) / static_cast<float>(px.y)};
    };
    // An empty option also gives GREEDY here, but the kind is used only when --autoplay was given.
    const BoardBot::Kind botKind = autoplay == "random" ? BoardBot::Kind::RANDOM : BoardBot::Kind::GREEDY;
    if (play) {
        // The cell is looked up when the tap runs, not when the script is read, so it uses the
        // layout of that moment.
        AddTapCellCommand(driver, [&](int x, int y) { return toLogical(play->CellScreenPoint(x, y)); });
        if (!autoplay.empty()) play->SetAutoplay(botKind);
    }
    if (flow) {
        AddTapCellCommand(driver, [&](int x, int y) { return toLogical(flow->CellScreenPoint(x, y)); });
        if (!autoplay.empty()) flow->SetAutoplay(botKind);
        // autoplay greedy|random|off: a script hands the board to the bot for a stretch, so a tour
        // can play a level out without knowing its cells.
        using Sdl = Velbo::Sdl::ScriptDriver;
        driver.AddCommand("autoplay", {1, 1,
                                       [](const std::vector<std::string>& a) -> std::string {
                                           if (a[0] == "greedy" || a[0] == "random" || a[0] == "off")
                                               return {};
                                           return "autoplay: \"" + a[0] + "\" is not greedy, random or off";
                                       },
                                       [&](const std::vector<std::string>& a) -> Sdl::Step {
                                           // Copied because the step runs later, when the argument
                                           // list may be gone; the flow and the autoplay text are
                                           // reached by reference, as they belong to GameMain.
                                           const std::string kind = a[0];
                                           return [&, kind](Sdl&, std::string&) {
                                               if (kind == "off") {
                                                   flow->StopAutoplay();
                                                   autoplay.clear();
                                               } else {
                                                   // The text is also the switch that autoplayStep
                                                   // tests, so it has to change together with the bot.
                                                   // Setting only one of them would leave the bot
                                                   // unasked.
                                                   autoplay = kind;
                                                   // This makes a new bot from the run's seed, so its
                                                   // random choices begin again even if the same kind
                                                   // was already playing.
                                                   flow->SetAutoplay(kind == "random"
                                                                         ? BoardBot::Kind::RANDOM
                                                                         : BoardBot::Kind::GREEDY);
                                               }
                                               return Sdl::Status::Done;
                                           };
                                       }});
    }
    if (benchTaps > 0 && (!play || autoplay.empty())) {
        std::fprintf(stderr, "velbo: --bench-taps needs --level and --autoplay\n");
        return 2;
    }
    // --bench-taps: the CPU of the frames that took a board tap (the tap's rules, the scene work it
    // starts and that frame's drawing), and of everything from the first press until the last
    // tap's board settled (every animation frame included). The level is played again from a new
    // board when it ends first.
    int tapsBefore = 0, plays = 1, lastTaps = 0;
    // Negative values mean "not yet": there is no earlier frame to compare with, and no press has
    // been made.
    double lastCpu = -1.0, tapFramesCpu = 0.0, cpuFrom = -1.0;
    // Called once before each frame, so the CPU time since the previous call covers the frame in
    // between. When the tap count has risen since then, that frame took a tap and its time is
    // added to tapFramesCpu.
    auto benchStep = [&](bool pressing) {
        const double now = ProcessCpuSeconds();
        // Taps of finished plays and of the present one together. If the first play ended after 12
        // taps and 20 are wanted, the second has to supply 8.
        const int taps = tapsBefore + play->TapsInLevel();
        if (lastCpu >= 0.0 && taps > lastTaps) tapFramesCpu += now - lastCpu;
        // Set once, at the first press, so loading and the level's entrance are left out of the
        // total.
        if (cpuFrom < 0.0 && pressing) cpuFrom = now;
        lastCpu = now;
        lastTaps = taps;
        // Enough taps alone do not end the run: the board must have settled, or the level be over,
        // so that the last tap's animations are paid for as well.
        if (taps >= benchTaps && (play->BoardQuiet() || play->Ended() || play->RulesLost())) {
            std::printf("taps-cpu-ms %.1f in the %d frames that took a tap; %.1f from the first press until "
                        "the board settled; %d plays\n",
                        tapFramesCpu * 1000.0, taps, (now - cpuFrom) * 1000.0, plays);
            std::fflush(stdout);
            window.Quit();
        } else if (play->Ended() || play->RulesLost()) {
            // Carries the count over before the new board starts its own, and lastTaps is set to
            // match, so that the first frame of the new play is not taken for one with a tap.
            tapsBefore = taps;
            ++plays;
            play->Replay();
            lastTaps = tapsBefore;
        }
    };
    int framesAfterEnd = 0;
    // Asks whichever screen is open for a press, pushes it, and then decides whether the run is
    // over. The gallery and the background demo have no bot, so they give no press.
    auto autoplayStep = [&] {
        if (autoplay.empty()) return;
        std::optional<BoardBot::Press> press = play   ? play->NextPress()
                                               : flow ? flow->NextPress()
                                                      : std::nullopt;
        if (press) {
            // The bot answers in screen pixels from the bottom-left, while the driver takes
            // logical pixels from the top-left.
            const Core::Vector2 at = toLogical(press->screen);
            driver.PushButton(press->down, at.x, at.y);
        }
        // A benchmark decides its own end and replays levels that finish early, so the countdown
        // below must not run.
        if (benchTaps > 0) {
            benchStep(press && press->down);
            return;
        }
        // A played-out level stays on screen a moment, then the run ends.
        // A lost level waits on its card for a player; the bot does not buy moves.
        const bool ended = play ? (play->Ended() || play->RulesLost()) : (flow && flow->LevelsEnded() > 0);
        // Quits on the 91st frame after the end, about a second and a half at 60 frames a second.
        // With a script the run goes on, because the script decides when to stop.
        if (ended && ++framesAfterEnd > 90 && script.empty()) window.Quit();
    };

    int code = 0;
    if (!script.empty()) {
        if (!driver.Load(script, error)) {
            std::fprintf(stderr, "velbo: %s\n", error.c_str());
            return 1;
        }
        // The script goes first, so an autoplay command that runs in this step already counts for
        // the bot in the same frame.
        window.Run([&] {
            driver.BeforeFrame();
            autoplayStep();
        });
        if (driver.failed()) {
            std::fprintf(stderr, "velbo: %s\n", driver.error().c_str());
            code = 1;
        }
    } else if (!screenshot.empty()) {
        // Runs one frame fewer than asked, because the request has to be made before the frame it
        // captures. With --frames 3 two plain frames run here and the third is written.
        for (int i = 1; i < frames && !window.quitting(); ++i)
            window.RunFrame();
        window.RequestScreenshot(screenshot);
        window.RunFrame();
        if (!window.screenshotError().empty()) {
            std::fprintf(stderr, "velbo: %s\n", window.screenshotError().c_str());
            code = 1;
        }
    } else {
        // A steady clock, so a change of the system's time during the run does not disturb the
        // time limits.
        const auto started = std::chrono::steady_clock::now();
        auto seconds = [&] {
            return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        };
        double idleFrom = -1.0, idleCpu = 0.0, idleLoopCpu = 0.0;
        Sdl::FrameStats idleStats;
        // Only autoplay needs a step before every frame; without it the loop may sleep when idle.
        const std::function<void()> before =
            autoplay.empty() ? std::function<void()>() : std::function<void()>(autoplayStep);
        // The second callback holds the checks that can end an open-ended run. They are
        // independent of each other, so with several options given the first one satisfied quits.
        window.Run(before, [&] {
            if (exitWhenInteractive) {
                if (flow && flow->MapTakesPlayTap()) {
                    // Wall-clock time since the Unix epoch, so that another process can subtract
                    // the moment it started the program.
                    const double unix =
                        std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch())
                            .count();
                    std::printf("interactive-unix %.6f\n", unix);
                    std::fflush(stdout);
                    window.Quit();
                } else if (seconds() > 30.0) {
                    // Gives up with code 1. The limit also ends runs that show no map at all, such
                    // as the gallery, where flow is null.
                    std::fprintf(stderr, "velbo: the map took no tap within 30 s\n");
                    code = 1;
                    window.Quit();
                }
            }
            // A limit of 0 waits until a frame has really been presented, not just run. The
            // default of -1 meets neither this test nor the next.
            if (exitAfter == 0.0 && window.firstPresent() >= 0.0) window.Quit();
            if (exitAfter > 0.0 && seconds() >= exitAfter) window.Quit();
            if (measureIdle > 0.0) {
                // After 3 seconds the counters are noted once as the starting point; the later
                // branch subtracts them, so start-up work is not part of the figures. A
                // measurement of 5 seconds therefore ends about 8 seconds into the run.
                if (idleFrom < 0.0 && seconds() >= 3.0) {
                    idleFrom = seconds();
                    idleCpu = ProcessCpuSeconds();
                    idleLoopCpu = ThreadCpuSeconds();
                    // A copy, unlike the reference taken below: these are the old values to
                    // subtract.
                    idleStats = window.stats();
                } else if (idleFrom >= 0.0 && seconds() - idleFrom >= measureIdle) {
                    const Sdl::FrameStats& now = window.stats();
                    // Read before anything is printed, so that the printing does not count as the
                    // loop's own work.
                    const double loopMs = (ThreadCpuSeconds() - idleLoopCpu) * 1000.0;
                    const long input = now.inputWakes - idleStats.inputWakes;
                    const long timer = now.timerWakes - idleStats.timerWakes;
                    const long frames = now.frames - idleStats.frames;
                    // The CPU time here is that of the whole process, while the next line gives
                    // the frame loop's thread alone; the difference is what other threads spent.
                    std::printf("idle-cpu-ms %.2f over %.2f s (frames drawn %ld, skipped %ld, sleeps %ld)\n",
                                (ProcessCpuSeconds() - idleCpu) * 1000.0, seconds() - idleFrom,
                                now.drawn - idleStats.drawn, now.skipped - idleStats.skipped,
                                now.waits + now.idleWaits - idleStats.waits - idleStats.idleWaits);
                    // The last figure is the average cost of a wake: 40 ms over 20 wakes is 2 ms.
                    // With no wakes it prints 0 instead of dividing by zero.
                    std::printf(
                        "idle-loop-cpu-ms %.2f (the frame loop's thread); wakes %ld (%ld by input, %ld "
                        "by timers), frames run %ld, %.3f ms of the loop a wake\n",
                        loopMs, input + timer, input, timer, frames,
                        input + timer > 0 ? loopMs / static_cast<double>(input + timer) : 0.0);
                    window.Quit();
                }
            }
        });
    }
    // Comes after the loop, so the peak memory and the counters cover the whole run, whichever
    // mode it ran in.
    if (stats) {
        std::printf("first-present-unix %.6f\n", window.firstPresent());
        std::printf("peak-rss-kib %ld\n", PeakRssKib());
        const Sdl::FrameStats& st = window.stats();
        std::printf("frames %ld drawn %ld skipped %ld sleeps %ld idle-sleeps %ld wakes-by-input %ld "
                    "wakes-by-timer %ld\n",
                    st.frames, st.drawn, st.skipped, st.waits, st.idleWaits, st.inputWakes, st.timerWakes);
        std::fflush(stdout);
    }
    if (flow) std::printf("%s\n", flow->Summary().c_str());
    if (play) {
        std::printf("%s\n", play->Summary().c_str());
        // The file is written even when a script has failed, which leaves the taps up to that
        // point for study. Without the option the test stops at the empty name and nothing is
        // written.
        if (!record.empty() && !WriteFile(record, play->RecordedScript())) {
            std::fprintf(stderr, "velbo: --record %s: cannot write the file\n", record.c_str());
            code = 1;
        }
        // A failed write changes the exit code but does not stop the clean-up below.
        if (!endState.empty() && !WriteFile(endState, play->EndState() + "\n")) {
            std::fprintf(stderr, "velbo: --end-state %s: cannot write the file\n", endState.c_str());
            code = 1;
        }
    }
    play.reset(); // the level leaves before the sound back end goes
    // The game's scenes also go before the sound back end is removed.
    flow.reset();
    // Removes the back end while the window is still open, as the window is destroyed only when
    // this function returns.
    Core::Audio::SetBackend(nullptr);
    return code;
}

} // namespace Velbo::Game
