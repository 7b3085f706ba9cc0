#pragma once
// Scripted input for tests and reviewers, through the real input path: commands push mouse and key
// events into SDL's queue, the window's frame loop takes them like a player's.
//
// A script is one command a line ('#' starts a comment). Every line is checked before anything runs;
// a bad line, or a command that fails while running, gives one message "FILE:LINE: why" and the run
// fails. Commands come from a table (AddCommand), so screens can add their own (a board's tap-cell).
// Commands may take several frames (click: press, then release one frame later; wait; expect-node).
// When the last command has run the driver asks the window to quit.
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/Math.h"

namespace Core {
class Node;
}

namespace Velbo::Sdl {

class SdlWindow;

class ScriptDriver {
  public:
    enum class Status { Done, Running, Failed };
    // A running command: called once a frame (first in the frame it starts) until it is not Running.
    using Step = std::function<Status(ScriptDriver&, std::string& error)>;
    struct Command {
        int minArgs = 0, maxArgs = 0;
        // Checks the arguments when the script is read; answers an error or "".
        std::function<std::string(const std::vector<std::string>& args)> check;
        std::function<Step(const std::vector<std::string>& args)> make;
    };

    explicit ScriptDriver(SdlWindow& window);

    void AddCommand(const std::string& name, Command command);
    // Reads and checks a whole script; false with `error` "FILE:LINE: why".
    bool Load(const std::string& file, std::string& error);
    bool LoadText(const std::string& text, const std::string& fileName, std::string& error);

    // Runs what is due this frame (before the engine's frame). After a failure failed() is true and
    // error() holds the message.
    void BeforeFrame();
    bool finished() const { return _next >= _lines.size() && !_step; }
    bool failed() const { return !_error.empty(); }
    const std::string& error() const { return _error; }

    SdlWindow& window() { return _window; }
    // Event helpers (logical window pixels).
    void PushButton(bool down, float x, float y);
    void PushKey(int scancode, bool shift = false);
    // The active node at "root/child/..." (or a path below any root), or null.
    Core::Node* FindActive(const std::string& path) const;
    // Its rectangle on screen in logical pixels (x, y of the top-left corner, width, height); false
    // when it has no rectangle, collider or sprite to measure.
    bool ScreenRect(const Core::Node& node, float out[4]) const;
    // One JSON object a line for every active node.
    void DumpScene(std::FILE* out) const;
    // Seconds of the engine's clock (fixed steps under --fixed-step).
    double Now() const;

    static bool ParseNumber(const std::string& s, double& out);

  private:
    struct Line {
        int number;
        std::string name;
        std::vector<std::string> args;
    };
    void AddBuiltins();

    SdlWindow& _window;
    std::map<std::string, Command> _commands;
    std::vector<Line> _lines;
    std::string _file;
    size_t _next = 0;
    Step _step;
    int _stepLine = 0;
    std::string _error;
};

} // namespace Velbo::Sdl
