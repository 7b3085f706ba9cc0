/*
 * Turns a Tiled JSON map into a Level and a Level into the text of such a map. Import checks the
 * map's shape, then its tileset, then reads the properties and the raw tile ids of both layers,
 * and last turns the ids into cell codes; the caller's Level is assigned only after all of that
 * has passed. Problems go into the caller's list as messages. Export first checks the tileset,
 * then dumps the map with a placeholder for each layer's tiles and swaps the rows in afterwards.
 * Both directions flip the rows, because the map counts from the top and the board from the
 * bottom.
 */
#include "apps/levels/TiledMap.h"

#include <array>
#include <optional>

#include <nlohmann/json.hpp>

#include "apps/levels/AtomicWrite.h"
#include "apps/levels/LevelChecks.h"
#include "apps/levels/LevelSource.h"
#include "apps/levels/TiledTileset.h"

namespace Velbo::Levels {
namespace fs = std::filesystem;
using nlohmann::json;
namespace {

std::string str(long v) {
    return std::to_string(v);
}

// Tiled keeps flip and rotation flags in the top four bits of a tile id.
constexpr uint32_t kGidFlags = 0xF0000000u;

// Members read without trusting their type: a value of another type than expected counts as
// absent (text) or as a different value (numbers), never as an error of the reader.
std::string textOf(const json& o, const char* key) {
    const auto it = o.find(key);
    return it != o.end() && it->is_string() ? it->get<std::string>() : std::string();
}
// The member as written, for messages ("8", "\"9\"", "none").
std::string shown(const json& o, const char* key) {
    const auto it = o.find(key);
    return it == o.end() ? "none" : it->dump();
}
// Only a number written as an integer can match: for a wanted 9, the value 9 passes, while 9.0,
// "9" and an absent member do not.
bool isInt(const json& o, const char* key, long want) {
    const auto it = o.find(key);
    return it != o.end() && it->is_number_integer() && it->get<long>() == want;
}

// Finds where a JSON text stops being JSON, for the message.
struct ErrorOnlySax : nlohmann::json_sax<json> {
    size_t position = 0;
    std::string message;
    // The value handlers answer true so that parsing goes on, and they store nothing. Only
    // parse_error keeps data, and its false ends the parse.
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t pos, const std::string&, const nlohmann::detail::exception& ex) override {
        position = pos;
        message = ex.what();
        return false;
    }
};

// Parses the text a second time, because the quiet parse in Run leaves no position or message
// behind. It is meant for text that has already failed there.
std::string jsonError(const std::string& text) {
    ErrorOnlySax sax;
    json::sax_parse(text, &sax);
    const size_t upTo = std::min(sax.position, text.size());
    long line = 1;
    for (size_t i = 0; i < upTo; ++i)
        line += text[i] == '\n';
    // nlohmann's message starts with "[json.exception.parse_error.101] parse error at line..."
    std::string msg = sax.message;
    if (const auto p = msg.find("] "); p != std::string::npos) msg = msg.substr(p + 2);
    return "line " + str(line) + ": not valid JSON (" + msg + ")";
}

// One object serves one import. It borrows the caller's error and title vectors, which must
// outlive it, and carries the firstgid from _tileset to _cells.
class Importer {
  public:
    Importer(const fs::path& file, std::vector<std::string>& errors, std::vector<std::string>* title)
        : _file(file), _errors(errors), _title(title) {}

    bool Run(Level& out) {
        std::string text, error;
        if (!ReadWholeFile(_file, text, error, MAX_MAP_BYTES, "Tiled map")) {
            _errors.push_back(error);
            return false;
        }
        return Run(text, out);
    }

