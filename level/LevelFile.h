#pragma once
// Whole-file access to a level container, for tools that compile and decompile level sets:
// write a list of levels, or read every record with what is wrong with each.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "level/Level.h"
#include "level/LookupTableData.h"

namespace Velbo {

class LevelFile {
  public:
    struct Record {
        int Index = 0;
        Velbo::Level Level; // empty when Error is set
        std::string Error;  // empty when the record read cleanly
        bool Ok() const { return Error.empty(); }
    };
    struct Contents {
        uint16_t Length = 0;                 // records announced by the container
        std::vector<RecordError> FileErrors; // problems with the container itself (Record == -1)
        std::vector<Record> Records;         // one per announced record, in index order
        // Every problem: the container's first, then each bad record's.
        std::vector<RecordError> Errors() const;
    };

    static Contents ReadAll(std::span<const uint8_t> bytes);
    // Why `bytes` cannot be a level container at all (another kind of file, or a header beyond
    // repair), as "not a level container (...)"; empty when they may be one, whole or damaged.
    // A tool says this one line instead of a problem for each record the header would announce.
    static std::string NotAContainer(std::span<const uint8_t> bytes);
    static Contents ReadAll(const LookupTableData& table);
    // Encodes the container; on false `error` names the offending record and nothing is produced.
    static bool Write(const std::vector<Velbo::Level>& levels, std::vector<uint8_t>& out,
                      std::string* error = nullptr);
};

} // namespace Velbo
