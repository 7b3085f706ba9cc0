#include "apps/levels/LevelSetFiles.h"

#include <algorithm>
#include <map>

#include "apps/levels/AtomicWrite.h"
#include "apps/levels/LevelChecks.h"
#include "apps/levels/LevelSource.h"
#include "level/LevelSet.h"

namespace Velbo::Levels {
namespace fs = std::filesystem;
namespace {

std::string str(long v) {
    return std::to_string(v);
}

// Gives "file:12: message", or "file: message" when the line is 0 or below, meaning that no line
// is known.
std::string located(const std::string& file, int line, const std::string& what) {
    return file + (line > 0 ? ":" + str(line) : "") + ": " + what;
}

std::string describe(const Problem& p, const Level& level) {
    const std::string where = p.Location(level);
    return where.empty() ? p.Message : where + ": " + p.Message;
}

// Reads a level record's fields without judging them, so that a record the game refuses can
// still be examined for every problem it has.
class RawLevelRecord : public Velbo::Storage::IBinaryData {
  public:
    Level Fields;

    // The order of the reads is the record layout: colours, moves, goals as pairs of kind and
    // count, then both layers, each list preceded by a one-byte count. Codes are cast without a
    // test, so unknown values reach CheckLevel intact.
    bool Read(Velbo::BinaryReader& r) override {
        Fields = Level{};
        Fields.ActiveColors = ActiveClrsCodec::FromBits(r.ReadByte());
        Fields.Moves = r.ReadByte();
        const int goals = r.ReadByte();
        // The Ok() test ends the loop when the data runs out, so a cut-off record does not fill
        // the list with made-up entries up to the stated count.
        for (int i = 0; i < goals && r.Ok(); ++i) {
            const uint8_t kind = r.ReadByte();
            const uint8_t count = r.ReadByte();
            Fields.Goals.push_back({static_cast<EGOAL>(kind), count});
        }
        const int n1 = r.ReadByte();
        for (int i = 0; i < n1 && r.Ok(); ++i)
            Fields.CellsLayer1.push_back({static_cast<ECELL_L1_TYPE>(r.ReadByte())});
        const int n2 = r.ReadByte();
        for (int i = 0; i < n2 && r.Ok(); ++i)
            Fields.CellsLayer2.push_back({static_cast<ECELL_L2_TYPE>(r.ReadByte())});
        return r.Ok();
    }
    // The interface requires a writer, but unchecked fields must not be stored, so this fails the
    // stream as well as returning false.
    bool Write(Velbo::BinaryWriter& w) const override {
        w.Fail("a raw record is only read");
        return false;
    }
};

// An empty stem, a sign or a blank is refused, which std::stol would otherwise throw on or accept.
bool allDigits(const std::string& s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

// Pads to at least four digits, and to more when the largest number is longer: level 7 of 120
// becomes 0007, level 7 of 12000 becomes 00007. Within one set the names thus sort in level order.
std::string SourceFileName(int number, int total) {
    const size_t width = std::max<size_t>(4, std::to_string(std::max(total, number)).size());
    std::string digits = std::to_string(number);
    if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
    return digits + std::string(SOURCE_EXTENSION);
}

// On success `out` holds the files in level order, numbered from 1 without gaps; on failure it is
// empty.
bool ListSourceFiles(const fs::path& dir, std::vector<SourceFile>& out, std::vector<std::string>& errors) {
    out.clear();
    // The list may already hold messages from the caller, so success is judged by whether it grew
    // and not by whether it is empty.
    const size_t before = errors.size();
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        errors.push_back(dir.string() + ": " + (fs::exists(dir, ec) ? "not a folder" : "no such folder"));
        return false;
    }
    std::map<long, fs::path> byNumber;
    std::vector<fs::path> entries;
    // The overloads taking an error code do not throw; a failure ends the loop and is told apart
    // from a normal end by the test of `ec` below.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        entries.push_back(it->path());
    if (ec) {
        errors.push_back(dir.string() + ": cannot list the folder: " + ec.message());
        return false;
    }
    // A folder is listed in no particular order. Sorting makes the messages repeatable and settles
    // which of two files with the same number counts as the first.
    std::sort(entries.begin(), entries.end());
    for (const fs::path& p : entries) {
        // Other files and subfolders are passed over silently, so notes may lie beside the
        // sources.
        if (p.extension() != SOURCE_EXTENSION || !fs::is_regular_file(p, ec)) continue;
        const std::string stem = p.stem().string();
        // Nine digits at most fit even a 32-bit long, so std::stol below cannot overflow and
        // throw.
        if (!allDigits(stem) || stem.size() > 9) {
            errors.push_back(p.string() + ": the file name must be the level number, e.g. 0001.lvl");
            continue;
        }
        const long n = std::stol(stem);
        if (n < 1 || n > 65535) {
            errors.push_back(p.string() + ": level number " + str(n) + " is outside 1 to 65535");
            continue;
        }
        // Different names can mean the same level, e.g. 0001 and 1. emplace keeps the first, and
        // the message names both files.
        auto [it, fresh] = byNumber.emplace(n, p);
        if (!fresh) errors.push_back(p.string() + ": level " + str(n) + " is also " + it->second.string());
    }
    // Said only when nothing else was reported, since a folder of misnamed files has already been
    // explained.
    if (byNumber.empty() && errors.size() == before) {
        errors.push_back(dir.string() + ": no level files (NNNN.lvl) in the folder");
        return false;
    }
    // The map is ordered by number, so one pass finds the gaps. With files 1, 2 and 5, `expected`
    // is 3 on reaching 5 and the message says "level 3 to 4 missing"; with 1 and 3 it names only
    // level 2.
    long expected = 1;
    for (const auto& [n, p] : byNumber) {
        if (n != expected) {
            errors.push_back(p.string() + ": level " +
                             (n - expected == 1 ? str(expected) : str(expected) + " to " + str(n - 1)) +
                             " missing before it; levels are numbered from 1 without gaps");
        }
        expected = n + 1;
    }
    if (errors.size() != before) return false;
    for (const auto& [n, p] : byNumber)
        out.push_back({static_cast<int>(n), p});
    return true;
}

// `out` is assigned only when nothing was reported. A source that does not parse stops before the
// level checks, as there is no complete level to judge.
bool ReadSourceFile(const fs::path& file, bool checkPlayable, Level& out, std::vector<std::string>& errors) {
    std::string text, error;
    if (!ReadWholeFile(file, text, error, MAX_SOURCE_BYTES, "level source")) {
        errors.push_back(error);
        return false;
    }
    ParsedSource parsed;
    std::vector<SourceError> parseErrors;
    if (!ParseLevelSource(text, parsed, parseErrors)) {
        for (const SourceError& e : parseErrors)
            errors.push_back(located(file.string(), e.Line, e.Message));
        return false;
    }
    bool ok = true;
    for (const Problem& p : CheckLevel(parsed.Level)) {
        // Problems of the record are reported even without checkPlayable, because such a level
        // cannot be stored.
        if (!p.Record && !checkPlayable) continue;
        errors.push_back(located(file.string(), parsed.Lines.LineOf(p), describe(p, parsed.Level)));
        ok = false;
    }
    // Moving is possible only here, after the messages that still read the parsed level are built.
    if (ok) out = std::move(parsed.Level);
    return ok;
}

bool CompileSources(const fs::path& dir, bool checkPlayable, std::vector<uint8_t>& out,
                    std::vector<std::string>& errors) {
    std::vector<SourceFile> files;
    if (!ListSourceFiles(dir, files, errors)) return false;
    // Slot i receives level i + 1, which holds because ListSourceFiles returns a sequence without
    // gaps.
    std::vector<Level> levels(files.size());
    bool ok = true;
    // The call stands before `&& ok` on purpose: the other way round, the first bad file would
    // keep the later ones from being read and reported.
    for (size_t i = 0; i < files.size(); ++i)
        ok = ReadSourceFile(files[i].Path, checkPlayable, levels[i], errors) && ok;
    if (!ok) return false;
    std::string error;
    if (!LevelFile::Write(levels, out, &error)) {
        errors.push_back(dir.string() + ": cannot encode the levels: " + error);
        return false;
    }
    return true;
}

// True means only that the file is a container. Faults of single records are left in `contents`,
// so the caller must look there too.
bool LoadContainer(const fs::path& file, std::vector<uint8_t>& bytes, LevelFile::Contents& contents,
                   std::string& error) {
    std::string raw;
    if (!ReadWholeFile(file, raw, error, LevelSet::MAX_FILE_BYTES, "level file")) return false;
    bytes.assign(raw.begin(), raw.end());
    // Tested before ReadAll, so that a file of another kind gets one clear reason instead of a
    // list of record errors.
    if (const std::string why = LevelFile::NotAContainer(bytes); !why.empty()) {
        error = file.string() + ": " + why;
        return false;
    }
    contents = LevelFile::ReadAll(bytes);
    return true;
}

// All or nothing: `sources` stays empty unless the whole file can be reproduced from them. The
// resulting pairs of name and text have the form that WriteFilesAtomic takes.
bool DecompileContainer(const fs::path& file, std::vector<std::pair<std::string, std::string>>& sources,
                        std::vector<std::string>& errors) {
    sources.clear();
    std::vector<uint8_t> bytes;
    LevelFile::Contents contents;
    std::string error;
    if (!LoadContainer(file, bytes, contents, error)) {
        errors.push_back(error);
        return false;
    }
    const std::string name = file.string();
    for (const RecordError& e : contents.FileErrors)
        errors.push_back(name + ": " + e.Message);
    for (const LevelFile::Record& r : contents.Records)
        if (!r.Ok()) errors.push_back(name + ": level " + str(r.Index + 1) + ": does not read: " + r.Error);
    if (!errors.empty()) return false;
    if (contents.Records.empty()) {
        errors.push_back(name + ": holds no levels");
        return false;
    }

    std::vector<Level> levels;
    for (const LevelFile::Record& r : contents.Records)
        levels.push_back(r.Level);
    // Encoding the levels again shows whether the file holds anything that the level fields do not
    // carry and the sources would lose.
    std::vector<uint8_t> again;
    if (!LevelFile::Write(levels, again, &error)) {
        errors.push_back(name + ": cannot re-encode the levels: " + error);
        return false;
    }
    if (again != bytes) {
        // Locate the first byte that the sources would not give back.
        const size_t common = std::min(again.size(), bytes.size());
        size_t at = 0;
        while (at < common && again[at] == bytes[at])
            ++at;
        std::string what;
        if (at == common && bytes.size() > again.size())
            what = str(static_cast<long>(bytes.size() - again.size())) + " byte(s) follow the last level";
        else if (at < LookupTableData::HEADER_SIZE + 4 * levels.size())
            what = "the header or offset table differs from the one compile writes (byte " +
                   str(static_cast<long>(at)) + ")";
        else {
            // The last level is the default, since no following offset bounds it.
            size_t record = levels.size() - 1;
            // The offsets come from the fresh encoding, whose table matches the levels just
            // written.
            Velbo::BinaryReader table{std::span<const uint8_t>(again)};
            for (size_t i = 0; i + 1 < levels.size(); ++i) {
                // Reads where the next record starts, counted from the end of the header. If level
                // 2 starts at offset 500 and the difference lies at offset 420, the test holds for
                // i = 0 and level 1 is named.
                table.Seek(LookupTableData::HEADER_SIZE + 4 * (i + 1));
                if (at < LookupTableData::HEADER_SIZE + table.ReadUInt32()) {
                    record = i;
                    break;
                }
            }
            what = "level " + str(static_cast<long>(record + 1)) +
                   " is stored with bytes that the level format drops (byte " + str(static_cast<long>(at)) +
                   "; e.g. unused colour bits 6 and 7)";
        }
        errors.push_back(name + ": " + what + ", so decompiling would not give back the same file");
        return false;
    }
    const int total = static_cast<int>(levels.size());
    for (int i = 0; i < total; ++i)
        sources.emplace_back(SourceFileName(i + 1, total),
                             FormatLevelSource(levels[i], {"Level " + str(i + 1)}));
    return true;
}

// Returns an empty list when nothing was found. Playability problems are included here, with no
// switch to leave them out.
std::vector<std::string> ValidateContainer(const fs::path& file, std::span<const uint8_t> bytes) {
    std::vector<std::string> out;
    const std::string name = file.string();
    if (const std::string why = LevelFile::NotAContainer(bytes); !why.empty()) return {name + ": " + why};
    // Kept as a table and not only as decoded contents, because refused records are fetched from
    // it a second time below.
    LookupTableData table;
    Velbo::BinaryReader reader(bytes);
    table.Read(reader);
    const LevelFile::Contents contents = LevelFile::ReadAll(table);
    for (const RecordError& e : contents.FileErrors)
        out.push_back(name + ": " + e.Message);
    if (contents.FileErrors.empty() && contents.Records.empty()) out.push_back(name + ": holds no levels");

    for (const LevelFile::Record& r : contents.Records) {
        const std::string level = name + ": level " + str(r.Index + 1);
        if (r.Ok()) {
            for (const Problem& p : CheckLevel(r.Level)) {
                const std::string where = p.Location(r.Level);
                out.push_back(level + (where.empty() ? "" : ", " + where) + ": " + p.Message);
            }
            continue;
        }
        // The game refuses this record; read it again without judging it to list all it lacks.
        RawLevelRecord raw;
        std::vector<Problem> problems;
        // If even the raw read fails, for instance on a record that is cut short, the list stays
        // empty and the reader's own error is used below.
        if (table.GetData(r.Index, raw)) problems = CheckLevel(raw.Fields);
        const bool recordProblem =
            std::any_of(problems.begin(), problems.end(), [](const Problem& p) { return p.Record; });
        // Playability problems alone do not explain why the record was refused, so in that case
        // the reader's error is given instead of them.
        if (!recordProblem) {
            out.push_back(level + ": does not read: " + r.Error);
            continue;
        }
        for (const Problem& p : problems) {
            const std::string where = p.Location(raw.Fields);
            out.push_back(level + (where.empty() ? "" : ", " + where) + ": " + p.Message);
        }
    }
    return out;
}

} // namespace Velbo::Levels
