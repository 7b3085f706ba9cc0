#pragma once
// The map's settings that are not player progress, read from settings.json in the assets folder
// and then from $XDG_CONFIG_HOME/velbo/settings.json (default ~/.config/velbo/), a value in the
// second replacing the first. A file that is missing is skipped; a file that cannot be read or
// parsed, or a value of the wrong form, is reported in one message naming the file and the key,
// and the value stays as it was.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace Velbo {

struct MapSettings {
    static constexpr std::string_view KEY_TEST_PANEL_CODE = "map_test_panel_code";
    static constexpr size_t TEST_PANEL_CODE_LENGTH = 8;

    // The developers' test panel opens with these eight keys ("1" and "2"); empty: it never opens.
    std::string TestPanelCode;

    // The assets' file, then the user's.
    static MapSettings Load(std::vector<std::string>& errors);
    // Applies one file's text over these settings.
    void Apply(std::string_view text, const std::string& fileName, std::vector<std::string>& errors);
    void ApplyFile(const std::filesystem::path& file, std::vector<std::string>& errors);

    static bool IsTestPanelCode(std::string_view code);
    // $XDG_CONFIG_HOME/velbo/settings.json; an empty or relative XDG_CONFIG_HOME means ~/.config.
    static std::filesystem::path UserFile();
};

} // namespace Velbo
