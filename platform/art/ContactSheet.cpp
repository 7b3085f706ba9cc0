#include "platform/art/ContactSheet.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <sstream>

#include <cairo.h>

#include "platform/art/SpriteRaster.h"

namespace Velbo::Art {
namespace {

constexpr int kTile = 132;  // tile side on the sheet
constexpr int kLabel = 26;  // label strip under a tile
constexpr int kMargin = 12;

// A sample board, top row first: two-letter codes of what stands in a cell. Bricks carry their
// hint overlay ("Rr" = red brick with a rocket hint, "Rb" bomb hint, "Rc" colour-ball hint).
constexpr const char* kSampleBoard[] = {
    "R. R. Y. Y. B. G. G. P. O.",
    "R. Rr Rr Y. B. bx bx P. O.",
    "Gr Gr Rr Rr Y. b2 b3 Pb O.",
    "Gr Gr Gr P. Yc Yc Yc Pb Pb",
    "B. HR __ __ Yc Yc Yc Pb Pb",
    "B. mb __ __ Yc Yc Yc Pb Pb",
    "Oc Oc SH SV BO CB CP ba bl",
    "Oc Oc Oc O. fs tw th sp wj",
    "Oc Oc Oc O. mx oo oc bm fa",
};

struct Placed {
    std::string sprite;
    std::string hint; // overlay sprite, or empty
};

Placed SampleCell(const std::string& code) {
    static const std::map<char, std::string> colours{{'R', "RED"},  {'Y', "YELLOW"}, {'P', "PURPLE"},
                                                     {'B', "BLUE"}, {'O', "ORANGE"}, {'G', "GREEN"}};
    static const std::map<std::string, std::string> items{
        {"SH", "RocketHSprite"},      {"SV", "RocketVSprite"},         {"BO", "BombSprite"},
        {"CB", "ColorBallSprites.BLUE"}, {"CP", "ColorBallSprites.PURPLE"}, {"ba", "BaloonSprite"},
        {"bl", "ColoredBaloonSprite.RED"}, {"fs", "StrongFishSprite"},   {"tw", "TwoHits2"},
        {"th", "ThreeHits3"},         {"sp", "Spread"},                {"wj", "WrapJellySprite"},
        {"mx", "BoxMetal"},           {"oo", "OnOffChest.Off"},        {"oc", "OpenCloseCase.Closed"},
        {"bm", "BubblesMakerOn"},     {"fa", "FallingAfterHit1"},      {"bx", "Box"},
        {"b2", "Box2"},               {"b3", "ColoredBoxs3.GREEN"},    {"HR", "HitAndRescue"},
        {"mb", "MultiHitBG"}};
    if (auto c = colours.find(code[0]); c != colours.end()) {
        Placed p{"Bricks." + c->second, "Hints." + c->second};
        if (code[1] == 'r')
            p.hint = "RocketHint." + c->second;
        else if (code[1] == 'b')
            p.hint = "BombtHint." + c->second;
        else if (code[1] == 'c')
            p.hint = "ColorballHint." + c->second;
        return p;
    }
    if (auto it = items.find(code); it != items.end())
        return {it->second, {}};
    return {};
}

struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextDeleter {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

// A cairo surface over a copy of the image, premultiplied as cairo wants it.
Surface ToSurface(const RgbaImage& img) {
    Surface s(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, img.width, img.height));
    unsigned char* data = cairo_image_surface_get_data(s.get());
    const int stride = cairo_image_surface_get_stride(s.get());
    const std::uint8_t* src = img.pixels.data();
    for (int y = 0; y < img.height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < img.width; ++x, src += 4) {
            const std::uint32_t a = src[3];
            row[x] = (a << 24) | (((src[0] * a + 127) / 255) << 16) | (((src[1] * a + 127) / 255) << 8) |
                     ((src[2] * a + 127) / 255);
        }
    }
    cairo_surface_mark_dirty(s.get());
    return s;
}

void SetColour(cairo_t* cr, Core::Color c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

} // namespace

bool WriteContactSheet(const Core::Theme& theme, const std::string& path, const ContactSheetOptions& options,
                       std::string& error) {
    std::vector<std::string> names = theme.SpriteNames();
    const bool withBoard = options.prefixes.empty();
    if (!withBoard)
        std::erase_if(names, [&](const std::string& n) {
            return std::none_of(options.prefixes.begin(), options.prefixes.end(),
                                [&](const std::string& p) { return n.rfind(p, 0) == 0; });
        });
    std::vector<RasterJob> jobs;
    for (const auto& name : names) {
        const Core::SpriteLook* look = theme.FindSprite(name);
        const float scale = look->units == Core::SpriteUnits::WORLD ? static_cast<float>(options.cellPixels)
                                                                     : options.uiScale;
        jobs.push_back({*look, std::max(1, static_cast<int>(std::lround(look->size.x * scale))),
                        std::max(1, static_cast<int>(std::lround(look->size.y * scale)))});
    }
    std::vector<std::string> errors;
    const std::vector<RgbaImage> images = RasterizeAll(jobs, options.threads, &errors);
    for (size_t i = 0; i < images.size(); ++i) {
        if (images[i].width == 0) {
            error = errors[i];
            return false;
        }
    }
    std::map<std::string, const RgbaImage*> byName;
    for (size_t i = 0; i < names.size(); ++i)
        byName[names[i]] = &images[i];

    const int cols = std::max(1, options.columns);
    const int rows = options.boardOnly ? 0 : static_cast<int>((names.size() + cols - 1) / cols);
    const int cell = options.cellPixels;
    const int boardSide = 9 * cell;
    const int sheetW = withBoard ? std::max(kMargin * 2 + cols * kTile, kMargin * 2 + boardSide * 2 + kMargin)
                                 : kMargin * 2 + cols * kTile;
    const int boardTop = kMargin;
    const int gridTop = withBoard ? boardTop + boardSide + 2 * cell + kMargin : kMargin;
    const int sheetH = options.boardOnly ? gridTop : gridTop + rows * (kTile + kLabel) + kMargin;

    Surface sheet(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, sheetW, sheetH));
    std::unique_ptr<cairo_t, ContextDeleter> crp(cairo_create(sheet.get()));
    cairo_t* cr = crp.get();
    cairo_set_source_rgb(cr, 0.16, 0.17, 0.22);
    cairo_paint(cr);

