#pragma once
// The tileset image: one plain coloured square per tile of TiledTileset.h, labelled with the
// cell's token and code name, laid out TILESET_COLUMNS to a row in tile id order.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace Velbo::Levels {

// The PNG bytes of the image; on false `error` says why.
bool RenderTilesetPng(std::vector<uint8_t>& png, std::string& error);

// Writes the .tsx and its PNG into `dir` (created when missing, its parent must exist), each
// atomically.
bool WriteTileset(const std::filesystem::path& dir, std::string& error);

// Drops the font caches that drawing text filled (for a clean exit under a leak checker); call
// it once, when nothing is drawn any more.
void ReleaseFontCaches();

} // namespace Velbo::Levels
