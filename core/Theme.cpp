/*
 * Turns the JSON text of a theme into tables of sprites, colours, durations and particle looks,
 * and answers lookups by name. Load reads the file and hands its text to LoadFromText, which fills
 * local tables with the help of a Loader and moves them into the Theme only when the whole text
 * has passed. The order of the sections matters: colours come first because sprites and particles
 * refer to them, and sprites come before the particles that name them. A bad entry raises
 * ThemeError deep in the Loader, and LoadFromText turns it into the error message.
 */
#include "core/Theme.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace Core {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

// Raised inside the loader only; Load turns it into its error text.
struct ThemeError {
    std::string what;
};

// Marked noreturn so that functions ending in a call to it, such as Pair and Units, need no return
// value after it.
[[noreturn]] void Fail(std::string what) {
    throw ThemeError{std::move(what)};
}

// Gives 0 to 15 for a hex digit in either case and -1 for any other character, on which
// ParseHexColour rejects the whole text.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Alpha stays that of a, so a lighter or darker shade of a translucent colour keeps its
// transparency.
Color Mix(Color a, Color b, float t) {
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), a.a};
}

// Checks and converts single entries for LoadFromText. It holds references to the assets directory
// and to a colour table that is still being filled, so both must outlive it, and a colour must be
// in the table before an entry that uses it is read.
class Loader {
  public:
    Loader(const std::string& assetsDir, std::map<std::string, Color, std::less<>>& colours)
        : _assetsDir(assetsDir), _colours(colours) {}

    // "#hex", or "$Name" from the colours table, optionally "+N" (N % towards white) or "-N"
    // (towards black), so shades follow the palette.
    Color ColourOf(const json& v, const std::string& where) const {
        if (!v.is_string()) Fail(where + ": a colour must be a string");
        const std::string text = v.get<std::string>();
        // Malformed hex such as "#12" gives nothing here and then fails below, because it does not
        // start with $ either.
        if (auto c = ParseHexColour(text)) return *c;
        if (text.empty() || text[0] != '$')
            Fail(where + ": \"" + text + "\" is not a colour (#rrggbb, #rrggbbaa or $name)");
        std::string name = text.substr(1);
        float shift = 0.f;
        // The last sign separates name and shift: "$Gold-20" gives the name Gold and a shift of
        // -0.2.
        if (const auto at = name.find_last_of("+-"); at != std::string::npos && at + 1 < name.size()) {
            int amount = 0;
            const auto* first = name.data() + at + 1;
            const auto* last = name.data() + name.size();
            const auto [ptr, ec] = std::from_chars(first, last, amount);
            // Only a whole number from 0 to 100 that runs to the end of the text counts as a
            // shift. Otherwise the sign stays part of the name, so a colour called "sky-blue" can
            // still be found.
            if (ec == std::errc() && ptr == last && amount >= 0 && amount <= 100) {
                shift = (name[at] == '+' ? 1.f : -1.f) * static_cast<float>(amount) / 100.f;
                name.resize(at);
            }
        }
        const auto it = _colours.find(name);
        if (it == _colours.end()) Fail(where + ": unknown colour \"" + name + "\" (not in \"colours\")");
        // A shift of 0, from no suffix or from "+0", returns the table's colour unchanged.
        if (shift > 0) return Mix(it->second, Color{1, 1, 1, 1}, shift);
        if (shift < 0) return Mix(it->second, Color{0, 0, 0, 1}, -shift);
        return it->second;
    }

    // Only a missing key takes the fallback; a key that is present with another type, null
    // included, is an error. The contains test has to come first because operator[] on a const
    // json object must not be asked for a missing key.
    float Number(const json& obj, const char* key, float fallback, const std::string& where) const {
        if (!obj.contains(key)) return fallback;
        const json& v = obj[key];
        if (!v.is_number()) Fail(where + ": \"" + key + "\" must be a number");
        return v.get<float>();
    }

    // A number n stands for the pair (n, n).
    std::pair<float, float> Pair(const json& obj, const char* key, std::pair<float, float> fallback,
                                 const std::string& where) const {
        if (!obj.contains(key)) return fallback;
        const json& v = obj[key];
        if (v.is_number()) return {v.get<float>(), v.get<float>()};
        // An array needs exactly two numbers; one or three fall through to the error.
        if (v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number())
            return {v[0].get<float>(), v[1].get<float>()};
        Fail(where + ": \"" + key + "\" must be a number or a pair of numbers");
    }

