#include "core/audio/SoundBank.h"

#include "core/audio/BankRenderer.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

namespace Core::Audio {

namespace {

using nlohmann::json;

// Thrown inside the parser only; Parse turns it into the one message.
struct BadRecipe {
    std::string what;
};

[[noreturn]] void Fail(const std::string& what) { throw BadRecipe{what}; }

unsigned NameSeed(std::string_view s) {
    unsigned h = 2166136261u;
    for (char c : s) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    return h;
}

void CheckKeys(const json& o, std::initializer_list<const char*> allowed, const std::string& where) {
    if (!o.is_object()) Fail(where + "must be an object");
    for (const auto& item : o.items()) {
        // A named key, not a structured binding: clang 14 cannot capture a binding in the lambda.
        const std::string& key = item.key();
        if (key == "comment") continue;
        if (std::none_of(allowed.begin(), allowed.end(), [&](const char* a) { return key == a; }))
            Fail(where + "unknown key \"" + key + "\"");
    }
}

float Number(const json& v, const std::string& what, float min, float max) {
    if (!v.is_number()) Fail(what + " must be a number");
    const float f = v.get<float>();
    if (!std::isfinite(f) || f < min || f > max) {
        std::ostringstream s;
        s << what << " must be between " << min << " and " << max << " (is " << f << ")";
        Fail(s.str());
    }
    return f;
}

float Opt(const json& o, const char* key, float fallback, float min, float max, const std::string& where) {
    auto it = o.find(key);
    return it == o.end() ? fallback : Number(*it, where + "\"" + key + "\"", min, max);
}

float Pitch(const json& v, const std::string& what) {
    if (v.is_number()) return Number(v, what, 1.f, 20000.f);
    float hz = 0.f;
    if (!v.is_string() || !ParsePitch(v.get<std::string>(), hz)) Fail(what + " must be Hz or a note name like \"C5\"");
    return hz;
}

// A number, or [from, to]; pitches may be note names.
Sweep ReadSweep(const json& v, const std::string& what, bool pitch, float min, float max) {
    auto one = [&](const json& x) { return pitch ? Pitch(x, what) : Number(x, what, min, max); };
    if (v.is_array()) {
        if (v.size() != 2) Fail(what + " must be a value or [from, to]");
        return Sweep{one(v[0]), one(v[1])};
    }
    const float f = one(v);
    return Sweep{f, f};
}

Wave ReadWave(const json& v, const std::string& where) {
    static const std::pair<const char*, Wave> names[] = {
        {"sine", Wave::Sine}, {"square", Wave::Square}, {"triangle", Wave::Triangle}, {"saw", Wave::Saw}, {"noise", Wave::Noise}};
    if (v.is_string())
        for (const auto& [n, w] : names)
            if (v.get<std::string>() == n) return w;
    Fail(where + "\"wave\" must be one of sine, square, triangle, saw, noise");
}

Envelope ReadEnvelope(const json& v, const std::string& where) {
    if (!v.is_array() || v.size() != 4) Fail(where + "\"env\" must be [attack, decay, sustain, release]");
    Envelope e;
    e.attack = Number(v[0], where + "attack", 0.0005f, 30.f);
    e.decay = Number(v[1], where + "decay", 0.f, 30.f);
    e.sustain = Number(v[2], where + "sustain", 0.f, 1.f);
    e.release = Number(v[3], where + "release", 0.f, 30.f);
    return e;
}

// A layer of a clip or of an instrument. Pitched instruments give their pitches as ratios to the note.
Layer ReadLayer(const json& o, const std::string& where, bool ratios) {
    CheckKeys(o, {"wave", "freq", "curve", "sweepTime", "duty", "env", "gain", "pan", "start", "length", "lowpass",
                  "highpass", "bandpass", "q", "vibrato", "unison", "fm", "drive", "notes", "glide"},
              where);
    Layer l;
    if (!o.contains("wave")) Fail(where + "has no \"wave\"");
    l.wave = ReadWave(o["wave"], where);
    if (auto it = o.find("freq"); it != o.end())
        l.freq = ratios ? ReadSweep(*it, where + "\"freq\"", false, 0.01f, 100.f) : ReadSweep(*it, where + "\"freq\"", true, 1.f, 20000.f);
    else if (l.wave == Wave::Noise)
        l.freq = Sweep{0.f, 0.f};
    else if (ratios)
        l.freq = Sweep{1.f, 1.f};
    else if (!o.contains("notes"))
        Fail(where + "has no \"freq\"");
    if (auto it = o.find("curve"); it != o.end()) {
        if (*it == "linear") l.freq.exponential = false;
        else if (*it != "exp") Fail(where + "\"curve\" must be \"exp\" or \"linear\"");
    }
    l.sweepTime = Opt(o, "sweepTime", 0.f, 0.f, 60.f, where);
    l.duty = Opt(o, "duty", 0.5f, 0.05f, 0.95f, where);
    if (auto it = o.find("env"); it != o.end()) l.env = ReadEnvelope(*it, where);
    l.gain = Opt(o, "gain", 1.f, 0.f, 8.f, where);
    l.pan = Opt(o, "pan", 0.f, -1.f, 1.f, where);
    l.start = Opt(o, "start", 0.f, 0.f, 60.f, where);
    const float q = Opt(o, "q", 0.7071f, 0.1f, 30.f, where);
    const std::pair<const char*, Filter::Kind> kinds[] = {
        {"lowpass", Filter::Kind::LowPass}, {"highpass", Filter::Kind::HighPass}, {"bandpass", Filter::Kind::BandPass}};
    for (const auto& [key, kind] : kinds)
        if (auto it = o.find(key); it != o.end())
            l.filters.push_back(Filter{kind, ReadSweep(*it, where + "\"" + key + "\"", false, 10.f, 22000.f), q});
    if (auto it = o.find("vibrato"); it != o.end()) {
        if (!it->is_array() || it->size() != 2) Fail(where + "\"vibrato\" must be [rate Hz, depth semitones]");
        l.vibratoRate = Number((*it)[0], where + "vibrato rate", 0.f, 40.f);
        l.vibratoDepth = Number((*it)[1], where + "vibrato depth", 0.f, 12.f);
    }
    if (auto it = o.find("unison"); it != o.end()) {
        if (!it->is_array() || it->size() != 2) Fail(where + "\"unison\" must be [voices, detune cents]");
        l.voices = static_cast<int>(Number((*it)[0], where + "unison voices", 1.f, 8.f));
        l.detune = Number((*it)[1], where + "unison detune", 0.f, 100.f);
    }
    if (auto it = o.find("fm"); it != o.end()) {
        if (l.wave != Wave::Sine) Fail(where + "\"fm\" needs a sine wave");
        if (!it->is_array() || (it->size() != 2 && it->size() != 3)) Fail(where + "\"fm\" must be [ratio, index] or [ratio, index from, index to]");
        l.fmRatio = Number((*it)[0], where + "fm ratio", 0.01f, 32.f);
        const float a = Number((*it)[1], where + "fm index", 0.f, 50.f);
        l.fmIndex = Sweep{a, it->size() == 3 ? Number((*it)[2], where + "fm index", 0.f, 50.f) : a, false};
    }
    l.drive = Opt(o, "drive", 0.f, 0.f, 20.f, where);
    return l;
}

struct ClipReader {
    std::string clipWhere;
    ClipRecipe recipe;

