/*
 * Builds small levels with known cells and saves them where a test can open them by name. A test
 * keeps a TempDir alive, passes it with its levels to WriteLevels, and hands the returned path to
 * the program.
 */
#pragma once
// Level files for the runner's tests, written into a fresh temporary folder.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "level/Level.h"
#include "level/LevelFile.h"

namespace Velbo::Sim::Testing {

// Indexes are y * 9 + x: the hole is at (0, 0), the box at (1, 1), the balloon at (4, 4) and the
// bubble at (6, 6). Tests rely on these places. Moves are stored in 8 bits, so keep them within 0
// to 255.
inline Level BrickLevel(int moves, std::vector<Goal> goals) {
    Level level;
    level.ActiveColors.RED = level.ActiveColors.YELLOW = level.ActiveColors.BLUE = true;
    level.Moves = static_cast<uint8_t>(moves);
    level.Goals = std::move(goals);
    level.CellsLayer1.assign(BOARD_CELLS, CellLayer1{ECELL_L1_TYPE::RANDOM_BRCIK});
    level.CellsLayer1[0].Layer1 = ECELL_L1_TYPE::NO_CELL;
    level.CellsLayer1[10].Layer1 = ECELL_L1_TYPE::BOX_2;
    level.CellsLayer1[40].Layer1 = ECELL_L1_TYPE::BALOON;
    level.CellsLayer2.assign(BOARD_CELLS, CellLayer2{ECELL_L2_TYPE::NO_CELL});
    level.CellsLayer2[60].Layer2 = ECELL_L2_TYPE::BUBBLE;
    return level;
}

class TempDir {
  public:
    TempDir() {
        auto base = std::filesystem::temp_directory_path() / "velbo-sim-test";
        std::filesystem::create_directories(base);
        std::string templ = (base / "XXXXXX").string();
        // mkdtemp writes the final name over the X characters, so it needs a writable buffer
        // ending in NUL.
        std::vector<char> buf(templ.begin(), templ.end());
        buf.push_back('\0');
        _path = ::mkdtemp(buf.data());
    }
    ~TempDir() {
        // With an error code the removal does not throw for file system errors, which would end
        // the program inside a destructor.
        std::error_code ec;
        std::filesystem::remove_all(_path, ec);
    }
    const std::filesystem::path& path() const { return _path; }

  private:
    std::filesystem::path _path;
};

// Returns an empty string if the levels cannot be encoded.
inline std::string WriteLevels(const TempDir& dir, const std::vector<Level>& levels,
                               const char* name = "levels") {
    std::vector<uint8_t> bytes;
    std::string error;
    if (!LevelFile::Write(levels, bytes, &error)) return {};
    const auto path = dir.path() / name;
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path.string();
}

} // namespace Velbo::Sim::Testing
