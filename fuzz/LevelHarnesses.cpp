// Harnesses of the level readers: the container and the level set, the level source parser and
// the Tiled map importer.
#include <algorithm>

#include "apps/levels/LevelChecks.h"
#include "apps/levels/LevelSetFiles.h"
#include "apps/levels/LevelSource.h"
#include "apps/levels/TiledMap.h"
#include "fuzz/Harnesses.h"
#include "level/LevelFile.h"
#include "level/LevelSet.h"

namespace Velbo::Fuzz {
namespace {

std::string_view textOf(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// A level that parsed must give the same level back through its canonical text.
void checkSourceRoundTrip(const Level& level, std::string_view from) {
    const std::string text = Levels::FormatLevelSource(level, {"round trip"});
    Levels::ParsedSource again;
    std::vector<Levels::SourceError> errors;
    Check(Levels::ParseLevelSource(text, again, errors),
          std::string(from) + ": its canonical text does not parse");
    Check(again.Level == level, std::string(from) + ": its canonical text parses to another level");
    Levels::CheckLevel(level);
}

} // namespace

int LevelSet(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    Velbo::LevelSet set;
    set.GlobalBug = [](std::string_view) {};
    set.LogError = [](std::string_view) {};
    const Velbo::LevelSet::LoadReport report = set.LoadBytes(bytes, "fuzz");
    Check(report.Playable == set.PlayableCount(), "the report counts other levels than the set plays");
    Check(report.Playable <= report.Records, "more playable levels than records");
    // GetLevel answers an empty level only when nothing is playable.
    const int probe = std::min(report.Records + 5, 300);
    for (int n = 1; n <= probe; ++n) {
        const Level lv = set.GetLevel(n);
        Check(lv.IsEmpty() == (report.Playable == 0),
              "GetLevel(" + std::to_string(n) + ") breaks the empty-level promise");
        Check(lv.Validate().empty(), "GetLevel(" + std::to_string(n) + ") answers a malformed level");
    }

    // Every record that reads writes back and reads again as itself.
    const LevelFile::Contents contents = LevelFile::ReadAll(bytes);
    Check(contents.Records.size() == contents.Length, "one record entry per announced record");
    std::vector<Level> good;
    for (const LevelFile::Record& r : contents.Records)
        if (r.Ok()) good.push_back(r.Level);
    std::vector<uint8_t> again;
    std::string error;
    Check(LevelFile::Write(good, again, &error), "records that read cannot be written: " + error);
    const LevelFile::Contents reread = LevelFile::ReadAll(again);
    Check(reread.Errors().empty(), "a written container does not read cleanly");
    Check(reread.Records.size() == good.size(), "a written container holds another count");
    for (size_t i = 0; i < std::min(good.size(), reread.Records.size()); ++i)
        Check(reread.Records[i].Level == good[i],
              "record " + std::to_string(i) + " changes through write and read");

    // The tools' view of the same bytes: every problem listed, nothing thrown.
    const std::vector<std::string> problems = Levels::ValidateContainer("fuzz", bytes);
    Check(contents.Errors().empty() || !problems.empty(),
          "validate passes a container with unreadable parts");
    return 0;
}

int LevelSource(const uint8_t* data, size_t size) {
    Levels::ParsedSource parsed;
    std::vector<Levels::SourceError> errors;
    if (!Levels::ParseLevelSource(textOf(data, size), parsed, errors)) {
        Check(!errors.empty(), "a refused source names no problem");
        return 0;
    }
    Check(errors.empty(), "an accepted source lists problems");
    checkSourceRoundTrip(parsed.Level, "a parsed source");
    for (const Levels::Problem& p : Levels::CheckLevel(parsed.Level))
        parsed.Lines.LineOf(p);
    return 0;
}

int TiledMap(const uint8_t* data, size_t size) {
    Level level;
    std::vector<std::string> errors;
    // The map "lives" in the source's tools/tiled, so a relative tileset reference finds the real one.
    const std::filesystem::path map = std::filesystem::path(VELBO_SOURCE_DIR) / "tools/tiled/fuzz.json";
    if (!Levels::ImportTiledMapText(std::string(textOf(data, size)), map, level, errors)) {
        Check(!errors.empty(), "a refused map names no problem");
        return 0;
    }
    checkSourceRoundTrip(level, "an imported map");
    return 0;
}

} // namespace Velbo::Fuzz
