/*
 * Both helpers take hold of something in the constructor and give it back in the destructor, so a
 * test that stops early still cleans up. Neither can be copied, as two objects would then undo the
 * same thing.
 */
#pragma once
// Shared by the storage tests: a temporary folder removed afterwards, and a capture of the
// storage log.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "storage/StorageLog.h"

namespace StorageTest {

class TempDir {
  public:
    TempDir() {
        // mkdtemp writes the chosen name over the X's, so it needs a string it may change.
        std::string tmpl = (std::filesystem::temp_directory_path() / "velbo-storage-XXXXXX").string();
        if (char* made = ::mkdtemp(tmpl.data())) _path = made;
    }
    ~TempDir() {
        // With an error code, a failed removal does not throw out of the destructor.
        std::error_code ec;
        if (!_path.empty()) std::filesystem::remove_all(_path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& Path() const { return _path; }
    std::filesystem::path operator/(const std::string& name) const { return _path / name; }

  private:
    std::filesystem::path _path;
};

class LogCapture {
  public:
    LogCapture() {
        // The sink points at this object, so the destructor must put the previous one back.
        _previous = Velbo::Storage::SetLogSink([this](const std::string& m) { Lines.push_back(m); });
    }
    ~LogCapture() { Velbo::Storage::SetLogSink(std::move(_previous)); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    bool Contains(const std::string& part) const {
        for (const auto& l : Lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> Lines;

  private:
    Velbo::Storage::LogSink _previous;
};

} // namespace StorageTest
