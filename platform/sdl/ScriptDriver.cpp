/*
 * Plays a text script against the window, a little at a time, from calls to BeforeFrame. LoadText
 * splits the text into lines, checks them against the command table and stores them, so a command
 * has to be added before a script that uses it is loaded. BeforeFrame makes a Step from the next
 * line and calls it once per frame until it reports Done or Failed; what a Step has to remember
 * between calls lives in its own captures. Clicks and keys go in through SDL's event queue. The
 * end of the script and the first failure both quit the window.
 */
#include "platform/sdl/ScriptDriver.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "core/BoxCollider2D.h"
#include "core/Camera.h"
#include "core/Node.h"
#include "core/Time.h"
#include "core/render/Renderer.h"
#include "core/render/SpriteRenderer.h"
#include "core/widgets/Button.h"
#include "core/widgets/Graphic.h"
#include "core/widgets/RectTransform.h"
#include "platform/sdl/KeyMap.h"
#include "platform/sdl/SdlWindow.h"

namespace Velbo::Sdl {

namespace {

// Returns the complaint about the first bad argument; an empty string means they all passed.
std::string CheckNumbers(const std::vector<std::string>& args, bool nonNegative) {
    for (const std::string& a : args) {
        double v = 0;
        if (!ScriptDriver::ParseNumber(a, v)) return "\"" + a + "\" is not a number";
        if (nonNegative && v < 0) return "\"" + a + "\" is negative";
    }
    return {};
}

// Builds the path from the node upwards, root first, in the same slash form FindActive takes.
std::string PathOf(const Core::Node& n) {
    std::string p = n.name();
    for (const Core::Node* q = n.parent(); q; q = q->parent())
        p = q->name() + "/" + p;
    return p;
}

} // namespace

// The whole string has to be used up, so "12px" is refused, and "inf" and "nan", which strtod
// reads, fail the finite test. `out` may be written even when the result is false.
bool ScriptDriver::ParseNumber(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return end && *end == '\0' && std::isfinite(out);
}

ScriptDriver::ScriptDriver(SdlWindow& window) : _window(window) {
    AddBuiltins();
}

void ScriptDriver::AddCommand(const std::string& name, Command command) {
    // A second command of the same name replaces the first, so a built-in can be overridden after
    // construction.
    _commands[name] = std::move(command);
}

double ScriptDriver::Now() const {
    return Core::Time::realtimeSinceStartup();
}

// Moves the pointer first and then changes the button, so whatever is under the point is known
// before the press or release arrives.
void ScriptDriver::PushButton(bool down, float x, float y) {
    SDL_Event e{};
    const Uint32 id = SDL_GetWindowID(_window.window());
    const int ix = static_cast<int>(std::lround(x)), iy = static_cast<int>(std::lround(y));
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = id;
    e.motion.x = ix;
    e.motion.y = iy;
    // The motion comes before the button change: nothing is held yet on a press, and the left
    // button is still held on a release.
    e.motion.state = down ? 0 : SDL_BUTTON_LMASK;
    SDL_PushEvent(&e);
    // SDL_Event is a union, so the motion fields would otherwise show through in the button event.
    e = SDL_Event{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = id;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = ix;
    e.button.y = iy;
    SDL_PushEvent(&e);
}

// Queues the complete stroke in one call. Pushed events do not alter the state
// SDL_GetKeyboardState reports, so code that polls the keyboard does not see them.
void ScriptDriver::PushKey(int scancode, bool shift) {
    const Uint16 mod = shift ? KMOD_LSHIFT : KMOD_NONE;
    auto push = [&](SDL_Scancode sc, bool down, Uint16 m) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.windowID = SDL_GetWindowID(_window.window());
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.scancode = sc;
        // The key code follows from the scancode under the current keyboard layout.
        e.key.keysym.sym = SDL_GetKeyFromScancode(sc);
        e.key.keysym.mod = m;
        SDL_PushEvent(&e);
    };
    // As a keyboard sends it: Shift goes down first and up last.
    if (shift) push(SDL_SCANCODE_LSHIFT, true, mod);
    push(static_cast<SDL_Scancode>(scancode), true, mod);
    push(static_cast<SDL_Scancode>(scancode), false, mod);
    if (shift) push(SDL_SCANCODE_LSHIFT, false, KMOD_NONE);
}

Core::Node* ScriptDriver::FindActive(const std::string& path) const {
    const Core::Engine* engine = _window.engine();
    if (!engine || path.empty()) return nullptr;
    const size_t slash = path.find('/');
    // Without a slash, find gives npos and `first` is the whole path.
    const std::string first = path.substr(0, slash);
    Core::Node* found = nullptr;
    for (Core::Node* r : engine->roots()) {
        // A node with a parent is reached through that parent.
        if (r->parent()) continue;
        // A path may begin with the root's own name or just below it. "Menu/Play" is first read as
        // root Menu with Play under it; if that finds nothing, as Menu/Play below the root,
        // whatever the root is called.
        if (r->name() == first) found = slash == std::string::npos ? r : r->Find(path.substr(slash + 1));
        if (!found) found = r->Find(path);
        // An inactive match does not end the search: a later root may have an active node at the
        // same path. The first active one in root order wins.
        if (found && found->activeInHierarchy()) return found;
        found = nullptr;
    }
    return nullptr;
}

// Gives x, y, width and height in the window's logical units, the ones PushButton is given. The
// first source present decides: RectTransform, then collider, then a sprite with a size. `out` is
// left alone when the result is false.
bool ScriptDriver::ScreenRect(const Core::Node& node, float out[4]) const {
    Core::Camera* cam = Core::Camera::main();
    if (!cam) return false;
    const Core::Vector2Int px = _window.screenSize(); // the camera may not have drawn yet
    cam->SetScreenSize(px.x, px.y);
    Core::Vector3 c[4];
    if (const auto* rt = node.GetComponent<Core::RectTransform>())
        rt->GetWorldCorners(c);
    else if (const auto* box = node.GetComponent<Core::BoxCollider2D>())
        box->GetWorldCorners(c);
    else if (const auto* sr = node.GetComponent<Core::SpriteRenderer>();
             sr && !(sr->size == Core::Vector2{})) {
        // The sprite's size is spread evenly around the node's origin, then carried into the world
        // by the node's own transform.
        const float hx = sr->size.x * 0.5f, hy = sr->size.y * 0.5f;
        c[0] = node.TransformPoint({-hx, -hy, 0.f});
        c[1] = node.TransformPoint({-hx, hy, 0.f});
        c[2] = node.TransformPoint({hx, hy, 0.f});
        c[3] = node.TransformPoint({hx, -hy, 0.f});
    } else {
        return false;
    }
    // Start values beyond any screen position, so the first corner replaces them all. Taking the
    // smallest and largest makes the order of the corners and the direction of y irrelevant, and a
    // turned node gets the upright box around it: corners from x 40 to 140 and y 260 to 300 give
    // 40, 260, 100, 40.
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (const Core::Vector3& w : c) {
        const Core::Vector3 s = cam->WorldToScreenPoint(w);
        const Core::Vector2 l = _window.ToLogical({s.x, s.y});
        x0 = std::min(x0, l.x);
        x1 = std::max(x1, l.x);
        y0 = std::min(y0, l.y);
        y1 = std::max(y1, l.y);
    }
    out[0] = x0;
    out[1] = y0;
    out[2] = x1 - x0;
    out[3] = y1 - y0;
    return true;
}

// Writes one JSON object per line, a parent before its children.
void ScriptDriver::DumpScene(std::FILE* out) const {
    const Core::Engine* engine = _window.engine();
    if (!engine) return;
    // A std::function, because the lambda has to call itself by name.
    std::function<void(const Core::Node&)> walk = [&](const Core::Node& n) {
        // Testing the node's own flag is enough: the walk starts at the roots and never goes below
        // an inactive node.
        if (!n.activeSelf()) return;
        // The ordered kind keeps the keys in the order they are set here, so the path comes first
        // on the line.
        nlohmann::ordered_json j;
        j["path"] = PathOf(n);
        std::string kind = "node";
        std::string sprite, text;
        for (const auto& c : n.components()) {
            if (!c->enabled()) continue;
            // The first enabled renderer names the kind, while for sprite and text the last
            // enabled component that has one wins.
            if (const auto* r = dynamic_cast<const Core::Renderer*>(c.get()); r && kind == "node")
                kind = Core::RenderKindName(r->kind());
            if (const auto* sr = dynamic_cast<const Core::SpriteRenderer*>(c.get())) sprite = sr->sprite;
            if (const auto* im = dynamic_cast<const Core::UIImage*>(c.get())) sprite = im->sprite;
            if (const auto* t = dynamic_cast<const Core::Text*>(c.get())) text = t->text;
        }
        // A button is reported as such even when it also draws something; a camera only when no
        // renderer has given the node a kind.
        if (const auto* b = n.GetComponent<Core::Button>(); b && b->enabled())
            kind = "button";
        else if (kind == "node" && n.GetComponent<Core::Camera>())
            kind = "camera";
        j["kind"] = kind;
        float r[4];
        // Rounded as a double, so that 12.34 prints as 12.3 and not with the long tail of a float.
        auto tenth = [](float v) { return std::round(static_cast<double>(v) * 10.0) / 10.0; };
        if (ScreenRect(n, r))
            j["rect"] = {tenth(r[0]), tenth(r[1]), tenth(r[2]), tenth(r[3])};
        else
            j["rect"] = nullptr;
        if (!sprite.empty()) j["sprite"] = sprite;
        if (!text.empty()) j["text"] = text;
        std::fprintf(out, "%s\n", j.dump().c_str());
        for (const Core::Node* ch : n.children())
            walk(*ch);
    };
    for (const Core::Node* r : engine->roots())
        if (!r->parent()) walk(*r);
    // Lets a program reading through a pipe see the dump now, not when the buffer fills.
    std::fflush(out);
}

// Each entry gives the least and greatest number of arguments, a check and a maker. The check runs
// while the script loads, the maker when its line is reached, so makers parse numbers again
// without testing the result. A null check accepts any words of the right count.
void ScriptDriver::AddBuiltins() {
    auto numbers = [](bool nonNegative) {
        return [nonNegative](const std::vector<std::string>& a) { return CheckNumbers(a, nonNegative); };
    };
    auto xy = [](const std::vector<std::string>& a) {
        double x = 0, y = 0;
        ParseNumber(a[0], x);
        ParseNumber(a[1], y);
        return std::pair<float, float>{static_cast<float>(x), static_cast<float>(y)};
    };
    // A click: press now, release on the next frame at the same point; the next command starts once
    // that frame has handled the release.
    auto clickAt = [](float x, float y) -> Step {
        // Shared, because the Step's captures are const and a copy of the Step must go on with the
        // same count. Call 0 presses, call 1 releases, call 2 is Done.
        auto frame = std::make_shared<int>(0);
        return [=](ScriptDriver& d, std::string&) {
            const int f = (*frame)++;
            if (f < 2) d.PushButton(f == 0, x, y);
            return f < 2 ? Status::Running : Status::Done;
        };
    };
    AddCommand("click", {2, 2, numbers(true), [=](const auto& a) {
                             auto [x, y] = xy(a);
                             return clickAt(x, y);
                         }});
    for (const bool down : {true, false})
        AddCommand(down ? "press" : "release", {2, 2, numbers(true), [=](const auto& a) -> Step {
                                                    // A pair, not a binding: clang 14 cannot capture a
                                                    // binding.
                                                    const auto at = xy(a);
                                                    // Done at once, so the next command runs within the
                                                    // same frame. For a button held over frames, put a
                                                    // wait between press and release.
                                                    return [=](ScriptDriver& d, std::string&) {
                                                        d.PushButton(down, at.first, at.second);
                                                        return Status::Done;
                                                    };
                                                }});
    // A key goes down and up in one frame; the next command starts a frame later, so every key is
    // seen in a frame of its own.
    AddCommand("key", {1, 1,
                       [](const auto& a) -> std::string {
                           // Parsed here for the message alone; the maker parses the same word
                           // again for the key.
                           ScriptKey k;
                           std::string why;
                           return ParseScriptKey(a[0], k, why) ? std::string() : why;
                       },
                       [](const auto& a) -> Step {
                           ScriptKey k;
                           std::string why;
                           ParseScriptKey(a[0], k, why);
                           auto pushed = std::make_shared<bool>(false);
                           return [=](ScriptDriver& d, std::string&) {
                               // The second call, a frame after the push, ends the command.
                               if (*pushed) return Status::Done;
                               *pushed = true;
                               d.PushKey(k.scancode, k.shift);
                               return Status::Running;
                           };
                       }});
    AddCommand("tap-node", {1, 1, nullptr, [=](const auto& a) -> Step {
                                // The node is looked up when the step first runs, not at load, so
                                // earlier commands may create or show it. It does not wait for the
                                // node; put expect-node before it for that.
                                const std::string path = a[0];
                                Step inner;
                                return [=](ScriptDriver& d, std::string& error) mutable {
                                    // Set up once: the release goes to the point of the press even
                                    // if the node has moved or vanished in between.
                                    if (!inner) {
                                        Core::Node* n = d.FindActive(path);
                                        float r[4];
                                        if (!n) {
                                            error = "tap-node: no active node \"" + path + "\"";
                                            return Status::Failed;
                                        }
                                        if (!d.ScreenRect(*n, r)) {
                                            error = "tap-node: \"" + path +
                                                    "\" has no rectangle, collider or sized sprite";
                                            return Status::Failed;
                                        }
                                        // The middle of the rectangle: 40, 260, 100, 40 is clicked
                                        // at 90, 280.
                                        inner = clickAt(r[0] + r[2] * 0.5f, r[1] + r[3] * 0.5f);
                                    }
                                    return inner(d, error);
                                };
                            }});
    // expect-node waits until something is active at the path; expect-gone until nothing is (a banner
    // gone, a popup closed).
    const auto waitForNode = [](bool wantActive) {
        return [wantActive](const auto& a) -> Step {
            const std::string path = a[0];
            // Without a second argument the limit is 0, so the state has to hold at the first
            // look.
            double seconds = 0;
            if (a.size() > 1) ParseNumber(a[1], seconds);
            auto start = std::make_shared<double>(-1.0);
            return [=](ScriptDriver& d, std::string& error) {
                // -1 stands for not started; the time counts from the first call.
                if (*start < 0) *start = d.Now();
                // Tested before the time limit, so a state reached on the very last frame still
                // passes.
                if ((d.FindActive(path) != nullptr) == wantActive) return Status::Done;
                if (d.Now() - *start >= seconds) {
                    char buf[64];
                    std::snprintf(buf, sizeof buf, "%g", seconds);
                    error = wantActive ? "expect-node: \"" + path + "\" is not active after " + buf + " s"
                                       : "expect-gone: \"" + path + "\" is still active after " + buf + " s";
                    return Status::Failed;
                }
                return Status::Running;
            };
        };
    };
    const auto optionalSeconds = [](const auto& a) {
        // Leaves the path unchecked: whether a node exists can be told only while the script runs.
        return a.size() > 1 ? CheckNumbers({a[1]}, true) : std::string();
    };
    AddCommand("expect-node", {1, 2, optionalSeconds, waitForNode(true)});
    AddCommand("expect-gone", {1, 2, optionalSeconds, waitForNode(false)});
    AddCommand("wait", {1, 1, numbers(true), [](const auto& a) -> Step {
                            double seconds = 0;
                            ParseNumber(a[0], seconds);
                            auto start = std::make_shared<double>(-1.0);
                            return [=](ScriptDriver& d, std::string&) {
                                // Thirty steps of 1/60 s may add up to slightly less than 0.5; the
                                // slack of about 0.008 s makes up for it. "wait 0" is Done on its
                                // first call.
                                if (*start < 0) *start = d.Now();
                                // Half a frame of slack so "wait 0.5" is 30 fixed frames, not 31.
                                return d.Now() - *start + 0.5 / 60.0 >= seconds ? Status::Done
                                                                                : Status::Running;
                            };
                        }});
    AddCommand("wait-frames", {1, 1,
                               [](const auto& a) -> std::string {
                                   double n = 0;
                                   // Comparing with floor refuses fractions such as 1.5, which the
                                   // cast to long would cut off silently.
                                   if (!ParseNumber(a[0], n) || n < 0 || n != std::floor(n))
                                       return "\"" + a[0] + "\" is not a whole number of frames";
                                   return {};
                               },
                               [](const auto& a) -> Step {
                                   double n = 0;
                                   ParseNumber(a[0], n);
                                   auto left = std::make_shared<long>(static_cast<long>(n));
                                   return [=](ScriptDriver&, std::string&) {
                                       // "wait-frames 2" returns Running at 2 and at 1, then Done
                                       // at 0, so the next command starts two frames later. With 0
                                       // it starts in the same frame.
                                       return (*left)-- > 0 ? Status::Running : Status::Done;
                                   };
                               }});
    AddCommand("screenshot", {1, 1, nullptr, [](const auto& a) -> Step {
                                  const std::string file = a[0];
                                  auto asked = std::make_shared<bool>(false);
                                  return [=](ScriptDriver& d, std::string& error) {
                                      if (!*asked) {
                                          *asked = true;
                                          // Asked for once; the calls after this one watch for the
                                          // outcome.
                                          d.window().RequestScreenshot(file);
                                          return Status::Running;
                                      }
                                      // The error is read when nothing is pending any more, as
                                      // until then the outcome is open.
                                      if (d.window().ScreenshotPending()) return Status::Running;
                                      if (!d.window().screenshotError().empty()) {
                                          error = "screenshot: " + d.window().screenshotError();
                                          return Status::Failed;
                                      }
                                      return Status::Done;
                                  };
                              }});
    // The window takes a new size as a player's drag would leave it; the next command starts once a
    // frame has run at that size (the screens have laid themselves out again).
    AddCommand("resize", {2, 2,
                          [](const auto& a) -> std::string {
                              for (const auto& v : a) {
                                  double n = 0;
                                  // Both sides have to be whole and in range before the maker
                                  // casts them to int.
                                  if (!ParseNumber(v, n) || n != std::floor(n) || n < 200 || n > 16384)
                                      return "\"" + v + "\" is not a window side (200 to 16384 pixels)";
                              }
                              return {};
                          },
                          [](const auto& a) -> Step {
                              double w = 0, h = 0;
                              ParseNumber(a[0], w);
                              ParseNumber(a[1], h);
                              auto asked = std::make_shared<bool>(false);
                              return [=](ScriptDriver& d, std::string& error) {
                                  if (*asked) return Status::Done;
                                  *asked = true;
                                  if (!d.window().Resize(static_cast<int>(w), static_cast<int>(h), error))
                                      return Status::Failed;
                                  return Status::Running;
                              };
                          }});
    AddCommand("dump-scene", {0, 0, nullptr, [](const auto&) -> Step {
                                  return [](ScriptDriver& d, std::string&) {
                                      // Shows the scene as it stands at this call. To see the
                                      // effect of a press or release, let a frame pass first.
                                      d.DumpScene(stdout);
                                      return Status::Done;
                                  };
                              }});
    // A line of its own on stdout, so a reader can tell one dump-scene from the next.
    AddCommand("echo", {1, 1, nullptr, [](const auto& a) -> Step {
                            // Takes a single argument, so a line with spaces has to be quoted.
                            const std::string line = a[0];
                            return [line](ScriptDriver&, std::string&) {
                                // Printed through "%s", so percent signs in the script's text come
                                // out as they are.
                                std::printf("%s\n", line.c_str());
                                std::fflush(stdout);
                                return Status::Done;
                            };
                        }});
    AddCommand("quit", {0, 0, nullptr, [](const auto&) -> Step {
                            return [](ScriptDriver& d, std::string&) {
                                d.window().Quit();
                                return Status::Done;
                            };
                        }});
}

bool ScriptDriver::Load(const std::string& file, std::string& error) {
    // Read as bytes. Lines ending in CR LF still work, because splitting into words drops the CR
    // as white space.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file + ": cannot be read";
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return LoadText(ss.str(), file, error);
}

// Checks the whole script before any of it runs, so a mistyped last line is reported at once. It
// starts from a clean state and stops at the first bad line; the lines before that one are already
// stored, so the caller has to heed a false result.
bool ScriptDriver::LoadText(const std::string& text, const std::string& fileName, std::string& error) {
    _file = fileName;
    _lines.clear();
    _next = 0;
    _step = nullptr;
    _error.clear();
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        ++number;
        // Cuts from the first # on, even inside quotes.
        if (const size_t hash = raw.find('#'); hash != std::string::npos) raw.resize(hash);
        std::istringstream words(raw);
        Line line{number, {}, {}};
        // Blank and comment lines are skipped but counted, so messages give the line as an editor
        // shows it.
        if (!(words >> line.name)) continue;
        for (std::string w; words >> w;)
            line.args.push_back(w);
        auto fail = [&](const std::string& why) {
            error = fileName + ":" + std::to_string(number) + ": " + why;
            return false;
        };
        // One quoted argument may hold spaces (key "AC Back").
        if (line.args.size() >= 1 && line.args.front().front() == '"') {
            // The words are joined again with single spaces: "AC and Back" with their quotes
            // become AC Back, and several spaces in a row shrink to one. All that follows the
            // command name has to be that one quoted argument.
            std::string all;
            for (const auto& a : line.args)
                all += (all.empty() ? "" : " ") + a;
            // The size test catches a lone quote mark, which would otherwise pass as both the
            // opening and the closing one.
            if (all.size() < 2 || all.back() != '"') return fail("unclosed quote");
            line.args = {all.substr(1, all.size() - 2)};
        }
        auto it = _commands.find(line.name);
        if (it == _commands.end()) return fail("unknown command \"" + line.name + "\"");
        const Command& c = it->second;
        const int n = static_cast<int>(line.args.size());
        // Counted after the quotes are resolved, so a quoted phrase is one argument.
        if (n < c.minArgs || n > c.maxArgs) {
            const std::string want = c.minArgs == c.maxArgs
                                         ? std::to_string(c.minArgs)
                                         : std::to_string(c.minArgs) + " to " + std::to_string(c.maxArgs);
            return fail(line.name + " takes " + want + " argument" +
                        (c.maxArgs == 1 && c.minArgs == 1 ? "" : "s") + ", got " + std::to_string(n));
        }
        // Runs after the count test, so a check may index the arguments it requires.
        if (c.check)
            if (std::string why = c.check(line.args); !why.empty()) return fail(line.name + ": " + why);
        _lines.push_back(std::move(line));
    }
    return true;
}

// Meant to be called once per frame: steps count their calls as frames, and a second call would
// shorten their waits.
void ScriptDriver::BeforeFrame() {
    if (failed()) return;
    // Commands that finish at once follow each other within this call; the first Running ends it.
    for (;;) {
        if (!_step) {
            // An empty script quits on the first call.
            if (_next >= _lines.size()) {
                _window.Quit();
                return;
            }
            const Line& l = _lines[_next++];
            // Made once per line, because the Step carries its progress; making it anew each frame
            // would start the command over.
            _step = _commands[l.name].make(l.args);
            _stepLine = l.number;
        }
        std::string why;
        const Status s = _step(*this, why);
        // _step stays set, so the next frame goes on with the same command.
        if (s == Status::Running) return;
        _step = nullptr;
        if (s == Status::Failed) {
            // _next already points past the failed line, hence the separate _stepLine.
            _error = _file + ":" + std::to_string(_stepLine) + ": " + why;
            _window.Quit();
            return;
        }
    }
}

} // namespace Velbo::Sdl
