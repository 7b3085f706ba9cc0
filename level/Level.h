#pragma once
// One level record: colours in play, moves, goals and one code per cell on each layer.
// Byte layout, in order: active-colour bits (1), moves (1), goal count G (1), G x (kind, count),
// layer-1 count N1 (1), N1 codes, layer-2 count N2 (1), N2 codes.
//
// Read leaves a Level either fully valid (Validate() is empty) or empty (no goals, no cells) with
// the reader's error naming what is wrong; it never reads past the reader's bytes. Write refuses
// (writer error, nothing appended) a level that Read would reject.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "board/Enums.h"
#include "level/CellTypes.h"
#include "storage/IBinaryData.h"

namespace Velbo {

// The bit set of colours in play: bit n is ECOLOR value n; bits 6 and 7 are ignored.
struct ActiveClrsCodec {
    static ActiveClrs Read(Velbo::BinaryReader& reader);
    static void WriteCell(Velbo::BinaryWriter& writer, const ActiveClrs& colors);
    static ActiveClrs FromBits(uint8_t bits);
    static uint8_t ToBits(const ActiveClrs& colors);
};

struct Goal {
    EGOAL GoalType = EGOAL::LAST;
    uint8_t Count = 0;

    static Goal Read(Velbo::BinaryReader& reader);
    void WriteCell(Velbo::BinaryWriter& writer) const;
    bool operator==(const Goal&) const = default;
};

struct CellLayer1 {
    ECELL_L1_TYPE Layer1 = ECELL_L1_TYPE::NO_CELL;

    static CellLayer1 ReadCell(Velbo::BinaryReader& reader);
    void WriteCell(Velbo::BinaryWriter& writer) const;
    bool operator==(const CellLayer1&) const = default;
};

struct CellLayer2 {
    ECELL_L2_TYPE Layer2 = ECELL_L2_TYPE::NO_CELL;

    static CellLayer2 ReadCell(Velbo::BinaryReader& reader);
    void WriteCell(Velbo::BinaryWriter& writer) const;
    bool operator==(const CellLayer2&) const = default;
};

class Level : public Velbo::Storage::IBinaryData {
  public:
    static constexpr int MAX_CELLS = BOARD_CELLS;

    ActiveClrs ActiveColors;
    uint8_t Moves = 0;
    std::vector<Goal> Goals;
    std::vector<CellLayer1> CellsLayer1;
    std::vector<CellLayer2> CellsLayer2;

    bool Read(Velbo::BinaryReader& reader) override;
    bool Write(Velbo::BinaryWriter& writer) const override;

    // Empty when the level is well formed; otherwise what is wrong with it, in words.
    std::string Validate() const;
    // A quick look at a record's bytes: true only when Read would take them and give a level with
    // cells. False says nothing more: Read tells what is wrong.
    static bool SurelySound(std::span<const uint8_t> bytes);
    // A level that was never filled (or failed to read) has no cells.
    bool IsEmpty() const { return CellsLayer1.empty(); }

    bool operator==(const Level& o) const {
        return ActiveColors == o.ActiveColors && Moves == o.Moves && Goals == o.Goals &&
               CellsLayer1 == o.CellsLayer1 && CellsLayer2 == o.CellsLayer2;
    }
};

} // namespace Velbo
