/*
 * Draws a theme's sprites onto one cairo surface and saves it as a PNG. WriteContactSheet picks
 * the sprite names, rasterises them in one batch and keeps names, jobs and images in the same
 * index order, so that a map from name to image can feed the drawing lambdas. Without prefixes it
 * draws a sample board at full size and again inside a phone screen; the board-only sheet adds a
 * third copy, whose pixels are recoloured in place, and leaves out the tiles. The background has
 * to be painted first, since both the drawing and the recolouring count on an opaque sheet.
 */
#include "platform/art/ContactSheet.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <sstream>

#include "platform/art/CairoImage.h"
#include "platform/art/SpriteRaster.h"

namespace Velbo::Art {
namespace {

constexpr int kTile = 132; // tile side on the sheet
constexpr int kLabel = 26; // label strip under a tile
constexpr int kMargin = 12;

// A sample board, top row first: two-letter codes of what stands in a cell. Bricks carry their
// hint overlay ("Rr" = red brick with a rocket hint, "Rb" bomb hint, "Rc" colour-ball hint); SW
// and MS are the 2 x 2 stand of cans and stand of bottles, assembled from their parts.
constexpr const char* kSampleBoard[] = {
    "R. R. Y. Y. B. G. G. P. O.", "R. Rr Rr Y. B. SW SW P. O.", "Gr Gr Rr Rr Y. SW SW Pb O.",
    "Gr Gr Gr P. Yc Yc Yc Pb Pb", "B. HR MS MS Yc Yc Yc Pb Pb", "B. mb MS MS Yc Yc Yc Pb Pb",
    "Oc Oc SH SV BO CB CP ba bl", "Oc Oc Oc O. fs tw th sp wj", "bx b2 b3 O. mx oo oc bm fa",
};

// What SampleCell answers for one code. An empty sprite means that nothing is drawn in the cell.
struct Placed {
    std::string sprite;
    std::string hint; // overlay sprite, or empty
};

// Resolves a code by its first letter as a brick colour, then as a whole in the item table. The
// two-cell stands do not come here, because drawBoard handles them before calling.
Placed SampleCell(const std::string& code) {
    static const std::map<char, std::string> colours{{'R', "RED"},  {'Y', "YELLOW"}, {'P', "PURPLE"},
                                                     {'B', "BLUE"}, {'O', "ORANGE"}, {'G', "GREEN"}};
    static const std::map<std::string, std::string> items{{"SH", "RocketHSprite"},
                                                          {"SV", "RocketVSprite"},
                                                          {"BO", "BombSprite"},
                                                          {"CB", "ColorBallSprites.BLUE"},
                                                          {"CP", "ColorBallSprites.PURPLE"},
                                                          {"ba", "BaloonSprite"},
                                                          {"bl", "ColoredBaloonSprite.RED"},
                                                          {"fs", "StrongFishSprite"},
                                                          {"tw", "TwoHits2"},
                                                          {"th", "ThreeHits3"},
                                                          {"sp", "Spread"},
                                                          {"wj", "WrapJellySprite"},
                                                          {"mx", "BoxMetal"},
                                                          {"oo", "OnOffChest.Off"},
                                                          {"oc", "OpenCloseCase.Closed"},
                                                          {"bm", "BubblesMakerOn"},
                                                          {"fa", "FallingAfterHit1"},
                                                          {"bx", "Box"},
                                                          {"b2", "Box2"},
                                                          {"b3", "ColoredBoxs3.GREEN"},
                                                          {"HR", "HitAndRescue"},
                                                          {"mb", "MultiHitBG"}};
    // Upper and lower case differ here: 'B' is a brick colour while the "bx" of a box is not. "Rr"
    // gives Bricks.RED with RocketHint.RED, and "R." keeps the plain Hints.RED overlay. An empty
    // code reads as a null character, matches no colour and ends as an empty Placed.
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
    // Items carry no hint overlay, so drawBoard paints a single sprite for them.
    if (auto it = items.find(code); it != items.end()) return {it->second, {}};
    return {};
}

void SetColour(cairo_t* cr, Core::Color c) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

// Turns a region of the sheet into what a viewer without green cones sees (Machado, Oliveira and
// Fernandes 2009, full severity, in linear light).
void SimulateDeuteranopia(cairo_surface_t* sheet, int x0, int y0, int w, int h) {
    // Each row yields one output channel from linear R, G and B. The rows add up to 1 (0.367322 +
    // 0.860646 - 0.227968), so greys come out unchanged.
    static const double m[3][3] = {
        {0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}};
    auto toLinear = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    // The clamp is needed because the matrix leaves the 0 to 1 range: pure blue gives a red of
    // -0.228 and full yellow a red of 1.228.
    auto toSrgb = [](double c) {
        c = std::clamp(c, 0.0, 1.0);
        return c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
    };
    unsigned char* data = cairo_image_surface_get_data(sheet);
    const int stride = cairo_image_surface_get_stride(sheet);
    const int sw = cairo_image_surface_get_width(sheet), sh = cairo_image_surface_get_height(sheet);
    // The region is cut to the sheet on all four sides, so a rectangle that hangs over an edge
    // touches no memory outside the surface.
    for (int y = std::max(0, y0); y < std::min(sh, y0 + h); ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = std::max(0, x0); x < std::min(sw, x0 + w); ++x) {
            const std::uint32_t p = row[x];
            const double lin[3] = {toLinear(((p >> 16) & 0xff) / 255.0), toLinear(((p >> 8) & 0xff) / 255.0),
                                   toLinear((p & 0xff) / 255.0)};
            // Alpha is kept as it is. The colours are read without dividing by alpha, which is
            // right only for opaque pixels; the sheet's painted background makes them so.
            std::uint32_t out = p & 0xff000000u;
            for (int i = 0; i < 3; ++i) {
                const double v = m[i][0] * lin[0] + m[i][1] * lin[1] + m[i][2] * lin[2];
                // The shift runs 16, 8, 0 for red, green, blue. After the clamp in toSrgb the
                // rounded value is 0 to 255 and cannot spill into the next channel.
                out |= static_cast<std::uint32_t>(std::lround(toSrgb(v) * 255.0)) << (16 - 8 * i);
            }
            row[x] = out;
        }
    }
    // The pixels were changed behind cairo's back, so it must be told before it uses the surface
    // again.
    cairo_surface_mark_dirty(sheet);
}

// Fills a rectangle with a texture; (xx, yx, xy, yy, x0, y0) maps sheet pixels to texture pixels.
void FillTextured(cairo_t* cr, cairo_surface_t* tex, double x, double y, double w, double h, cairo_matrix_t m,
                  bool repeat) {
    cairo_pattern_t* p = cairo_pattern_create_for_surface(tex);
    // A cairo pattern matrix maps from the drawing to the texture, the reverse of a drawing
    // transform: a larger factor makes the texture smaller on the sheet.
    cairo_pattern_set_matrix(p, &m);
    // Repeat lets a strip's texture run on along the side; pad holds the outermost texels, so a
    // corner does not wrap round to its opposite edge.
    cairo_pattern_set_extend(p, repeat ? CAIRO_EXTEND_REPEAT : CAIRO_EXTEND_PAD);
    cairo_set_source(cr, p);
    cairo_rectangle(cr, x, y, w, h);
    cairo_fill(cr);
    // This drops only the local reference; the context holds its own for as long as the pattern is
    // its source.
    cairo_pattern_destroy(p);
}

// The board frame as the board background lays it out for a full board: strips whose texture runs
// R = 10 times along each cell, v = 0 on the board side, and quarter-disc outer corners with
// texture (0, 0) on the board's corner; v counts up from the texture's bottom row. Falls back to a flat
// colour when the textures are missing.
void DrawFrame(cairo_t* cr, const Core::Theme& theme, double bx, double by, double side, double cell,
               Core::Color flat) {
    // Thickness of the frame outside the board, 6.96 pixels for a cell of 58.
    const double e = 0.12 * cell;
    const Core::SpriteLook* strip = theme.FindSprite("EdgeTexture");
    const Core::SpriteLook* corner = theme.FindSprite("EdgeOutCornerTexture");
    RgbaImage s, c;
    std::string error;
    // One missing or failing texture is enough for the flat frame. The error text is dropped, as
    // the sheet can still be made. The textures are rasterised afresh for each board drawn.
    if (!strip || !corner || !RasterizeSprite(*strip, 16, 64, s, error) ||
        !RasterizeSprite(*corner, 64, 64, c, error)) {
        SetColour(cr, flat);
        // This square covers the board area too, so the cells have to be painted after the frame.
        cairo_rectangle(cr, bx - e, by - e, side + 2 * e, side + 2 * e);
        cairo_fill(cr);
        return;
    }
    Surface st = ToSurface(s), ct = ToSurface(c);
    // Texture rows count v from the bottom (v = 0 is the image's last row), as meshes sample them.
    const double ku = 10.0 / cell * s.width, kv = s.height / e, kc = c.width / e, H = s.height, Hc = c.height;
    const double right = bx + side, bottom = by + side;
    cairo_matrix_t m;
    // At y = by the texture row is H, the bottom one, and at y = by - e it is 0. The other three
    // sides keep the same rule, with the board edge on row H and the outer edge on row 0.
    cairo_matrix_init(&m, ku, 0, 0, kv, -bx * ku, H - by * kv); // top: v grows upwards from the board
    FillTextured(cr, st.get(), bx, by - e, side, e, m, true);
    cairo_matrix_init(&m, ku, 0, 0, -kv, -bx * ku, H + bottom * kv); // bottom
    FillTextured(cr, st.get(), bx, bottom, side, e, m, true);
    // The sides swap the axes: the texture column comes from y, as (bottom - y) * ku, and the row
    // from x.
    cairo_matrix_init(&m, 0, kv, -ku, 0, bottom * ku, H - bx * kv); // left: u runs up
    FillTextured(cr, st.get(), bx - e, by, e, side, m, true);
    cairo_matrix_init(&m, 0, -kv, -ku, 0, bottom * ku, H + right * kv); // right
    FillTextured(cr, st.get(), right, by, e, side, m, true);
    // The board's four corners, with sx and sy giving the outward direction on the sheet, where y
    // grows downwards.
    const struct {
        double x, y, sx, sy;
    } corners[] = {{bx, by, -1, -1}, {right, by, 1, -1}, {bx, bottom, -1, 1}, {right, bottom, 1, 1}};
    for (const auto& k : corners) {
        // Sets texture column 0 and row Hc on the board's corner and lets them run outwards by sx
        // and sy, so a single picture is mirrored into all four corners.
        cairo_matrix_init(&m, k.sx * kc, 0, 0, -k.sy * kc, -k.x * k.sx * kc, Hc + k.y * k.sy * kc);
        FillTextured(cr, ct.get(), k.sx < 0 ? k.x - e : k.x, k.sy < 0 ? k.y - e : k.y, e, e, m, false);
    }
}

} // namespace

