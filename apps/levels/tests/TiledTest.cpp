/*
 * Checks the exchange of levels with Tiled JSON maps and the tileset that both directions depend
 * on. Fixture tests work in a temporary folder where a tileset and maps lie side by side, so the
 * relative tileset path inside a map resolves on disk. Round-trip tests send a Level through
 * ExportTiledMap, a written file and ImportTiledMap, then compare the result with what went in.
 * Refusal tests spoil one valid map at a time and look for a message that names the map and the
 * fault. Import reads from a path, so the map text has to be written before it is called.
 */
#include <functional>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "apps/levels/LevelSource.h"
#include "apps/levels/TiledMap.h"
#include "apps/levels/TiledTileset.h"
#include "apps/levels/TilesetImage.h"
#include "apps/levels/tests/LevelGen.h"

namespace Velbo::Levels {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using Testing::TempDir;
using L1 = ECELL_L1_TYPE;

// Puts a newline after each message, so an empty list gives an empty string. Used as the text of
// failed assertions.
std::string joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& l : lines)
        all += l + "\n";
    return all;
}

// PNG width and height from the IHDR chunk.
std::pair<int, int> pngSize(const std::vector<uint8_t>& png) {
    // The fixed eight bytes that open every PNG; the IHDR chunk follows directly, which puts the
    // width at byte 16.
    static const uint8_t sig[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // Width fills bytes 16 to 19 and height 20 to 23, so 24 bytes is the least that can be read.
    // Shorter data or another signature gives {0, 0}, which fails the size checks in the tests.
    if (png.size() < 24 || !std::equal(std::begin(sig), std::end(sig), png.begin())) return {0, 0};
    // PNG stores numbers with the highest byte first: bytes 0, 0, 2, 64 give 2 * 256 + 64 = 576.
    auto be = [&](size_t at) { return png[at] << 24 | png[at + 1] << 16 | png[at + 2] << 8 | png[at + 3]; };
    return {be(16), be(20)};
}

// A map folder and a tileset folder side by side, as in the repository.
class TiledFixture : public ::testing::Test {
  protected:
    // Both folders must exist before a map is written, because the maps point to "../tiles/". The
    // tileset comes from TsxText() and not from the shipped copy, so an outdated shipped file
    // fails its own test and not these.
    void SetUp() override {
        fs::create_directories(_dir / "tiles");
        fs::create_directories(_dir / "maps");
        Testing::WriteText(tileset(), TsxText());
    }
    fs::path tileset() const { return _dir / "tiles" / std::string(TILESET_FILE); }
    fs::path map(const std::string& name = "level.json") const { return _dir / "maps" / name; }

    // Uses EXPECT because ASSERT can't be used in a function that returns a value. After a failed
    // export the failure is recorded and the caller still receives whatever is in text. Nothing is
    // written here; callers put the text on disk themselves.
    std::string exportLevel(const Level& lv, const fs::path& to) {
        std::string text, error;
        EXPECT_TRUE(ExportTiledMap(lv, to, tileset(), text, error)) << error;
        return text;
    }
    // Writes m over any earlier map of that name, then imports it from there. The result of
    // ImportTiledMap is passed on unchecked, since the error tests expect false.
    bool import(const json& m, Level& out, std::vector<std::string>& errors,
                const std::string& name = "level.json") {
        Testing::WriteText(map(name), m.dump(1));
        return ImportTiledMap(map(name), out, errors);
    }

    // GoogleTest builds a new fixture object for each test, so tests don't see one another's
    // folders.
    TempDir _dir;
};

// The tileset is compared as text, so any change to what TsxText() produces needs the shipped file
// written again. The image is held only to its pixel size, not to its contents.
TEST(TiledTileset, ShippedTilesetIsTheCurrentOne) {
    const fs::path dir = fs::path(VELBO_SOURCE_DIR) / "tools" / "tiled";
    const std::string tsx = Testing::ReadText(dir / std::string(TILESET_FILE));
    EXPECT_EQ(tsx, TsxText()) << "regenerate with: velbo-levels write-tileset";
    std::string error;
    EXPECT_TRUE(CheckTsx(tsx, error)) << error;
    EXPECT_EQ(pngSize(Testing::ReadBytes(dir / std::string(TILESET_IMAGE))),
              std::make_pair(TILE_SIZE * TILESET_COLUMNS, TILE_SIZE * TILESET_ROWS));
}

TEST(TiledTileset, ImageHasOneTilePerCode) {
    std::vector<uint8_t> png;
    std::string error;
    ASSERT_TRUE(RenderTilesetPng(png, error)) << error;
    const auto [w, h] = pngSize(png);
    EXPECT_EQ(w, TILE_SIZE * TILESET_COLUMNS);
    // At least, not exactly: the last row of the grid may have places left over when the tiles
    // don't fill it.
    EXPECT_GE((w / TILE_SIZE) * (h / TILE_SIZE), TILE_COUNT);
}

// Pins the numbering that saved maps rely on. Layer 1 codes take ids 0 to 57 and layer 2 carries
// on from 58 to 60, so 61 is the first id without a tile. Inserting a code in the middle would
// shift later ids and change what existing maps mean.
TEST(TiledTileset, TileIdsFollowTheCodes) {
    EXPECT_EQ(TileIdOf(L1::NO_CELL), 0);
    EXPECT_EQ(TileIdOf(L1::MULTI_HIT), 57);
    EXPECT_EQ(TileIdOf(ECELL_L2_TYPE::NO_CELL), 58);
    EXPECT_EQ(TileIdOf(ECELL_L2_TYPE::WRAP_JELLY), 60);
    EXPECT_EQ(TileById(12)->CodeName, "ROCKET_H");
    EXPECT_EQ(TileById(59)->Layer, 2);
    EXPECT_FALSE(TileById(61));
    EXPECT_FALSE(TileById(-1));
}

TEST_F(TiledFixture, ExportThenImportGivesTheSameLevelForManyLevels) {
    // A fixed seed, so a failing level turns up again on the next run.
    std::mt19937 rng(17);
    for (int i = 0; i < 150; ++i) {
        const Level lv = Testing::RandomPlayableLevel(rng);
        Testing::WriteText(map(), exportLevel(lv, map()));
        // Declared inside the loop so that nothing from the previous level can hide a field the
        // import leaves out.
        Level back;
        std::vector<std::string> errors;
        ASSERT_TRUE(ImportTiledMap(map(), back, errors)) << joined(errors);
        ASSERT_EQ(back, lv) << FormatLevelSource(lv);
    }
}

TEST_F(TiledFixture, ExportedMapLooksLikeTheBoard) {
    // Rows are listed top first. The top left cell is a box followed by cells that aren't stored,
    // and the bottom row runs from a hole ("#") to a vertical rocket ("RV"), so each corner
    // checked below has its own value.
    Level lv = Testing::FromSource(
        Testing::Source("colors: RED BLUE\nmoves: 12\ngoal: BOX 1\ngoal: RED_BRICK 4",
                        {"BX1 _ _ _ _ _ _ _ _", "R R R R R R R R R", "R R R R R R R R R", "R R R R R R R R R",
                         "R R R R R R R R R", "R R R R R R R R R", "R R R R R R R R R", "R R R R R R R R R",
                         "# B R R R R R R RV"}));
    const json m = json::parse(exportLevel(lv, map()));
    EXPECT_EQ(m["width"], 9);
    // The path is relative to the folder of the map, not to the working directory.
    EXPECT_EQ(m["tilesets"][0]["source"], "../tiles/velbo-cells.tsx");
    EXPECT_EQ(m["tilesets"][0]["firstgid"], 1);
    const json& l1 = m["layers"][0];
    EXPECT_EQ(l1["name"], "layer1");
    // Layer data holds the tile id plus firstgid, here 1, because Tiled keeps 0 for an empty cell.
    // The index is row * 9 + column, so the bottom row starts at 8 * 9 = 72.
    EXPECT_EQ(l1["data"][0], 1 + ToInt(L1::BOX_1));                   // map row 0 is the top row
    EXPECT_EQ(l1["data"][1], 0);                                      // not stored
    EXPECT_EQ(l1["data"][72], 1 + ToInt(L1::NO_CELL));                // bottom-left
    EXPECT_EQ(l1["data"][80], 1 + ToInt(L1::ROCKET_V));               // bottom-right
    EXPECT_EQ(m["layers"][1]["data"], json(std::vector<int>(81, 0))); // no layer 2
    // Tiled keeps properties as an array of objects; keying them by name makes the checks
    // independent of their order.
    std::map<std::string, json> props;
    for (const json& p : m["properties"])
        props[p["name"]] = p["value"];
    EXPECT_EQ(props["moves"], 12);
    EXPECT_EQ(props["colors"], "RED BLUE");
    EXPECT_EQ(props["goals"], "BOX 1, RED_BRICK 4");
}

// A valid map to spoil, and the level it holds.
json goodMap(const fs::path& tilesetRel = "../tiles/velbo-cells.tsx") {
    json m = {{"type", "map"},
              {"width", 9},
              {"height", 9},
              {"infinite", false},
              {"orientation", "orthogonal"},
              {"tilewidth", 64},
              {"tileheight", 64},
              {"tilesets", json::array({{{"firstgid", 1}, {"source", tilesetRel.string()}}})}};
    // Layer 1 is yellow bricks throughout and layer 2 is empty, since 0 means no tile.
    std::vector<int> l1(81, 1 + ToInt(L1::YELLOW_BRICK)), l2(81, 0);
    m["layers"] =
        json::array({{{"type", "tilelayer"}, {"name", "layer1"}, {"width", 9}, {"height", 9}, {"data", l1}},
                     {{"type", "tilelayer"}, {"name", "layer2"}, {"width", 9}, {"height", 9}, {"data", l2}},
                     {{"type", "objectgroup"}, {"name", "notes"}, {"objects", json::array()}}});
    // The separators differ on purpose from what the export writes: a comma between colours, a
    // semicolon between goals and a newline at the end, all of which the import has to accept.
    m["properties"] =
        json::array({{{"name", "moves"}, {"type", "int"}, {"value", 20}},
                     {{"name", "colors"}, {"type", "string"}, {"value", "YELLOW, GREEN"}},
                     {{"name", "goals"}, {"type", "string"}, {"value", "YELLOW_BRICK 30; GREEN_BRICK 2\n"}}});
    return m;
}

TEST_F(TiledFixture, ImportReadsTheMapsOtherForms) {
    Level lv;
    std::vector<std::string> errors;
    ASSERT_TRUE(import(goodMap(), lv, errors)) << joined(errors);
    EXPECT_TRUE(lv.ActiveColors.YELLOW && lv.ActiveColors.GREEN);
    EXPECT_EQ(lv.Goals, (std::vector<Goal>{{EGOAL::YELLOW_BRICK, 30}, {EGOAL::GREEN_BRICK, 2}}));
    // Layer 1 comes back with all 81 cells, while a layer 2 of nothing but zeros comes back as an
    // empty list and not as 81 empty cells.
    EXPECT_EQ(lv.CellsLayer1.size(), 81u);
    EXPECT_TRUE(lv.CellsLayer2.empty());

    // Base64 layer data, flipped tiles, moves as text and an embedded copy of the tileset.
    json m = goodMap();
    std::vector<uint8_t> raw;
    for (int i = 0; i < 81; ++i) {
        // Red bricks everywhere except a bomb in the last cell, which shows below whether the rows
        // are turned over correctly.
        uint32_t gid = 1 + (i == 80 ? ToInt(L1::BOMB) : ToInt(L1::RED_BRICK));
        // Tiled keeps flip flags in the highest bits of a tile number. The import has to mask them
        // off, or this cell would count as a tile far outside the tileset.
        if (i == 5) gid |= 0x80000000u; // flipped horizontally
        // Tiled's base64 data is a run of 32-bit numbers, lowest byte first.
        for (int b = 0; b < 4; ++b)
            raw.push_back(static_cast<uint8_t>(gid >> (8 * b)));
    }
    static const char* abc = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string b64;
    // Packs three bytes into four characters. The 81 cells make 324 bytes, which is 108 full
    // groups and 432 characters, so the branches for padding aren't reached with this board.
    for (size_t i = 0; i < raw.size(); i += 3) {
        const uint32_t v =
            raw[i] << 16 | (i + 1 < raw.size() ? raw[i + 1] << 8 : 0) | (i + 2 < raw.size() ? raw[i + 2] : 0);
        b64 += abc[v >> 18 & 63];
        b64 += abc[v >> 12 & 63];
        b64 += i + 1 < raw.size() ? abc[v >> 6 & 63] : '=';
        b64 += i + 2 < raw.size() ? abc[v & 63] : '=';
    }
    m["layers"][0]["data"] = b64;
    m["layers"][0]["encoding"] = "base64";
    // A number typed as text must be read like a number: "7" has to give 7 moves.
    m["properties"][0]["value"] = "7";
    // An embedded tileset has no source path, so the import must recognise it by its name and by
    // the code and layer properties of its tiles.
    json embedded = {{"firstgid", 1}, {"name", TILESET_NAME}, {"tiles", json::array()}};
    for (int id = 0; id < TILE_COUNT; ++id)
        embedded["tiles"].push_back(
            {{"id", id},
             {"properties", json::array({{{"name", "code"}, {"value", TileById(id)->CodeName}},
                                         {{"name", "layer"}, {"value", TileById(id)->Layer}}})}});
    m["tilesets"] = json::array({embedded});
    // lv still holds the first map, so the checks also show that a second import replaces the
    // earlier 20 moves.
    ASSERT_TRUE(import(m, lv, errors)) << joined(errors);
    EXPECT_EQ(lv.Moves, 7);
    // Maps count rows from the top and levels from the bottom. Map index 80 is row 8, column 8,
    // which becomes level row 0 and index 8; map index 5 is in row 0 and becomes level row 8,
    // index 8 * 9 + 5 = 77.
    EXPECT_EQ(lv.CellsLayer1[8].Layer1, L1::BOMB);           // last map tile: bottom-right
    EXPECT_EQ(lv.CellsLayer1[72 + 5].Layer1, L1::RED_BRICK); // flipped tile, top row
}

// One way to spoil goodMap() and the message it must lead to.
struct BadMap {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* name;
    // Also receives the tiles folder, so a case can write a tileset of its own there and point the
    // map to it.
    std::function<void(json&, const fs::path& tilesDir)> spoil;
    // A part of the expected message; the test looks for it anywhere after the map's path.
    const char* message;
};
// GoogleTest finds this by its name and argument type, so it must stay in the namespace of BadMap.
// Without it a failure would print the parameter as raw bytes.
void PrintTo(const BadMap& c, std::ostream* os) {
    *os << c.name;
}

// TiledFixture already derives from ::testing::Test, so only the parameter interface is added.
// TestWithParam would bring in a second Test base and make the class ambiguous.
class TiledImportErrors : public TiledFixture, public ::testing::WithParamInterface<BadMap> {};

TEST_P(TiledImportErrors, NameTheMapAndWhatIsWrong) {
    json m = goodMap();
    GetParam().spoil(m, _dir / "tiles");
    Level lv;
    // A marker that goodMap() doesn't use (it has 20 moves), so any write to the level by a
    // refused import shows up.
    lv.Moves = 99;
    std::vector<std::string> errors;
    EXPECT_FALSE(import(m, lv, errors));
    EXPECT_EQ(lv.Moves, 99) << "a refused map leaves the level untouched";
    // One spoiled field may lead to several messages. It is enough that one of them starts with
    // the map's path and contains the wanted text.
    bool found = false;
    for (const std::string& e : errors)
        found = found ||
                (e.rfind(map().string() + ": ", 0) == 0 && e.find(GetParam().message) != std::string::npos);
    EXPECT_TRUE(found) << "wanted: " << GetParam().message << "\ngot:\n" << joined(errors);
}

// row counts from the top as in the map, while messages count y from the bottom, so row 8 is
// reported as y 0. gid is stored as given, so callers add 1 to a tile id.
void setCell(json& m, int layer, int row, int x, int gid) {
    m["layers"][layer]["data"][row * 9 + x] = gid;
}

// Entries change as little as possible, so the wanted message can be traced to one cause. For the
// cell entries, 62 stands for tile id 61, the first past the end of the tileset. In
// "painted_after_empty" the cell in map row 0 is board y 8, and since cells count from the bottom
// left, (x 0, y 0) is the first empty one before it.
INSTANTIATE_TEST_SUITE_P(
    Table, TiledImportErrors,
    ::testing::Values(
        BadMap{"no_tileset", [](json& m, auto) { m["tilesets"] = json::array(); }, "the map has no tileset"},
        BadMap{"missing_tileset_file",
               [](json& m, auto) { m["tilesets"][0]["source"] = "../tiles/gone.tsx"; },
               "tileset ../tiles/gone.tsx cannot be read"},
        BadMap{"foreign_tileset",
               [](json& m, const fs::path& d) {
                   // Replacing the first occurrence of the name is enough for the tileset to
                   // present itself as 'terrain'; everything else in it stays valid.
                   std::string tsx = TsxText();
                   tsx.replace(tsx.find(TILESET_NAME), TILESET_NAME.size(), "terrain");
                   Testing::WriteText(d / "terrain.tsx", tsx);
                   m["tilesets"][0]["source"] = "../tiles/terrain.tsx";
               },
               "tileset 'terrain' is not the project's tileset"},
        BadMap{"remapped_tileset",
               [](json& m, const fs::path& d) {
                   std::string tsx = TsxText();
                   // The search text is 12 characters long and so is its replacement, so only the
                   // code of one tile changes. It stands for a map drawn with a tileset whose ids
                   // meant something else.
                   const size_t at = tsx.find("value=\"BOMB\"");
                   tsx.replace(at, 12, "value=\"BEEF\"");
                   Testing::WriteText(d / "old.tsx", tsx);
                   m["tilesets"][0]["source"] = "../tiles/old.tsx";
               },
               "tile 14 is marked layer 1 BEEF, expected layer 1 BOMB"},
        BadMap{"not_xml_tileset",
               [](json& m, const fs::path& d) {
                   // Ends inside an attribute value, so the parser runs out of text.
                   Testing::WriteText(d / "x.tsx", "<tileset name=\"velbo-cells");
                   m["tilesets"][0]["source"] = "../tiles/x.tsx";
               },
               "not well-formed XML"},
        BadMap{"two_tilesets",
               [](json& m, auto) {
                   // a.tsx is never written: the wanted message is about the count of tilesets,
                   // not about an unreadable second one.
                   m["tilesets"].push_back({{"firstgid", 100}, {"source", "a.tsx"}});
               },
               "the map uses 2 tilesets"},
        BadMap{"wrong_size", [](json& m, auto) { m["width"] = 8; },
               "the map is 8 x 9 tiles; a board is 9 x 9"},
        BadMap{"width_as_text", [](json& m, auto) { m["width"] = "9"; }, "the map is \"9\" x 9 tiles"},
        BadMap{"layer_fields_of_other_types",
               [](json& m, auto) {
                   // Fields of unexpected JSON types have to end in a message. An exception from
                   // the JSON library would fail the test.
                   m["layers"][0]["height"] = "nine";
                   m["layers"][1]["type"] = 7; // no longer a tile layer
               },
               "layer layer1 is not 9 x 9 tiles"},
        BadMap{"infinite", [](json& m, auto) { m["infinite"] = true; }, "the map is infinite"},
        BadMap{"isometric", [](json& m, auto) { m["orientation"] = "isometric"; }, "a board is orthogonal"},
        BadMap{"misnamed_layer", [](json& m, auto) { m["layers"][0]["name"] = "Tile Layer 1"; },
               "tile layer 'Tile Layer 1' is not read"},
        BadMap{"missing_layer2", [](json& m, auto) { m["layers"].erase(1); }, "no tile layer named layer2"},
        BadMap{"duplicate_layer", [](json& m, auto) { m["layers"][1]["name"] = "layer1"; },
               "two tile layers are named layer1"},
        BadMap{"compressed",
               [](json& m, auto) {
                   m["layers"][0]["data"] = "eJzt";
                   m["layers"][0]["encoding"] = "base64";
                   // This field decides the case: the message names the compression and tells the
                   // user which format to choose.
                   m["layers"][0]["compression"] = "zlib";
               },
               "layer layer1 is zlib-compressed; set the map's tile layer format to CSV"},
        BadMap{"short_data", [](json& m, auto) { m["layers"][0]["data"].erase(0); },
               "layer layer1 holds 80 tiles"},
        BadMap{"gid_outside_tileset", [](json& m, auto) { setCell(m, 0, 8, 2, 62); },
               "layer1 cell (x 2, y 0): tile id 62 is not in the tileset"},
        BadMap{"layer2_tile_on_layer1",
               [](json& m, auto) { setCell(m, 0, 0, 0, 1 + TileIdOf(ECELL_L2_TYPE::BUBBLE)); },
               "layer1 cell (x 0, y 8): tile BU (BUBBLE) belongs to layer2"},
        BadMap{"layer1_tile_on_layer2", [](json& m, auto) { setCell(m, 1, 8, 0, 1 + ToInt(L1::BOMB)); },
               "layer2 cell (x 0, y 0): tile BM (BOMB) belongs to layer1"},
        BadMap{"painted_after_empty",
               [](json& m, auto) { setCell(m, 1, 0, 4, 1 + TileIdOf(ECELL_L2_TYPE::BUBBLE)); },
               "layer2 cell (x 4, y 8) is painted but cell (x 0, y 0) before it is empty"},
        BadMap{"missing_moves", [](json& m, auto) { m["properties"].erase(0); },
               "map property 'moves' is missing"},
        BadMap{"moves_too_big", [](json& m, auto) { m["properties"][0]["value"] = 256; },
               "map property 'moves' 256"},
        BadMap{"unknown_colour", [](json& m, auto) { m["properties"][1]["value"] = "YELLOW TEAL"; },
               "map property 'colors': unknown colour 'TEAL'"},
        BadMap{"bad_goal", [](json& m, auto) { m["properties"][2]["value"] = "BOX 3, RED 4"; },
               "map property 'goals', goal 2: unknown goal kind 'RED'"},
        BadMap{"no_properties", [](json& m, auto) { m.erase("properties"); }, "the map has no properties"}),
    [](const ::testing::TestParamInfo<BadMap>& info) { return std::string(info.param.name); });

// The bracket on the third line stands where a value is due, and the message has to give that
// line. A syntax error ends the import, so exactly one message is expected.
TEST_F(TiledFixture, NotJsonNamesTheLine) {
    Testing::WriteText(map(), "{\n \"width\": 9,\n \"height\": ]\n}");
    Level lv;
    std::vector<std::string> errors;
    EXPECT_FALSE(ImportTiledMap(map(), lv, errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(map().string() + ": line 3: not valid JSON"), std::string::npos) << errors[0];
    // Emptied so that the next check sees only what the absent map reports.
    errors.clear();
    EXPECT_FALSE(ImportTiledMap(map("absent.json"), lv, errors));
    EXPECT_NE(joined(errors).find("absent.json: no such file"), std::string::npos) << joined(errors);
}

// Export opens the tileset it is given and refuses one that is missing or has another name, so a
// map can't be written against tiles with other ids.
TEST_F(TiledFixture, ExportNeedsTheProjectsTileset) {
    const Level lv = Testing::FromSource(Testing::Source("colors: RED\nmoves: 3\ngoal: RED_BRICK 1",
                                                         std::vector<std::string>(9, "R R R R R R R R R")));
    std::string text, error;
    EXPECT_FALSE(ExportTiledMap(lv, map(), _dir / "tiles" / "none.tsx", text, error));
    EXPECT_NE(error.find("none.tsx: no such file"), std::string::npos) << error;
    // Well-formed XML, so the refusal comes from the name and not from the parser.
    Testing::WriteText(_dir / "tiles" / "other.tsx", "<tileset name=\"other\"></tileset>");
    EXPECT_FALSE(ExportTiledMap(lv, map(), _dir / "tiles" / "other.tsx", text, error));
    EXPECT_NE(error.find("tileset 'other' is not the project's tileset"), std::string::npos) << error;
}

} // namespace
} // namespace Velbo::Levels