    void Layers(const json& layers, const std::string& name) {
        if (!layers.is_array() || layers.empty()) Fail(clipWhere + "\"layers\" must be a list of one or more layers");
        for (size_t i = 0; i < layers.size(); ++i) {
            const std::string where = clipWhere + "layer " + std::to_string(i + 1) + ": ";
            const json& o = layers[i];
            Layer l = ReadLayer(o, where, false);
            const float length = Opt(o, "length", recipe.length - l.start, 0.001f, 60.f, where);
            const bool ownEnvelope = o.contains("env");
            auto place = [&](Layer& x, float start, float len) {
                x.start = start;
                if (!ownEnvelope) x.env.release = std::min(x.env.release, len / 2);
                if (x.env.release > len) Fail(where + "release is longer than the layer");
                x.gate = len - x.env.release;
                if (x.End() > recipe.length + 1e-4f) {
                    std::ostringstream s;
                    s << where << "ends at " << x.End() << " s, after the clip's " << recipe.length << " s";
                    Fail(s.str());
                }
            };
            if (auto it = o.find("notes"); it != o.end()) {
                // [[pitch, start, length, velocity?], ...]: one layer per note, sliding by "glide" semitones.
                const float glide = Opt(o, "glide", 0.f, -48.f, 48.f, where);
                if (!it->is_array() || it->empty()) Fail(where + "\"notes\" must be a list of [pitch, start, length]");
                for (size_t n = 0; n < it->size(); ++n) {
                    const json& note = (*it)[n];
                    const std::string nw = where + "note " + std::to_string(n + 1) + ": ";
                    if (!note.is_array() || note.size() < 3 || note.size() > 4) Fail(nw + "must be [pitch, start, length, velocity?]");
                    Layer x = l;
                    const float hz = Pitch(note[0], nw + "pitch");
                    x.freq = Sweep{hz, hz * std::exp2(glide / 12.f), l.freq.exponential};
                    if (note.size() == 4) x.gain *= Number(note[3], nw + "velocity", 0.f, 4.f);
                    x.seed = NameSeed(name) * 31u + static_cast<unsigned>(i * 977 + n);
                    place(x, l.start + Number(note[1], nw + "start", 0.f, 60.f), Number(note[2], nw + "length", 0.001f, 60.f));
                    recipe.layers.push_back(x);
                }
            } else {
                if (o.contains("glide")) Fail(where + "\"glide\" belongs to layers with \"notes\"");
                l.seed = NameSeed(name) * 31u + static_cast<unsigned>(i);
                place(l, l.start, length);
                recipe.layers.push_back(l);
            }
        }
    }
};

Echo ReadEcho(const json& o, const std::string& where) {
    CheckKeys(o, {"delay", "feedback", "mix"}, where + "echo: ");
    return Echo{Opt(o, "delay", 0.f, 0.001f, 2.f, where + "echo "), Opt(o, "feedback", 0.f, 0.f, 0.9f, where + "echo "),
                Opt(o, "mix", 0.f, 0.f, 1.f, where + "echo ")};
}

ClipRecipe ReadClip(const std::string& name, const json& o, const json& all) {
    const std::string where = "clip \"" + name + "\": ";
    ClipReader r{where, {}};
    r.recipe.name = name;
    if (auto like = o.find("like"); like != o.end()) {
        // A variation: another clip's layers, transposed.
        CheckKeys(o, {"like", "pitch", "peak", "length"}, where);
        if (!like->is_string() || !all.contains(like->get<std::string>())) Fail(where + "\"like\" must name another clip");
        const std::string base = like->get<std::string>();
        if (all[base].contains("like")) Fail(where + "\"like\" must name a clip with layers of its own");
        ClipRecipe b = ReadClip(base, all[base], all);
        const float ratio = std::exp2(Opt(o, "pitch", 0.f, -24.f, 24.f, where) / 12.f);
        for (Layer& l : b.layers) {
            l.freq.from *= ratio, l.freq.to *= ratio;
            l.seed = l.seed * 7u + NameSeed(name);
        }
        b.name = name;
        b.peak = Opt(o, "peak", b.peak, 0.01f, 0.95f, where);
        if (o.contains("length")) Fail(where + "a variation keeps its clip's length");
        return b;
    }
    CheckKeys(o, {"length", "peak", "layers", "echo"}, where);
    if (!o.contains("length")) Fail(where + "has no \"length\"");
    r.recipe.length = Number(o["length"], where + "\"length\"", 0.01f, 30.f);
    r.recipe.peak = Opt(o, "peak", 0.7f, 0.01f, 0.95f, where);
    if (auto it = o.find("echo"); it != o.end()) r.recipe.echo = ReadEcho(*it, where);
    if (!o.contains("layers")) Fail(where + "has no \"layers\"");
    r.Layers(o["layers"], name);
    return r.recipe;
}

struct Instrument {
    std::vector<Layer> layers;
    bool pitched = true;
};

Instrument ReadInstrument(const json& o, const std::string& where) {
    CheckKeys(o, {"layers", "pitched"}, where);
    Instrument ins;
    if (auto it = o.find("pitched"); it != o.end()) {
        if (!it->is_boolean()) Fail(where + "\"pitched\" must be true or false");
        ins.pitched = it->get<bool>();
    }
    const json& layers = o.contains("layers") ? o["layers"] : json();
    if (!layers.is_array() || layers.empty()) Fail(where + "\"layers\" must be a list of one or more layers");
    for (size_t i = 0; i < layers.size(); ++i) {
        const std::string lw = where + "layer " + std::to_string(i + 1) + ": ";
        if (layers[i].contains("notes") || layers[i].contains("start") || layers[i].contains("length"))
            Fail(lw + "an instrument's layers take their notes and times from the tracks");
        ins.layers.push_back(ReadLayer(layers[i], lw, ins.pitched));
    }
    return ins;
}

// Tokens "C4:1", "C4+E4+G4:2:0.8" (pitches : beats : velocity), "r:1" a rest, "x:0.5" a hit of an
// unpitched instrument.
ClipRecipe ReadMusic(const std::string& name, const json& o, const std::map<std::string, Instrument>& instruments) {
    const std::string where = "music \"" + name + "\": ";
    CheckKeys(o, {"bpm", "beats", "peak", "echo", "tracks"}, where);
    ClipRecipe r;
    r.name = name;
    r.loop = true;
    if (!o.contains("bpm") || !o.contains("beats")) Fail(where + "needs \"bpm\" and \"beats\"");
    const float bpm = Number(o["bpm"], where + "\"bpm\"", 30.f, 300.f);
    const float beats = Number(o["beats"], where + "\"beats\"", 1.f, 256.f);
    const float spb = 60.f / bpm;
    r.length = beats * spb;
    r.peak = Opt(o, "peak", 0.6f, 0.01f, 0.95f, where);
    if (auto it = o.find("echo"); it != o.end()) r.echo = ReadEcho(*it, where);
    const json& tracks = o.contains("tracks") ? o["tracks"] : json();
    if (!tracks.is_array() || tracks.empty()) Fail(where + "\"tracks\" must be a list of one or more tracks");
    for (size_t ti = 0; ti < tracks.size(); ++ti) {
        const std::string tw = where + "track " + std::to_string(ti + 1) + ": ";
        const json& t = tracks[ti];
        CheckKeys(t, {"instrument", "notes", "gain", "pan", "octave", "gate", "echo"}, tw);
        if (!t.contains("instrument") || !t["instrument"].is_string()) Fail(tw + "needs an \"instrument\" name");
        auto ins = instruments.find(t["instrument"].get<std::string>());
        if (ins == instruments.end()) Fail(tw + "no instrument \"" + t["instrument"].get<std::string>() + "\"");
        const float gain = Opt(t, "gain", 1.f, 0.f, 8.f, tw);
        const float pan = Opt(t, "pan", 0.f, -1.f, 1.f, tw);
        const float octave = Opt(t, "octave", 0.f, -4.f, 4.f, tw);
        const float gateFrac = Opt(t, "gate", 0.9f, 0.05f, 1.f, tw);
        const float send = Opt(t, "echo", 1.f, 0.f, 1.f, tw); // drums and bass stay dry
        std::string text;
        if (auto it = t.find("notes"); it != t.end() && it->is_string()) text = it->get<std::string>();
        else if (it != t.end() && it->is_array())
            for (const json& bar : *it) {
                if (!bar.is_string()) Fail(tw + "\"notes\" must be a string or a list of strings");
                text += bar.get<std::string>() + " ";
            }
        else Fail(tw + "needs \"notes\"");
        std::replace(text.begin(), text.end(), ',', ' ');
        std::replace(text.begin(), text.end(), '|', ' '); // bar lines, for the reader
        std::istringstream in(text);
        std::string tok;
        float at = 0.f;
        int index = 0;
        while (in >> tok) {
            const std::string nw = tw + "note \"" + tok + "\": ";
            std::vector<std::string> parts;
            std::stringstream ps(tok);
            for (std::string p; std::getline(ps, p, ':');) parts.push_back(p);
            if (parts.empty() || parts.size() > 3 || parts[0].empty()) Fail(nw + "must be pitch:beats or pitch:beats:velocity");
            float len = 1.f, vel = 1.f;
            try {
                if (parts.size() > 1) len = std::stof(parts[1]);
                if (parts.size() > 2) vel = std::stof(parts[2]);
            } catch (const std::exception&) {
                Fail(nw + "beats and velocity must be numbers");
            }
            if (!(len > 0.f) || !(vel >= 0.f)) Fail(nw + "beats must be above 0 and velocity 0 or more");
            if (parts[0] != "r") {
                std::vector<float> pitches;
                std::stringstream cs(parts[0]);
                for (std::string p; std::getline(cs, p, '+');) {
                    float hz = 0.f;
                    if (!ins->second.pitched) {
                        if (p != "x") Fail(nw + "an unpitched instrument plays \"x\"");
                    } else if (!ParsePitch(p, hz)) {
                        Fail(nw + "unknown pitch \"" + p + "\"");
                    }
                    pitches.push_back(hz * std::exp2(octave));
                }
                for (float hz : pitches) {
                    for (size_t li = 0; li < ins->second.layers.size(); ++li) {
                        Layer l = ins->second.layers[li];
                        if (ins->second.pitched) l.freq.from *= hz, l.freq.to *= hz;
                        l.gain *= gain * vel;
                        l.pan = std::clamp(l.pan + pan, -1.f, 1.f);
                        l.send = send;
                        l.start = at * spb;
                        l.gate = len * spb * gateFrac;
                        l.seed = NameSeed(name) + static_cast<unsigned>(ti * 100003 + index * 131 + li);
                        r.layers.push_back(l);
                    }
                    ++index;
                }
            }
            at += len;
        }
        if (std::fabs(at - beats) > 1e-3f) {
            std::ostringstream s;
            s << tw << "lasts " << at << " beats, the loop " << beats;
            Fail(s.str());
        }
    }
    return r;
}

ClipGroups ReadLists(const json& o, const char* what, const std::function<bool(const std::string&)>& member,
                     const char* memberWhat) {
    ClipGroups out;
    if (!o.is_object()) Fail(std::string("\"") + what + "s\" must be an object");
    for (const auto& [name, list] : o.items()) {
        if (name == "comment") continue;
        const std::string where = std::string(what) + " \"" + name + "\": ";
        if (!list.is_array() || list.empty()) Fail(where + "must be a list of one or more clip names");
        for (const json& c : list) {
            if (!c.is_string() || !member(c.get<std::string>()))
                Fail(where + "no " + memberWhat + " \"" + (c.is_string() ? c.get<std::string>() : c.dump()) + "\"");
            out[name].push_back(c.get<std::string>());
        }
    }
    return out;
}

} // namespace

bool ParsePitch(std::string_view t, float& hz) {
    if (t.empty()) return false;
    static const int steps[7] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G from C
    const char n = static_cast<char>(std::toupper(static_cast<unsigned char>(t[0])));
    if (n >= 'A' && n <= 'G') {
        int semis = steps[n - 'A'];
        size_t i = 1;
        if (i < t.size() && (t[i] == '#' || t[i] == 'b')) semis += t[i++] == '#' ? 1 : -1;
        if (i >= t.size()) return false;
        int octave = 0;
        bool neg = false;
        if (t[i] == '-') neg = true, ++i;
        if (i >= t.size()) return false;
        for (; i < t.size(); ++i) {
            if (!std::isdigit(static_cast<unsigned char>(t[i]))) return false;
            octave = octave * 10 + (t[i] - '0');
        }
        if (neg) octave = -octave;
        const int midi = 12 * (octave + 1) + semis;
        hz = 440.f * std::exp2((midi - 69) / 12.f);
        return hz >= 1.f && hz <= 20000.f;
    }
    try {
        size_t used = 0;
        const float v = std::stof(std::string(t), &used);
        if (used != t.size() || !(v >= 1.f && v <= 20000.f)) return false;
        hz = v;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool SoundBank::Load(const std::string& assetsDir, std::string& error) {
    const std::string path = assetsDir + "/" + FILE_NAME;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *this = SoundBank{};
        error = path + ": cannot be read";
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), path, error);
}

bool SoundBank::Parse(const std::string& text, const std::string& fileName, std::string& error) {
    *this = SoundBank{};
    SoundBank b;
    try {
        const json doc = json::parse(text);
        CheckKeys(doc, {"clips", "groups", "instruments", "music", "playlists"}, "");
        const json clips = doc.value("clips", json::object());
        if (!clips.is_object()) Fail("\"clips\" must be an object");
        for (const auto& [name, o] : clips.items())
            if (name != "comment") b._clips[name] = ReadClip(name, o, clips);
        std::map<std::string, Instrument> instruments;
        const json ins = doc.value("instruments", json::object());
        if (!ins.is_object()) Fail("\"instruments\" must be an object");
        for (const auto& [name, o] : ins.items())
            if (name != "comment") instruments[name] = ReadInstrument(o, "instrument \"" + name + "\": ");
        const json music = doc.value("music", json::object());
        if (!music.is_object()) Fail("\"music\" must be an object");
        std::set<std::string> loops;
        for (const auto& [name, o] : music.items()) {
            if (name == "comment") continue;
            if (b._clips.count(name)) Fail("music \"" + name + "\": a clip has that name already");
            b._clips[name] = ReadMusic(name, o, instruments);
            loops.insert(name);
        }
        b._groups = ReadLists(doc.value("groups", json::object()), "group",
                              [&](const std::string& c) { return b._clips.count(c) && !loops.count(c); }, "clip");
        b._playlists = ReadLists(doc.value("playlists", json::object()), "playlist",
                                 [&](const std::string& c) { return loops.count(c) > 0; }, "music loop");
        for (const auto& [name, list] : b._groups)
            if (b._clips.count(name) || b._playlists.count(name)) Fail("group \"" + name + "\": a clip or playlist has that name already");
        for (const auto& [name, list] : b._playlists)
            if (b._clips.count(name)) Fail("playlist \"" + name + "\": a clip has that name already");
    } catch (const BadRecipe& e) {
        error = fileName + ": " + e.what;
        return false;
    } catch (const json::exception& e) {
        error = fileName + ": not valid JSON (" + e.what() + ")";
        return false;
    }
    *this = std::move(b);
    return true;
}

const ClipRecipe* SoundBank::Find(std::string_view clip) const {
    auto it = _clips.find(clip);
    return it == _clips.end() ? nullptr : &it->second;
}

std::vector<std::string> SoundBank::ClipNames() const {
    std::vector<std::string> out;
    for (const auto& [name, r] : _clips) out.push_back(name);
    return out;
}

bool SoundBank::IsMusic(std::string_view clip) const {
    const ClipRecipe* r = Find(clip);
    return r && r->loop;
}

ClipLengths SoundBank::Lengths() const {
    ClipLengths out;
    for (const auto& [name, r] : _clips) out[name] = static_cast<float>(FramesFor(r.length, 44100)) / 44100.f;
    return out;
}

ClipGroups SoundBank::AllGroups() const {
    ClipGroups out = _groups;
    out.insert(_playlists.begin(), _playlists.end());
    return out;
}

std::unique_ptr<IAudioBackend> SoundBank::MakeHeadlessBackend() const {
    return std::make_unique<HeadlessAudioBackend>(Lengths(), AllGroups());
}

bool UseHeadlessBank(const std::string& assetsDir, std::string& error) {
    SoundBank bank;
    if (!bank.Load(assetsDir, error)) return false;
    SetBackend(bank.MakeHeadlessBackend());
    return true;
}

std::map<std::string, Pcm, std::less<>> RenderBank(const SoundBank& bank, int sampleRate, int threads) {
    BankRenderer renderer(bank, sampleRate, threads);
    renderer.WaitAll();
    std::map<std::string, Pcm, std::less<>> out;
    for (const std::string& name : bank.ClipNames()) out[name] = *renderer.Wait(name);
    return out;
}

} // namespace Core::Audio
