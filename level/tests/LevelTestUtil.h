#pragma once
// Small fixtures for level tests: levels that differ by record, raw containers built byte by
// byte (so invalid records can be packed), and a temporary folder.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "level/Level.h"

namespace Velbo::Test {

// A valid level whose fields encode `n` (moves, a goal count and a few cells), so a test can
// tell which record it got back.
Level NumberedLevel(int n);

// Raw bytes of one record: colours, moves, goals (kind, count)..., layer-1 codes, layer-2 codes.
std::vector<uint8_t> RawRecord(uint8_t colors, uint8_t moves,
                               const std::vector<std::pair<uint8_t, uint8_t>>& goals,
                               const std::vector<uint8_t>& l1, const std::vector<uint8_t>& l2);
// A container around raw records, with a correct offset table and block size.
std::vector<uint8_t> RawContainer(const std::vector<std::vector<uint8_t>>& records);
std::vector<uint8_t> LevelsFile(int count);

class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& Path() const { return _path; }
    void WriteFile(const std::string& relative, const std::vector<uint8_t>& bytes) const;

  private:
    std::filesystem::path _path;
};

} // namespace Velbo::Test
