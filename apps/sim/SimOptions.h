#pragma once
// The command line of velbo-sim and what it resolves to.
#include <cstdint>
#include <optional>
#include <string>

namespace Velbo::Sim {

// Highest level number a game reaches (the map's last level).
inline constexpr int MAX_LEVEL = 5000;

struct SimOptions {
    std::optional<std::string> levels; // level file; the shipped set when absent
    int level = 1;                     // 1-based
    uint64_t seed = 1;
    int ease = 0;
    std::optional<std::string> script; // standard input when absent
    bool events = false;
    bool demo = false; // the built-in demo board with a scripted play
    // Bots
    std::optional<std::string> bot; // random | greedy | lookahead
    int plays = 1;
    int jobs = 0; // 0: every core
};

} // namespace Velbo::Sim
