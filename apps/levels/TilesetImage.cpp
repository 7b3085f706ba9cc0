/*
 * Draws the tileset picture with cairo, encodes it as PNG in memory and writes it to disk beside
 * the matching .tsx text. A tile's id fixes its square in the grid, its layer and code pick the
 * background, and the background's brightness picks black or white lettering. Rendering finishes
 * before anything is written, so a drawing error leaves the files on disk as they were. Drawing
 * text fills font caches that outlive the call, and a separate function frees them once drawing is
 * over.
 */
#include "apps/levels/TilesetImage.h"

#include <cairo.h>
#include <cstdlib>
#include <fontconfig/fontconfig.h>

#include "apps/levels/AtomicWrite.h"
#include "apps/levels/TiledTileset.h"

namespace Velbo::Levels {
namespace {

struct Rgb {
    double r, g, b;
};

// Indexed by the integer value of the colour that ColorOf returns, so the rows must stay in that
// enum's order.
constexpr Rgb kColour[] = {
    {0.86, 0.20, 0.20}, // red
    {0.95, 0.80, 0.15}, // yellow
    {0.58, 0.30, 0.75}, // purple
    {0.20, 0.45, 0.88}, // blue
    {0.96, 0.55, 0.15}, // orange
    {0.25, 0.70, 0.30}, // green
};

// Linear blend: t = 0 gives a, t = 1 gives b. Red (0.86, 0.20, 0.20) mixed 0.25 towards white
// becomes (0.895, 0.40, 0.40).
Rgb mix(Rgb a, Rgb b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Background of a tile: the colour of coloured codes, a family shade for the rest.
Rgb backgroundOf(const TileDef& t) {
    using L1 = ECELL_L1_TYPE;
    // Layer 2 is settled first because both layers number their codes from 0, so a layer-2 code
    // cast to L1 would pick an unrelated colour.
    if (t.Layer == 2) {
        if (t.Code == ToInt(ECELL_L2_TYPE::BUBBLE)) return {0.55, 0.85, 0.95};
        if (t.Code == ToInt(ECELL_L2_TYPE::WRAP_JELLY)) return {0.95, 0.60, 0.80};
        return {0.92, 0.92, 0.92};
    }
    const auto code = static_cast<L1>(t.Code);
    if (auto c = ColorOf(code)) {
        const Rgb base = kColour[ToInt(*c)];
        // Bricks full colour; balls, balloons and boxes lighter so the kinds stay apart.
        if (t.Code >= ToInt(L1::RED_BRICK) && t.Code <= ToInt(L1::GREEN_BRICK)) return base;
        // The range tests rely on the codes of one family being consecutive in the enum, from red
        // to green.
        if (t.Code >= ToInt(L1::DISCO_RED) && t.Code <= ToInt(L1::DISCO_GREEN))
            return mix(base, {1, 1, 1}, 0.45);
        if (t.Code >= ToInt(L1::BALOON_RED) && t.Code <= ToInt(L1::BALOON_GREEN))
            return mix(base, {1, 1, 1}, 0.25);
        return mix(base, {0.45, 0.30, 0.15}, 0.35);
    }
    switch (code) {
    case L1::NO_CELL:
        return {0.15, 0.15, 0.15};
    case L1::EMPTY_CELL:
        return {0.97, 0.97, 0.97};
    case L1::BIG_2:
    case L1::BIG_3:
    case L1::BIG_4:
        return {0.78, 0.78, 0.78};
    case L1::RANDOM_BRCIK:
        return {0.70, 0.70, 0.70};
    case L1::ROCKET_H:
    case L1::ROCKET_V:
    case L1::BOMB:
        return {0.30, 0.30, 0.45};
    case L1::BOX_1:
    case L1::BOX_2:
    case L1::BOX_3:
        return {0.70, 0.52, 0.32};
    case L1::BOX_METAL:
        return {0.55, 0.60, 0.65};
    case L1::BIG_9_HIT:
    case L1::BIG_4_CLR_HIT:
    case L1::SANDCASTLE:
        return {0.85, 0.75, 0.50};
    default:
        return {0.40, 0.65, 0.65};
    }
}

bool darkBackground(Rgb c) {
    return 0.30 * c.r + 0.59 * c.g + 0.11 * c.b < 0.5;
}

void centredText(cairo_t* cr, const std::string& text, double cx, double baseline, double size) {
    cairo_set_font_size(cr, size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text.c_str(), &ext);
    // Shrink what does not fit the tile.
    const double room = TILE_SIZE - 6;
    // The width grows about linearly with the font size, so one scaling is enough: text 116 wide
    // at size 22 is redrawn at 22 * 58 / 116 = 11. The extents are measured again because the
    // centring below needs the new width.
    if (ext.x_advance > room) {
        cairo_set_font_size(cr, size * room / ext.x_advance);
        cairo_text_extents(cr, text.c_str(), &ext);
    }
    cairo_move_to(cr, cx - ext.x_advance / 2, baseline);
    cairo_show_text(cr, text.c_str());
}

void drawTile(cairo_t* cr, const TileDef& t) {
    // Ids fill the grid row by row: with 8 columns, id 10 is column 2, row 1, so its corner is at
    // (128, 64).
    const double x0 = (t.Id % TILESET_COLUMNS) * TILE_SIZE;
    const double y0 = static_cast<double>(t.Id / TILESET_COLUMNS) * TILE_SIZE;
    const Rgb bg = backgroundOf(t);
    // The path is inset by 1 and the line is 2 wide, centred on the path, so the border ends at
    // the tile's edge and does not spill onto its neighbours.
    cairo_rectangle(cr, x0 + 1, y0 + 1, TILE_SIZE - 2, TILE_SIZE - 2);
    cairo_set_source_rgb(cr, bg.r, bg.g, bg.b);
    // Keeps the path after filling, so the stroke below can outline the same rectangle.
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 2);
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    cairo_stroke(cr);

    const bool dark = darkBackground(bg);
    cairo_set_source_rgb(cr, dark ? 1 : 0, dark ? 1 : 0, dark ? 1 : 0);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    const double cx = x0 + TILE_SIZE / 2.0;
    centredText(cr, std::string(t.Token), cx, y0 + 30, 22);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    // The code name on up to two lines, split at the underscore nearest the middle.
    std::string name(t.CodeName);
    if (t.Layer == 2) name = "L2 " + name;
    std::string first = name, second;
    if (name.size() > 10) {
        // For BIG_4_CLR_HIT the middle is 6 and the underscores are at 3, 5 and 9, so it splits at
        // 5 into BIG_4 and CLR_HIT. On a tie the earlier separator stays. The casts to long let
        // the distance go below zero before abs.
        size_t best = std::string::npos;
        for (size_t i = 0; i < name.size(); ++i)
            if ((name[i] == '_' || name[i] == ' ') &&
                (best == std::string::npos ||
                 std::abs(static_cast<long>(i) - static_cast<long>(name.size() / 2)) <
                     std::abs(static_cast<long>(best) - static_cast<long>(name.size() / 2))))
                best = i;
        if (best != std::string::npos) {
            first = name.substr(0, best);
            second = name.substr(best + 1);
        }
    }
    centredText(cr, first, cx, y0 + (second.empty() ? 50 : 45), 9);
    if (!second.empty()) centredText(cr, second, cx, y0 + 56, 9);
}

// Cairo calls this repeatedly with successive pieces of the PNG; `closure` is the vector that
// RenderTilesetPng passed in.
cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<std::vector<uint8_t>*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

} // namespace

bool RenderTilesetPng(std::vector<uint8_t>& png, std::string& error) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, TILE_SIZE * TILESET_COLUMNS,
                                                          TILE_SIZE * TILESET_ROWS);
    // Cairo returns an error surface rather than null, so failure shows in the status, and even
    // that surface has to be destroyed.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        error =
            std::string("cannot create the image: ") + cairo_status_to_string(cairo_surface_status(surface));
        cairo_surface_destroy(surface);
        return false;
    }
    cairo_t* cr = cairo_create(surface);
    for (int id = 0; id < TILE_COUNT; ++id)
        drawTile(cr, *TileById(id));
    // A cairo context keeps its first error and ignores later drawing, so one check after the loop
    // covers all tiles. It must be read before the context is destroyed.
    const cairo_status_t drawn = cairo_status(cr);
    cairo_destroy(cr);
    png.clear();
    const cairo_status_t written =
        drawn == CAIRO_STATUS_SUCCESS ? cairo_surface_write_to_png_stream(surface, appendBytes, &png) : drawn;
    cairo_surface_destroy(surface);
    if (written != CAIRO_STATUS_SUCCESS) {
        error = std::string("cannot draw the tileset image: ") + cairo_status_to_string(written);
        return false;
    }
    return true;
}

void ReleaseFontCaches() {
    // Cairo's caches hold fontconfig objects, so they must go before fontconfig itself shuts down.
    // No cairo object may still be alive here.
    cairo_debug_reset_static_data();
    FcFini();
}

bool WriteTileset(const std::filesystem::path& dir, std::string& error) {
    if (!MakeFolder(dir, error)) return false;
    std::vector<uint8_t> png;
    if (!RenderTilesetPng(png, error)) return false;
    // The image goes first and a failure there skips the .tsx, so a new .tsx is not written
    // without its image.
    return WriteFileAtomic(dir / TILESET_IMAGE, png, error) &&
           WriteFileAtomic(dir / TILESET_FILE, TsxText(), error);
}

} // namespace Velbo::Levels
