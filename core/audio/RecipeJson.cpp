/*
 * Turns one clip's JSON into a ClipRecipe and holds the checks that the music reader shares.
 * ReadClip either reads the clip's own layers or takes another clip's and transposes them. For own
 * layers, ReadLayer reads the sound and ClipReader then places it in time within the clip's
 * length. The first fault ends the read: Fail throws, with a message that starts with the place,
 * which grows longer as the calls go deeper. No function keeps changing state between calls.
 */
#include "core/audio/RecipeJson.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "core/audio/SoundBank.h"

namespace Core::Audio::Recipe {

// Callers count on this not returning: after a failed check they go on to use the iterator or
// value that was tested.
void Fail(const std::string& what) {
    throw BadRecipe{what};
}

// FNV-1a: each byte is xored in, then the hash is multiplied, with unsigned wraparound as part of
// the method. The cast to unsigned char gives the same result whether char is signed or not.
unsigned NameSeed(std::string_view s) {
    unsigned h = 2166136261u;
    for (char c : s)
        h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    return h;
}

// An unknown key is an error rather than ignored, so a misspelt "gian" is reported instead of
// leaving the gain at its default. A new key has to be added to the caller's list before it can be
// read.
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
    // The finite test is needed beside the range: NaN compares false with both limits and would
    // pass them. Both limits are themselves allowed values.
    if (!std::isfinite(f) || f < min || f > max) {
        std::ostringstream s;
        s << what << " must be between " << min << " and " << max << " (is " << f << ")";
        Fail(s.str());
    }
    return f;
}

float Opt(const json& o, const char* key, float fallback, float min, float max, const std::string& where) {
    auto it = o.find(key);
    // The fallback is not checked against the range, so a caller may use one outside it to stand
    // for an absent key.
    return it == o.end() ? fallback : Number(*it, where + "\"" + key + "\"", min, max);
}

float Pitch(const json& v, const std::string& what) {
    // A plain number must lie within 1 to 20000 Hz; a string goes through ParsePitch.
    if (v.is_number()) return Number(v, what, 1.f, 20000.f);
    float hz = 0.f;
    if (!v.is_string() || !ParsePitch(v.get<std::string>(), hz))
        Fail(what + " must be Hz or a note name like \"C5\"");
    return hz;
}

namespace {

// A number, or [from, to]; pitches may be note names.
Sweep ReadSweep(const json& v, const std::string& what, bool pitch, float min, float max) {
    // With pitch set, min and max are not used, because Pitch applies its own range.
    auto one = [&](const json& x) { return pitch ? Pitch(x, what) : Number(x, what, min, max); };
    if (v.is_array()) {
        if (v.size() != 2) Fail(what + " must be a value or [from, to]");
        return Sweep{one(v[0]), one(v[1])};
    }
    const float f = one(v);
    // A single value becomes a sweep with equal ends, so a constant and a sweep share one type.
    return Sweep{f, f};
}

Wave ReadWave(const json& v, const std::string& where) {
    static const std::pair<const char*, Wave> names[] = {{"sine", Wave::Sine},
                                                         {"square", Wave::Square},
                                                         {"triangle", Wave::Triangle},
                                                         {"saw", Wave::Saw},
                                                         {"noise", Wave::Noise}};
    if (v.is_string())
        for (const auto& [n, w] : names)
            if (v.get<std::string>() == n) return w;
    // Reached for a string that matches no name as well as for a value that is no string. Fail
    // never returns, so no value is needed after it.
    Fail(where + "\"wave\" must be one of sine, square, triangle, saw, noise");
}

Envelope ReadEnvelope(const json& v, const std::string& where) {
    if (!v.is_array() || v.size() != 4) Fail(where + "\"env\" must be [attack, decay, sustain, release]");
    Envelope e;
    // Attack is the one time here that may not be 0; the other two go down to 0.
    e.attack = Number(v[0], where + "attack", 0.0005f, 30.f);
    e.decay = Number(v[1], where + "decay", 0.f, 30.f);
    e.sustain = Number(v[2], where + "sustain", 0.f, 1.f);
    e.release = Number(v[3], where + "release", 0.f, 30.f);
    return e;
}

// One clip's layers, checked against its length.
struct ClipReader {
    std::string clipWhere;
    ClipRecipe recipe;