    // Resolves a template chain and the entry itself into one object; later keys win, "colours"
    // merge key by key.
    json Flatten(const json& entry, const json& templates, const std::string& where, int depth = 0) const {
        if (!entry.is_object()) Fail(where + ": must be an object");
        // Ends templates that name each other in a circle. The entry itself is depth 0, so a chain
        // of eight templates passes and a ninth fails.
        if (depth > 8) Fail(where + ": templates nest too deep");
        json out = json::object();
        if (entry.contains("template")) {
            const json& t = entry["template"];
            if (!t.is_string() || !templates.contains(t.get<std::string>()))
                Fail(where + ": unknown template " + t.dump());
            // The template is resolved first, its own template before it, so that the entry's keys
            // merged afterwards override both.
            out = Flatten(templates[t.get<std::string>()], templates,
                          "template \"" + t.get<std::string>() + "\"", depth + 1);
        }
        Merge(out, entry);
        return out;
    }

    // Lays one object over another. With colours {a: 1, b: 2} below and {b: 3} on top the result
    // is {a: 1, b: 3}. A "colours" value that is not an object replaces the old one whole, so
    // Sprite still sees it and reports it.
    static void Merge(json& into, const json& from) {
        for (auto it = from.begin(); it != from.end(); ++it) {
            // Flatten and LoadFromText use these two keys up themselves, so they do not pass into
            // the flattened look.
            if (it.key() == "template" || it.key() == "variants") continue;
            if (it.key() == "colours" && into.contains("colours") && it.value().is_object())
                into["colours"].update(it.value());
            else
                into[it.key()] = it.value();
        }
    }

    static SpriteUnits Units(const json& e, const std::string& where) {
        // The conditional yields a temporary json, whose life the const reference extends to the
        // end of the function.
        const json& v = e.contains("units") ? e["units"] : json("world");
        if (v == "world") return SpriteUnits::WORLD;
        if (v == "pixels") return SpriteUnits::PIXELS;
        Fail(where + ": \"units\" must be \"world\" or \"pixels\", not " + v.dump());
    }

    // Expects an entry already flattened and with "like" resolved, since it reads neither
    // templates nor other sprites.
    SpriteLook Sprite(const std::string& name, const json& e) const {
        const std::string where = "sprite \"" + name + "\"";
        SpriteLook look;
        look.name = name;
        if (!e.contains("file") || !e["file"].is_string()) Fail(where + ": needs a \"file\"");
        const fs::path file = fs::path(_assetsDir) / e["file"].get<std::string>();
        std::error_code ec;
        // With the error_code overload a file system error does not throw; it reads as "not a
        // file" and ends in the same message.
        if (!fs::is_regular_file(file, ec)) Fail(where + ": file " + file.string() + " does not exist");
        // An absolute path still holds if the working directory changes after the load.
        look.svgPath = fs::absolute(file, ec).lexically_normal().string();
        look.units = Units(e, where);
        const auto size = Pair(e, "size", {1.f, 1.f}, where);
        if (!(size.first > 0 && size.second > 0)) Fail(where + ": \"size\" must be positive");
        look.size = {size.first, size.second};
        const auto pivot = Pair(e, "pivot", {0.5f, 0.5f}, where);
        look.pivot = {pivot.first, pivot.second};
        if (e.contains("colours")) {
            const json& subs = e["colours"];
            if (!subs.is_object())
                Fail(where + ": \"colours\" must be an object of template colour -> colour");
            for (auto it = subs.begin(); it != subs.end(); ++it) {
                const std::string key = it.key();
                // The key is checked as a colour but stored as written, because it is matched
                // against the SVG's text and not by colour value.
                if (!ParseHexColour(key)) Fail(where + ": template colour \"" + key + "\" is not #rrggbb");
                std::string value;
                // The SVG keyword "none" passes through as it is; any other value is resolved to
                // "#rrggbb", which drops its alpha.
                if (it.value().is_string() && it.value().get<std::string>() == "none")
                    value = "none";
                else
                    value = ToHexColour(ColourOf(it.value(), where + " colour \"" + key + "\""));
                look.substitutions.emplace_back(key, value);
            }
        }
        if (e.contains("slice")) {
            const json& s = e["slice"];
            // The numbers follow the field order of SliceBorders, so [4, 6, 4, 8] means 6 at the
            // bottom and 8 at the top.
            if (!s.is_array() || s.size() != 4 ||
                !std::all_of(s.begin(), s.end(), [](const json& v) { return v.is_number() && v >= 0; }))
                Fail(where + ": \"slice\" must be four borders [left, bottom, right, top]");
            look.slice =
                SliceBorders{s[0].get<float>(), s[1].get<float>(), s[2].get<float>(), s[3].get<float>()};
        }
        return look;
    }

