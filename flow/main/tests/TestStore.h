#pragma once
// The process-wide preference store moved to a fresh folder of this process, before anything
// reaches the player's records (the boot and flow tests use the records' singletons).
#include <unistd.h>

#include <filesystem>
#include <string>

#include "storage/PreferenceStore.h"

namespace Velbo::FlowMainTest {

inline void UseFreshStore() {
    static const bool once = [] {
        const auto dir =
            std::filesystem::temp_directory_path() / ("velbo-flow-main-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        return Velbo::Storage::PreferenceStore::SetDefaultFile(dir / "prefs.db");
    }();
    (void)once;
}

} // namespace Velbo::FlowMainTest
