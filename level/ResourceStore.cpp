#include "level/ResourceStore.h"

#include "storage/BoundedFile.h"

#include <cstdlib>
#include <system_error>

#ifndef VELBO_SOURCE_ASSETS_DIR
#define VELBO_SOURCE_ASSETS_DIR "assets"
#endif

namespace Velbo {
namespace fs = std::filesystem;

fs::path ResourceStore::DefaultRoot() {
    if (const char* env = std::getenv("VELBO_ASSETS_DIR"); env && *env) return fs::path(env);
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const fs::path installed = exe.parent_path() / ".." / "share" / "velbo";
        if (fs::is_directory(installed, ec)) return installed.lexically_normal();
    }
    return fs::path(VELBO_SOURCE_ASSETS_DIR);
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