    // Adds to the recipe one layer per JSON layer, or one per note where a layer has "notes". The
    // recipe's length must be set beforehand, as default lengths and the end check use it.
    void Layers(const json& layers, const std::string& name) {
        if (!layers.is_array() || layers.empty())
            Fail(clipWhere + "\"layers\" must be a list of one or more layers");
        for (size_t i = 0; i < layers.size(); ++i) {
            const std::string where = clipWhere + "layer " + std::to_string(i + 1) + ": ";
            const json& o = layers[i];
            Layer l = ReadLayer(o, where, false);
            // Without "length" the layer runs to the clip's end: in a 2 s clip with start 0.5 it
            // gets 1.5 s. A start past the end makes this negative, and place then refuses it
            // because the release exceeds it. Layers with notes take each note's own length
            // instead.
            const float length = Opt(o, "length", recipe.length - l.start, 0.001f, 60.f, where);
            const bool ownEnvelope = o.contains("env");
            auto place = [&](Layer& x, float start, float len) {
                x.start = start;
                // Only the default envelope is shortened to fit: a 0.1 s layer gets a release of
                // at most 0.05 s. An envelope written in the file is kept as it is, and the next
                // line fails if its release is too long.
                if (!ownEnvelope) x.env.release = std::min(x.env.release, len / 2);
                if (x.env.release > len) Fail(where + "release is longer than the layer");
                // The release is counted inside the given length: 0.5 s with a release of 0.2 s
                // holds for 0.3 s.
                x.gate = len - x.env.release;
                // The small allowance keeps float rounding from refusing a layer that ends exactly
                // with the clip.
                if (x.End() > recipe.length + 1e-4f) {
                    std::ostringstream s;
                    s << where << "ends at " << x.End() << " s, after the clip's " << recipe.length << " s";
                    Fail(s.str());
                }
            };
            if (auto it = o.find("notes"); it != o.end()) {
                // [[pitch, start, length, velocity?], ...]: one layer per note, sliding by "glide" semitones.
                const float glide = Opt(o, "glide", 0.f, -48.f, 48.f, where);
                if (!it->is_array() || it->empty())
                    Fail(where + "\"notes\" must be a list of [pitch, start, length]");
                for (size_t n = 0; n < it->size(); ++n) {
                    const json& note = (*it)[n];
                    const std::string nw = where + "note " + std::to_string(n + 1) + ": ";
                    if (!note.is_array() || note.size() < 3 || note.size() > 4)
                        Fail(nw + "must be [pitch, start, length, velocity?]");
                    Layer x = l;
                    const float hz = Pitch(note[0], nw + "pitch");
                    // Glide sets where the pitch ends: 440 Hz with glide 12 slides to 880 Hz, and
                    // glide 0 keeps it level. Only the curve is taken from the layer's own
                    // frequency; its values are replaced.
                    x.freq = Sweep{hz, hz * std::exp2(glide / 12.f), l.freq.exponential};
                    if (note.size() == 4) x.gain *= Number(note[3], nw + "velocity", 0.f, 4.f);
                    // Layer and note numbers both enter the seed, so the noise differs between
                    // notes: the second layer's third note adds 977 + 2 = 979.
                    x.seed = NameSeed(name) * 31u + static_cast<unsigned>(i * 977 + n);
                    // A note's start counts from the layer's start: 0.25 in a layer that starts at
                    // 0.5 is 0.75 s into the clip.
                    place(x, l.start + Number(note[1], nw + "start", 0.f, 60.f),
                          Number(note[2], nw + "length", 0.001f, 60.f));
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

} // namespace

// A layer of a clip or of an instrument. Pitched instruments give their pitches as ratios to the note.
Layer ReadLayer(const json& o, const std::string& where, bool ratios) {
    // The list covers clips and instruments alike. "length", "notes" and "glide" are accepted but
    // not read here; ClipReader handles them.
    CheckKeys(o, {"wave",    "freq",   "curve",  "sweepTime", "duty",     "env",      "gain",
                  "pan",     "start",  "length", "lowpass",   "highpass", "bandpass", "q",
                  "vibrato", "unison", "fm",     "drive",     "notes",    "glide"},
              where);
    Layer l;
    if (!o.contains("wave")) Fail(where + "has no \"wave\"");
    l.wave = ReadWave(o["wave"], where);
    if (auto it = o.find("freq"); it != o.end())
        l.freq = ratios ? ReadSweep(*it, where + "\"freq\"", false, 0.01f, 100.f)
                        : ReadSweep(*it, where + "\"freq\"", true, 1.f, 20000.f);
    else if (l.wave == Wave::Noise)
        l.freq = Sweep{0.f, 0.f};
    else if (ratios)
        l.freq = Sweep{1.f, 1.f};
    else if (!o.contains("notes"))
        Fail(where + "has no \"freq\"");
    // Has to follow the frequency, because the assignments above replace the whole sweep, curve
    // included. The curve does not reach the filters, which have sweeps of their own.
    if (auto it = o.find("curve"); it != o.end()) {
        if (*it == "linear")
            l.freq.exponential = false;
        else if (*it != "exp")
            Fail(where + "\"curve\" must be \"exp\" or \"linear\"");
    }
    l.sweepTime = Opt(o, "sweepTime", 0.f, 0.f, 60.f, where);
    l.duty = Opt(o, "duty", 0.5f, 0.05f, 0.95f, where);
    if (auto it = o.find("env"); it != o.end()) l.env = ReadEnvelope(*it, where);
    l.gain = Opt(o, "gain", 1.f, 0.f, 8.f, where);
    l.pan = Opt(o, "pan", 0.f, -1.f, 1.f, where);
    l.start = Opt(o, "start", 0.f, 0.f, 60.f, where);
    // One q serves all filters of the layer.
    const float q = Opt(o, "q", 0.7071f, 0.1f, 30.f, where);
    const std::pair<const char*, Filter::Kind> kinds[] = {{"lowpass", Filter::Kind::LowPass},
                                                          {"highpass", Filter::Kind::HighPass},
                                                          {"bandpass", Filter::Kind::BandPass}};
    // Filters are added in the order of this table, whatever their order in the file, and a layer
    // may have one of each kind.
    for (const auto& [key, kind] : kinds)
        if (auto it = o.find(key); it != o.end())
            l.filters.push_back(
                Filter{kind, ReadSweep(*it, where + "\"" + key + "\"", false, 10.f, 22000.f), q});
    if (auto it = o.find("vibrato"); it != o.end()) {
        if (!it->is_array() || it->size() != 2)
            Fail(where + "\"vibrato\" must be [rate Hz, depth semitones]");
        l.vibratoRate = Number((*it)[0], where + "vibrato rate", 0.f, 40.f);
        l.vibratoDepth = Number((*it)[1], where + "vibrato depth", 0.f, 12.f);
    }
    if (auto it = o.find("unison"); it != o.end()) {
        if (!it->is_array() || it->size() != 2) Fail(where + "\"unison\" must be [voices, detune cents]");
        // The cast drops a fraction, so 3.9 gives 3 voices; the range check before it keeps the
        // result within 1 to 8.
        l.voices = static_cast<int>(Number((*it)[0], where + "unison voices", 1.f, 8.f));
        l.detune = Number((*it)[1], where + "unison detune", 0.f, 100.f);
    }
    if (auto it = o.find("fm"); it != o.end()) {
        if (l.wave != Wave::Sine) Fail(where + "\"fm\" needs a sine wave");
        if (!it->is_array() || (it->size() != 2 && it->size() != 3))
            Fail(where + "\"fm\" must be [ratio, index] or [ratio, index from, index to]");
        l.fmRatio = Number((*it)[0], where + "fm ratio", 0.01f, 32.f);
        const float a = Number((*it)[1], where + "fm index", 0.f, 50.f);
        // With two values the index stays constant. The sweep is linear because an index of 0 is
        // allowed, and an exponential curve cannot start from or reach 0.
        l.fmIndex = Sweep{a, it->size() == 3 ? Number((*it)[2], where + "fm index", 0.f, 50.f) : a, false};
    }
    l.drive = Opt(o, "drive", 0.f, 0.f, 20.f, where);
    return l;
}
Echo ReadEcho(const json& o, const std::string& where) {
    CheckKeys(o, {"delay", "feedback", "mix"}, where + "echo: ");
    // An echo without "delay" gets 0, although a delay that is written must be at least 0.001.
    return Echo{Opt(o, "delay", 0.f, 0.001f, 2.f, where + "echo "),
                Opt(o, "feedback", 0.f, 0.f, 0.9f, where + "echo "),
                Opt(o, "mix", 0.f, 0.f, 1.f, where + "echo ")};
}

ClipRecipe ReadClip(const std::string& name, const json& o, const json& all) {
    const std::string where = "clip \"" + name + "\": ";
    ClipReader r{where, {}};
    r.recipe.name = name;
    if (auto like = o.find("like"); like != o.end()) {
        // A variation: another clip's layers, transposed.
        CheckKeys(o, {"like", "pitch", "peak", "length"}, where);
        if (!like->is_string() || !all.contains(like->get<std::string>()))
            Fail(where + "\"like\" must name another clip");
        const std::string base = like->get<std::string>();
        // Keeps the recursion below one level deep and rules out cycles; a clip that names itself
        // is refused here too, since it has "like".
        if (all[base].contains("like")) Fail(where + "\"like\" must name a clip with layers of its own");
        ClipRecipe b = ReadClip(base, all[base], all);
        // Semitones become a factor: 12 doubles the frequencies, -12 halves them, and 0 leaves
        // them alone.
        const float ratio = std::exp2(Opt(o, "pitch", 0.f, -24.f, 24.f, where) / 12.f);
        for (Layer& l : b.layers) {
            // Only the oscillator's frequencies move; filters, envelopes and times stay as in the
            // base clip. Noise without "freq" stays at 0.
            l.freq.from *= ratio, l.freq.to *= ratio;
            // Mixing in the new name gives the variation noise that differs from its base clip,
            // while the base's layers still differ from one another.
            l.seed = l.seed * 7u + NameSeed(name);
        }
        b.name = name;
        // Without its own "peak" the variation keeps the base clip's.
        b.peak = Opt(o, "peak", b.peak, 0.01f, 0.95f, where);
        // CheckKeys lets "length" through above so that it gets this clearer message instead of
        // "unknown key".
        if (o.contains("length")) Fail(where + "a variation keeps its clip's length");
        return b;
    }
    CheckKeys(o, {"length", "peak", "layers", "echo"}, where);
    if (!o.contains("length")) Fail(where + "has no \"length\"");
    r.recipe.length = Number(o["length"], where + "\"length\"", 0.01f, 30.f);
    r.recipe.peak = Opt(o, "peak", 0.7f, 0.01f, 0.95f, where);
    if (auto it = o.find("echo"); it != o.end()) r.recipe.echo = ReadEcho(*it, where);
    if (!o.contains("layers")) Fail(where + "has no \"layers\"");
    // Comes last because Layers measures against the length read above.
    r.Layers(o["layers"], name);
    return r.recipe;
}

} // namespace Core::Audio::Recipe