    // Checks of the basic shape return at the first problem, since the later steps rely on them.
    // After that, problems are gathered per stage. On false, `out` is untouched, but the title
    // lines may already have been filled in.
    bool Run(const std::string& text, Level& out) {
        // With exceptions switched off, bad text gives a discarded value here instead of a throw.
        const json map = json::parse(text, nullptr, false);
        if (map.is_discarded()) return _fail(jsonError(text));
        if (!map.is_object()) return _fail("not a Tiled map (the JSON is not an object)");
        // "type", "infinite" and "orientation" may be absent and are refused only when they hold
        // another value. Width and height must be present.
        if (map.contains("type") && map["type"] != "map")
            return _fail("not a Tiled map (type is " + map["type"].dump() + ")");
        if (map.contains("infinite") && map["infinite"] != false)
            return _fail("the map is infinite; make it a fixed 9 x 9 map");
        if (!isInt(map, "width", BOARD_WIDTH) || !isInt(map, "height", BOARD_WIDTH))
            return _fail("the map is " + shown(map, "width") + " x " + shown(map, "height") +
                         " tiles; a board is 9 x 9");
        if (map.contains("orientation") && map["orientation"] != "orthogonal")
            return _fail("the map is " + map["orientation"].dump() + "; a board is orthogonal");
        // This has to come before _cells, which subtracts the firstgid found here; and a tile id
        // has a meaning only once the tileset is known to hold the expected tiles.
        if (!_tileset(map)) return false;

        Level level;
        bool ok = _properties(map, level);
        std::array<std::optional<std::array<uint32_t, BOARD_CELLS>>, 2> layers;
        // The call stands to the left of && so that it runs even when the properties failed. The
        // other order would skip it and leave the layer problems unreported until the next try.
        ok = _layers(map, layers) && ok;
        // _layers answers true only when both slots are filled, so the dereferences below depend
        // on this return.
        if (!ok) return false;
        ok = _cells(*layers[0], 1, level) && ok;
        ok = _cells(*layers[1], 2, level) && ok;
        if (!ok) return false;
        out = std::move(level);
        return true;
    }

  private:
    // Answers false so that callers can write `return _fail(...)` to stop, or `ok = _fail(...)` to
    // note the problem and go on.
    bool _fail(std::string what) {
        _errors.push_back(_file.string() + ": " + std::move(what));
        return false;
    }

    bool _tileset(const json& map) {
        if (!map.contains("tilesets") || !map["tilesets"].is_array() || map["tilesets"].empty())
            return _fail("the map has no tileset; use " + std::string(TILESET_FILE) + " from tools/tiled");
        if (map["tilesets"].size() != 1)
            return _fail("the map uses " + str(static_cast<long>(map["tilesets"].size())) +
                         " tilesets; only " + std::string(TILESET_FILE) + " may be used");
        // A firstgid below 1 is refused because id 0 in a layer means an empty cell and so cannot
        // name a tile.
        const json& ts = map["tilesets"][0];
        if (!ts.is_object() || !ts.contains("firstgid") || !ts["firstgid"].is_number_integer() ||
            ts["firstgid"].get<long>() < 1)
            return _fail("the tileset entry has no usable firstgid");
        _firstGid = ts["firstgid"].get<long>();
        std::string error;
        if (ts.contains("source")) {
            if (!ts["source"].is_string()) return _fail("the tileset source is not a path");
            const fs::path src = ts["source"].get<std::string>();
            // A relative source is resolved against the map's own folder, not the working
            // directory, which matches how ExportTiledMap writes it.
            const fs::path resolved = src.is_absolute() ? src : _file.parent_path() / src;
            std::string tsx;
            if (!ReadWholeFile(resolved, tsx, error, MAX_TILESET_BYTES, "tileset"))
                return _fail("tileset " + src.string() + " cannot be read (" + error + ")");
            if (!CheckTsx(tsx, error)) return _fail("tileset " + src.string() + ": " + error);
            return true;
        }
        if (!CheckEmbeddedTileset(ts, error)) return _fail("embedded tileset: " + error);
        return true;
    }

