/*
 * Writes samples as a 16-bit PCM WAV file and reads such files back. Writing builds the whole file
 * in memory behind a fixed 44-byte header. Reading loads the whole file and walks its chunks until
 * it has met the format and then the data, skipping other chunks.
 */
#include "core/audio/Wav.h"

#include <cstring>
#include <fstream>

namespace Core::Audio {

namespace {
// Shifts out the lowest byte first, so the file is little-endian on any host.
void Put32(std::string& s, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
void Put16(std::string& s, std::uint16_t v) {
    s.push_back(static_cast<char>(v & 0xff));
    s.push_back(static_cast<char>(v >> 8));
}
// Joins little-endian bytes from the highest down: 44 AC 00 00 in hex gives 44100. It checks no
// bounds, so the caller must know the bytes exist.
std::uint32_t Get(const std::string& s, size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(s[at + i]);
    return v;
}
} // namespace

bool WriteWav(const Pcm& pcm, const std::string& path, std::string& error) {
    const std::uint32_t data = static_cast<std::uint32_t>(pcm.samples.size() * 2);
    std::string out;
    out.reserve(44 + data);
    out += "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 44 + data - 8.
    Put32(out, 36 + data);
    out += "WAVEfmt ";
    Put32(out, 16);
    Put16(out, 1); // PCM
    Put16(out, static_cast<std::uint16_t>(pcm.channels));
    Put32(out, static_cast<std::uint32_t>(pcm.sampleRate));
    // Bytes per second: 44100 Hz stereo gives 176400.
    Put32(out, static_cast<std::uint32_t>(pcm.sampleRate * pcm.channels * 2));
    Put16(out, static_cast<std::uint16_t>(pcm.channels * 2));
    Put16(out, 16);
    out += "data";
    Put32(out, data);
    for (std::int16_t s : pcm.samples)
        Put16(out, static_cast<std::uint16_t>(s));
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    if (!f || !f.write(out.data(), static_cast<std::streamsize>(out.size()))) {
        error = path + ": cannot be written";
        return false;
    }
    return true;
}

bool ReadWav(const std::string& path, Pcm& pcm, std::string& error) {
    std::ifstream f(path, std::ios::binary);
    const std::string s((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    // A file that cannot be opened reads as empty and ends here as well.
    if (s.size() < 44 || s.compare(0, 4, "RIFF") || s.compare(8, 4, "WAVE")) {
        error = path + ": not a WAV file";
        return false;
    }
    pcm = Pcm{};
    bool fmt = false;
    for (size_t at = 12; at + 8 <= s.size();) {
        const std::string id = s.substr(at, 4);
        const std::uint32_t len = Get(s, at + 4, 4);
        // A chunk claiming more bytes than remain ends the walk, so the copy below stays inside s.
        if (at + 8 + len > s.size()) break;
        if (id == "fmt " && len >= 16) {
            if (Get(s, at + 8, 2) != 1 || Get(s, at + 22, 2) != 16) {
                error = path + ": not 16-bit PCM";
                return false;
            }
            pcm.channels = static_cast<int>(Get(s, at + 10, 2));
            pcm.sampleRate = static_cast<int>(Get(s, at + 12, 4));
            fmt = true;
        } else if (id == "data" && fmt) {
            // Halving drops an odd last byte.
            pcm.samples.resize(len / 2);
            std::memcpy(pcm.samples.data(), s.data() + at + 8, pcm.samples.size() * 2); // little-endian host
            return true;
        }
        // Chunks are padded to an even size: a length of 5 advances by 14.
        at += 8 + len + (len & 1);
    }
    error = path + ": no PCM data";
    return false;
}

} // namespace Core::Audio
