/*
 * Writes files so that a reader finds the finished content under the final name, not a
 * half-written file. Bytes first go to a hidden temporary file or folder on the target's side of
 * the tree, are flushed, and only then get their real name by rename. Failures come back as false
 * with a message in the error argument, after an attempt to remove the temporary entries. The
 * single-file writer replaces an existing target, while the multi-file writer refuses if one of
 * its names is already there.
 */
#include "apps/levels/AtomicWrite.h"

#include "storage/BoundedFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Velbo::Levels {
namespace fs = std::filesystem;
namespace {

// Reads errno, so it must be called before another system call can overwrite the cause.
std::string why() {
    return std::strerror(errno);
}

// A bare name such as "a.json" has an empty parent, which becomes "." so that it can be checked
// and joined like other folders.
fs::path folderOf(const fs::path& p) {
    const fs::path parent = p.parent_path();
    return parent.empty() ? fs::path(".") : parent;
}

// Writes all bytes to an open descriptor and flushes them to disk.
bool writeAll(int fd, std::span<const uint8_t> data) {
    size_t done = 0;
    while (done < data.size()) {
        // write may take fewer bytes than asked: with 10 bytes and 4 taken, the next round asks
        // for 6 from offset 4.
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return ::fsync(fd) == 0;
}

// Writes `data` into a new temporary file in `folder`; answers its path, or empty on failure.
fs::path writeTemp(const fs::path& folder, const std::string& stem, std::span<const uint8_t> data,
                   std::string& error) {
    // The temporary file sits in the target's own folder because rename cannot cross file systems.
    // mkstemp replaces the X's in place, so tmpl then holds the real path.
    std::string tmpl = (folder / ("." + stem + ".tmp-XXXXXX")).string();
    const int fd = ::mkstemp(tmpl.data());
    if (fd < 0) {
        error = "cannot create a file in " + folder.string() + ": " + why();
        return {};
    }
    // mkstemp creates the file as 0600, and the rename would carry that mode over to the target.
    const bool ok = ::fchmod(fd, 0644) == 0 && writeAll(fd, data);
    // Saved before close, which may change errno.
    const std::string cause = ok ? "" : why();
    // close comes first in the condition so that the descriptor is released even after a failed
    // write. An empty cause means that close itself failed.
    if (::close(fd) != 0 || !ok) {
        error = "cannot write " + tmpl + ": " + (cause.empty() ? why() : cause);
        ::unlink(tmpl.c_str());
        return {};
    }
    return tmpl;
}

mode_t currentUmask() {
    // The mask can only be read by setting another, so the old one is put back at once.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

bool plainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

// Taking an error code keeps a failed cleanup from throwing, so the caller's first error is still
// reported.
void removeTree(const fs::path& p) {
    std::error_code ec;
    fs::remove_all(p, ec);
}

} // namespace

bool WriteFileAtomic(const fs::path& target, std::span<const uint8_t> data, std::string& error) {
    const fs::path folder = folderOf(target);
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        error = "cannot write " + target.string() + ": folder " + folder.string() + " does not exist";
        return false;
    }
    if (fs::is_directory(target, ec)) {
        error = "cannot write " + target.string() + ": it is a folder";
        return false;
    }
    const fs::path tmp = writeTemp(folder, target.filename().string(), data, error);
    if (tmp.empty()) return false;
    // rename swaps an existing target in one step, so a failure up to here leaves the old content
    // in place.
    if (::rename(tmp.c_str(), target.c_str()) != 0) {
        error = "cannot write " + target.string() + ": " + why();
        ::unlink(tmp.c_str());
        return false;
    }
    return true;
}

bool WriteFileAtomic(const fs::path& target, std::string_view text, std::string& error) {
    return WriteFileAtomic(target, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()),
                           error);
}