    // Finds the wanted properties first and checks them afterwards, so their order in the map does
    // not matter and each missing or bad one gets its own message. If a name occurs twice, the
    // last one counts.
    bool _properties(const json& map, Level& level) {
        if (!map.contains("properties") || !map["properties"].is_array())
            return _fail("the map has no properties; it needs moves, colors and goals");
        // These point into `map`, which stays unchanged for the whole call.
        const json *moves = nullptr, *colors = nullptr, *goals = nullptr;
        for (const json& p : map["properties"]) {
            if (!p.is_object() || !p.contains("name") || !p.contains("value")) continue;
            if (p["name"] == "moves")
                moves = &p["value"];
            else if (p["name"] == "colors")
                colors = &p["value"];
            else if (p["name"] == "goals")
                goals = &p["value"];
            else if (p["name"] == "title" && p["value"].is_string() && _title)
                _titleLines(p["value"].get<std::string>());
        }
        bool ok = true;
        if (!moves)
            ok = _fail("map property 'moves' is missing");
        else {
            // Text is accepted as well as an integer, but only as one to five digits, so std::stol
            // can neither throw nor overflow. "00012" gives 12; "99999" converts and is then
            // refused by the range check; "-1" and "+5" are not all digits and leave `v` empty.
            std::optional<long> v;
            if (moves->is_number_integer())
                v = moves->get<long>();
            else if (moves->is_string() && !moves->get<std::string>().empty() &&
                     moves->get<std::string>().find_first_not_of("0123456789") == std::string::npos &&
                     moves->get<std::string>().size() < 6)
                v = std::stol(moves->get<std::string>());
            if (!v || *v < 0 || *v > 255)
                ok = _fail("map property 'moves' " + moves->dump() + " is not a whole number from 0 to 255");
            else
                level.Moves = static_cast<uint8_t>(*v);
        }
        std::string error;
        if (!colors)
            ok = _fail("map property 'colors' is missing");
        else if (!colors->is_string())
            ok = _fail("map property 'colors' is not text");
        else if (!ParseColors(colors->get<std::string>(), level.ActiveColors, error))
            ok = _fail("map property 'colors': " + error);
        if (!goals)
            ok = _fail("map property 'goals' is missing");
        else if (!goals->is_string())
            ok = _fail("map property 'goals' is not text");
        else {
            // Splits at commas, semicolons and line breaks. "BOX 10, RED_BRICK 20" gives the parts
            // "BOX 10" and " RED_BRICK 20". An empty text gives no goals and is no error.
            const std::string text = goals->get<std::string>();
            size_t start = 0;
            int index = 0;
            while (start <= text.size()) {
                size_t end = text.find_first_of(",;\n", start);
                if (end == std::string::npos) end = text.size();
                const std::string part = text.substr(start, end - start);
                start = end + 1;
                // Blank parts are skipped before the index goes up, so the number in a message
                // counts only written goals: in "A 1,,B 2" the last is goal 2. The test for the
                // end of the text is needed here as well as at the bottom of the loop.
                if (part.find_first_not_of(" \t\r") == std::string::npos) {
                    if (end == text.size()) break;
                    continue;
                }
                ++index;
                Goal g;
                if (!ParseGoal(part, g, error))
                    ok = _fail("map property 'goals', goal " + str(index) + ": " + error);
                else if (level.Goals.size() == 255)
                    ok = _fail("map property 'goals' lists more than 255 goals");
                else
                    level.Goals.push_back(g);
                if (end == text.size()) break;
            }
        }
        return ok;
    }

    // Splits at line breaks and drops the '\r' of a CRLF ending. The caller has checked that
    // `_title` is not null. Text ending in a line break gives one more, empty line: "a\n" becomes
    // "a" and "".
    void _titleLines(const std::string& text) {
        _title->clear();
        size_t start = 0;
        while (start <= text.size()) {
            size_t end = text.find('\n', start);
            if (end == std::string::npos) end = text.size();
            std::string line = text.substr(start, end - start);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            _title->push_back(std::move(line));
            start = end + 1;
        }
    }

    // Only top-level entries are looked at, and those that are not tile layers are passed over. A
    // tile layer with another name is an error rather than ignored, so that painted tiles are not
    // lost unnoticed.
    bool _layers(const json& map, std::array<std::optional<std::array<uint32_t, BOARD_CELLS>>, 2>& out) {
        if (!map.contains("layers") || !map["layers"].is_array()) return _fail("the map has no layers");
        bool ok = true;
        for (const json& layer : map["layers"]) {
            if (!layer.is_object() || textOf(layer, "type") != "tilelayer") continue;
            const std::string name = textOf(layer, "name");
            const int which = name == "layer1" ? 0 : name == "layer2" ? 1 : -1;
            if (which < 0) {
                ok = _fail("tile layer '" + name +
                           "' is not read; the board's layers are named layer1 and layer2");
                continue;
            }
            if (out[which]) {
                ok = _fail("two tile layers are named " + name);
                continue;
            }
            std::array<uint32_t, BOARD_CELLS> gids{};
            if (_layerData(layer, name, gids))
                out[which] = gids;
            else
                ok = false;
        }
        // A slot can also be empty because its layer was found but refused. Testing `ok` keeps a
        // "no tile layer" message from being added on top of the one already given.
        for (int i = 0; i < 2; ++i)
            if (!out[i] && ok) ok = _fail("the map has no tile layer named layer" + str(i + 1));
        return ok && out[0] && out[1];
    }

