/*
 * Builds the levels, byte images and temporary folders that the level tests run on. There are two
 * ways to a container: LevelsFile passes NumberedLevel results through LevelFile::Write and throws
 * if they are rejected, while RawRecord and RawContainer lay the bytes down by hand without
 * checking them. Hand-built offsets and sizes are little-endian.
 */
#include "level/tests/LevelTestUtil.h"

#include <fstream>
#include <random>
#include <stdexcept>

#include "level/LevelFile.h"

namespace Velbo::Test {

Level NumberedLevel(int n) {
    Level lv;
    lv.ActiveColors = ActiveClrsCodec::FromBits(static_cast<uint8_t>(0x07 | ((n % 8) << 3)));
    // Moves and the first goal's count are the low and high byte of n, which keeps levels distinct
    // up to n = 65535. For n = 1499 they are 219 and 5.
    lv.Moves = static_cast<uint8_t>(n % 256);
    lv.Goals.push_back({EGOAL::RED_BRICK, static_cast<uint8_t>(n / 256)});
    lv.Goals.push_back({static_cast<EGOAL>(n % EGOAL_COUNT), static_cast<uint8_t>(n % 200)});
    const int cells = 9 + n % 73; // 9..81 cells
    for (int i = 0; i < cells; ++i)
        lv.CellsLayer1.push_back({static_cast<ECELL_L1_TYPE>(4 + (i + n) % 8)}); // random and plain bricks
    // The grid is nine cells wide, so index 10 is (1, 1) and index 11 is (2, 1). The smallest
    // levels have nine cells and no second row to hold the lower half.
    if (cells >= 20) {
        // A sandcastle at (1, 0) covering (2, 0), (1, 1), (2, 1).
        lv.CellsLayer1[1].Layer1 = ECELL_L1_TYPE::SANDCASTLE;
        lv.CellsLayer1[2].Layer1 = ECELL_L1_TYPE::BIG_2;
        lv.CellsLayer1[10].Layer1 = ECELL_L1_TYPE::BIG_3;
        lv.CellsLayer1[11].Layer1 = ECELL_L1_TYPE::BIG_4;
    }
    for (int i = 0; i < n % 11; ++i)
        lv.CellsLayer2.push_back({static_cast<ECELL_L2_TYPE>(i % 3)});
    return lv;
}

std::vector<uint8_t> RawRecord(uint8_t colors, uint8_t moves,
                               const std::vector<std::pair<uint8_t, uint8_t>>& goals,
                               const std::vector<uint8_t>& l1, const std::vector<uint8_t>& l2) {
    std::vector<uint8_t> b = {colors, moves, static_cast<uint8_t>(goals.size())};
    for (auto [k, c] : goals) {
        b.push_back(k);
        b.push_back(c);
    }
    b.push_back(static_cast<uint8_t>(l1.size()));
    b.insert(b.end(), l1.begin(), l1.end());
    b.push_back(static_cast<uint8_t>(l2.size()));
    b.insert(b.end(), l2.begin(), l2.end());
    return b;
}

std::vector<uint8_t> RawContainer(const std::vector<std::vector<uint8_t>>& records) {
    const size_t n = records.size();
    // The offset table comes first in the block and is filled in as records are appended. Offsets
    // count from the start of the block, so with three records the first one is 12.
    std::vector<uint8_t> block(4 * n);
    for (size_t i = 0; i < n; ++i) {
        const uint32_t off = static_cast<uint32_t>(block.size());
        for (int k = 0; k < 4; ++k)
            block[4 * i + k] = static_cast<uint8_t>(off >> (8 * k));
        block.insert(block.end(), records[i].begin(), records[i].end());
    }
    std::vector<uint8_t> file = {static_cast<uint8_t>(n), static_cast<uint8_t>(n >> 8)};
    // The announced size includes the offset table but not the six header bytes.
    const uint32_t s = static_cast<uint32_t>(block.size());
    for (int k = 0; k < 4; ++k)
        file.push_back(static_cast<uint8_t>(s >> (8 * k)));
    file.insert(file.end(), block.begin(), block.end());
    return file;
}

std::vector<uint8_t> LevelsFile(int count) {
    std::vector<Level> levels;
    for (int i = 0; i < count; ++i)
        levels.push_back(NumberedLevel(i));
    std::vector<uint8_t> bytes;
    std::string error;
    if (!LevelFile::Write(levels, bytes, &error))
        throw std::runtime_error("fixture levels rejected: " + error);
    return bytes;
}

TempDir::TempDir() {
    std::random_device rd;
    const auto base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto p = base / ("velbo-level-test-" + std::to_string(rd()));
        // create_directory returns false when the folder already exists, so a name in use leads to
        // another try and two fixtures don't share a folder.
        if (std::filesystem::create_directory(p)) {
            _path = p;
            return;
        }
    }
    throw std::runtime_error("cannot create a temporary folder");
}

TempDir::~TempDir() {
    std::error_code ec;
    // With an error_code a failed removal doesn't throw a filesystem error out of the destructor.
    std::filesystem::remove_all(_path, ec);
}

void TempDir::WriteFile(const std::string& relative, const std::vector<uint8_t>& bytes) const {
    const auto p = _path / relative;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

} // namespace Velbo::Test
