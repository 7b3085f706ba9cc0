#pragma once
// The velbo-sim script: one command per line; '#' starts a comment anywhere, blank lines are skipped.
// The whole script is parsed before anything runs, so a bad line never leaves half an output.
#include <cstddef>
#include <iosfwd>
#include <string>
#include <vector>

namespace Velbo::Sim {

struct SimCommand {
    enum class Kind { Tap, Settle, Frames, Hammer, Row, Col, Shuffle, BuyMoves, Dump };
    Kind kind = Kind::Settle;
    int x = 0;
    int y = 0;
    int count = 0; // frames N
    int line = 0;  // 1-based script line
};

struct ScriptError {
    int line = 0; // 0: the script as a whole (too large, unreadable)
    std::string message;
};

// Parses every line; on the first bad line fills error and answers false.
bool ParseScript(std::istream& in, std::vector<SimCommand>& out, ScriptError& error);

const char* CommandName(SimCommand::Kind kind);

// A word as echoed in an error message: cut after 40 characters so the message stays one line.
std::string ShortenedWord(const std::string& word);

// Largest script accepted; a recorded play of a whole level is a few kilobytes.
inline constexpr size_t MAX_SCRIPT_BYTES = size_t{8} << 20;

// Largest `frames N` accepted: an hour of game time.
inline constexpr int MAX_FRAMES = 60 * 60 * 60;

} // namespace Velbo::Sim
