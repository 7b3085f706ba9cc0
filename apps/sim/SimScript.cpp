/*
 * Turns the text of a script into a list of commands, or stops at the first fault with a line
 * number and a message. The input is read whole, up to the size limit, then split into lines. Each
 * line is cut at '#', split into words, matched against one command table and has its arguments
 * checked before it joins the list, so a listed command has its cell or frame count in range.
 */
#include "apps/sim/SimScript.h"

#include <charconv>
#include <istream>
#include <sstream>

#include "board/Enums.h"

namespace Velbo::Sim {
namespace {

// The whole token must be the number: "12x" stops at 'x', so ptr falls short of last and it fails,
// as do "+5", an empty token and a value too big for int. "-3" parses; the range checks come
// later.
bool parseInt(const std::string& token, int& value) {
    const char* first = token.data();
    const char* last = token.data() + token.size();
    auto [ptr, ec] = std::from_chars(first, last, value);
    return ec == std::errc() && ptr == last;
}

struct CommandShape {
    const char* name;
    SimCommand::Kind kind;
    int args; // 0, 1 (count) or 2 (cell)
};

// Parsing and CommandName both read this table: a kind without a row cannot be written in a script
// and is named "?".
constexpr CommandShape kCommands[] = {
    {"tap", SimCommand::Kind::Tap, 2},         {"settle", SimCommand::Kind::Settle, 0},
    {"frames", SimCommand::Kind::Frames, 1},   {"hammer", SimCommand::Kind::Hammer, 2},
    {"row", SimCommand::Kind::Row, 2},         {"col", SimCommand::Kind::Col, 2},
    {"shuffle", SimCommand::Kind::Shuffle, 0}, {"buy-moves", SimCommand::Kind::BuyMoves, 0},
    {"dump", SimCommand::Kind::Dump, 0},
};

} // namespace

std::string ShortenedWord(const std::string& word) {
    constexpr size_t kMax = 40;
    return word.size() <= kMax ? word : word.substr(0, kMax) + "...";
}

const char* CommandName(SimCommand::Kind kind) {
    for (const auto& shape : kCommands)
        if (shape.kind == kind) return shape.name;
    return "?";
}

bool ParseScript(std::istream& in, std::vector<SimCommand>& out, ScriptError& error) {
    // Read a bounded amount first: an endless stream (a device, a pipe that never closes with
    // a newline) must be refused, not buffered until memory runs out.
    std::string all;
    char chunk[65536];
    // The last read usually comes up short and fails, yet gcount still tells how many bytes it
    // got; without the second test the tail of the script would be lost.
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        all.append(chunk, static_cast<size_t>(in.gcount()));
        if (all.size() > MAX_SCRIPT_BYTES) {
            error = {0, "the script is larger than " + std::to_string(MAX_SCRIPT_BYTES >> 20) + " MiB"};
            return false;
        }
    }
    // End of input ends the loop too; bad() tells a real read error from it.
    if (in.bad()) {
        error = {0, "the script cannot be read"};
        return false;
    }
    std::istringstream lines(all);
    std::string text;
    int lineNo = 0;
    while (std::getline(lines, text)) {
        ++lineNo;
        if (text.find('\0') != std::string::npos) {
            error = {lineNo, "a NUL byte: this is not a text script"};
            return false;
        }
        // '#' starts a comment anywhere on the line.
        if (const size_t hash = text.find('#'); hash != std::string::npos) text.erase(hash);
        std::istringstream words(text);
        std::string name;
        if (!(words >> name)) continue;

        const CommandShape* shape = nullptr;
        for (const auto& s : kCommands)
            if (name == s.name) shape = &s;
        if (!shape) {
            error = {lineNo, "unknown command '" + ShortenedWord(name) + "'"};
            return false;
        }
        std::vector<std::string> args;
        for (std::string w; words >> w;)
            args.push_back(w);
        // With the count settled here, values[0] and values[1] exist wherever they are read below.
        if (static_cast<int>(args.size()) != shape->args) {
            error = {lineNo, std::string("'") + shape->name + "' takes " + std::to_string(shape->args) +
                                 " number(s), got " + std::to_string(args.size())};
            return false;
        }
        SimCommand cmd;
        cmd.kind = shape->kind;
        cmd.line = lineNo;
        std::vector<int> values;
        for (const auto& a : args) {
            int v = 0;
            if (!parseInt(a, v)) {
                error = {lineNo, "'" + ShortenedWord(a) + "' is not a whole number"};
                return false;
            }
            values.push_back(v);
        }
        if (shape->args == 2) {
            cmd.x = values[0];
            cmd.y = values[1];
            if (cmd.x < 0 || cmd.x >= BOARD_WIDTH || cmd.y < 0 || cmd.y >= BOARD_WIDTH) {
                error = {lineNo, "cell (" + args[0] + ", " + args[1] + ") is off the board (x and y 0 to " +
                                     std::to_string(BOARD_WIDTH - 1) + ")"};
                return false;
            }
        } else if (shape->args == 1) {
            cmd.count = values[0];
            if (cmd.count < 0 || cmd.count > MAX_FRAMES) {
                error = {lineNo, "frame count " + args[0] + " is out of range (0 to " +
                                     std::to_string(MAX_FRAMES) + ")"};
                return false;
            }
        }
        // Commands are added as they pass, so after a failure out still holds those from before
        // the bad line. It is not cleared on entry either.
        out.push_back(cmd);
    }
    return true;
}

} // namespace Velbo::Sim
