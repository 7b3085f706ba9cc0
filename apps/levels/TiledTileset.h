#pragma once
// The project's tileset for the Tiled map editor: one tile per cell code of each layer. Tile id
// n < ECELL_L1_COUNT is layer-1 code n; the layer-2 codes follow (NO_CELL, BUBBLE, WRAP_JELLY).
// Each tile of the .tsx carries the properties "layer" (1 or 2) and "code" (the code's name),
// which is how a tileset is recognised as this one.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "level/CellTypes.h"

namespace Velbo::Levels {

inline constexpr std::string_view TILESET_NAME = "velbo-cells";
inline constexpr std::string_view TILESET_FILE = "velbo-cells.tsx";
inline constexpr std::string_view TILESET_IMAGE = "velbo-cells.png";
inline constexpr int TILE_SIZE = 64;
// The project's .tsx is about 20 KiB.
inline constexpr size_t MAX_TILESET_BYTES = size_t{1} << 20;
inline constexpr int TILESET_COLUMNS = 8;
inline constexpr int TILE_COUNT = ECELL_L1_COUNT + ECELL_L2_COUNT;
inline constexpr int TILESET_ROWS = (TILE_COUNT + TILESET_COLUMNS - 1) / TILESET_COLUMNS;

struct TileDef {
    int Id = 0;
    int Layer = 1;
    int Code = 0; // ECELL_L1_TYPE or ECELL_L2_TYPE value
    std::string_view CodeName;
    std::string_view Token;
};

std::optional<TileDef> TileById(int id);
int TileIdOf(ECELL_L1_TYPE code);
int TileIdOf(ECELL_L2_TYPE code);

// Where export-tiled looks for the tileset when none is given, in order, decided at run time:
// tiled/ in the game's assets folder (installed: share/velbo/tiled), tools/tiled beside that
// assets folder (a source tree), and tools/tiled two folders above the program (a build folder
// inside the source tree).
std::vector<std::filesystem::path> TilesetSearchPaths();
// The first of them that exists; empty when none does.
std::filesystem::path FindDefaultTileset();

// The .tsx text of the tileset, its image referred to as `imageFile`.
std::string TsxText(std::string_view imageFile = TILESET_IMAGE);

// Whether a tileset is this one: its name and every tile's layer and code. On false `error`
// says what differs.
bool CheckTsx(std::string_view tsxText, std::string& error);
bool CheckEmbeddedTileset(const nlohmann::json& tileset, std::string& error);

} // namespace Velbo::Levels
