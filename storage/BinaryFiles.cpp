/*
 * Moves binary records between memory and disk. A write serializes the whole record into a buffer,
 * puts it in a temporary file and renames that into place; a read loads the whole file, within a
 * size limit, and lets the record parse it. The keyed functions turn a key into a path in the data
 * folder and then use the path-based ones, so a refused key never reaches the file system.
 */
#include "storage/BinaryFiles.h"

#include "storage/BoundedFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "storage/PreferenceStore.h"
#include "storage/StorageLog.h"

namespace Velbo::Storage {

namespace fs = std::filesystem;

namespace {

std::string sysError() {
    return std::strerror(errno);
}

bool writeAll(int fd, const std::vector<uint8_t>& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        // write may take only part of the buffer, so the loop goes on from what was accepted. A
        // signal interruption is retried, and a result of 0 counts as failure, which keeps the
        // loop from spinning.
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

fs::path& folderOverride() {
    static fs::path folder;
    return folder;
}

// Keeps a key to one name directly inside the folder; "a/b" or ".." would lead elsewhere.
bool validKey(std::string_view key) {
    return !key.empty() && key != "." && key != ".." && key.find('/') == std::string_view::npos &&
           key.find('\0') == std::string_view::npos;
}

} // namespace

bool BinaryFileData::WriteToFile(const fs::path& path, const IBinaryData& data) {
    BinaryWriter writer;
    // Serializing comes first, so a record that cannot be written touches no folder or file.
    if (!data.Write(writer)) {
        Log("cannot write " + path.string() + ": " + writer.Error());
        return false;
    }
    std::error_code ec;
    // An error here is not checked on its own; a folder that is still missing makes the open below
    // fail, and that gets logged.
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
    // Staying in the same folder keeps the rename within one file system, and the process id keeps
    // two processes apart: "save" in process 42 uses "save.tmp-42".
    const fs::path tmp = path.string() + ".tmp-" + std::to_string(::getpid());
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log("cannot write " + path.string() + ": " + sysError());
        return false;
    }
    // The bytes are synced before the rename, so the final name does not come to point at data
    // still waiting to reach the disk.
    bool ok = writeAll(fd, writer.Data()) && ::fsync(fd) == 0;
    // The reason is taken now because close may overwrite errno.
    std::string why = ok ? "" : sysError();
    // The descriptor is closed on either outcome, but a close error is reported only if nothing
    // failed earlier.
    if (::close(fd) != 0 && ok) {
        ok = false;
        why = sysError();
    }
    if (ok) {
        fs::rename(tmp, path, ec);
        if (ec) {
            ok = false;
            why = ec.message();
        }
    }
    if (!ok) {
        Log("cannot write " + path.string() + ": " + why);
        fs::remove(tmp, ec);
    }
    return ok;
}

bool BinaryFileData::ReadFromFile(const fs::path& path, IBinaryData& data) {
    std::vector<uint8_t> bytes;
    std::string error;
    if (!ReadBoundedFile(path, MAX_FILE_BYTES, "binary data file", bytes, error)) {
        Log("cannot read " + error);
        return false;
    }
    BinaryReader reader(std::move(bytes));
    if (!data.Read(reader)) {
        Log("cannot read " + path.string() + ": " +
            (reader.Error().empty() ? "unexpected data" : reader.Error()));
        return false;
    }
    return true;
}

fs::path BinaryStorgedData::Folder() {
    // An empty override means the default, so SetFolder with an empty path goes back to it.
    return folderOverride().empty() ? PreferenceStore::DefaultDirectory() : folderOverride();
}

void BinaryStorgedData::SetFolder(fs::path folder) {
    folderOverride() = std::move(folder);
}

fs::path BinaryStorgedData::GetPath(std::string_view key) {
    if (!validKey(key)) return {};
    return Folder() / fs::path(std::string(key));
}

bool BinaryStorgedData::HasKey(std::string_view key) {
    const fs::path p = GetPath(key);
    std::error_code ec;
    // With an error code passed in, a failed lookup answers false and does not throw.
    return !p.empty() && fs::is_regular_file(p, ec);
}

bool BinaryStorgedData::WriteToFile(std::string_view key, const IBinaryData& data) {
    const fs::path p = GetPath(key);
    if (p.empty()) {
        Log("binary data key \"" + std::string(key) + "\" is not a plain file name; nothing written");
        return false;
    }
    return BinaryFileData::WriteToFile(p, data);
}

bool BinaryStorgedData::ReadFromFile(std::string_view key, IBinaryData& data) {
    const fs::path p = GetPath(key);
    if (p.empty()) {
        Log("binary data key \"" + std::string(key) + "\" is not a plain file name; nothing read");
        return false;
    }
    return BinaryFileData::ReadFromFile(p, data);
}

} // namespace Velbo::Storage