    // Reads the entry as it stands, without templates or variants. Values fetched with e.value
    // make the JSON library throw on a wrong type, which LoadFromText catches; the other reads
    // fail with a message naming the particle.
    ParticleLook Particle(const std::string& name, const json& e) const {
        const std::string where = "particle \"" + name + "\"";
        if (!e.is_object()) Fail(where + ": must be an object");
        ParticleLook p;
        p.name = name;
        p.sprite = e.value("sprite", std::string());
        p.units = Units(e, where);
        p.duration = Number(e, "duration", p.duration, where);
        p.loop = e.value("loop", false);
        p.rate = Number(e, "rate", p.rate, where);
        // The casts drop the fraction, so a burst of 2.9 gives 2, and a max of 0.5 becomes 0 and
        // is refused below.
        p.burst = static_cast<int>(Number(e, "burst", 0.f, where));
        p.maxParticles = static_cast<int>(Number(e, "max", 100.f, where));
        std::tie(p.lifetimeMin, p.lifetimeMax) = Pair(e, "lifetime", {0.5f, 0.5f}, where);
        std::tie(p.speedMin, p.speedMax) = Pair(e, "speed", {1.f, 1.f}, where);
        std::tie(p.sizeMin, p.sizeMax) = Pair(e, "size", {0.1f, 0.1f}, where);
        p.gravity = Number(e, "gravity", 0.f, where);
        p.spin = Number(e, "spin", 0.f, where);
        // A range may have equal ends, which is what a single number gives. Rate and burst may be
        // 0, the maximum count may not.
        if (p.duration <= 0 || p.lifetimeMin <= 0 || p.lifetimeMax < p.lifetimeMin ||
            p.speedMax < p.speedMin || p.sizeMax < p.sizeMin || p.rate < 0 || p.burst < 0 ||
            p.maxParticles <= 0)
            Fail(where + ": duration and lifetime must be positive, ranges ascending, counts not negative");
        if (e.contains("colours")) {
            const json& cs = e["colours"];
            if (!cs.is_array() || cs.empty()) Fail(where + ": \"colours\" must be a list of colours");
            for (size_t i = 0; i < cs.size(); ++i)
                p.startColours.push_back(ColourOf(cs[i], where + " colour " + std::to_string(i)));
        } else {
            // Keeps the list non-empty, so a random pick from it has something to take.
            p.startColours.push_back(Color{});
        }
        // Without this key the white with alpha 0 set in ParticleLook stays.
        if (e.contains("endColour")) p.endColour = ColourOf(e["endColour"], where + " endColour");
        const std::string shape = e.value("shape", std::string("point"));
        if (shape == "point")
            p.shape = EmitShape::POINT;
        else if (shape == "circle")
            p.shape = EmitShape::CIRCLE;
        else if (shape == "box")
            p.shape = EmitShape::BOX;
        else
            Fail(where + ": \"shape\" must be point, circle or box");
        const auto ss = Pair(e, "shapeSize", {0.f, 0.f}, where);
        p.shapeSize = {ss.first, ss.second};
        return p;
    }

  private:
    const std::string& _assetsDir;
    std::map<std::string, Color, std::less<>>& _colours;
};

} // namespace

