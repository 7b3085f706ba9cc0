/*
 * Defines how tile ids map to the cell codes of the two layers, writes the tileset file from that
 * mapping, and checks whether a given tileset agrees with it. Layer-1 codes take the first ids and
 * layer-2 codes follow, and TileById and TileIdOf convert between the two forms. A tileset file
 * goes through a small tag scanner and an embedded one through its JSON; both are reduced to a
 * table from id to layer and code, which `compare` holds against TileById. Changing the order or
 * number of codes therefore shifts ids and makes older tilesets fail the check.
 */
#include "apps/levels/TiledTileset.h"

#include <cctype>
#include <charconv>
#include <map>

#include <nlohmann/json.hpp>

#include "apps/levels/CellTokens.h"
#include "level/ResourceStore.h"

namespace Velbo::Levels {
namespace {

std::string str(int v) {
    return std::to_string(v);
}

// The apostrophe needs no escape because TsxText puts its attribute values in double quotes.
std::string xmlEscape(std::string_view s) {
    std::string out;
    for (char c : s) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Works in a single pass and does not look at its own output again, so "&amp;lt;" becomes "&lt;"
// and not "<". An entity outside the table, such as a numeric one, is copied as it stands.
std::string xmlUnescape(std::string_view s) {
    static const std::pair<std::string_view, char> kEntities[] = {
        {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
    std::string out;
    for (size_t i = 0; i < s.size();) {
        bool done = false;
        if (s[i] == '&')
            for (const auto& [ent, c] : kEntities)
                if (s.substr(i, ent.size()) == ent) {
                    out += c;
                    i += ent.size();
                    done = true;
                    break;
                }
        if (!done) out += s[i++];
    }
    return out;
}

// One XML tag: its name ("tile", "/tile"), attributes, and whether it closes itself.
struct Tag {
    std::string name;
    std::map<std::string, std::string> attrs;
    bool selfClosing = false;
};

// Splits the text into tags, skipping the declaration, comments and text between tags. Enough
// for the small files the editor writes; answers false on a tag that does not end.
bool scanTags(std::string_view text, std::vector<Tag>& out) {
    size_t i = 0;
    while ((i = text.find('<', i)) != std::string_view::npos) {
        // Comments are handled before the search for '>', since they may contain that character or
        // whole tags.
        if (text.substr(i, 4) == "<!--") {
            const size_t end = text.find("-->", i);
            if (end == std::string_view::npos) return false;
            i = end + 3;
            continue;
        }
        // The tag ends at the first '>', even inside quotes, so attribute values must hold it as
        // "&gt;", the way xmlEscape writes it.
        const size_t end = text.find('>', i);
        if (end == std::string_view::npos) return false;
        std::string_view body = text.substr(i + 1, end - i - 1);
        i = end + 1;
        if (body.empty() || body[0] == '?' || body[0] == '!') continue;
        Tag tag;
        // The slash is cut off before the name is read; otherwise "<tile/>" would be named
        // "tile/". The slash of a closing tag stands in front and stays part of the name.
        if (body.back() == '/') {
            tag.selfClosing = true;
            body.remove_suffix(1);
        }
        size_t p = 0;
        while (p < body.size() && !isspace(static_cast<unsigned char>(body[p])))
            ++p;
        tag.name = std::string(body.substr(0, p));
        while (p < body.size()) {
            while (p < body.size() && isspace(static_cast<unsigned char>(body[p])))
                ++p;
            // What is left without a '=' is ignored, be it trailing space or a bare word. Spaces
            // on either side of the '=' are allowed.
            const size_t eq = body.find('=', p);
            if (eq == std::string_view::npos) break;
            std::string key(body.substr(p, eq - p));
            while (!key.empty() && isspace(static_cast<unsigned char>(key.back())))
                key.pop_back();
            size_t q = eq + 1;
            while (q < body.size() && isspace(static_cast<unsigned char>(body[q])))
                ++q;
            if (q >= body.size() || (body[q] != '"' && body[q] != '\'')) return false;
            const char quote = body[q];
            const size_t close = body.find(quote, q + 1);
            if (close == std::string_view::npos) return false;
            tag.attrs[key] = xmlUnescape(body.substr(q + 1, close - q - 1));
            p = close + 1;
        }
        out.push_back(std::move(tag));
    }
    return true;
}

// Both values are kept as text, so that a wrong one can be shown as written. They stay empty when
// the tile does not declare them.
struct SeenTile {
    std::string layer;
    std::string code;
};

// Compares what a tileset declares with this tileset.
bool compare(const std::string& name, const std::map<int, SeenTile>& tiles, std::string& error) {
    // Stops at the first difference, so `error` holds one message. Image, tile size and token are
    // not compared.
    if (name != TILESET_NAME) {
        error = "tileset '" + name + "' is not the project's tileset " + std::string(TILESET_NAME);
        return false;
    }
    for (int id = 0; id < TILE_COUNT; ++id) {
        // The dereference relies on TileById knowing every id below TILE_COUNT.
        const TileDef want = *TileById(id);
        const auto it = tiles.find(id);
        const std::string expected = "layer " + str(want.Layer) + " " + std::string(want.CodeName);
        if (it == tiles.end()) {
            error = "tileset " + name + ": tile " + str(id) + " is missing (expected " + expected + ")";
            return false;
        }
        if (it->second.layer != str(want.Layer) || it->second.code != want.CodeName) {
            error = "tileset " + name + ": tile " + str(id) + " is marked layer " + it->second.layer + " " +
                    it->second.code + ", expected " + expected +
                    "; regenerate it with 'velbo-levels write-tileset'";
            return false;
        }
    }
    // The loop above has found every expected id, so only surplus tiles are left to look for.
    for (const auto& [id, _] : tiles)
        if (id < 0 || id >= TILE_COUNT) {
            error = "tileset " + name + ": tile " + str(id) + " is not one of the " + str(TILE_COUNT) +
                    " cell tiles";
            return false;
        }
    return true;
}

} // namespace

// With N layer-1 codes, ids 0 to N-1 are those codes themselves, and id N+3 is layer-2 code 3. Any
// other id, negative ones included, gives no value, which the map import uses to detect unknown
// tiles.
std::optional<TileDef> TileById(int id) {
    if (id >= 0 && id < ECELL_L1_COUNT) {
        const auto code = static_cast<ECELL_L1_TYPE>(id);
        return TileDef{id, 1, id, ToString(code), TokenOf(code)};
    }
    if (id >= ECELL_L1_COUNT && id < TILE_COUNT) {
        const auto code = static_cast<ECELL_L2_TYPE>(id - ECELL_L1_COUNT);
        return TileDef{id, 2, ToInt(code), ToString(code), TokenOf(code)};
    }
    return std::nullopt;
}

int TileIdOf(ECELL_L1_TYPE code) {
    return ToInt(code);
}
int TileIdOf(ECELL_L2_TYPE code) {
    return ECELL_L1_COUNT + ToInt(code);
}

// The order is the order of preference, as FindDefaultTileset takes the first file that exists.
std::vector<std::filesystem::path> TilesetSearchPaths() {
    namespace fs = std::filesystem;
    const fs::path assets = ResourceStore::DefaultRoot();
    std::vector<fs::path> out = {assets / "tiled" / TILESET_FILE,
                                 assets / ".." / "tools" / "tiled" / TILESET_FILE};
    std::error_code ec;
    // This link exists on Linux; where it cannot be read, the third place is simply left out. For
    // a program at /x/build/bin/tool the path becomes /x/tools/tiled.
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) out.push_back(exe.parent_path() / ".." / ".." / "tools" / "tiled" / TILESET_FILE);
    for (fs::path& p : out)
        p = p.lexically_normal();
    return out;
}

// A path that cannot be examined counts as not there, and an empty path means that no place had
// the file.
std::filesystem::path FindDefaultTileset() {
    std::error_code ec;
    for (const std::filesystem::path& p : TilesetSearchPaths())
        if (std::filesystem::is_regular_file(p, ec)) return p;
    return {};
}

// Only refers to the image and does not create or check it. The "code" and "layer" properties are
// the ones the checks read back, so their names must stay the same in all three functions; "token"
// is not read by them.
std::string TsxText(std::string_view imageFile) {
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out += "<tileset version=\"1.8\" tiledversion=\"1.8.2\" name=\"" + std::string(TILESET_NAME) +
           "\" tilewidth=\"" + str(TILE_SIZE) + "\" tileheight=\"" + str(TILE_SIZE) + "\" tilecount=\"" +
           str(TILE_COUNT) + "\" columns=\"" + str(TILESET_COLUMNS) + "\">\n";
    out += " <image source=\"" + xmlEscape(imageFile) + "\" width=\"" + str(TILE_SIZE * TILESET_COLUMNS) +
           "\" height=\"" + str(TILE_SIZE * TILESET_ROWS) + "\"/>\n";
    for (int id = 0; id < TILE_COUNT; ++id) {
        const TileDef t = *TileById(id);
        out += " <tile id=\"" + str(id) + "\">\n  <properties>\n";
        out += "   <property name=\"code\" value=\"" + xmlEscape(t.CodeName) + "\"/>\n";
        out += "   <property name=\"layer\" type=\"int\" value=\"" + str(t.Layer) + "\"/>\n";
        out += "   <property name=\"token\" value=\"" + xmlEscape(t.Token) + "\"/>\n";
        out += "  </properties>\n </tile>\n";
    }
    out += "</tileset>\n";
    return out;
}

// Walks the flat list of tags and uses `current` to know which tile a property belongs to. It is
// -1 outside a tile, so properties of the tileset itself are passed over.
bool CheckTsx(std::string_view tsxText, std::string& error) {
    std::vector<Tag> tags;
    if (!scanTags(tsxText, tags)) {
        error = "the tileset file is not well-formed XML";
        return false;
    }
    std::string name;
    bool sawTileset = false;
    std::map<int, SeenTile> tiles;
    int current = -1;
    for (const Tag& t : tags) {
        if (t.name == "tileset") {
            sawTileset = true;
            const auto it = t.attrs.find("name");
            name = it == t.attrs.end() ? "" : it->second;
        } else if (t.name == "tile") {
            const auto it = t.attrs.find("id");
            current = -1;
            if (it != t.attrs.end()) {
                const std::string& v = it->second;
                int id = -1;
                // The whole value must be a number: "12a" leaves characters over and " 3" does not
                // start with a digit, so both are refused. "-1" parses but is caught by the test
                // for a negative id.
                const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), id);
                if (ec == std::errc() && end == v.data() + v.size()) current = id;
            }
            if (current < 0) {
                error = "the tileset has a tile without a usable id";
                return false;
            }
            // Creates the entry even if no property follows, so that such a tile is reported as
            // wrongly marked and not as missing.
            tiles[current];
            // A self-closing tile has no "/tile" after it, so it is ended here; a later property
            // would otherwise be added to it.
            if (t.selfClosing) current = -1;
        } else if (t.name == "/tile") {
            current = -1;
        } else if (t.name == "property" && current >= 0) {
            const auto n = t.attrs.find("name");
            const auto v = t.attrs.find("value");
            if (n == t.attrs.end() || v == t.attrs.end()) continue;
            if (n->second == "code") tiles[current].code = v->second;
            if (n->second == "layer") tiles[current].layer = v->second;
        }
    }
    if (!sawTileset) {
        error = "the file holds no <tileset>";
        return false;
    }
    return compare(name, tiles, error);
}

bool CheckEmbeddedTileset(const nlohmann::json& tileset, std::string& error) {
    if (!tileset.is_object()) {
        error = "a tileset entry is not an object";
        return false;
    }
    const std::string name =
        tileset.contains("name") && tileset["name"].is_string() ? tileset["name"].get<std::string>() : "";
    std::map<int, SeenTile> tiles;
    if (tileset.contains("tiles") && tileset["tiles"].is_array())
        for (const nlohmann::json& t : tileset["tiles"]) {
            // An entry without an integer id is skipped without a message; if it stood for an
            // expected tile, `compare` reports that tile as missing.
            if (!t.is_object() || !t.contains("id") || !t["id"].is_number_integer()) continue;
            SeenTile& seen = tiles[t["id"].get<int>()];
            if (!t.contains("properties") || !t["properties"].is_array()) continue;
            for (const nlohmann::json& p : t["properties"]) {
                if (!p.is_object() || !p.contains("name") || !p.contains("value")) continue;
                const nlohmann::json& v = p["value"];
                // A layer stored as the number 1 is dumped as "1" and so matches the text
                // `compare` expects. Strings are taken directly, because dump would put quotes
                // around them.
                const std::string value = v.is_string() ? v.get<std::string>() : v.dump();
                if (p["name"] == "code") seen.code = value;
                if (p["name"] == "layer") seen.layer = value;
            }
        }
    return compare(name, tiles, error);
}

} // namespace Velbo::Levels
