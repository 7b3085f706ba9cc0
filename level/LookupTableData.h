#pragma once
// A container of records with an offset table, read once into memory and parsed one record at a
// time. Byte layout: record count N (u16), block size S (i32), then the S-byte block: N offsets
// (u32, from the block start) followed by the records in index order.
//
// Read keeps its own copy of the block, so the source bytes may be released afterwards. A damaged
// container is read as far as it goes: a block shorter than announced keeps the bytes present, and
// records whose offsets are unusable are listed in Errors() and refused by GetData, while the
// other records stay readable. No read ever goes outside the block.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "storage/IBinaryData.h"

namespace Velbo {

// A problem with one record (Record >= 0) or with the container as a whole (Record == -1).
struct RecordError {
    int Record = -1;
    std::string Message;

    std::string ToString() const;
};

class LookupTableData : public Velbo::Storage::IBinaryData {
  public:
    static constexpr size_t HEADER_SIZE = 6;

    // Records to write (borrowed; used only by Write).
    std::vector<const Velbo::Storage::IBinaryData*> data;
    // Number of records, as the container announces it.
    uint16_t Length = 0;

    // False when anything was wrong (see Errors()); the usable part is kept either way.
    bool Read(Velbo::BinaryReader& reader) override;
    bool Write(Velbo::BinaryWriter& writer) const override;

    // Reads record `index` into `record`. An index outside 0..Length-1 or an unusable offset
    // reads nothing and leaves `record` as it was; a record that fails to read is left empty by
    // its own Read. On false, `error` (when given) says why, starting with the record number.
    bool GetData(int index, Velbo::Storage::IBinaryData& record, std::string* error = nullptr) const;

    // The bytes from record `index` to the end of the block (where its Read would start), or
    // nothing when the index or its offset is unusable.
    std::span<const uint8_t> RecordBytes(int index) const;

    // Problems found by the last Read, in record order.
    const std::vector<RecordError>& Errors() const { return _errors; }
    size_t BlockSize() const { return _block.size(); }

  private:
    void _readContainer(Velbo::BinaryReader& reader);
    // Offset of record `index`, or an explanation of why it cannot be used.
    bool _offsetOf(int index, uint32_t& offset, std::string* error) const;

    std::vector<uint8_t> _block;
    std::vector<RecordError> _errors;
};

} // namespace Velbo
