/*
 * Turns a packed level file into a list of playable records and answers level numbers from it.
 * Load and LoadFile fetch the bytes and hand them to LoadBytes, or to _notRead when fetching
 * fails. LoadBytes parses the container into LevelsLUT and rebuilds _playable, the record indices
 * worth playing. GetLevel then goes from level number to position (RepeatIndex), to record
 * (_playable), to a freshly parsed Level. LevelsLUT and _playable must always change together,
 * since the second indexes the first.
 */
#include "level/LevelSet.h"

#include <algorithm>
#include <iostream>

#include "level/BinaryResourcesData.h"
#include "storage/BoundedFile.h"

namespace Velbo {
namespace {
// Enough lines to diagnose a damaged file without flooding the log with a thousand of them.
constexpr size_t kMaxLoggedProblems = 20;
} // namespace

void LevelSet::_bug(std::string_view name) const {
    if (GlobalBug)
        GlobalBug(name);
    else
        std::cerr << "bug_" << name << '\n';
}

void LevelSet::_log(std::string_view line) const {
    if (LogError)
        LogError(line);
    else
        std::cerr << line << '\n';
}

LevelSet::LoadReport LevelSet::Load() {
    return Load(ResourceStore::Default());
}

LevelSet::LoadReport LevelSet::_notRead(std::string error) {
    // Both members are reset so that nothing from an earlier load stays playable after a failed
    // one.
    LevelsLUT = LookupTableData{};
    _playable.clear();
    LoadReport report;
    _log(error);
    report.Errors.push_back(std::move(error));
    _bug("read_lvls");
    return report;
}

LevelSet::LoadReport LevelSet::Load(const ResourceStore& store) {
    ResourceStore::Result res = store.Read(RESOURCE, MAX_FILE_BYTES);
    if (!res.Found) return _notRead(std::move(res.Error));
    return LoadBytes(res.Bytes, (store.Root() / std::string(RESOURCE)).string());
}

LevelSet::LoadReport LevelSet::LoadFile(const std::filesystem::path& file) {
    std::vector<uint8_t> bytes;
    std::string error;
    if (!Velbo::Storage::ReadBoundedFile(file, MAX_FILE_BYTES, "level file", bytes, error))
        return _notRead(std::move(error));
    return LoadBytes(bytes, file.string());
}

LevelSet::LoadReport LevelSet::LoadBytes(std::span<const uint8_t> bytes, std::string_view name) {
    LoadReport report;
    report.Found = true;
    Velbo::BinaryReader reader(bytes);
    LevelsLUT.Read(reader);
    _playable.clear();

    const std::string prefix = std::string(name) + ": ";
    // Only container-wide problems are taken here; a record with an unusable offset is reported by
    // GetData in the loop below, and would otherwise be listed twice.
    for (const RecordError& e : LevelsLUT.Errors())
        if (e.Record < 0) report.Errors.push_back(prefix + e.Message);
    Level probe;
    std::string error;
    for (int i = 0; i < LevelsLUT.Length; ++i) {
        // Most records pass a quick look at their bytes; the others are read to say what is wrong.
        if (Level::SurelySound(LevelsLUT.RecordBytes(i))) {
            _playable.push_back(i);
            continue;
        }
        if (!LevelsLUT.GetData(i, probe, &error)) report.Errors.push_back(prefix + error);
        // Such a record reads, but GetLevel would answer it as the empty level.
        else if (probe.IsEmpty())
            report.Errors.push_back(prefix + "record " + std::to_string(i) +
                                    ": no layer-1 cells, nothing to play");
        else
            _playable.push_back(i);
    }
    report.Records = LevelsLUT.Length;
    report.Playable = PlayableCount();
    // A well-formed container with a count of 0 gives no error of its own, so this line makes the
    // empty set visible.
    if (report.Playable == 0 && report.Errors.empty()) report.Errors.push_back(prefix + "holds no levels");

    if (!report.Errors.empty()) {
        for (size_t i = 0; i < std::min(report.Errors.size(), kMaxLoggedProblems); ++i)
            _log(report.Errors[i]);
        if (report.Errors.size() > kMaxLoggedProblems)
            _log(prefix + std::to_string(report.Errors.size() - kMaxLoggedProblems) + " more problem(s)");
        _log(prefix + "playing " + std::to_string(report.Playable) + " of " + std::to_string(report.Records) +
             " levels");
        _bug("bad_lvls");
    }
    return report;
}

int LevelSet::RepeatIndex(int i, int count, int repeatFrom) {
    if (count <= 0 || i < 0) return -1;
    if (i < count) return i;
    // A set shorter than the cycle start replays from its first level.
    const int r = repeatFrom > count || repeatFrom < 1 ? 1 : repeatFrom;
    // With 150 levels and a cycle from level 100, p is 51: position 150 (level 151) becomes 150 -
    // 51 = 99, which is level 100 again.
    const int p = count - (r - 1); // levels r..count
    return i - ((i - (r - 1)) / p) * p;
}

int LevelSet::RecordIndexFor(int index) const {
    if (index < 1) return -1;
    const int pos = RepeatIndex(index - 1, PlayableCount(), RepeatFrom);
    // When record 1 is damaged, _playable starts 0, 2, so level 2 is position 1 and plays record
    // 2.
    return pos < 0 ? -1 : _playable[pos];
}

Level LevelSet::GetLevel(int index) const {
    Level lv;
    const int record = RecordIndexFor(index);
    if (record >= 0) LevelsLUT.GetData(record, lv);
    return lv;
}

} // namespace Velbo
