/*
 * Loads a whole file through a POSIX descriptor while enforcing a size limit. Both overloads share
 * one template, which opens the file, rejects folders and oversized regular files from their
 * metadata, then reads in chunks and checks the limit again. Every exit after a successful open
 * closes the descriptor, and failures leave the output empty.
 */
#include "storage/BoundedFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Velbo::Storage {
namespace {

template <typename Buffer>
bool readBounded(const std::filesystem::path& file, size_t limit, std::string_view what, Buffer& out,
                 std::string& error) {
    out.clear();
    const std::string name = file.string();
    // Non-blocking open so that a FIFO without a writer cannot hang the reader.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        // Saved at once, because building the message could change errno.
        const int e = errno;
        error = name + (e == ENOENT ? ": no such file" : ": cannot open: " + std::string(std::strerror(e)));
        return false;
    }
    struct stat st {};
    // Asks the open descriptor, not the path, so the checks describe the very file that will be
    // read even if the path is replaced meanwhile.
    if (::fstat(fd, &st) != 0) {
        error = name + ": cannot read: " + std::strerror(errno);
        ::close(fd);
        return false;
    }
    if (S_ISDIR(st.st_mode)) {
        error = name + ": is a folder, not a " + std::string(what);
        ::close(fd);
        return false;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    const auto tooLarge = [&] {
        error = name + ": larger than " + SizeText(limit) + ", more than any " + std::string(what) + " holds";
    };
    // Only a regular file's size is meaningful here; pipes and devices are caught by the count in
    // the loop.
    if (S_ISREG(st.st_mode) && static_cast<unsigned long long>(st.st_size) > limit) {
        tooLarge();
        ::close(fd);
        return false;
    }
    if (S_ISREG(st.st_mode)) out.reserve(static_cast<size_t>(st.st_size));
    // The buffer's own element type, so that appending a chunk is one copy of memory.
    typename Buffer::value_type chunk[64 * 1024];
    for (;;) {
        // Asks for up to one byte beyond the limit to tell a full file from an oversized one: with
        // a limit of 100, a 101st byte proves the excess, while exactly 100 bytes end with a read
        // of 0.
        const size_t want = std::min(sizeof chunk, limit + 1 - out.size());
        const ssize_t n = ::read(fd, chunk, want);
        if (n < 0) {
            // A signal interrupted the read before any data arrived, so it is simply repeated.
            if (errno == EINTR) continue;
            error = name + ": cannot read: " + std::strerror(errno);
            out.clear();
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        out.insert(out.end(), chunk, chunk + n);
        // Reached by pipes, devices and files that grew after the size check.
        if (out.size() > limit) {
            tooLarge();
            out.clear();
            // clear() keeps the capacity, so the memory is given back separately.
            out.shrink_to_fit();
            ::close(fd);
            return false;
        }
    }
    ::close(fd);
    return true;
}

} // namespace

bool ReadBoundedFile(const std::filesystem::path& file, size_t limit, std::string_view what,
                     std::vector<uint8_t>& out, std::string& error) {
    return readBounded(file, limit, what, out, error);
}

bool ReadBoundedFile(const std::filesystem::path& file, size_t limit, std::string_view what, std::string& out,
                     std::string& error) {
    return readBounded(file, limit, what, out, error);
}

// Uses a larger unit only for exact multiples, so nothing is rounded: 2048 gives "2 KiB", 1536
// gives "1536 bytes".
std::string SizeText(size_t bytes) {
    if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
    if (bytes >= (1u << 10) && bytes % (1u << 10) == 0) return std::to_string(bytes >> 10) + " KiB";
    return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
}

} // namespace Velbo::Storage
