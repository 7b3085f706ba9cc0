#include "level/LevelFile.h"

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
            rec.Error = cut == std::string::npos ? error : error.substr(cut + prefixEnd.size());
            rec.Level = Velbo::Level{};
        }
    }
    return c;
}

LevelFile::Contents LevelFile::ReadAll(std::span<const uint8_t> bytes) {
    LookupTableData table;
    Core::BinaryReader reader(bytes);
    table.Read(reader);
    return ReadAll(table);
}

bool LevelFile::Write(const std::vector<Velbo::Level>& levels, std::vector<uint8_t>& out, std::string* error) {
    LookupTableData table;
    table.data.reserve(levels.size());
    for (const Velbo::Level& lv : levels) table.data.push_back(&lv);
    Core::BinaryWriter writer;
    if (!table.Write(writer)) {
        if (error) *error = writer.Error();
        return false;
    }
    out = writer.Take();
    return true;
}

} // namespace Velbo