// Collects all digits first and then decides by their count, so a lone "#" or five digits give
// nothing.
std::optional<Color> ParseHexColour(std::string_view text) {
    if (text.empty() || text[0] != '#') return std::nullopt;
    text.remove_prefix(1);
    std::vector<int> d;
    for (char c : text) {
        const int v = HexDigit(c);
        if (v < 0) return std::nullopt;
        d.push_back(v);
    }
    // Joins two digits into one channel: "80" gives 8 * 16 + 0 = 128, about 0.502. It reads d[i +
    // 1], so it may be called only once the count is known.
    auto byte = [&](size_t i) { return static_cast<float>(d[i] * 16 + d[i + 1]) / 255.f; };
    // Times 17 repeats a digit: f gives 15 * 17 = 255, and 8 gives 136, the same as "88".
    if (d.size() == 3) return Color{d[0] * 17 / 255.f, d[1] * 17 / 255.f, d[2] * 17 / 255.f, 1.f};
    if (d.size() == 6) return Color{byte(0), byte(2), byte(4), 1.f};
    if (d.size() == 8) return Color{byte(0), byte(2), byte(4), byte(6)};
    return std::nullopt;
}

std::string ToHexColour(Color c) {
    // Rounds rather than truncates, so that a channel parsed from a byte comes back as the same
    // byte. A value of 0.5 gives 127.5, which rounds to 128 and is written as "80".
    auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
    static constexpr char digits[] = "0123456789abcdef";
    std::string out = "#";
    for (int v : {byte(c.r), byte(c.g), byte(c.b)}) {
        out += digits[v / 16];
        out += digits[v % 16];
    }
    return out;
}

// Built on the first call and shared by the process; it holds no entries until a load succeeds.
Theme& Theme::Instance() {
    static Theme theme;
    return theme;
}

bool Theme::Load(const std::string& assetsDir, std::string& error) {
    const std::string file = (std::filesystem::path(assetsDir) / "theme.json").string();
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file + ": cannot be read";
        return false;
    }
    std::stringstream text;
    // An empty file leaves the text empty, which LoadFromText then refuses as invalid JSON.
    text << in.rdbuf();
    return LoadFromText(text.str(), file, assetsDir, error);
}

