#pragma once
// Settings that are not player progress (server addresses, the developer panels' access codes, the
// ads key): <assets>/settings.json as shipped, then $XDG_CONFIG_HOME/velbo/settings.json (default
// ~/.config/velbo/settings.json) over it, key by key. Both are one JSON object of string values.
//
// What a caller may rely on:
// - A missing override file is no problem; a missing shipped file, a file that is not a JSON object
//   or a value that is not a string is reported once (one line naming the file and what is wrong)
//   and that file's entries (or that entry) are ignored; nothing throws.
// - No key has a value in code: a key found in neither file has none, and the feature it guards
//   stays off.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Velbo {

class AppSettings {
  public:
    // The settings of the default places, read on first use (the problems then go to stderr).
    static AppSettings& Instance();
    // Reads the default places again (tests change the environment).
    static void Reload();
    // <assets>/settings.json, then the user's override.
    static std::vector<std::filesystem::path> DefaultFiles();

    // Reads `files` in order, later values over earlier; `required` is how many leading files must
    // exist. Replaces whatever was read before.
    void Load(const std::vector<std::filesystem::path>& files, size_t required);

    std::optional<std::string> Find(std::string_view key) const;
    // The problems of the last Load, one line each.
    const std::vector<std::string>& Problems() const { return _problems; }

  private:
    std::map<std::string, std::string, std::less<>> _values;
    std::vector<std::string> _problems;
};

} // namespace Velbo