    // Reads one layer's 81 raw ids, still with their flip flags and in map order, from either a
    // JSON array or uncompressed base64.
    bool _layerData(const json& layer, const std::string& name, std::array<uint32_t, BOARD_CELLS>& gids) {
        if ((layer.contains("width") && !isInt(layer, "width", BOARD_WIDTH)) ||
            (layer.contains("height") && !isInt(layer, "height", BOARD_WIDTH)))
            return _fail("layer " + name + " is not 9 x 9 tiles");
        if (layer.contains("chunks"))
            return _fail("layer " + name + " is stored in chunks (infinite map); make the map fixed-size");
        // textOf gives an empty string for a value that is not text, which would look like no
        // compression at all, so the type is tested separately below.
        const std::string compression = layer.contains("compression") ? textOf(layer, "compression") : "";
        if (layer.contains("compression") && !layer["compression"].is_string())
            return _fail("layer " + name + " has an unknown compression " + layer["compression"].dump());
        if (!compression.empty())
            return _fail("layer " + name + " is " + compression +
                         "-compressed; set the map's tile layer format to CSV");
        if (!layer.contains("data")) return _fail("layer " + name + " has no data");
        const json& data = layer["data"];
        std::vector<uint32_t> values;
        if (data.is_array()) {
            for (const json& v : data) {
                if (!v.is_number_unsigned() && !(v.is_number_integer() && v.get<long long>() >= 0))
                    return _fail("layer " + name + " holds a tile id that is not a number: " + v.dump());
                // The range is tested on the wide value, because the cast alone would drop the
                // upper bits: 4294967297 would turn into tile id 1.
                const unsigned long long g = v.get<unsigned long long>();
                if (g > 0xFFFFFFFFull)
                    return _fail("layer " + name + " holds the tile id " + v.dump() + ", above 32 bits");
                values.push_back(static_cast<uint32_t>(g));
            }
        } else if (data.is_string() && textOf(layer, "encoding") == "base64") {
            if (!_base64(data.get<std::string>(), values))
                return _fail("layer " + name + " has damaged base64 data");
        } else {
            return _fail("layer " + name + " data is neither a list of tile ids nor base64");
        }
        // The count must be exact before the copy, since `gids` is a fixed array and std::copy
        // does not check its end.
        if (values.size() != BOARD_CELLS)
            return _fail("layer " + name + " holds " + str(static_cast<long>(values.size())) +
                         " tiles; 81 are needed");
        std::copy(values.begin(), values.end(), gids.begin());
        return true;
    }

    // Collects six bits per character and gives out a byte whenever eight are there, then joins
    // four bytes, lowest first, into one id. "AQAAAA==" gives the bytes 1, 0, 0, 0 and so the id
    // 1. A full layer is 324 bytes, or 432 characters without padding.
    static bool _base64(const std::string& text, std::vector<uint32_t>& out) {
        std::vector<uint8_t> bytes;
        uint32_t acc = 0;
        int bits = 0;
        size_t padding = 0;
        for (char c : text) {
            int v;
            if (c >= 'A' && c <= 'Z')
                v = c - 'A';
            else if (c >= 'a' && c <= 'z')
                v = c - 'a' + 26;
            else if (c >= '0' && c <= '9')
                v = c - '0' + 52;
            else if (c == '+')
                v = 62;
            else if (c == '/')
                v = 63;
            else if (c == '=') {
                ++padding;
                continue;
            } else if (c == ' ' || c == '\n' || c == '\r' || c == '\t')
                continue;
            else
                return false;
            // Padding may stand only at the end, so a data character after '=' means damaged text.
            if (padding) return false;
            acc = (acc << 6) | static_cast<uint32_t>(v);
            bits += 6;
            // At most 12 bits are waiting here. Older bits stay in `acc` above them, and the mask
            // with 0xFF keeps them out of the byte.
            if (bits >= 8) {
                bits -= 8;
                bytes.push_back(static_cast<uint8_t>((acc >> bits) & 0xFF));
            }
        }
        if (bytes.size() % 4 != 0) return false;
        // The top byte is made unsigned before the shift, because a value of 128 or more shifted
        // by 24 does not fit a signed int.
        for (size_t i = 0; i < bytes.size(); i += 4)
            out.push_back(bytes[i] | (bytes[i + 1] << 8) | (bytes[i + 2] << 16) |
                          (static_cast<uint32_t>(bytes[i + 3]) << 24));
        return true;
    }

