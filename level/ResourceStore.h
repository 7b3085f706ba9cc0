#pragma once
// Read-only packaged files by relative path ("Levels/vb_levels"), under one root folder.
// A path is refused, never resolved, when it is empty, absolute, or has a ".." (or empty or
// ".") component, so nothing outside the root can be named through it.
//
// Default root: $VELBO_ASSETS_DIR when set and not empty; otherwise share/velbo of the install
// layout beside the running program (../share/velbo) when that folder exists, followed through links
// (a build tree links it to the source tree's assets/); otherwise assets/ of the working folder (a
// source checkout).
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace Velbo {

class ResourceStore {
  public:
    struct Result {
        bool Found = false; // the file existed and was read in full
        std::vector<uint8_t> Bytes;
        std::string Error; // why it was not found or not read (names the path)
    };

    // Larger than any packaged file; what is past it is not one of ours.
    static constexpr size_t MAX_RESOURCE_BYTES = size_t{64} << 20;

    explicit ResourceStore(std::filesystem::path root) : _root(std::move(root)) {}
    // The store at the default root, resolved at every call (the environment may change in tests).
    static ResourceStore Default();
    static std::filesystem::path DefaultRoot();
    // DefaultRoot's choice for an environment value ("" when unset) and a program's path.
    static std::filesystem::path RootFor(std::string_view env, const std::filesystem::path& program);

    const std::filesystem::path& Root() const { return _root; }
    // A folder, or a file of more than `limit` bytes, is refused with a message.
    Result Read(std::string_view name, size_t limit = MAX_RESOURCE_BYTES) const;

    // Whether `name` is a relative path that stays inside the root.
    static bool IsSafeName(std::string_view name);

  private:
    std::filesystem::path _root;
};

} // namespace Velbo
