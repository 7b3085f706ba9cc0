#include "level/ResourceStore.h"

#include "storage/BoundedFile.h"

#include <cstdlib>
#include <system_error>

// Where the assets are installed relative to the installed programs (the build's install layout);
// the build tree mirrors it with a link to the source tree's assets. Relative, so an installed tree
// can move and nothing of the build machine is baked into the programs.
#ifndef VELBO_ASSETS_FROM_PROGRAM
#define VELBO_ASSETS_FROM_PROGRAM "../share/velbo"
#endif

namespace Velbo {
namespace fs = std::filesystem;

fs::path ResourceStore::DefaultRoot() {
    const char* env = std::getenv("VELBO_ASSETS_DIR");
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return RootFor(env ? env : "", ec ? fs::path() : exe);
}

fs::path ResourceStore::RootFor(std::string_view env, const fs::path& program) {
    if (!env.empty()) return fs::path(env);
    std::error_code ec;
    fs::path installed;
    if (!program.empty()) {
        installed = (program.parent_path() / VELBO_ASSETS_FROM_PROGRAM).lexically_normal();
        // Resolved, so a build tree's link leads to the source tree (and its tools beside assets/).
        if (fs::is_directory(installed, ec)) {
            const fs::path real = fs::canonical(installed, ec);
            return ec ? installed : real;
        }
    }
    // Run from a source checkout: its assets folder.
    if (fs::is_directory("assets", ec)) return fs::path("assets");
    // Nothing found: name the installed place, so errors say where the files were expected.
    return installed.empty() ? fs::path("assets") : installed;
}

ResourceStore ResourceStore::Default() {
    return ResourceStore(DefaultRoot());
}

bool ResourceStore::IsSafeName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos ||
        name.find('\0') != std::string_view::npos)
        return false;
    size_t start = 0;
    while (start <= name.size()) {
        const size_t slash = name.find('/', start);
        const std::string_view part =
            name.substr(start, slash == std::string_view::npos ? name.npos : slash - start);
        if (part.empty() || part == "." || part == "..") return false;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return true;
}

ResourceStore::Result ResourceStore::Read(std::string_view name, size_t limit) const {
    Result res;
    if (!IsSafeName(name)) {
        res.Error = "resource name \"" + std::string(name) +
                    "\" refused: it must be a relative path inside " + _root.string() + " without \"..\"";
        return res;
    }
    const fs::path path = _root / fs::path(std::string(name));
    std::error_code ec;
    if (!fs::exists(path, ec)) {
        res.Error = path.string() + ": no such resource";
        return res;
    }
    if (!Velbo::Storage::ReadBoundedFile(path, limit, "resource", res.Bytes, res.Error)) return res;
    res.Found = true;
    return res;
}

} // namespace Velbo
