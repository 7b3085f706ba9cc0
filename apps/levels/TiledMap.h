#pragma once
// One level as a map of the Tiled editor (its JSON map format): a 9 x 9 orthogonal map with the
// tile layers "layer1" and "layer2" painted with the project's tileset (TiledTileset.h) and the
// map properties "moves" (int), "colors" ("RED YELLOW BLUE") and "goals" ("BOX 10, RED_BRICK 20"),
// and "title" (the source's heading comment, one line per line) when the level has one.
// The top row of the map is the top row of the board. An empty tile is a cell the record does not
// store; stored cells must come first in board index order (bottom row first, left to right), so
// holes are painted with the "#" tile and layer-2 cells without content with the "." tile.
#include <filesystem>
#include <string>
#include <vector>

#include "level/Level.h"

namespace Velbo::Levels {

// A 9 x 9 map is a few KiB even pretty-printed with base64 layers; far more is not a board.
inline constexpr size_t MAX_MAP_BYTES = size_t{1} << 20;

// Reads a map; on false `errors` holds every problem as "MAP: what". `title`, when given,
// receives the lines of the "title" property (none when the map has no title).
bool ImportTiledMap(const std::filesystem::path& mapFile, Level& out, std::vector<std::string>& errors,
                    std::vector<std::string>* title = nullptr);

// The same for a map's text already read; `mapFile` names it and locates its tileset.
bool ImportTiledMapText(const std::string& text, const std::filesystem::path& mapFile, Level& out,
                        std::vector<std::string>& errors, std::vector<std::string>* title = nullptr);

// The JSON text of a map for the level, to be written to `mapFile`, referring to `tilesetFile`
// by its path relative to the map's folder. The tileset must be the project's one.
bool ExportTiledMap(const Level& level, const std::filesystem::path& mapFile,
                    const std::filesystem::path& tilesetFile, std::string& json, std::string& error,
                    const std::vector<std::string>& title = {});

} // namespace Velbo::Levels