    // Map order (top row first) to board order, with each tile's code checked.
    bool _cells(const std::array<uint32_t, BOARD_CELLS>& gids, int layerNo, Level& level) {
        const std::string name = "layer" + str(layerNo);
        // Indexed in board order, with -1 for an empty cell. Codes are collected here first, so
        // the level gets no cells from a layer that has a problem.
        std::array<int, BOARD_CELLS> codes;
        codes.fill(-1);
        bool ok = true;
        for (int row = 0; row < BOARD_WIDTH; ++row)
            for (int x = 0; x < BOARD_WIDTH; ++x) {
                // The flags go first, so a flipped or rotated tile counts as the plain one:
                // 0x80000005 becomes 5.
                const uint32_t gid = gids[row * BOARD_WIDTH + x] & ~kGidFlags;
                // Map row 0 is the top of the board and gives indexes 72 to 80; map row 8 gives 0
                // to 8.
                const int idx = (BOARD_WIDTH - 1 - row) * BOARD_WIDTH + x;
                if (gid == 0) continue;
                const long id = static_cast<long>(gid) - _firstGid;
                // Clamping before the cast to int keeps a huge id from wrapping into the valid
                // range. Ids outside the tileset end up as -1 or TILE_COUNT, and TileById knows
                // neither.
                const auto tile = TileById(static_cast<int>(std::clamp<long>(id, -1, TILE_COUNT)));
                if (!tile) {
                    ok = _fail(name + " " + CellName(idx) + ": tile id " + str(gid) +
                               " is not in the tileset");
                    continue;
                }
                if (tile->Layer != layerNo) {
                    ok = _fail(name + " " + CellName(idx) + ": tile " + std::string(tile->Token) + " (" +
                               std::string(tile->CodeName) + ") belongs to layer" + str(tile->Layer));
                    continue;
                }
                codes[idx] = tile->Code;
            }
        if (!ok) return false;
        // `stored` is the length of the unbroken run of painted cells from index 0. With 0 to 8
        // painted, 9 empty and 10 painted, it is 9, and the loop below stops at 10 and names both
        // cells.
        int stored = 0;
        while (stored < BOARD_CELLS && codes[stored] >= 0)
            ++stored;
        for (int i = stored; i < BOARD_CELLS; ++i)
            if (codes[i] >= 0)
                return _fail(name + " " + CellName(i) + " is painted but " + CellName(stored) +
                             " before it is empty; paint every cell from the bottom row up, left to right, "
                             "up to the last "
                             "one used (# for a hole in layer1, . for nothing in layer2)");
        // The cells are appended, which relies on Run handing over a fresh Level with both lists
        // empty.
        for (int i = 0; i < stored; ++i) {
            if (layerNo == 1)
                level.CellsLayer1.push_back({static_cast<ECELL_L1_TYPE>(codes[i])});
            else
                level.CellsLayer2.push_back({static_cast<ECELL_L2_TYPE>(codes[i])});
        }
        return true;
    }

    fs::path _file;
    std::vector<std::string>& _errors;
    std::vector<std::string>* _title;
    long _firstGid = 1;
};

} // namespace

bool ImportTiledMap(const fs::path& mapFile, Level& out, std::vector<std::string>& errors,
                    std::vector<std::string>* title) {
    // Cleared here because the importer touches the list only when it meets a title property;
    // otherwise lines from an earlier call would remain. `errors` is not cleared, so messages add
    // up over several calls.
    if (title) title->clear();
    return Importer(mapFile, errors, title).Run(out);
}

bool ImportTiledMapText(const std::string& text, const fs::path& mapFile, Level& out,
                        std::vector<std::string>& errors, std::vector<std::string>* title) {
    if (title) title->clear();
    return Importer(mapFile, errors, title).Run(text, out);
}

