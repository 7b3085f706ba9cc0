#pragma once
// The preference store: integers and strings by key, kept in one SQLite file.
//
// - Every Set/Delete is committed before it returns (its own transaction, WAL journal). With
//   the default Durability::Normal a killed or crashed process never loses a committed value;
//   only a power cut or kernel crash may drop the last few commits. Durability::Full also
//   syncs each commit to the disk.
// - A file that is not a database, fails its integrity check, cannot be read or has a foreign
//   table layout is renamed to "<file>.damaged-<UTC time stamp>", a message naming both files
//   is logged, and a fresh store starts. When no file can be used at all (the folder cannot be
//   created, the file is locked by another process) the store keeps values in memory for this
//   run and says so in the log. No call ever throws or aborts.
// - Keys and values are bound as statement parameters; any text is a valid key.
// - Main thread only.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace Velbo::Storage {

class PreferenceStore {
  public:
    enum class Durability { Normal, Full };
    using Value = std::variant<int64_t, std::string>;

    explicit PreferenceStore(std::filesystem::path file, Durability durability = Durability::Normal);
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // The process-wide store, opened on first use at DefaultFile() (or at the file given to
    // SetDefaultFile before that first use). The records' singletons and every wrapper built
    // without a store use it, so a test that reaches them sets VELBO_DATA_DIR or
    // SetDefaultFile to a temporary folder first.
    static PreferenceStore& Default();
    // Chooses the default store's file; answers false (and changes nothing) once it is open.
    static bool SetDefaultFile(std::filesystem::path file);
    // $VELBO_DATA_DIR when set; else $XDG_DATA_HOME/velbo when that is an absolute path; else
    // ~/.local/share/velbo.
    static std::filesystem::path DefaultDirectory();
    static std::filesystem::path DefaultFile();

    const std::filesystem::path& File() const { return _file; }
    // False when the store fell back to memory and nothing of this run will be kept.
    bool IsPersistent() const { return _persistent; }

    bool HasKey(std::string_view key);
    std::optional<Value> Get(std::string_view key);
    // The integer under `key`; none when the key is missing or holds text or a number
    // outside int.
    std::optional<int> GetInt(std::string_view key);
    // The text under `key`; none when the key is missing or holds an integer.
    std::optional<std::string> GetString(std::string_view key);
    // Each answers whether the change was committed; a failure is logged.
    bool SetInt(std::string_view key, int value);
    bool SetString(std::string_view key, std::string_view value);
    bool DeleteKey(std::string_view key);
    bool DeleteAll();

    // Statements SQLite has started on this store's connection since it was opened (reads,
    // writes and set-up alike): a value that is not written costs none.
    uint64_t StatementCount() const { return _statements; }
    // Committed Set/Delete calls.
    uint64_t WriteCount() const { return _writes; }

  private:
    enum class OpenResult { Ok, Damaged, Unavailable };

    void _open();
    OpenResult _tryOpen(const std::string& target, std::string& reason);
    void _close();
    std::filesystem::path _moveAside();
    bool _write(sqlite3_stmt* stmt, std::string_view what, std::string_view key);
    // Logs an error of a running statement (damage found mid-run is handled at the next open).
    void _failed(int rc, std::string_view what, std::string_view key);

    std::filesystem::path _file;
    Durability _durability;
    sqlite3* _db = nullptr;
    sqlite3_stmt* _select = nullptr;
    sqlite3_stmt* _upsert = nullptr;
    sqlite3_stmt* _delete = nullptr;
    sqlite3_stmt* _deleteAll = nullptr;
    bool _persistent = false;
    uint64_t _statements = 0;
    uint64_t _writes = 0;
};

} // namespace Velbo::Storage
