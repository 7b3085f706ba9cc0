/*
 * Reports promises broken in the fuzz harnesses and lists those harnesses by name. A failed check
 * goes to the handler if one is set; otherwise it is printed to stderr and the program aborts.
 */
#include <cstdio>
#include <cstdlib>

#include "fuzz/Harnesses.h"

namespace Velbo::Fuzz {
namespace {
std::function<void(const std::string&)>& handler() {
    static std::function<void(const std::string&)> h;
    return h;
}
} // namespace

void SetCheckHandler(std::function<void(const std::string&)> h) {
    handler() = std::move(h);
}

void Check(bool ok, std::string_view what) {
    if (ok) return;
    // A handler that returns instead of throwing lets the harness carry on.
    if (handler()) {
        handler()(std::string(what));
        return;
    }
    std::fprintf(stderr, "broken promise: %.*s\n", static_cast<int>(what.size()), what.data());
    std::abort();
}

std::span<const Harness> Harnesses() {
    static constexpr Harness all[] = {
        {"level_set", &LevelSet},   {"level_source", &LevelSource}, {"tiled_map", &TiledMap},
        {"sim_script", &SimScript}, {"stored_json", &StoredJson},   {"stored_binary", &StoredBinary},
    };
    return all;
}

} // namespace Velbo::Fuzz