// Nothing is drawn until the whole batch has rasterised, so a sprite that fails ends the call
// before the file is touched.
bool WriteContactSheet(const Core::Theme& theme, const std::string& path, const ContactSheetOptions& options,
                       std::string& error) {
    std::vector<std::string> names = theme.SpriteNames();
    // The sample board takes sprites from many families, so it is left out once prefixes narrow
    // the set.
    const bool withBoard = options.prefixes.empty();
    if (!withBoard)
        std::erase_if(names, [&](const std::string& n) {
            // A name stays if it begins with at least one prefix; rfind from position 0 looks at
            // the start alone. An empty string among the prefixes matches every name.
            return std::none_of(options.prefixes.begin(), options.prefixes.end(),
                                [&](const std::string& p) { return n.rfind(p, 0) == 0; });
        });
    std::vector<RasterJob> jobs;
    for (const auto& name : names) {
        // The names come from this same theme, which is why the result is used without a null
        // check.
        const Core::SpriteLook* look = theme.FindSprite(name);
        // World sprites are sized in board cells and the others in logical pixels. A world sprite
        // 1.2 cells wide at 58 pixels a cell becomes 69.6, rounded to 70.
        const float scale = look->units == Core::SpriteUnits::WORLD ? static_cast<float>(options.cellPixels)
                                                                    : options.uiScale;
        // At least one pixel a side, because RasterizeSprite refuses a size of 0.
        jobs.push_back({*look, std::max(1, static_cast<int>(std::lround(look->size.x * scale))),
                        std::max(1, static_cast<int>(std::lround(look->size.y * scale)))});
    }
    std::vector<std::string> errors;
    const std::vector<RgbaImage> images = RasterizeAll(jobs, options.threads, &errors);
    for (size_t i = 0; i < images.size(); ++i) {
        // A width of 0 marks a failed job. The scan follows the order of the names, so the error
        // reported does not depend on which thread finished first.
        if (images[i].width == 0) {
            error = errors[i];
            return false;
        }
    }
    // Points into images, which must stay alive and unmoved for as long as the drawing lambdas are
    // in use.
    std::map<std::string, const RgbaImage*> byName;
    for (size_t i = 0; i < names.size(); ++i)
        byName[names[i]] = &images[i];

    // At least one column, as the count is a divisor below.
    const int cols = std::max(1, options.columns);
    // Rounds up to whole rows: 23 names in 10 columns give (23 + 9) / 10 = 3.
    const int rows = options.boardOnly ? 0 : static_cast<int>((names.size() + cols - 1) / cols);
    const int cell = options.cellPixels;
    const int boardSide = 9 * cell;
    // The phone screen has the shape of 540 x 960 and the height of the board with its margins:
    // 580 pixels high gives a width of 326.
    const int screenW = static_cast<int>((boardSide + cell) * 540.0 / 960.0);
    // The board with half a cell free on either side, which leaves room for the frame.
    const int boardW = boardSide + cell;
    // The width follows what will be drawn: tiles alone, two boards with the phone screen between
    // them, or the wider of the tile grid and one board with the screen. For a cell of 58 the
    // board-only sheet is 48 + 1160 + 326 = 1534 wide.
    const int sheetW = !withBoard ? kMargin * 2 + cols * kTile
                       : options.boardOnly
                           ? kMargin * 4 + boardW * 2 + screenW
                           : std::max(kMargin * 2 + cols * kTile, kMargin * 3 + boardW + screenW);
    const int boardTop = kMargin;
    const int gridTop = withBoard ? boardTop + boardSide + 2 * cell + kMargin : kMargin;
    const int sheetH = options.boardOnly ? gridTop : gridTop + rows * (kTile + kLabel) + kMargin;

    Surface sheet(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, sheetW, sheetH));
    Context crp(cairo_create(sheet.get()));
    cairo_t* cr = crp.get();
    // An opaque ground over the whole sheet, which SimulateDeuteranopia relies on.
    cairo_set_source_rgb(cr, 0.16, 0.17, 0.22);
    cairo_paint(cr);

    // k scales the rasterised image; fit centres it instead of using its pivot.
    auto drawScaled = [&](const std::string& name, double cx, double cy, double k, bool fit) {
        const auto it = byName.find(name);
        // A sprite the theme lacks leaves a gap instead of failing the sheet.
        if (it == byName.end()) return;
        const RgbaImage& img = *it->second;
        Surface s = ToSurface(img);
        const Core::SpriteLook* look = theme.FindSprite(name);
        // Pivots count y from the bottom while the sheet counts from the top, hence 1.0 - py
        // below: a pivot y of 0 puts the image's bottom edge on cy.
        const double px = fit ? 0.5 : look->pivot.x, py = fit ? 0.5 : look->pivot.y;
        cairo_save(cr);
        // Translating before scaling keeps the offset in sheet pixels, so k is already worked into
        // it by hand.
        cairo_translate(cr, cx - img.width * k * px, cy - img.height * k * (1.0 - py));
        cairo_scale(cr, k, k);
        cairo_set_source_surface(cr, s.get(), 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
    };
    // Shrunk to fit maxW x maxH when larger, centred.
    auto drawFitted = [&](const std::string& name, double cx, double cy, double maxW, double maxH) {
        const auto it = byName.find(name);
        if (it == byName.end()) return;
        // The limit of 1.0 keeps small sprites at their own size. A 200 x 100 image in a 124 x 124
        // space gets min(1, 0.62, 1.24) = 0.62.
        drawScaled(name, cx, cy, std::min({1.0, maxW / it->second->width, maxH / it->second->height}), true);
    };

    // The sample board: cells, frame and items with their hint overlays, at `c` pixels a cell.
    auto drawBoard = [&](double bx, double by, double c, bool fit) {
        const Core::Color cellA = theme.GetColour("Board.Cell", {0.2f, 0.3f, 0.5f, 1});
        // Falls back on the first cell colour, so a theme that sets only one gets a plain board.
        const Core::Color cellB = theme.GetColour("Board.CellAlt", cellA);
        const Core::Color frame = theme.GetColour("Board.Frame", {0.9f, 0.9f, 1, 1});
        DrawFrame(cr, theme, bx, by, 9 * c, c, frame);
        // All the cell grounds are painted before any item, since items such as the stands reach
        // over neighbouring cells and a later ground would cover them.
        for (int row = 0; row < 9; ++row) {
            std::istringstream codes(kSampleBoard[row]);
            for (int col = 0; col < 9; ++col) {
                std::string code;
                // The code is read before any test, so the stream stays in step with the column
                // even when a cell is skipped.
                codes >> code;
                if (code == "__") continue;
                SetColour(cr, ((row + col) % 2) ? cellB : cellA);
                cairo_rectangle(cr, bx + col * c, by + row * c, c, c);
                cairo_fill(cr);
            }
        }
        // The images were rasterised for `cell` pixels a cell, so a board drawn at another size
        // scales them by this ratio.
        const double k = c / cell;
        // Each stand's code fills four cells. The first one met is the top left, which draws the
        // whole item; the other three are passed over. A board can therefore show one stand of
        // each kind.
        std::set<std::string> seen2x2;
        for (int row = 0; row < 9; ++row) {
            std::istringstream codes(kSampleBoard[row]);
            for (int col = 0; col < 9; ++col) {
                std::string code;
                codes >> code;
                if ((code == "SW" || code == "MS") && !seen2x2.insert(code).second) continue;
                if (code == "SW" || code == "MS") {
                    // The middle of the 2 x 2 item, 0.1 cell up; parts around it in cells (y up).
                    const double mx = bx + (col + 1) * c, my = by + (row + 1) * c - 0.1 * c;
                    if (code == "SW") {
                        // The stand goes first and the nine cans on top, in a 3 x 3 grid half a
                        // cell apart. They start at the bottom left and work upwards: can 0 lies
                        // 0.5 cell left of and below the middle.
                        drawScaled("StandWood.Stand", mx, my, k, true);
                        for (int i = 0; i < 9; ++i)
                            drawScaled("StandWood.Can", mx + (i % 3 - 1) * 0.5 * c,
                                       my - (i / 3 - 1) * 0.5 * c, k, true);
                    } else {
                        drawScaled("MagicBottlesStand.BG", mx, my, k, true);
                        const struct {
                            const char* name;
                            double x, y;
                        } bottles[] = {{"MagicBottlesStand.RED", -0.45, 0.45},
                                       {"MagicBottlesStand.YELLOW", 0.45, 0.45},
                                       {"MagicBottlesStand.BLUE", -0.45, -0.45},
                                       {"MagicBottlesStand.GREEN", 0.45, -0.45}};
                        for (const auto& b : bottles)
                            drawScaled(b.name, mx + b.x * c, my - b.y * c, k, true);
                    }
                    continue;
                }
                const Placed p = SampleCell(code);
                if (p.sprite.empty()) continue;
                // Items stand at their cell's lower-left corner plus their display offset; bricks
                // and boxes sit 0.1 cell higher and their pivots bring them back onto the cell.
                const double cx = bx + (col + 0.5) * c;
                // The "Box" prefix takes in Box, Box2 and BoxMetal alike. In the top row at 58
                // pixels a cell, a raised item has its pivot point 23.2 pixels down and the others
                // 29.
                const bool raised = p.sprite.rfind("Bricks.", 0) == 0 || p.sprite.rfind("Box", 0) == 0 ||
                                    p.sprite.rfind("ColoredBoxs", 0) == 0 || p.sprite == "Spread" ||
                                    p.sprite == "WrapJellySprite" || p.sprite == "FallingAfterHit1";
                const double cy = by + (row + (raised ? 0.4 : 0.5)) * c;
                drawScaled(p.sprite, cx, cy, k, fit);
                // Only bricks have hints, and they are raised by 0.1 cell, so adding 0.1 brings
                // the overlay back to the middle of the cell. It is drawn second to lie over the
                // brick.
                if (!p.hint.empty()) drawScaled(p.hint, cx, cy + 0.1 * c, k, fit);
            }
        }
    };

    if (withBoard) {
        const double bx = kMargin + cell * 0.5, by = boardTop + cell * 0.5;
        drawBoard(bx, by, cell, false);
        // A phone screen beside it, scaled to the board's height: ground, bars, board, buttons.
        const double screenH = boardSide + cell, k = screenH / 960.0;
        const double sx = kMargin + boardSide + cell + kMargin, sy = boardTop;
        cairo_save(cr);
        // Clips to the phone's outline, so that a background larger than the screen does not spill
        // over the rest of the sheet.
        cairo_rectangle(cr, sx, sy, 540 * k, screenH);
        cairo_clip(cr);
        drawScaled("GameBG", sx + 270 * k, sy + 480 * k, k * options.uiScale, true);
        drawScaled("TopBG", sx + 270 * k, sy + 90.5 * k, k, true);
        drawScaled("BottomBG", sx + 270 * k, sy + (960 - 68) * k, k, true);
        // Cell side on the phone. Nine cells of 58 take 522 of the 540 logical pixels, leaving 9
        // on each side of the board centred at 270.
        const double mc = 58 * k;
        drawBoard(sx + 270 * k - 4.5 * mc, sy + 502 * k - 4.5 * mc, mc, false);
        const char* goals[] = {"GoalIcon.RED_BRICK", "GoalIcon.BOX", "GoalIcon.BALOON"};
        for (int i = 0; i < 3; ++i)
            drawScaled(goals[i], sx + (230 + i * 100) * k, sy + 80 * k, k * 0.9, true);
        drawScaled("Icon.Moves", sx + 85 * k, sy + 80 * k, k, true);
        const char* boosts[] = {"Gift.BST_HAMMER", "Gift.BST_ROW", "Gift.BST_COL", "Gift.BST_SHFFLE"};
        for (int i = 0; i < 4; ++i) {
            const double bxc = sx + (90 + i * 120) * k, byc = sy + (960 - 66) * k;
            drawScaled("Boost.Button", bxc, byc, k, true);
            drawScaled(std::string(boosts[i]), bxc, byc, k * 0.6, true);
            drawScaled("Boost.CountBadge", bxc + 32 * k, byc - 32 * k, k, true);
        }
        // Ends the clip, which would otherwise hide the third board to the right of the screen.
        cairo_restore(cr);
        if (options.boardOnly) {
            // The board again as players with deuteranopia see it: symbols must carry it.
            const double dx = sx + 540 * k + kMargin;
            drawBoard(dx + cell * 0.5, by, cell, false);
            // Drawing must be finished and flushed before the pixels are changed directly. The
            // region starts at the third board, so the first board and the phone keep their
            // colours.
            cairo_surface_flush(sheet.get());
            SimulateDeuteranopia(sheet.get(), static_cast<int>(dx), boardTop, boardSide + cell,
                                 boardSide + cell);
        }
    }

    // Every sprite in a tile with its name.
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 10.5);
    // Tiles fill row by row: with 10 columns, sprite 23 stands in row 2, column 3.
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
        // 124 pixels a side at most, which keeps a rim of the tile's ground visible round large
        // sprites.
        drawFitted(names[i], x + kTile * 0.5, y + kTile * 0.5, kTile - 8, kTile - 8);
        cairo_set_source_rgb(cr, 0.92, 0.93, 0.96);
        // The point is the text's baseline, 14 pixels into the 26-pixel label strip.
        cairo_move_to(cr, x + 4, y + kTile + 14);
        cairo_show_text(cr, names[i].c_str());
    }
    // If cairo could not create the sheet, the surface carries that error and the write reports it
    // here.
    return WriteSurfacePng(sheet.get(), path, error);
}

} // namespace Velbo::Art