bool Theme::LoadFromText(std::string_view text, const std::string& fileName, const std::string& assetsDir,
                         std::string& error) {
    json root;
    try {
        root = json::parse(text);
    } catch (const json::parse_error& e) {
        error = fileName + ": not valid JSON (" + e.what() + ")";
        return false;
    }
    // Each table is built in a local of the member's own type, so a failure at any point can
    // return with the members untouched.
    decltype(_colours) colours;
    decltype(_durations) durations;
    decltype(_sprites) sprites;
    decltype(_particles) particles;
    try {
        if (!root.is_object()) Fail("the top level must be an object");
        Loader loader(assetsDir, colours);
        const json empty = json::object();
        // A missing section reads as empty, so a theme of just {} loads. The result is a reference
        // into root or to empty, so both must live as long as the loops below.
        auto section = [&](const char* key) -> const json& {
            if (!root.contains(key)) return empty;
            if (!root[key].is_object()) Fail(std::string("\"") + key + "\" must be an object");
            return root[key];
        };
        const json& cs = section("colours");
        for (auto it = cs.begin(); it != cs.end(); ++it) {
            // Palette entries are literal hex only. A "$" reference is refused here, so the
            // outcome does not depend on the order in which colours are read.
            const auto c =
                it.value().is_string() ? ParseHexColour(it.value().get<std::string>()) : std::nullopt;
            if (!c)
                Fail("colour \"" + it.key() + "\": " + it.value().dump() + " is not #rrggbb or #rrggbbaa");
            colours[it.key()] = *c;
        }
        const json& ds = section("durations");
        for (auto it = ds.begin(); it != ds.end(); ++it) {
            if (!it.value().is_number() || it.value().get<float>() < 0)
                Fail("duration \"" + it.key() + "\": must be a number of seconds, not negative");
            durations[it.key()] = it.value().get<float>();
        }
        const json& templates = section("templates");
        const json& ss = section("sprites");
        // Every entry and variant flattened first, so that "like" can copy any of them.
        std::map<std::string, json> entries;
        std::map<std::string, std::string> likes;
        for (auto it = ss.begin(); it != ss.end(); ++it) {
            const json base = loader.Flatten(it.value(), templates, "sprite \"" + it.key() + "\"");
            // A sprite with variants gets no entry under its own name, only names such as
            // "gem.red", and those full names are what "like" and particles must use.
            if (it.value().contains("variants")) {
                const json& vs = it.value()["variants"];
                if (!vs.is_object() || vs.empty())
                    Fail("sprite \"" + it.key() + "\": \"variants\" must be a non-empty object");
                for (auto v = vs.begin(); v != vs.end(); ++v) {
                    const std::string name = it.key() + "." + v.key();
                    // Each variant starts from a fresh copy of the base, so its keys do not carry
                    // over to the next one.
                    json merged = base;
                    Loader::Merge(merged, loader.Flatten(v.value(), templates, "sprite \"" + name + "\""));
                    entries[name] = std::move(merged);
                }
            } else {
                entries[it.key()] = base;
            }
        }
        // "like": another sprite's look (file, colours, pivot), with this entry's keys on top.
        for (auto& [name, e] : entries) {
            if (!e.contains("like")) continue;
            if (!e["like"].is_string()) Fail("sprite \"" + name + "\": \"like\" must name a sprite");
            const std::string other = e["like"].get<std::string>();
            const auto it = entries.find(other);
            // The target may not use "like" itself, so a single step resolves it, and a sprite
            // that names itself is refused too.
            if (it == entries.end() || it->second.contains("like"))
                Fail("sprite \"" + name + "\": \"like\" names \"" + other +
                     "\", which is no sprite of its own");
            likes[name] = other;
        }
        for (auto& [name, e] : entries) {
            json look = e;
            if (const auto like = likes.find(name); like != likes.end()) {
                // The target was found in the loop above, so operator[] adds nothing to the map
                // being walked.
                look = entries[like->second];
                Loader::Merge(look, e);
            }
            // Merge has just carried over this entry's own "like" key, which is not part of a
            // look.
            look.erase("like");
            sprites[name] = loader.Sprite(name, look);
        }
        const json& ps = section("particles");
        for (auto it = ps.begin(); it != ps.end(); ++it) {
            ParticleLook p = loader.Particle(it.key(), it.value());
            // The sprite may be left out, but a name that is given must exist in the table just
            // built.
            if (!p.sprite.empty() && !sprites.contains(p.sprite))
                Fail("particle \"" + it.key() + "\": unknown sprite \"" + p.sprite + "\"");
            particles[it.key()] = std::move(p);
        }
    } catch (const ThemeError& e) {
        error = fileName + ": " + e.what;
        return false;
    } catch (const json::exception& e) {
        // Reached when the library itself throws, for example when a particle's "loop" holds a
        // string.
        error = fileName + ": " + e.what();
        return false;
    }
    // Nothing after this point can refuse the theme, so the four tables change together.
    _colours = std::move(colours);
    _durations = std::move(durations);
    _sprites = std::move(sprites);
    _particles = std::move(particles);
    _loaded = true;
    return true;
}

// The pointer leads into the table itself, so it must not be kept across a later successful load,
// which replaces the entries.
const SpriteLook* Theme::FindSprite(std::string_view name) const {
    const auto it = _sprites.find(name);
    return it == _sprites.end() ? nullptr : &it->second;
}

// std::map walks its keys in order, which is what keeps the name lists sorted.
template <class Map> static std::vector<std::string> KeysOf(const Map& m) {
    std::vector<std::string> out;
    out.reserve(m.size());
    for (const auto& [k, v] : m)
        out.push_back(k);
    return out;
}

std::vector<std::string> Theme::SpriteNames() const {
    return KeysOf(_sprites);
}
std::vector<std::string> Theme::ColourNames() const {
    return KeysOf(_colours);
}
std::vector<std::string> Theme::ParticleNames() const {
    return KeysOf(_particles);
}

Color Theme::GetColour(std::string_view name, Color fallback) const {
    // The tables compare with std::less<>, so a string_view is looked up without building a
    // std::string.
    const auto it = _colours.find(name);
    return it == _colours.end() ? fallback : it->second;
}

float Theme::GetDuration(std::string_view name, float fallback) const {
    const auto it = _durations.find(name);
    return it == _durations.end() ? fallback : it->second;
}

// Null for an unknown name; the pointer lasts no longer than one from FindSprite.
const ParticleLook* Theme::FindParticle(std::string_view name) const {
    const auto it = _particles.find(name);
    return it == _particles.end() ? nullptr : &it->second;
}

} // namespace Core
