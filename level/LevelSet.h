#pragma once
// The game's level set: the packed level file, loaded once, and the mapping from a 1-based level
// number to a record. Past the file's last level the levels RepeatFrom..L replay in a cycle.
//
// Load never fails the start-up: a missing file reports "read_lvls" and leaves the set empty; a
// damaged file reports "bad_lvls", logs each bad record, and the set goes on with the records
// that read cleanly and hold at least one layer-1 cell, in file order (so an intact file maps
// level n to record n - 1). With fewer
// playable records than RepeatFrom, the cycle is the whole set. GetLevel answers an empty Level
// only when the set has no playable level at all or the number is below 1.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "level/Level.h"
#include "level/LookupTableData.h"
#include "level/ResourceStore.h"

namespace Velbo {

class LevelSet {
  public:
    static constexpr std::string_view RESOURCE = "Levels/vb_levels";

    struct LoadReport {
        bool Found = false;              // the resource existed
        int Records = 0;                 // records announced by the file
        int Playable = 0;                // records that read cleanly
        std::vector<std::string> Errors; // each problem, naming the file and the record
    };

    // Above the largest container the format can express (65535 records of 677 bytes).
    static constexpr size_t MAX_FILE_BYTES = size_t{64} << 20;

    int RepeatFrom = 100;
    int MaxLevel = 5000;
    LookupTableData LevelsLUT;

    // Where "bug_" events go (analytics attaches here); stderr when unset.
    std::function<void(std::string_view name)> GlobalBug;
    // Where the detailed problems go; stderr when unset.
    std::function<void(std::string_view line)> LogError;

    LoadReport Load();
    LoadReport Load(const ResourceStore& store);
    // Loads a level file a user names. A folder, a device or a file above MAX_FILE_BYTES is
    // refused (Found stays false, Errors holds the one line) and reported as "read_lvls".
    LoadReport LoadFile(const std::filesystem::path& file);
    // Loads from bytes already in memory; `name` names them in messages.
    LoadReport LoadBytes(std::span<const uint8_t> bytes, std::string_view name = RESOURCE);

    // A new Level for the 1-based level number; parsed anew at every call.
    Level GetLevel(int index) const;
    // The file record that level `index` plays, or -1 when there is none.
    int RecordIndexFor(int index) const;
    int PlayableCount() const { return static_cast<int>(_playable.size()); }

    // The repeat rule on positions 0..count-1: position i (0-based level) past the end maps into
    // the cycle that starts at repeatFrom - 1; -1 when count is 0 or i is negative.
    static int RepeatIndex(int i, int count, int repeatFrom);

  private:
    LoadReport _notRead(std::string error);
    void _bug(std::string_view name) const;
    void _log(std::string_view line) const;

    std::vector<int> _playable; // record index of each playable position
};

} // namespace Velbo
