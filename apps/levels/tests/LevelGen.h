#pragma once
// Test helpers: random but valid levels of every shape, temporary folders, whole-file access.
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "level/Level.h"

namespace Velbo::Levels::Testing {

// A level that CheckLevel passes: random colours and moves, partial or full layers, holes, every
// layer-1 code, 2 x 2 items, multi-hit groups, bubble makers with a bubble goal, 1 to 5 goals.
Level RandomPlayableLevel(std::mt19937& rng);

// Parses a level source; fails the running test (and answers an empty level) when it does not.
Level FromSource(std::string_view text);

// A source text from its board rows (9 strings of 9 tokens, top row first) and header lines.
std::string Source(std::string_view header, const std::vector<std::string>& layer1,
                   const std::vector<std::string>& layer2 = {});

// A fresh folder under the system's temporary folder, removed with the object.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return _path; }
    std::filesystem::path operator/(std::string_view name) const { return _path / name; }

  private:
    std::filesystem::path _path;
};

void WriteText(const std::filesystem::path& file, std::string_view text);
std::string ReadText(const std::filesystem::path& file);
std::vector<uint8_t> ReadBytes(const std::filesystem::path& file);
void WriteBytes(const std::filesystem::path& file, const std::vector<uint8_t>& bytes);

// Names in a folder (sorted), to check that nothing stray was left behind.
std::vector<std::string> ListNames(const std::filesystem::path& dir);

} // namespace Velbo::Levels::Testing
