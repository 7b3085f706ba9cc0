/*
 * Merges string settings from JSON files into one table, which a process-wide instance fills on
 * first use. Files are read in order and a later one overrides the keys of an earlier one.
 * Whatever cannot be used is skipped and noted as a problem line, so loading goes on with the
 * remaining entries and files.
 */
#include "level/AppSettings.h"

#include <cstdio>
#include <cstdlib>
#include <system_error>

#include <nlohmann/json.hpp>

#include "level/ResourceStore.h"
#include "storage/BoundedFile.h"

namespace Velbo {
namespace fs = std::filesystem;

namespace {

// Far more than a settings file needs; anything larger is not one.
constexpr size_t MAX_SETTINGS_BYTES = size_t{1} << 20;

// An unset variable gives null, which std::string must not be built from; callers see unset and
// empty alike.
std::string envOrEmpty(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

// An empty path means there is no per-user settings file.
fs::path configHome() {
    if (const std::string xdg = envOrEmpty("XDG_CONFIG_HOME"); !xdg.empty() && fs::path(xdg).is_absolute())
        return fs::path(xdg);
    const std::string home = envOrEmpty("HOME");
    if (home.empty() || !fs::path(home).is_absolute()) return {};
    return fs::path(home) / ".config";
}

AppSettings& slot() {
    static AppSettings settings;
    return settings;
}

bool& loaded() {
    static bool done = false;
    return done;
}

} // namespace

// The order matters: the per-user file comes last so that its values win, and the first is the one
// Reload requires.
std::vector<fs::path> AppSettings::DefaultFiles() {
    std::vector<fs::path> files{ResourceStore::DefaultRoot() / "settings.json"};
    if (const fs::path config = configHome(); !config.empty())
        files.push_back(config / "velbo" / "settings.json");
    return files;
}

void AppSettings::Reload() {
    // Uses slot() directly, since Instance() would call back into Reload while nothing is loaded
    // yet.
    AppSettings& s = slot();
    s.Load(DefaultFiles(), 1);
    for (const std::string& line : s.Problems())
        std::fprintf(stderr, "velbo: %s\n", line.c_str());
    // Set even when there were problems, so they are not read and printed again at every
    // Instance().
    loaded() = true;
}

AppSettings& AppSettings::Instance() {
    if (!loaded()) Reload();
    return slot();
}

void AppSettings::Load(const std::vector<fs::path>& files, size_t required) {
    _values.clear();
    _problems.clear();
    for (size_t i = 0; i < files.size(); ++i) {
        const fs::path& file = files[i];
        std::error_code ec;
        if (!fs::exists(file, ec)) {
            if (i < required) _problems.push_back(file.string() + ": no such settings file");
            continue;
        }
        std::string text, error;
        if (!Velbo::Storage::ReadBoundedFile(file, MAX_SETTINGS_BYTES, "settings file", text, error)) {
            _problems.push_back(error);
            continue;
        }
        // With exceptions off, malformed text comes back as a discarded value.
        const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
        if (j.is_discarded() || !j.is_object()) {
            _problems.push_back(file.string() + ": not a JSON object of settings; its values are ignored");
            continue;
        }
        for (const auto& [key, value] : j.items()) {
            // Only this entry is dropped; a value for the key from an earlier file stays.
            if (!value.is_string()) {
                _problems.push_back(file.string() + ": \"" + key + "\" must be a string; ignored");
                continue;
            }
            _values[key] = value.get<std::string>();
        }
    }
}

std::optional<std::string> AppSettings::Find(std::string_view key) const {
    const auto it = _values.find(key);
    if (it == _values.end()) return std::nullopt;
    return it->second;
}

} // namespace Velbo
