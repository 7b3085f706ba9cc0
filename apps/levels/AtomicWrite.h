#pragma once
// Output that is either complete or absent: every file is written to a temporary file in its
// target folder and renamed over the target only once it is fully written and flushed. A failure
// leaves the target as it was and removes the temporary files.
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Velbo::Levels {

// Writes `data` to `target`. On false, `error` names the file and the cause.
bool WriteFileAtomic(const std::filesystem::path& target, std::span<const uint8_t> data, std::string& error);
bool WriteFileAtomic(const std::filesystem::path& target, std::string_view text, std::string& error);

// Puts every (file name, content) pair into `dir`, creating the folder when it does not exist.
// All files are written into a temporary folder first; then the new folder is renamed into place,
// or, for an existing folder, each file is renamed into it (undone if one of them fails). Names
// must be plain file names. Files of `dir` that are not in `files` are left alone.
bool WriteFilesAtomic(const std::filesystem::path& dir,
                      const std::vector<std::pair<std::string, std::string>>& files, std::string& error);

// Creates the folder `dir` (as mkdir does, honouring the umask) unless it exists; like the
// other writers it refuses to create missing parent folders.
bool MakeFolder(const std::filesystem::path& dir, std::string& error);

// The whole content of a file of at most `limit` bytes; `what` names its kind ("level source")
// in messages. On false `error` names the file and the cause (a folder, too large, ...).
bool ReadWholeFile(const std::filesystem::path& file, std::string& out, std::string& error, size_t limit,
                   std::string_view what);

} // namespace Velbo::Levels
