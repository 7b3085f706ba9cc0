/*
 * Reads, looks up and writes a block of records that sits behind a table of 32-bit offsets. Read
 * resets the object, lets _readContainer copy the block and test each offset, and turns the
 * collected problems into one failure on the reader. GetData and RecordBytes repeat the test
 * through _offsetOf at each call, so a record listed as bad stays refused. Write takes its records
 * from the separate `data` list, not from the block that was read.
 */
#include "level/LookupTableData.h"

#include <limits>

namespace Velbo {
namespace {
std::string str(size_t v) {
    return std::to_string(v);
}
} // namespace

std::string RecordError::ToString() const {
    return Record < 0 ? Message : "record " + std::to_string(Record) + ": " + Message;
}

bool LookupTableData::Read(Velbo::BinaryReader& reader) {
    Length = 0;
    _block.clear();
    _errors.clear();
    _readContainer(reader);
    if (_errors.empty()) return true;
    // The reader carries only a summary with the first problem; the full list stays in _errors,
    // and the block stays usable for the records that passed.
    reader.Fail(std::to_string(_errors.size()) +
                " problem(s) in the container, first: " + _errors.front().ToString());
    return false;
}

void LookupTableData::_readContainer(Velbo::BinaryReader& reader) {
    if (!reader.Ok()) {
        _errors.push_back({-1, reader.Error()});
        return;
    }
    if (reader.Remaining() < HEADER_SIZE) {
        _errors.push_back({-1, "header: " + str(reader.Remaining()) + " byte(s), " + str(HEADER_SIZE) +
                                   " needed (count and block size)"});
        return;
    }
    const uint16_t count = reader.ReadUInt16();
    const int32_t size = reader.ReadInt32();
    if (size < 0) {
        _errors.push_back({-1, "header: negative block size " + std::to_string(size)});
        return;
    }
    size_t take = static_cast<size_t>(size);
    // A short block is noted but not fatal: the size is cut to what is there, and the offset
    // checks below then sort out which records are lost.
    if (take > reader.Remaining()) {
        _errors.push_back({-1, "truncated: block size " + str(take) + " announced, " +
                                   str(reader.Remaining()) + " byte(s) present"});
        take = reader.Remaining();
    }
    _block = reader.ReadBytes(take);
    // Length must be set before the loop, because _offsetOf works out the end of the offset table
    // from it.
    Length = count;

    for (int i = 0; i < Length; ++i) {
        uint32_t offset;
        std::string why;
        if (!_offsetOf(i, offset, &why)) _errors.push_back({i, why});
    }
}

bool LookupTableData::_offsetOf(int index, uint32_t& offset, std::string* error) const {
    const size_t entry = 4 * static_cast<size_t>(index);
    // The announced count may need a longer table than the block holds: with 3 records and 10
    // bytes, entry 2 would span bytes 8 to 11 and is refused.
    if (entry + 4 > _block.size()) {
        if (error)
            *error = "offset table entry at block byte " + str(entry) + " lies past the block (" +
                     str(_block.size()) + " bytes)";
        return false;
    }
    const uint8_t* e = _block.data() + entry; // little-endian, as the container stores it
    offset = static_cast<uint32_t>(e[0]) | static_cast<uint32_t>(e[1]) << 8 |
             static_cast<uint32_t>(e[2]) << 16 | static_cast<uint32_t>(e[3]) << 24;
    const size_t tableEnd = 4 * static_cast<size_t>(Length);
    if (offset >= _block.size()) {
        if (error) *error = "offset " + str(offset) + " is past the block (" + str(_block.size()) + " bytes)";
        return false;
    }
    // Records start after the table, so with 3 records the lowest usable offset is 12.
    if (offset < tableEnd) {
        if (error)
            *error = "offset " + str(offset) + " points into the offset table (" + str(tableEnd) + " bytes)";
        return false;
    }
    return true;
}

bool LookupTableData::GetData(int index, Velbo::Storage::IBinaryData& record, std::string* error) const {
    if (index < 0 || index >= Length) {
        if (error)
            *error = "record " + std::to_string(index) + ": no such record (" + std::to_string(Length) +
                     " in the container)";
        return false;
    }
    uint32_t offset;
    std::string why;
    if (!_offsetOf(index, offset, error ? &why : nullptr)) {
        if (error) *error = "record " + std::to_string(index) + ": " + why;
        return false;
    }
    // The reader covers the whole block rather than one record, because offsets are counted from
    // the block start. Nothing here stops a record at the next one's offset; its own counts decide
    // where it ends.
    Velbo::BinaryReader r{std::span<const uint8_t>(_block)};
    r.Seek(offset);
    if (record.Read(r)) return true;
    if (error) *error = "record " + std::to_string(index) + ": " + r.Error();
    return false;
}

std::span<const uint8_t> LookupTableData::RecordBytes(int index) const {
    uint32_t offset;
    if (index < 0 || index >= Length || !_offsetOf(index, offset, nullptr)) return {};
    return std::span<const uint8_t>(_block).subspan(offset);
}

bool LookupTableData::Write(Velbo::BinaryWriter& writer) const {
    if (!writer.Ok()) return false;
    if (data.size() > std::numeric_limits<uint16_t>::max()) {
        writer.Fail(str(data.size()) + " records do not fit the container (at most 65535)");
        return false;
    }
    // Records are encoded first, so that a refused one leaves the writer untouched.
    const size_t n = data.size();
    std::vector<uint32_t> offsets(n);
    Velbo::BinaryWriter records;
    for (size_t i = 0; i < n; ++i) {
        // Each record gets a writer of its own, so an error can be pinned to its index and its
        // length is known before the next offset is worked out.
        Velbo::BinaryWriter one;
        if (data[i] == nullptr)
            one.Fail("missing");
        else
            data[i]->Write(one);
        if (!one.Ok()) {
            writer.Fail("record " + str(i) + ": " + one.Error());
            return false;
        }
        // Offsets count from the block start, so the table comes first: with two records, the
        // first of 10 bytes, they are 8 and 18.
        const size_t offset = 4 * n + records.Length();
        if (offset > std::numeric_limits<uint32_t>::max()) {
            writer.Fail("record " + str(i) + ": offset " + str(offset) + " does not fit 32 bits");
            return false;
        }
        offsets[i] = static_cast<uint32_t>(offset);
        records.WriteBytes(one.Data());
    }
    const size_t blockSize = 4 * n + records.Length();
    // The size field is a signed 32-bit number and Read refuses a negative one, so the limit is
    // that of int32_t, not uint32_t.
    if (blockSize > static_cast<size_t>(std::numeric_limits<int32_t>::max())) {
        writer.Fail("block of " + str(blockSize) + " bytes is too large");
        return false;
    }
    writer.WriteUInt16(static_cast<uint16_t>(n));
    writer.WriteInt32(static_cast<int32_t>(blockSize));
    for (uint32_t off : offsets)
        writer.WriteUInt32(off);
    writer.WriteBytes(records.Data());
    return writer.Ok();
}

} // namespace Velbo
