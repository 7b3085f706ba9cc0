#pragma once
// Binary records in files. BinaryFileData reads or writes one IBinaryData at a path;
// BinaryStorgedData maps a key to the file of that name in the persistent data folder (the
// preference store's folder unless SetFolder chose another). Every failure is logged with the
// file's name and answered false; nothing throws.
#include <filesystem>
#include <string_view>

#include "storage/IBinaryData.h"

namespace Velbo::Storage {

struct BinaryFileData {
    // No record of ours comes near it; a file past it (or a device, /dev/zero) is refused unread.
    static constexpr size_t MAX_FILE_BYTES = size_t{64} << 20;

    // Writes `data` to a temporary file beside `path` and renames it over `path`, so a failed
    // or interrupted write leaves the old file whole and no half-written file behind.
    static bool WriteToFile(const std::filesystem::path& path, const IBinaryData& data);
    // Reads `data` from the start of the existing file. On short or wrong data, `data` keeps
    // what was read before the error. A folder or a file above MAX_FILE_BYTES is refused.
    static bool ReadFromFile(const std::filesystem::path& path, IBinaryData& data);
};

struct BinaryStorgedData {
    // Keys are plain file names: empty keys, "." and "..", and keys with '/' or NUL are refused
    // (GetPath answers an empty path, the rest answer false).
    static std::filesystem::path GetPath(std::string_view key);
    static bool HasKey(std::string_view key);
    static bool WriteToFile(std::string_view key, const IBinaryData& data);
    static bool ReadFromFile(std::string_view key, IBinaryData& data);

    static std::filesystem::path Folder();
    static void SetFolder(std::filesystem::path folder);
};

} // namespace Velbo::Storage
