/*
 * Turns the text of sounds.json into clip recipes and name lists, then answers lookups from them.
 * Load reads the file and hands it to Parse, which fills a temporary bank in dependency order:
 * clips, instruments, music written for those instruments, then the groups and playlists that name
 * them. Effects and music loops share one map, so one lookup serves both. The remaining functions
 * derive lengths, a headless back end or rendered samples from a filled bank.
 */
#include "core/audio/SoundBank.h"

#include <fstream>
#include <functional>
#include <set>
#include <sstream>

#include "core/audio/BankRenderer.h"
#include "core/audio/RecipeJson.h"

namespace Core::Audio {

namespace {

using nlohmann::json;
using namespace Recipe;

// Reads one object of named clip lists, for groups and playlists alike. The caller's member test
// decides which names may be listed, and memberWhat names that kind in the message. Order and
// repeated entries are kept, so a clip listed twice stays in the list twice.
ClipGroups ReadLists(const json& o, const char* what, const std::function<bool(const std::string&)>& member,
                     const char* memberWhat) {
    ClipGroups out;
    if (!o.is_object()) Fail(std::string("\"") + what + "s\" must be an object");
    for (const auto& [name, list] : o.items()) {
        // This key holds a note for people, so no list can be called "comment".
        if (name == "comment") continue;
        const std::string where = std::string(what) + " \"" + name + "\": ";
        if (!list.is_array() || list.empty()) Fail(where + "must be a list of one or more clip names");
        for (const json& c : list) {
            if (!c.is_string() || !member(c.get<std::string>()))
                Fail(where + "no " + memberWhat + " \"" + (c.is_string() ? c.get<std::string>() : c.dump()) +
                     "\"");
            out[name].push_back(c.get<std::string>());
        }
    }
    return out;
}

} // namespace

// A first letter from A to G selects the note branch; other text must be a plain number. "Bb3"
// gives 11 - 1 = 10 semitones, then MIDI note 12 * (3 + 1) + 10 = 58, which is 440 * 2^(-11/12),
// about 233.1 Hz.
bool ParsePitch(std::string_view t, float& hz) {
    if (t.empty()) return false;
    static const int steps[7] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G from C
    const char n = static_cast<char>(std::toupper(static_cast<unsigned char>(t[0])));
    if (n >= 'A' && n <= 'G') {
        int semis = steps[n - 'A'];
        size_t i = 1;
        if (i < t.size() && (t[i] == '#' || t[i] == 'b')) semis += t[i++] == '#' ? 1 : -1;
        // A note needs its octave: "A" and "C#" are refused.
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
        // hz is already written here, so callers may use it only when the answer is true.
        return hz >= 1.f && hz <= 20000.f;
    }
    try {
        size_t used = 0;
        const float v = std::stof(std::string(t), &used);
        // The whole text must be used, which refuses "440Hz". The negated range test also refuses
        // NaN, for which both comparisons are false.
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
    // Everything is built in b and moved over at the end, so a failure halfway leaves this bank
    // empty rather than partly filled.
    SoundBank b;
    try {
        const json doc = json::parse(text);
        CheckKeys(doc, {"clips", "groups", "instruments", "music", "playlists"}, "");
        const json clips = doc.value("clips", json::object());
        if (!clips.is_object()) Fail("\"clips\" must be an object");
        for (const auto& [name, o] : clips.items())
            if (name != "comment") b._clips[name] = ReadClip(name, o, clips);
        // Instruments are needed only while music is turned into layers, so they are not kept in
        // the bank.
        std::map<std::string, Instrument> instruments;
        const json ins = doc.value("instruments", json::object());
        if (!ins.is_object()) Fail("\"instruments\" must be an object");
        for (const auto& [name, o] : ins.items())
            if (name != "comment") instruments[name] = ReadInstrument(o, "instrument \"" + name + "\": ");
        const json music = doc.value("music", json::object());
        if (!music.is_object()) Fail("\"music\" must be an object");
        // Remembers which names in the shared clip map came from music, so that groups can refuse
        // loops and playlists can accept nothing else.
        std::set<std::string> loops;
        for (const auto& [name, o] : music.items()) {
            if (name == "comment") continue;
            if (b._clips.count(name)) Fail("music \"" + name + "\": a clip has that name already");
            b._clips[name] = ReadMusic(name, o, instruments);
            loops.insert(name);
        }
        b._groups = ReadLists(
            doc.value("groups", json::object()), "group",
            [&](const std::string& c) { return b._clips.count(c) && !loops.count(c); }, "clip");
        b._playlists = ReadLists(
            doc.value("playlists", json::object()), "playlist",
            [&](const std::string& c) { return loops.count(c) > 0; }, "music loop");
        // Groups and playlists are later merged into one map and are looked up beside clips, so a
        // name may have only one meaning across all three.
        for (const auto& [name, list] : b._groups)
            if (b._clips.count(name) || b._playlists.count(name))
                Fail("group \"" + name + "\": a clip or playlist has that name already");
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

// The pointer leads into this bank's map: it is null for an unknown name and must not be used
// after the next Load or Parse.
const ClipRecipe* SoundBank::Find(std::string_view clip) const {
    auto it = _clips.find(clip);
    return it == _clips.end() ? nullptr : &it->second;
}

std::vector<std::string> SoundBank::ClipNames() const {
    std::vector<std::string> out;
    for (const auto& [name, r] : _clips)
        out.push_back(name);
    return out;
}

bool SoundBank::IsMusic(std::string_view clip) const {
    const ClipRecipe* r = Find(clip);
    return r && r->loop;
}

// Rounds to whole frames with the same function the renderer uses. A length of 0.12345 s becomes
// 5444 frames, so 5444 / 44100 = 0.123447 s is reported.
ClipLengths SoundBank::Lengths() const {
    ClipLengths out;
    for (const auto& [name, r] : _clips)
        out[name] = static_cast<float>(FramesFor(r.length, 44100)) / 44100.f;
    return out;
}

// insert keeps an entry that is already there, so this merge loses nothing only because Parse
// refuses a playlist named like a group.
ClipGroups SoundBank::AllGroups() const {
    ClipGroups out = _groups;
    out.insert(_playlists.begin(), _playlists.end());
    return out;
}

std::unique_ptr<IAudioBackend> SoundBank::MakeHeadlessBackend() const {
    return std::make_unique<HeadlessAudioBackend>(Lengths(), AllGroups());
}

// The back end is swapped only after a successful load. It is given lengths and lists rather than
// the bank, which ends with this function.
bool UseHeadlessBank(const std::string& assetsDir, std::string& error) {
    SoundBank bank;
    if (!bank.Load(assetsDir, error)) return false;
    SetBackend(bank.MakeHeadlessBackend());
    return true;
}

// The samples go into the returned map by value, so they outlive the renderer, which is local to
// this call.
std::map<std::string, Pcm, std::less<>> RenderBank(const SoundBank& bank, int sampleRate, int threads) {
    BankRenderer renderer(bank, sampleRate, threads);
    renderer.WaitAll();
    std::map<std::string, Pcm, std::less<>> out;
    for (const std::string& name : bank.ClipNames())
        out[name] = *renderer.Wait(name);
    return out;
}

} // namespace Core::Audio