bool WriteFilesAtomic(const fs::path& target, const std::vector<std::pair<std::string, std::string>>& files,
                      std::string& error) {
    // "out/" names the folder "out".
    const fs::path dir = target.has_filename() || !target.has_parent_path() ? target : target.parent_path();
    // Names are checked before anything is created, since a slash or ".." would lead out of the
    // folder.
    for (const auto& [name, _] : files)
        if (!plainName(name)) {
            error = "cannot write '" + name + "' into " + dir.string() + ": not a plain file name";
            return false;
        }
    std::error_code ec;
    const bool exists = fs::exists(dir, ec);
    if (exists && !fs::is_directory(dir, ec)) {
        error = "cannot write into " + dir.string() + ": it is not a folder";
        return false;
    }
    if (exists)
        for (const auto& [name, _] : files)
            if (fs::exists(dir / name, ec)) {
                error = "cannot write into " + dir.string() + ": " + name + " is already there";
                return false;
            }
    // For "out/levels", a new folder is staged beside it in "out" and renamed whole; an existing
    // one holds the staging folder itself.
    const fs::path stage = exists ? dir : folderOf(dir);
    if (!fs::is_directory(stage, ec)) {
        error = "cannot create " + dir.string() + ": folder " + stage.string() + " does not exist";
        return false;
    }
    std::string tmpl = (stage / ("." + dir.filename().string() + ".tmp-XXXXXX")).string();
    if (::mkdtemp(tmpl.data()) == nullptr) {
        error = "cannot create a folder in " + stage.string() + ": " + why();
        return false;
    }
    const fs::path tmp = tmpl;
    // mkdtemp makes the folder 0700; the new folder gets what mkdir would give it.
    if (!exists) ::chmod(tmp.c_str(), 0777 & ~currentUmask());
    for (const auto& [name, text] : files) {
        const fs::path file = tmp / name;
        // O_EXCL makes a name listed twice fail on its second open, which drops the whole batch.
        const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        bool ok =
            fd >= 0 && writeAll(fd, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
        std::string cause = ok ? "" : why();
        if (fd >= 0 && ::close(fd) != 0 && ok) {
            ok = false;
            cause = why();
        }
        if (!ok) {
            error = "cannot write " + (dir / name).string() + ": " + cause;
            removeTree(tmp);
            return false;
        }
    }
    if (!exists) {
        if (::rename(tmp.c_str(), dir.c_str()) != 0) {
            error = "cannot create " + dir.string() + ": " + why();
            removeTree(tmp);
            return false;
        }
        return true;
    }
    // Remembers what this call has put in place, so a later failed rename can take those files out
    // again.
    std::vector<fs::path> moved;
    for (const auto& [name, _] : files) {
        if (::rename((tmp / name).c_str(), (dir / name).c_str()) != 0) {
            error = "cannot write " + (dir / name).string() + ": " + why();
            for (const fs::path& m : moved)
                ::unlink(m.c_str());
            removeTree(tmp);
            return false;
        }
        moved.push_back(dir / name);
    }
    removeTree(tmp);
    return true;
}

bool MakeFolder(const fs::path& dir, std::string& error) {
    std::error_code ec;
    if (fs::is_directory(dir, ec)) return true;
    // "out/" has no file name, so its trailing slash is dropped first; otherwise the parent would
    // be "out" itself.
    const fs::path parent = folderOf(dir.has_filename() ? dir : dir.parent_path());
    if (!fs::is_directory(parent, ec)) {
        error = "cannot create " + dir.string() + ": folder " + parent.string() + " does not exist";
        return false;
    }
    if (::mkdir(dir.c_str(), 0777) != 0 && errno != EEXIST) {
        error = "cannot create " + dir.string() + ": " + why();
        return false;
    }
    return true;
}

bool ReadWholeFile(const fs::path& file, std::string& out, std::string& error, size_t limit,
                   std::string_view what) {
    return Velbo::Storage::ReadBoundedFile(file, limit, what, out, error);
}

} // namespace Velbo::Levels
