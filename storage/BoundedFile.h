#pragma once
// Whole-file reads with an upper size, for every reader of files a user names: a folder, a
// device or a file far larger than anything of its kind is refused with one message instead of
// being read into memory. At most limit + 1 bytes are ever read, so /dev/zero is answered at once.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace Velbo::Storage {

// Reads `file` into `out`. `what` names the kind of file in messages ("level file"). On false
// `error` is one line naming the file and the cause, and `out` is empty.
bool ReadBoundedFile(const std::filesystem::path& file, size_t limit, std::string_view what,
                     std::vector<uint8_t>& out, std::string& error);
bool ReadBoundedFile(const std::filesystem::path& file, size_t limit, std::string_view what, std::string& out,
                     std::string& error);

// "64 MiB", "512 KiB" or "300 bytes".
std::string SizeText(size_t bytes);

} // namespace Velbo::Storage
