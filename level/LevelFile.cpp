/*
 * Reads a level container into one result per record, judges from the header whether bytes can be
 * a container at all, and encodes levels back into one. Reading and writing both go through a
 * LookupTableData. A bad record is noted beside its index and reading goes on, so the others are
 * still returned.
 */
#include "level/LevelFile.h"

#include "level/LevelSet.h"

namespace Velbo {

std::vector<RecordError> LevelFile::Contents::Errors() const {
    std::vector<RecordError> all = FileErrors;
    for (const Record& r : Records)
        if (!r.Ok()) all.push_back({r.Index, r.Error});
    return all;
}

LevelFile::Contents LevelFile::ReadAll(const LookupTableData& table) {
    Contents c;
    c.Length = table.Length;
    // Only container problems, marked by a negative record number, are taken here; each record's
    // own error is set in the loop below.
    for (const RecordError& e : table.Errors())
        if (e.Record < 0) c.FileErrors.push_back(e);
    c.Records.resize(table.Length);
    const std::string prefixEnd = ": ";
    for (int i = 0; i < table.Length; ++i) {
        Record& rec = c.Records[i];
        rec.Index = i;
        std::string error;
        if (!table.GetData(i, rec.Level, &error)) {
            // GetData starts its message with the record number; the record already carries it.
            const size_t cut = error.find(prefixEnd);
            // Only the first separator is cut, so a message such as "goal 0: unknown goal kind 9"
            // keeps its own colon.
            rec.Error = cut == std::string::npos ? error : error.substr(cut + prefixEnd.size());
            rec.Level = Velbo::Level{};
        }
    }
    return c;
}

LevelFile::Contents LevelFile::ReadAll(std::span<const uint8_t> bytes) {
    LookupTableData table;
    Velbo::BinaryReader reader(bytes);
    // The result is not tested: problems are gathered from the table afterwards.
    table.Read(reader);
    return ReadAll(table);
}

std::string LevelFile::NotAContainer(std::span<const uint8_t> bytes) {
    const size_t header = LookupTableData::HEADER_SIZE;
    if (bytes.size() < header)
        return "not a level container: " + std::to_string(bytes.size()) + " byte(s), shorter than its " +
               std::to_string(header) + "-byte header";
    Velbo::BinaryReader r(bytes);
    const uint16_t count = r.ReadUInt16();
    const int32_t size = r.ReadInt32();
    const std::string announced =
        "its header announces " + std::to_string(count) + " level(s) in " + std::to_string(size) + " bytes";
    if (size < 0 || static_cast<size_t>(size) > LevelSet::MAX_FILE_BYTES)
        return "not a level container (" + announced + ", more than any level file holds)";
    // Past the check above size is not negative, so the cast keeps its value. Each offset takes 4
    // bytes: 10 levels need 40, and a size of 39 is refused.
    if (4 * static_cast<size_t>(count) > static_cast<size_t>(size))
        return "not a level container (" + announced + ", too few for their offset table)";
    // The first record lies after the offset table and inside the block in every container.
    if (count > 0 && bytes.size() >= header + 4) {
        const uint32_t first = r.ReadUInt32();
        // Offsets count from the start of the block, which opens with the table, so with 10 levels
        // the first record cannot start before byte 40.
        if (first < 4 * static_cast<uint32_t>(count) || first >= static_cast<uint32_t>(size))
            return "not a level container (" + announced + ", but the first level starts at block byte " +
                   std::to_string(first) + ", outside the records)";
    }
    return {};
}

bool LevelFile::Write(const std::vector<Velbo::Level>& levels, std::vector<uint8_t>& out,
                      std::string* error) {
    LookupTableData table;
    table.data.reserve(levels.size());
    for (const Velbo::Level& lv : levels)
        table.data.push_back(&lv);
    Velbo::BinaryWriter writer;
    if (!table.Write(writer)) {
        if (error) *error = writer.Error();
        return false;
    }
    // Assigned only after success, so a failed write leaves the caller's `out` as it was.
    out = writer.Take();
    return true;
}

} // namespace Velbo