// On false, `error` says why and `text` is left as it was.
bool ExportTiledMap(const Level& level, const fs::path& mapFile, const fs::path& tilesetFile,
                    std::string& text, std::string& error, const std::vector<std::string>& title) {
    std::string tsx;
    if (!ReadWholeFile(tilesetFile, tsx, error, MAX_TILESET_BYTES, "tileset")) {
        error = "tileset " + error;
        return false;
    }
    // The ids written below come from TileIdOf, so they show the right tiles only with a tileset
    // numbered the same way.
    if (!CheckTsx(tsx, error)) {
        error = tilesetFile.string() + ": " + error;
        return false;
    }
    std::error_code ec;
    const fs::path mapDir = fs::absolute(mapFile, ec).parent_path();
    fs::path source = fs::absolute(tilesetFile, ec).lexically_normal();
    // The relative path is empty when none can be formed, for example between two drives on
    // Windows. The absolute path is then kept.
    const fs::path rel = source.lexically_relative(mapDir.lexically_normal());
    if (!rel.empty()) source = rel;

    std::string goals;
    for (const Goal& g : level.Goals)
        goals += (goals.empty() ? "" : ", ") + GoalText(g);

    // The tile data is a marker string for now, because dump would put every number of an array on
    // its own line. `id` must equal the layer number, as the loop at the end builds the same
    // marker from it.
    auto layer = [&](int id, const char* name) {
        nlohmann::ordered_json l = nlohmann::ordered_json::object();
        l["data"] = std::string("@@DATA") + str(id) + "@@";
        l["height"] = BOARD_WIDTH;
        l["id"] = id;
        l["name"] = name;
        l["opacity"] = 1;
        l["type"] = "tilelayer";
        l["visible"] = true;
        l["width"] = BOARD_WIDTH;
        l["x"] = 0;
        l["y"] = 0;
        return l;
    };
    nlohmann::ordered_json map;
    map["compressionlevel"] = -1;
    map["height"] = BOARD_WIDTH;
    map["infinite"] = false;
    map["layers"] = nlohmann::ordered_json::array({layer(1, "layer1"), layer(2, "layer2")});
    map["nextlayerid"] = 3;
    map["nextobjectid"] = 1;
    map["orientation"] = "orthogonal";
    map["properties"] = nlohmann::ordered_json::array({
        {{"name", "colors"}, {"type", "string"}, {"value", ColorsText(level.ActiveColors)}},
        {{"name", "goals"}, {"type", "string"}, {"value", goals}},
        {{"name", "moves"}, {"type", "int"}, {"value", level.Moves}},
    });
    // Tiled keeps a string property's line breaks through its own formats.
    if (!title.empty()) {
        std::string joined;
        for (const std::string& line : title)
            joined += (joined.empty() ? "" : "\n") + line;
        map["properties"].push_back({{"name", "title"}, {"type", "string"}, {"value", joined}});
    }
    map["renderorder"] = "right-down";
    map["tiledversion"] = "1.8.2";
    map["tileheight"] = TILE_SIZE;
    // A firstgid of 1 is what the `1 +` in the tile loop below relies on. Forward slashes keep the
    // path the same on every system.
    map["tilesets"] = nlohmann::ordered_json::array({{{"firstgid", 1}, {"source", source.generic_string()}}});
    map["tilewidth"] = TILE_SIZE;
    map["type"] = "map";
    map["version"] = "1.8";
    map["width"] = BOARD_WIDTH;
    text = map.dump(1) + "\n";

    // Tile ids written as the board looks: one map row per line, top row first.
    for (int layerNo = 1; layerNo <= 2; ++layerNo) {
        std::string rows = "[";
        for (int row = 0; row < BOARD_WIDTH; ++row) {
            rows += "\n   ";
            for (int x = 0; x < BOARD_WIDTH; ++x) {
                const int idx = (BOARD_WIDTH - 1 - row) * BOARD_WIDTH + x;
                // Stays 0, an empty tile, for a cell beyond those the level stores, which _cells
                // reads back as not stored.
                int gid = 0;
                if (layerNo == 1 && idx < static_cast<int>(level.CellsLayer1.size()))
                    gid = 1 + TileIdOf(level.CellsLayer1[idx].Layer1);
                if (layerNo == 2 && idx < static_cast<int>(level.CellsLayer2.size()))
                    gid = 1 + TileIdOf(level.CellsLayer2[idx].Layer2);
                rows += str(gid);
                // Index 8, the right end of the bottom row, is the last one written and gets no
                // comma. The other row ends get a comma without a space.
                if (idx != BOARD_WIDTH - 1) rows += x + 1 < BOARD_WIDTH ? ", " : ",";
            }
        }
        rows += "]";
        // The marker includes the quotes, so the string becomes a bare array. find takes the first
        // match, and "layers" is written ahead of "properties", so a title with the same text is
        // not hit.
        const std::string marker = "\"@@DATA" + str(layerNo) + "@@\"";
        text.replace(text.find(marker), marker.size(), rows);
    }
    return true;
}

} // namespace Velbo::Levels
