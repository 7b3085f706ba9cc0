/*
 * Keeps integers and text by key in one SQLite table and falls back to an in-memory database when
 * the file cannot be used. Construction runs _open, which tries the file through _tryOpen, renames
 * a damaged one through _moveAside and tries once more. A successful _tryOpen leaves four prepared
 * statements that later calls share: each call binds, steps, then resets and unbinds before it
 * returns. Typed reads go through Get, changes end in _write, and errors of both reach the log
 * through _failed. A null statement means no database is open, and calls then answer none or
 * false.
 */
#include "storage/PreferenceStore.h"

#include <sqlite3.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <pwd.h>
#include <unistd.h>

#include "storage/StorageLog.h"

namespace Velbo::Storage {

namespace fs = std::filesystem;

namespace {

constexpr const char* kSchema = "CREATE TABLE IF NOT EXISTS prefs ("
                                "key TEXT PRIMARY KEY NOT NULL, int_value INTEGER, text_value TEXT)";

// _tryOpen registers this with the address of _statements as ctx, so SQLite itself does the
// counting.
int countStatement(unsigned type, void* ctx, void*, void*) {
    if (type == SQLITE_TRACE_STMT) ++*static_cast<uint64_t*>(ctx);
    return 0;
}

// The mask keeps the primary code, as extended codes carry detail in the higher bits:
// SQLITE_IOERR_READ is 266, and 266 & 0xff is 10, SQLITE_IOERR. SQLITE_BUSY answers false, so a
// file locked by another process is not renamed.
bool isDamage(int rc) {
    switch (rc & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_CANTOPEN:
    case SQLITE_IOERR:
    case SQLITE_PERM:
    case SQLITE_READONLY:
    case SQLITE_AUTH:
        return true;
    default:
        return false;
    }
}

// An unset variable and an empty one look the same to callers.
std::string envOrEmpty(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

std::string utcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
    return buf;
}

// SQLITE_TRANSIENT makes SQLite copy the bytes, so the view need not outlive this call; the
// explicit length means it needs no terminator.
void bindKey(sqlite3_stmt* stmt, std::string_view key) {
    sqlite3_bind_text64(stmt, 1, key.data(), key.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

} // namespace

// ----- locations -----

fs::path PreferenceStore::DefaultDirectory() {
    // Taken as given, even when relative, while the two variables below must hold absolute paths.
    if (const std::string dir = envOrEmpty("VELBO_DATA_DIR"); !dir.empty()) return fs::path(dir);
    if (const std::string xdg = envOrEmpty("XDG_DATA_HOME"); !xdg.empty() && fs::path(xdg).is_absolute())
        return fs::path(xdg) / "velbo";
    std::string home = envOrEmpty("HOME");
    // A relative HOME would make the store depend on the working directory, so the user database
    // is asked instead.
    if (home.empty() || !fs::path(home).is_absolute()) {
        if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) home = pw->pw_dir;
    }
    if (home.empty()) home = fs::temp_directory_path().string();
    return fs::path(home) / ".local" / "share" / "velbo";
}

fs::path PreferenceStore::DefaultFile() {
    return DefaultDirectory() / "preferences.sqlite3";
}

namespace {
struct DefaultSlot {
    std::unique_ptr<PreferenceStore> store;
    // Empty means no choice was made, and Default then uses DefaultFile().
    fs::path file;
};
DefaultSlot& defaultSlot() {
    static DefaultSlot slot;
    return slot;
}
} // namespace

// The store is created once and not replaced here, so the pointers the wrappers keep stay valid
// until static destruction.
PreferenceStore& PreferenceStore::Default() {
    DefaultSlot& slot = defaultSlot();
    if (!slot.store)
        slot.store = std::make_unique<PreferenceStore>(slot.file.empty() ? DefaultFile() : slot.file);
    return *slot.store;
}

bool PreferenceStore::SetDefaultFile(fs::path file) {
    DefaultSlot& slot = defaultSlot();
    // The path is read only when the store is created, so a later change would have no effect.
    if (slot.store) return false;
    slot.file = std::move(file);
    return true;
}

// ----- opening -----

PreferenceStore::PreferenceStore(fs::path file, Durability durability)
    : _file(std::move(file)), _durability(durability) {
    _open();
}

PreferenceStore::~PreferenceStore() {
    _close();
}

// Statements are finalized before the connection, which sqlite3_close_v2 would otherwise keep
// alive until the last one is gone. Null pointers are accepted and all are nulled afterwards, so
// repeated calls do nothing more.
void PreferenceStore::_close() {
    for (sqlite3_stmt** s : {&_select, &_upsert, &_delete, &_deleteAll}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    if (_db) sqlite3_close_v2(_db);
    _db = nullptr;
}

// Only a usable file returns early. Every other path logs its reason and falls through to the
// in-memory database at the end.
void PreferenceStore::_open() {
    std::string reason;
    std::error_code ec;
    // A bare file name has no parent to create, and a folder that already exists is not an error.
    if (_file.has_parent_path()) fs::create_directories(_file.parent_path(), ec);
    if (ec) {
        Log("cannot create the folder of the preference store " + _file.string() + " (" + ec.message() +
            "); values of this run will not be kept");
    } else {
        switch (_tryOpen(_file.string(), reason)) {
        case OpenResult::Ok:
            _persistent = true;
            return;
        case OpenResult::Damaged: {
            const fs::path aside = _moveAside();
            if (aside.empty()) {
                Log("preference store " + _file.string() + " is damaged (" + reason +
                    ") and could not be moved aside; values of this run will not be kept");
                break;
            }
            Log("preference store " + _file.string() + " is damaged (" + reason + "); moved it to " +
                aside.string() + " and started a fresh store");
            std::string again;
            // The old name is free now, so this creates a new file. It is the only retry: a second
            // failure of any kind goes to memory instead of renaming again.
            if (_tryOpen(_file.string(), again) == OpenResult::Ok) {
                _persistent = true;
                return;
            }
            Log("cannot start a fresh preference store " + _file.string() + " (" + again +
                "); values of this run will not be kept");
            break;
        }
        case OpenResult::Unavailable:
            Log("cannot open the preference store " + _file.string() + " (" + reason +
                "); values of this run will not be kept");
            break;
        }
    }
    std::string memReason;
    _persistent = false;
    // If even this fails the statements stay null, so reads answer none and writes answer false.
    if (_tryOpen(":memory:", memReason) != OpenResult::Ok)
        Log("cannot open an in-memory preference store (" + memReason + ")");
}

// Opens target and leaves all four statements ready, or closes everything and fills reason. The
// order matters: integrity and table layout are checked before the journal mode or the schema can
// change the file.
PreferenceStore::OpenResult PreferenceStore::_tryOpen(const std::string& target, std::string& reason) {
    _close();
    std::error_code ec;
    // Must be asked before opening, because SQLITE_OPEN_CREATE can make the file. A failure on a
    // file that was not there before is Unavailable, as there is nothing to move aside.
    const bool existed = target != ":memory:" && fs::exists(target, ec);
    // The text is taken as an own copy because sqlite3_errmsg points into the connection that
    // _close ends.
    auto fail = [&](int rc, std::string what) {
        reason = std::move(what);
        _close();
        return existed && isDamage(rc) ? OpenResult::Damaged : OpenResult::Unavailable;
    };

    int rc = sqlite3_open_v2(target.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // A failed open usually still yields a handle, which fail closes; it is null when SQLite could
    // not allocate one.
    if (rc != SQLITE_OK) return fail(rc, _db ? sqlite3_errmsg(_db) : sqlite3_errstr(rc));
    sqlite3_extended_result_codes(_db, 1);
    sqlite3_trace_v2(_db, SQLITE_TRACE_STMT, countStatement, &_statements);
    // A locked database is retried for up to 2000 ms before SQLITE_BUSY, so a call can block that
    // long.
    sqlite3_busy_timeout(_db, 2000);
    // SQLite opens a write-protected file read-only and still reports success, so this has to be
    // asked. The code counts as damage, so an existing file of this kind is moved aside too.
    if (target != ":memory:" && sqlite3_db_readonly(_db, "main") == 1)
        return fail(SQLITE_READONLY, "the file cannot be written");

    // Runs one set-up statement and checks its first answer, when it has one.
    auto step = [&](const char* sql, const char* want, std::string& err) -> int {
        sqlite3_stmt* st = nullptr;
        int r = sqlite3_prepare_v2(_db, sql, -1, &st, nullptr);
        if (r == SQLITE_OK) {
            r = sqlite3_step(st);
            // Only the first row is compared; with a null want any answer passes.
            if (r == SQLITE_ROW && want) {
                const auto* txt = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
                const std::string got = txt ? txt : "";
                if (got != want) {
                    std::string flat = got;
                    for (char& c : flat)
                        if (c == '\n') c = ';';
                    err = std::string(sql) + " answered \"" + flat + "\"";
                    sqlite3_finalize(st);
                    // Also stands for an unexpected answer: after quick_check it leads to Damaged,
                    // while the journal step below takes it as WAL being declined.
                    return SQLITE_CORRUPT;
                }
            }
            if (r == SQLITE_ROW || r == SQLITE_DONE) r = SQLITE_OK;
        }
        if (r != SQLITE_OK && err.empty()) err = sqlite3_errmsg(_db);
        sqlite3_finalize(st);
        return r;
    };

    const bool memory = target == ":memory:";
    std::string err;
    // Opening does not read the content yet, so a file that is no database shows up here.
    if ((rc = step("PRAGMA quick_check", "ok", err)) != SQLITE_OK) return fail(rc, err);
    // A table of this name with other columns is not a store of ours; find out before
    // anything is written to the file.
    {
        sqlite3_stmt* st = nullptr;
        rc = sqlite3_prepare_v2(_db, "SELECT count(*) FROM sqlite_master WHERE name = 'prefs'", -1, &st,
                                nullptr);
        const bool exists =
            rc == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW && sqlite3_column_int(st, 0) > 0;
        if (rc != SQLITE_OK) err = sqlite3_errmsg(_db);
        sqlite3_finalize(st);
        if (rc != SQLITE_OK) return fail(rc, err);
        if (exists) {
            // Never stepped: compiling it already fails when one of the three columns is missing.
            // Additional columns go unnoticed.
            rc = sqlite3_prepare_v2(_db, "SELECT key, int_value, text_value FROM prefs LIMIT 0", -1, &st,
                                    nullptr);
            if (rc != SQLITE_OK) err = std::string("unexpected table layout: ") + sqlite3_errmsg(_db);
            sqlite3_finalize(st);
            // The plain SQLITE_ERROR of a missing column is not damage to isDamage, so
            // SQLITE_CORRUPT is passed to have the file moved aside.
            if (rc != SQLITE_OK) return fail(SQLITE_CORRUPT, err);
        }
    }
    // An in-memory database cannot use WAL.
    if (!memory) {
        // A file system without shared memory keeps the old journal; the store still works.
        if ((rc = step("PRAGMA journal_mode=WAL", "wal", err)) == SQLITE_CORRUPT) {
            Log("preference store " + target + ": " + err + "; going on without the WAL journal");
            // step keeps an err that is already filled, so leftover text would hide the message of
            // a later failure.
            err.clear();
        } else if (rc != SQLITE_OK) {
            return fail(rc, err);
        }
    }
    const char* sync =
        _durability == Durability::Full ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL";
    if ((rc = step(sync, nullptr, err)) != SQLITE_OK) return fail(rc, err);
    if ((rc = step(kSchema, nullptr, err)) != SQLITE_OK) return fail(rc, err);

    struct Prep {
        sqlite3_stmt** stmt;
        const char* sql;
    };
    // Each entry points at a member, so statements prepared before a failure are finalized by
    // _close.
    for (const Prep& p :
         {Prep{&_select, "SELECT int_value, text_value FROM prefs WHERE key = ?1"},
          Prep{&_upsert, "INSERT OR REPLACE INTO prefs (key, int_value, text_value) "
                         "VALUES (?1, ?2, ?3)"},
          Prep{&_delete, "DELETE FROM prefs WHERE key = ?1"}, Prep{&_deleteAll, "DELETE FROM prefs"}}) {
        rc = sqlite3_prepare_v3(_db, p.sql, -1, SQLITE_PREPARE_PERSISTENT, p.stmt, nullptr);
        if (rc != SQLITE_OK)
            return fail(SQLITE_CORRUPT, std::string("unexpected table layout: ") + sqlite3_errmsg(_db));
    }
    return OpenResult::Ok;
}

// Answers the new path, or an empty one when the rename failed and the file is still in place.
fs::path PreferenceStore::_moveAside() {
    _close();
    const std::string base = _file.string() + ".damaged-" + utcStamp();
    fs::path aside = base;
    std::error_code ec;
    // Two moves within the same second would share a name, so "-1", "-2" and so on up to "-999"
    // are tried.
    for (int n = 1; fs::exists(aside, ec) && n < 1000; ++n)
        aside = base + "-" + std::to_string(n);
    fs::rename(_file, aside, ec);
    if (ec) return {};
    // The journal belongs to the damaged file; the shared-memory index is rebuilt on open.
    const fs::path wal = _file.string() + "-wal";
    // SQLite finds a journal by the database name plus "-wal". Renaming it alike keeps the pair
    // together and keeps the fresh store from meeting the old journal.
    if (fs::exists(wal, ec)) fs::rename(wal, aside.string() + "-wal", ec);
    fs::remove(_file.string() + "-shm", ec);
    return aside;
}

// ----- reads and writes -----

std::optional<PreferenceStore::Value> PreferenceStore::Get(std::string_view key) {
    if (!_select) return std::nullopt;
    bindKey(_select, key);
    const int rc = sqlite3_step(_select);
    std::optional<Value> out;
    if (rc == SQLITE_ROW) {
        // The setters fill one value column and null the other, so the type of int_value tells
        // which kind is stored.
        if (sqlite3_column_type(_select, 0) == SQLITE_INTEGER) {
            out = Value{sqlite3_column_int64(_select, 0)};
        } else {
            const auto* txt = reinterpret_cast<const char*>(sqlite3_column_text(_select, 1));
            // The byte count keeps text with embedded zeros whole, and the copy is needed because
            // the reset below invalidates txt.
            out = Value{std::string(txt ? txt : "", static_cast<size_t>(sqlite3_column_bytes(_select, 1)))};
        }
    }
    // Reset before anything else so no read transaction stays open.
    sqlite3_reset(_select);
    // A reset alone keeps the bound key.
    sqlite3_clear_bindings(_select);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) _failed(rc, "read", key);
    return out;
}

// Runs a full read, and a read that fails counts as a missing key.
bool PreferenceStore::HasKey(std::string_view key) {
    return Get(key).has_value();
}

std::optional<int> PreferenceStore::GetInt(std::string_view key) {
    const auto v = Get(key);
    if (!v || !std::holds_alternative<int64_t>(*v)) return std::nullopt;
    const int64_t i = std::get<int64_t>(*v);
    // The column holds 64 bits: 2147483648 answers none instead of wrapping to a negative int.
    if (i < INT_MIN || i > INT_MAX) return std::nullopt;
    return static_cast<int>(i);
}

std::optional<std::string> PreferenceStore::GetString(std::string_view key) {
    auto v = Get(key);
    if (!v || !std::holds_alternative<std::string>(*v)) return std::nullopt;
    return std::get<std::string>(std::move(*v));
}

// Expects the parameters to be bound already, and unbinds them whatever the outcome.
bool PreferenceStore::_write(sqlite3_stmt* stmt, std::string_view what, std::string_view key) {
    if (!stmt) return false;
    const int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    if (rc != SQLITE_DONE) {
        _failed(rc, what, key);
        return false;
    }
    // Deleting a key that does not exist also ends in SQLITE_DONE, so it counts and answers true.
    ++_writes;
    return true;
}

bool PreferenceStore::SetInt(std::string_view key, int value) {
    if (!_upsert) return false;
    bindKey(_upsert, key);
    sqlite3_bind_int64(_upsert, 2, value);
    // The upsert replaces the whole row, so a key that held text keeps none of it.
    sqlite3_bind_null(_upsert, 3);
    return _write(_upsert, "write", key);
}

bool PreferenceStore::SetString(std::string_view key, std::string_view value) {
    if (!_upsert) return false;
    bindKey(_upsert, key);
    sqlite3_bind_null(_upsert, 2);
    sqlite3_bind_text64(_upsert, 3, value.data(), value.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    return _write(_upsert, "write", key);
}

bool PreferenceStore::DeleteKey(std::string_view key) {
    if (!_delete) return false;
    bindKey(_delete, key);
    return _write(_delete, "delete", key);
}

bool PreferenceStore::DeleteAll() {
    // No parameters to bind; "*" only fills the key's place in the log message.
    return _write(_deleteAll, "clear", "*");
}

// Call before anything else uses the connection, since sqlite3_errmsg describes its latest failed
// call.
void PreferenceStore::_failed(int rc, std::string_view what, std::string_view key) {
    Log("preference store " + _file.string() + ": cannot " + std::string(what) + " key \"" +
        std::string(key) + "\": " + (_db ? sqlite3_errmsg(_db) : sqlite3_errstr(rc)));
}

} // namespace Velbo::Storage