namespace Velbo::Levels {
namespace {

// The heading comment of a source ("// Level 54: ...") travels as the map property "title".
TEST_F(TiledFixture, TitleTravelsAsAMapProperty) {
    // Supplies only the board; the titles are passed to the export separately, so each round below
    // uses the same level.
    const Level lv =
        Testing::FromSource(Testing::ReadText(fs::path(VELBO_SOURCE_DIR) / "levels" / "0054.lvl"));
    // One line, several lines with an empty one between them, and no title at all. The empty line
    // must survive because a title is compared line by line.
    for (const std::vector<std::string>& title :
         {std::vector<std::string>{"Level 54: Big crates take nine hits"},
          std::vector<std::string>{"Two lines", "", "with a gap"}, std::vector<std::string>{}}) {
        std::string text, error;
        ASSERT_TRUE(ExportTiledMap(lv, map(), tileset(), text, error, title)) << error;
        Testing::WriteText(map(), text);
        Level back;
        // Starts with a stale entry, so the round without a title passes only if the import clears
        // the list.
        std::vector<std::string> errors, got = {"stale"};
        ASSERT_TRUE(ImportTiledMap(map(), back, errors, &got)) << joined(errors);
        EXPECT_EQ(back, lv);
        EXPECT_EQ(got, title);
        // moves, colors and goals make three properties. An empty title adds none, rather than a
        // fourth with an empty value.
        EXPECT_EQ(json::parse(text)["properties"].size(), title.empty() ? 3u : 4u);
    }
}

// Tiled's own JSON to TMX to JSON conversion keeps every level and its title. Runs only where the
// editor is installed (scripts/install-deps --optional).
TEST_F(TiledFixture, RoundTripThroughTiledItself) {
    // The shell returns non-zero when it can't find the command; GTEST_SKIP then leaves the test,
    // so nothing below runs without the editor.
    if (std::system("command -v tiled >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "tiled is not installed; scripts/install-deps --optional installs it";
    for (const char* name : {"0001", "0054", "0120", "0300", "0463"}) {
        ParsedSource src;
        std::vector<SourceError> parseErrors;
        const std::string text =
            Testing::ReadText(fs::path(VELBO_SOURCE_DIR) / "levels" / (std::string(name) + ".lvl"));
        ASSERT_TRUE(ParseLevelSource(text, src, parseErrors)) << name;
        // This string hides the json alias declared at the top for the rest of the loop body.
        std::string json, error;
        ASSERT_TRUE(
            ExportTiledMap(src.Level, map(std::string(name) + ".json"), tileset(), json, error, src.Heading))
            << error;
        Testing::WriteText(map(std::string(name) + ".json"), json);
        const std::string base = (_dir / "maps" / name).string();
        // Converts to TMX and then back to JSON under a new name, so the exported map isn't
        // overwritten. The offscreen platform lets the editor run without a display, and the
        // quotes keep paths with spaces whole. Because of the && chain, a failure of either step
        // gives a non-zero status.
        const std::string cmd =
            "cd '" + (_dir / "maps").string() + "' && QT_QPA_PLATFORM=offscreen tiled --export-map tmx '" +
            base + ".json' '" + base + ".tmx' >/dev/null 2>&1 && QT_QPA_PLATFORM=offscreen tiled " +
            "--export-map json '" + base + ".tmx' '" + base + "-back.json' >/dev/null 2>&1";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
        Level back;
        std::vector<std::string> errors, title;
        ASSERT_TRUE(ImportTiledMap(base + "-back.json", back, errors, &title)) << joined(errors);
        EXPECT_EQ(back, src.Level) << name;
        EXPECT_EQ(title, src.Heading) << name;
        // Two empty titles would also compare equal, so this makes sure that each chosen level
        // really has a heading to carry.
        EXPECT_FALSE(title.empty()) << name;
    }
}

} // namespace
} // namespace Velbo::Levels