    auto draw = [&](const std::string& name, double cx, double cy, double maxW, double maxH, bool fit) {
        const auto it = byName.find(name);
        if (it == byName.end())
            return false;
        const RgbaImage& img = *it->second;
        Surface s = ToSurface(img);
        double k = 1.0;
        if (fit)
            k = std::min({1.0, maxW / img.width, maxH / img.height});
        const Core::SpriteLook* look = theme.FindSprite(name);
        cairo_save(cr);
        // The pivot sits on (cx, cy); y of the pivot counts from the bottom.
        const double px = fit ? 0.5 : look->pivot.x, py = fit ? 0.5 : look->pivot.y;
        cairo_translate(cr, cx - img.width * k * px, cy - img.height * k * (1.0 - py));
        cairo_scale(cr, k, k);
        cairo_set_source_surface(cr, s.get(), 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
        return true;
    };

    // Sample board on the left, with a frame drawn from the edge colours, and the ground to its right.
    if (withBoard) {
    const Core::Color cellA = theme.GetColour("Board.Cell", {0.2f, 0.3f, 0.5f, 1});
    const Core::Color cellB = theme.GetColour("Board.CellAlt", cellA);
    const Core::Color frame = theme.GetColour("Board.Frame", {0.9f, 0.9f, 1, 1});
    const double bx = kMargin + cell * 0.5, by = boardTop + cell * 0.5;
    draw("GameBG", kMargin + boardSide + kMargin + boardSide * 0.5 + cell * 0.5, by + boardSide * 0.5 + cell * 0.5,
         boardSide + cell, boardSide + cell, true);
    SetColour(cr, frame);
    cairo_rectangle(cr, bx - cell * 0.14, by - cell * 0.14, boardSide + cell * 0.28, boardSide + cell * 0.28);
    cairo_fill(cr);
    for (int row = 0; row < 9; ++row) {
        std::istringstream codes(kSampleBoard[row]);
        for (int col = 0; col < 9; ++col) {
            std::string code;
            codes >> code;
            if (code == "__") {
                SetColour(cr, {0.16f, 0.17f, 0.22f, 1});
            } else {
                SetColour(cr, ((row + col) % 2) ? cellB : cellA);
            }
            cairo_rectangle(cr, bx + col * cell, by + row * cell, cell, cell);
            cairo_fill(cr);
        }
    }
    for (int row = 0; row < 9; ++row) {
        std::istringstream codes(kSampleBoard[row]);
        for (int col = 0; col < 9; ++col) {
            std::string code;
            codes >> code;
            const Placed p = SampleCell(code);
            if (p.sprite.empty())
                continue;
            // Items stand at their cell's lower-left corner plus their display offset; bricks and
            // boxes sit 0.1 cell higher and their pivots bring them back onto the cell.
            const double cx = bx + (col + 0.5) * cell;
            const bool raised = p.sprite.rfind("Bricks.", 0) == 0 || p.sprite.rfind("Box", 0) == 0 ||
                                p.sprite.rfind("ColoredBoxs", 0) == 0 || p.sprite == "Spread" ||
                                p.sprite == "WrapJellySprite" || p.sprite == "FallingAfterHit1";
            const double cy = by + (row + (raised ? 0.4 : 0.5)) * cell;
            draw(p.sprite, cx, cy, cell, cell, false);
            if (!p.hint.empty())
                draw(p.hint, cx, cy + 0.1 * cell, cell, cell, false);
        }
    }
    }

    // Every sprite in a tile with its name.
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 10.5);
    for (size_t i = 0; i < names.size() && !options.boardOnly; ++i) {
        const int col = static_cast<int>(i) % cols, row = static_cast<int>(i) / cols;
        const double x = kMargin + col * kTile, y = gridTop + row * (kTile + kLabel);
        // Half the tile light, half dark, so sprites show on both kinds of ground.
        cairo_set_source_rgb(cr, 0.30, 0.33, 0.42);
        cairo_rectangle(cr, x + 2, y + 2, kTile - 4, (kTile - 4) * 0.5);
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 0.78, 0.80, 0.86);
        cairo_rectangle(cr, x + 2, y + 2 + (kTile - 4) * 0.5, kTile - 4, (kTile - 4) * 0.5);
        cairo_fill(cr);
        draw(names[i], x + kTile * 0.5, y + kTile * 0.5, kTile - 8, kTile - 8, true);
        cairo_set_source_rgb(cr, 0.92, 0.93, 0.96);
        cairo_move_to(cr, x + 4, y + kTile + 14);
        cairo_show_text(cr, names[i].c_str());
    }
    cairo_surface_flush(sheet.get());
    const cairo_status_t status = cairo_surface_write_to_png(sheet.get(), path.c_str());
    if (status != CAIRO_STATUS_SUCCESS) {
        error = path + ": cannot be written (" + cairo_status_to_string(status) + ")";
        return false;
    }
    return true;
}

} // namespace Velbo::Art
