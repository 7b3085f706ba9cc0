// Music loops of sounds.json: tracks of note tokens played by instruments.
#include <algorithm>
#include <cmath>
#include <sstream>

#include "core/audio/RecipeJson.h"
#include "core/audio/SoundBank.h"

namespace Core::Audio::Recipe {

Instrument ReadInstrument(const json& o, const std::string& where) {
    // Also refuses anything that is not an object, so the lookups below can rely on one.
    CheckKeys(o, {"layers", "pitched"}, where);
    Instrument ins;
    // Read before the layers, because it decides whether their frequencies are ratios or Hz.
    if (auto it = o.find("pitched"); it != o.end()) {
        if (!it->is_boolean()) Fail(where + "\"pitched\" must be true or false");
        ins.pitched = it->get<bool>();
    }
    // The conditional yields a temporary, a copy or a null value, which the reference keeps alive;
    // null then fails the array test.
    const json& layers = o.contains("layers") ? o["layers"] : json();
    if (!layers.is_array() || layers.empty()) Fail(where + "\"layers\" must be a list of one or more layers");
    for (size_t i = 0; i < layers.size(); ++i) {
        const std::string lw = where + "layer " + std::to_string(i + 1) + ": ";
        // ReadLayer accepts these keys for clips, so they have to be refused here, where ReadMusic
        // sets the times itself.
        if (layers[i].contains("notes") || layers[i].contains("start") || layers[i].contains("length"))
            Fail(lw + "an instrument's layers take their notes and times from the tracks");
        ins.layers.push_back(ReadLayer(layers[i], lw, ins.pitched));
    }
    return ins;
}

// Tokens "C4:1", "C4+E4+G4:2:0.8" (pitches : beats : velocity), "r:1" a rest, "x:0.5" a hit of an
// unpitched instrument.
ClipRecipe ReadMusic(const std::string& name, const json& o,
                     const std::map<std::string, Instrument>& instruments) {
    const std::string where = "music \"" + name + "\": ";
    CheckKeys(o, {"bpm", "beats", "peak", "echo", "tracks"}, where);
    ClipRecipe r;
    r.name = name;
    r.loop = true;
    // Tested first because operator[] on a const json object must not be given a missing key.
    if (!o.contains("bpm") || !o.contains("beats")) Fail(where + "needs \"bpm\" and \"beats\"");
    const float bpm = Number(o["bpm"], where + "\"bpm\"", 30.f, 300.f);
    const float beats = Number(o["beats"], where + "\"beats\"", 1.f, 256.f);
    const float spb = 60.f / bpm;
    // At 120 bpm a beat lasts 0.5 s, so 16 beats make a loop of 8 s.
    r.length = beats * spb;
    r.peak = Opt(o, "peak", 0.6f, 0.01f, 0.95f, where);
    if (auto it = o.find("echo"); it != o.end()) r.echo = ReadEcho(*it, where);
    const json& tracks = o.contains("tracks") ? o["tracks"] : json();
    if (!tracks.is_array() || tracks.empty()) Fail(where + "\"tracks\" must be a list of one or more tracks");
    for (size_t ti = 0; ti < tracks.size(); ++ti) {
        const std::string tw = where + "track " + std::to_string(ti + 1) + ": ";
        const json& t = tracks[ti];
        CheckKeys(t, {"instrument", "notes", "gain", "pan", "octave", "gate", "echo"}, tw);
        if (!t.contains("instrument") || !t["instrument"].is_string())
            Fail(tw + "needs an \"instrument\" name");
        auto ins = instruments.find(t["instrument"].get<std::string>());
        if (ins == instruments.end())
            Fail(tw + "no instrument \"" + t["instrument"].get<std::string>() + "\"");
        const float gain = Opt(t, "gain", 1.f, 0.f, 8.f, tw);
        const float pan = Opt(t, "pan", 0.f, -1.f, 1.f, tw);
        const float octave = Opt(t, "octave", 0.f, -4.f, 4.f, tw);
        const float gateFrac = Opt(t, "gate", 0.9f, 0.05f, 1.f, tw);
        const float send = Opt(t, "echo", 1.f, 0.f, 1.f, tw); // drums and bass stay dry
        std::string text;
        if (auto it = t.find("notes"); it != t.end() && it->is_string())
            text = it->get<std::string>();
        else if (it != t.end() && it->is_array())
            for (const json& bar : *it) {
                if (!bar.is_string()) Fail(tw + "\"notes\" must be a string or a list of strings");
                // The added space keeps the last token of one bar from running into the first
                // token of the next.
                text += bar.get<std::string>() + " ";
            }
        else
            Fail(tw + "needs \"notes\"");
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
            for (std::string p; std::getline(ps, p, ':');)
                parts.push_back(p);
            // Beats and velocity may be left out: "C4" alone lasts 1 beat at velocity 1.
            if (parts.empty() || parts.size() > 3 || parts[0].empty())
                Fail(nw + "must be pitch:beats or pitch:beats:velocity");
            float len = 1.f, vel = 1.f;
            try {
                if (parts.size() > 1) len = std::stof(parts[1]);
                if (parts.size() > 2) vel = std::stof(parts[2]);
            } catch (const std::exception&) {
                Fail(nw + "beats and velocity must be numbers");
            }
            // Written as negations so that NaN, which std::stof accepts as text, fails as well.
            if (!(len > 0.f) || !(vel >= 0.f)) Fail(nw + "beats must be above 0 and velocity 0 or more");
            // A rest adds no layers but still goes through the length check and moves the time on
            // below.
            if (parts[0] != "r") {
                std::vector<float> pitches;
                std::stringstream cs(parts[0]);
                for (std::string p; std::getline(cs, p, '+');) {
                    float hz = 0.f;
                    // An unpitched hit keeps hz at 0 and is still pushed, because the loop below
                    // adds the instrument's layers once per entry. Its frequencies are then left
                    // as they are.
                    if (!ins->second.pitched) {
                        if (p != "x") Fail(nw + "an unpitched instrument plays \"x\"");
                    } else if (!ParsePitch(p, hz)) {
                        Fail(nw + "unknown pitch \"" + p + "\"");
                    }
                    // Octave shifts by doubling: 440 Hz with octave -1 becomes 220 Hz.
                    pitches.push_back(hz * std::exp2(octave));
                }
                for (float hz : pitches) {
                    for (size_t li = 0; li < ins->second.layers.size(); ++li) {
                        // Each note gets its own copy of the instrument's layer, so changes for
                        // one note never reach the next. A chord of 3 pitches on an instrument
                        // with 2 layers adds 6 layers, all with the same start.
                        Layer l = ins->second.layers[li];
                        // The instrument's frequencies are ratios here: a layer at 2 under a 440
                        // Hz note sounds at 880 Hz.
                        if (ins->second.pitched) l.freq.from *= hz, l.freq.to *= hz;
                        // Layer gain, track gain and velocity multiply: 0.5, 2 and 0.8 give 0.8.
                        l.gain *= gain * vel;
                        l.pan = std::clamp(l.pan + pan, -1.f, 1.f);
                        l.send = send;
                        l.start = at * spb;
                        // The gate is the held part of the note: 2 beats at 120 bpm with gate 0.9
                        // hold for 0.9 s, although the next note starts after 1 s.
                        l.gate = len * spb * gateFrac;
                        // Track, note and layer all enter the seed so that simultaneous noise
                        // layers differ, yet the same file gives the same seeds. The second
                        // track's third note, second layer, adds 100003 + 262 + 1 = 100266 to the
                        // name's seed.
                        l.seed = NameSeed(name) + static_cast<unsigned>(ti * 100003 + index * 131 + li);
                        r.layers.push_back(l);
                    }
                    // Counts pitches rather than tokens, so the notes of a chord get different
                    // seeds.
                    ++index;
                }
            }
            at += len;
        }
        // Each track must fill the loop, whose length comes from "beats" alone. The tolerance is
        // for rounded fractions: three notes of 0.3333 beats make 0.9999 and still pass as 1.
        if (std::fabs(at - beats) > 1e-3f) {
            std::ostringstream s;
            s << tw << "lasts " << at << " beats, the loop " << beats;
            Fail(s.str());
        }
    }
    return r;
}

} // namespace Core::Audio::Recipe
