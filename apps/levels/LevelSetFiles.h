#pragma once
// The two forms of a level set and the conversions between them: a folder of level sources named
// by level number (0001.lvl, 0002.lvl, ...) and the binary level container the game ships.
// Every message names the file, then the line or the level, then what is wrong.
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "level/LevelFile.h"

namespace Velbo::Levels {

inline constexpr std::string_view SOURCE_EXTENSION = ".lvl";
// A level source is about 1 KiB; even one padded with comments stays far below this.
inline constexpr size_t MAX_SOURCE_BYTES = size_t{1} << 20;

struct SourceFile {
    int Number = 0; // 1-based level number taken from the file name
    std::filesystem::path Path;
};

// "0001.lvl": the number, zero-padded to 4 digits or to the digits of `total` when wider.
std::string SourceFileName(int number, int total);

// The .lvl files of `dir` in level order. Every name must be a level number (digits only),
// numbers run from 1 without gaps or repeats, and there is at least one. Other files are ignored.
bool ListSourceFiles(const std::filesystem::path& dir, std::vector<SourceFile>& out,
                     std::vector<std::string>& errors);

// Reads and checks one level source. `checkPlayable` adds the checks of CheckLevel that do not
// concern the record's form (colours, moves, goals); the form is always checked.
bool ReadSourceFile(const std::filesystem::path& file, bool checkPlayable, Level& out,
                    std::vector<std::string>& errors);

// The container of every level of `dir`; nothing is produced when anything is wrong.
bool CompileSources(const std::filesystem::path& dir, bool checkPlayable, std::vector<uint8_t>& out,
                    std::vector<std::string>& errors);

// A container read whole; `error` says why a file could not be read at all or is no container.
bool LoadContainer(const std::filesystem::path& file, std::vector<uint8_t>& bytes,
                   LevelFile::Contents& contents, std::string& error);

// Every level of a container as (file name, source text). Refuses a container that has any
// unreadable part, no levels, or anything that compiling the sources would not give back byte for
// byte (trailing bytes, a different record order, unused colour bits).
bool DecompileContainer(const std::filesystem::path& file,
                        std::vector<std::pair<std::string, std::string>>& sources,
                        std::vector<std::string>& errors);

// Every problem of a container: unreadable parts and each level's CheckLevel problems, as
// "FILE: level N, cell (x 3, y 0): what"; one line for bytes that are no container at all.
// Empty when the file is clean.
std::vector<std::string> ValidateContainer(const std::filesystem::path& file, std::span<const uint8_t> bytes);

} // namespace Velbo::Levels
