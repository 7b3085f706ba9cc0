/*
 * Reads settings files as JSON into MapSettings, checking a value before it is stored. Load chains
 * the layers: ApplyFile vets and reads a file, then Apply parses its text and overwrites only on
 * success, so the order of the calls decides which file wins. Errors are appended to the caller's
 * list and do not stop the next file.
 */
#include "flow/map/MapSettings.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "level/ResourceStore.h"

namespace Velbo {

namespace {
constexpr size_t MAX_SETTINGS_BYTES = 1 << 20;
} // namespace

bool MapSettings::IsTestPanelCode(std::string_view code) {
    if (code.size() != TEST_PANEL_CODE_LENGTH) return false;
    for (char c : code)
        if (c != '1' && c != '2') return false;
    return true;
}

void MapSettings::Apply(std::string_view text, const std::string& fileName,
                        std::vector<std::string>& errors) {
    // With exceptions off, malformed text comes back as a discarded value, tested below, instead
    // of a throw.
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        errors.push_back(fileName + ": not a JSON object");
        return;
    }
    const auto it = j.find(KEY_TEST_PANEL_CODE);
    if (it == j.end()) return;
    // The type is tested first, because get<std::string> throws on a value written without quotes,
    // such as a number.
    if (!it->is_string() || !IsTestPanelCode(it->get<std::string>())) {
        errors.push_back(fileName + ": " + std::string(KEY_TEST_PANEL_CODE) + " must be " +
                         std::to_string(TEST_PANEL_CODE_LENGTH) + " characters, each 1 or 2");
        return;
    }
    TestPanelCode = it->get<std::string>();
}

void MapSettings::ApplyFile(const std::filesystem::path& file, std::vector<std::string>& errors) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return;
    // A directory or a device is refused before it is opened. If the size cannot be had, file_size
    // returns the largest uintmax_t, which also exceeds the limit of 1,048,576 bytes.
    if (!std::filesystem::is_regular_file(file, ec) ||
        std::filesystem::file_size(file, ec) > MAX_SETTINGS_BYTES) {
        errors.push_back(file.string() + ": not a settings file");
        return;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in.is_open()) {
        errors.push_back(file.string() + ": cannot be read");
        return;
    }
    std::ostringstream text;
    text << in.rdbuf();
    Apply(text.str(), file.string(), errors);
}

std::filesystem::path MapSettings::UserFile() {
    std::filesystem::path base;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME");
        xdg && *xdg && std::filesystem::path(xdg).is_absolute())
        base = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        base = std::filesystem::path(home) / ".config";
    else
        return {};
    return base / "velbo" / "settings.json";
}

MapSettings MapSettings::Load(std::vector<std::string>& errors) {
    MapSettings s;
    s.ApplyFile(ResourceStore::DefaultRoot() / "settings.json", errors);
    // UserFile is empty when neither variable gives a base folder; then only the assets' file
    // counts.
    if (const std::filesystem::path user = UserFile(); !user.empty()) s.ApplyFile(user, errors);
    return s;
}

} // namespace Velbo
