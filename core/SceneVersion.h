#pragma once
// A count of the changes to what a frame walks: node activity, parents, components, enabled
// flags, destruction and engine roots. An engine reuses its list of components while the count
// stands still, so a frame of an unchanged scene walks no tree. One count for every thread, so a
// scene built on one thread and run on another is never walked from a stale list.
#include <atomic>
#include <cstdint>

namespace Core::detail {

inline std::atomic<uint64_t> g_sceneVersion{0};

inline uint64_t SceneVersion() {
    return g_sceneVersion.load(std::memory_order_relaxed);
}
inline void SceneChanged() {
    g_sceneVersion.fetch_add(1, std::memory_order_relaxed);
}

} // namespace Core::detail
