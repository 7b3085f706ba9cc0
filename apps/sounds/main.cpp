// velbo-sounds: renders the sound bank, lists its clips with their figures, writes WAV files.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <CLI/CLI.hpp>

#include "core/audio/SoundBank.h"
#include "core/audio/Wav.h"
#include "level/ResourceStore.h"

namespace {

// Levels in decibels relative to full scale: 0 is the loudest a sample can be, and quieter clips
// are negative.
struct Figures {
    double peakDb, rmsDb;
};

Figures Measure(const Core::Audio::Pcm& pcm) {
    double peak = 0, sum = 0;
    for (std::int16_t s : pcm.samples) {
        // Dividing by 32768 maps the lowest sample, -32768, to exactly -1. A peak sample of 16384
        // becomes 0.5, which is shown as about -6.0 dB.
        const double v = s / 32768.0;
        peak = std::max(peak, std::fabs(v));
        sum += v * v;
    }
    // A clip without samples would otherwise divide zero by zero.
    const double rms = pcm.samples.empty() ? 0 : std::sqrt(sum / pcm.samples.size());
    // The logarithm of 0 has no finite value, so silence is given as -120 dB.
    auto db = [](double v) { return v > 0 ? 20 * std::log10(v) : -120.0; };
    return {db(peak), db(rms)};
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"Renders Velbo's synthesised sound bank (assets/sounds.json)."};
    app.set_version_flag("--version", "velbo-sounds 0.1.0");
    std::string assets = Velbo::ResourceStore::DefaultRoot().string();
    std::string wavDir;
    std::vector<std::string> only;
    bool list = false;
    int rate = 44100;
    // hardware_concurrency may return 0 when the number is unknown, so at least one thread is
    // used.
    int threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    app.add_option("--assets", assets, "Assets folder holding sounds.json")->capture_default_str();
    app.add_option("--wav", wavDir, "Write every clip (or those of --clip) as DIR/<clip>.wav");
    app.add_option("--clip", only, "Only these clips (repeatable)");
    app.add_flag("--list", list, "Print every clip with its length, peak and loudness");
    app.add_option("--rate", rate, "Sample rate in Hz")
        ->check(CLI::Range(8000, 192000))
        ->capture_default_str();
    app.add_option("--threads", threads, "Worker threads for rendering")->check(CLI::Range(1, 64));
    // The macro returns from main by itself for --help, --version and arguments that do not parse.
    CLI11_PARSE(app, argc, argv);
    // Wrong use ends with 2, while failures in loading or writing end with 1.
    if (wavDir.empty() && !list) {
        std::fprintf(stderr, "velbo-sounds: nothing to do: give --wav DIR and/or --list\n");
        return 2;
    }

    Core::Audio::SoundBank bank;
    std::string error;
    if (!bank.Load(assets, error)) {
        std::fprintf(stderr, "velbo-sounds: %s\n", error.c_str());
        return 1;
    }
    // Names are checked before rendering, so a mistyped clip fails at once and no folder is made.
    for (const std::string& c : only)
        if (!bank.Find(c)) {
            std::fprintf(stderr, "velbo-sounds: %s/%s has no clip \"%s\"\n", assets.c_str(),
                         Core::Audio::SoundBank::FILE_NAME, c.c_str());
            return 1;
        }

    const auto t0 = std::chrono::steady_clock::now();
    // Renders the entire bank even with --clip, which only narrows what is listed and written
    // below. The time covers the rendering alone.
    auto pcm = Core::Audio::RenderBank(bank, rate, threads);
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();

    if (!wavDir.empty()) {
        std::error_code ec;
        // A folder that already exists is not an error here.
        std::filesystem::create_directories(wavDir, ec);
        if (ec) {
            std::fprintf(stderr, "velbo-sounds: %s: cannot be made (%s)\n", wavDir.c_str(),
                         ec.message().c_str());
            return 1;
        }
    }
    int written = 0;
    for (const auto& [name, clip] : pcm) {
        if (!only.empty() && std::find(only.begin(), only.end(), name) == only.end()) continue;
        if (list) {
            const Figures f = Measure(clip);
            std::printf("%-24s %6.2f s  %-5s peak %6.1f dBFS  rms %6.1f dBFS\n", name.c_str(), clip.seconds(),
                        bank.IsMusic(name) ? "music" : "sfx", f.peakDb, f.rmsDb);
        }
        if (!wavDir.empty()) {
            // The first failed write ends the program; files written before it stay in the folder.
            if (!Core::Audio::WriteWav(clip, (std::filesystem::path(wavDir) / (name + ".wav")).string(),
                                       error)) {
                std::fprintf(stderr, "velbo-sounds: %s\n", error.c_str());
                return 1;
            }
            ++written;
        }
    }
    if (!wavDir.empty()) std::printf("velbo-sounds: %d clips written to %s\n", written, wavDir.c_str());
    // This counts all rendered clips, so with --clip it can be larger than the number written.
    std::printf("velbo-sounds: %zu clips rendered at %d Hz in %.1f ms on %d threads\n", pcm.size(), rate, ms,
                threads);
    return 0;
}
