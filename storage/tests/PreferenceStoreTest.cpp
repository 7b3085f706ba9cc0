/*
 * Tests the key-value store on real SQLite files, from plain reads and writes to files it cannot
 * use. In the damage tests something bad is put at the store's path, the store is opened there,
 * and it must move the old thing aside under a ".damaged-" name, log both paths and start afresh.
 * If not even the folder can be made, values stay in memory instead. A further test kills a
 * writing process to show that finished writes survive, and the last ones cover where the default
 * store lives. The default store is shared by the process, so its file must be set before its
 * first use.
 */
#include <gtest/gtest.h>

#include <functional>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include "storage/PreferenceStore.h"
#include "storage/tests/StorageTestSupport.h"

using StorageTest::LogCapture;
using StorageTest::TempDir;
using Velbo::Storage::PreferenceStore;
namespace fs = std::filesystem;

namespace {

// Finds what the store moved aside by name: for prefs.sqlite3, neighbours starting with
// "prefs.sqlite3.damaged-". Names containing "-wal" are left out, so a journal moved along with
// its database does not count as a second copy.
std::vector<fs::path> damagedCopies(const fs::path& file) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(file.parent_path())) {
        const std::string name = e.path().filename().string();
        if (name.rfind(file.filename().string() + ".damaged-", 0) == 0 &&
            name.find("-wal") == std::string::npos)
            out.push_back(e.path());
    }
    return out;
}

// Binary mode keeps the bytes as they are, so two files can be compared exactly.
std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Sets or clears an environment variable for the life of the object.
class EnvVar {
  public:
    EnvVar(const char* name, std::optional<std::string> value) : _name(name) {
        // The old value is copied before the variable changes, since the pointer from getenv may
        // not outlast that.
        if (const char* old = std::getenv(name)) _old = old;
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    ~EnvVar() {
        // No old value means the variable was unset before, so it is removed and not left as empty
        // text.
        if (_old)
            ::setenv(_name, _old->c_str(), 1);
        else
            ::unsetenv(_name);
    }

  private:
    // Just the pointer is kept, so the name must outlive the object; the callers pass string
    // literals.
    const char* _name;
    std::optional<std::string> _old;
};

} // namespace

TEST(PreferenceStore, KeepsIntsAndTextsAcrossReopen) {
    TempDir dir;
    // The "nested" folder does not exist yet, so the store has to make it.
    const fs::path file = dir / "nested" / "prefs.sqlite3";
    {
        PreferenceStore store(file);
        EXPECT_TRUE(store.IsPersistent());
        EXPECT_FALSE(store.HasKey("a"));
        EXPECT_TRUE(store.SetInt("a", -7));
        EXPECT_TRUE(store.SetString("b", "hello"));
        // The length 8 is given because building from the literal alone would stop at the NUL
        // after "with".
        EXPECT_TRUE(store.SetString("c", std::string("with\0nul", 8)));
        EXPECT_TRUE(store.SetInt("gone", 1));
        EXPECT_TRUE(store.DeleteKey("gone"));
        EXPECT_TRUE(store.SetString("a2", "x"));
        EXPECT_TRUE(store.SetInt("a2", 5)) << "a key may change its type";
    }
    PreferenceStore again(file);
    EXPECT_EQ(again.GetInt("a"), -7);
    EXPECT_EQ(again.GetString("b"), "hello");
    EXPECT_EQ(again.GetString("c"), std::string("with\0nul", 8));
    EXPECT_FALSE(again.HasKey("gone"));
    EXPECT_EQ(again.GetInt("a2"), 5);
    // Writing the int replaced the text "x" completely; had the old text stayed beside it, this
    // would find it.
    EXPECT_EQ(again.GetString("a2"), std::nullopt) << "an int key has no text";
    EXPECT_EQ(again.GetInt("b"), std::nullopt) << "a text key has no int";
    EXPECT_TRUE(again.DeleteAll());
    EXPECT_FALSE(again.HasKey("a"));
}

TEST(PreferenceStore, KeysAreDataNotSql) {
    TempDir dir;
    PreferenceStore store(dir / "p.sqlite3");
    // Pasted into a statement, this key would end the quoted text and drop the table. Both keys
    // must read back, so it has to reach SQLite as a value.
    const std::string evil = "x'); DROP TABLE prefs; --";
    ASSERT_TRUE(store.SetString(evil, "v"));
    ASSERT_TRUE(store.SetInt("other", 1));
    EXPECT_EQ(store.GetString(evil), "v");
    EXPECT_EQ(store.GetInt("other"), 1);
    EXPECT_FALSE(store.HasKey("x"));
}

TEST(PreferenceStore, CountsStatementsAndCommits) {
    TempDir dir;
    PreferenceStore store(dir / "p.sqlite3");
    // Taken after opening, so statements that set up the file do not count.
    const uint64_t before = store.StatementCount();
    store.SetInt("k", 1);
    EXPECT_EQ(store.StatementCount(), before + 1) << "one write is one statement";
    store.GetInt("k");
    EXPECT_EQ(store.StatementCount(), before + 2);
    // The read adds a statement but no write, and opening the store adds no write either.
    EXPECT_EQ(store.WriteCount(), 1u);
}

TEST(PreferenceStore, UsesWalJournal) {
    TempDir dir;
    const fs::path file = dir / "p.sqlite3";
    PreferenceStore store(file);
    store.SetInt("k", 1);
    sqlite3* db = nullptr;
    // A second connection asks for the mode. WAL is recorded in the database file itself, so a
    // connection that did not set it still reports it.
    ASSERT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &st, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "wal");
    sqlite3_finalize(st);
    sqlite3_close(db);
}

// Each case leaves something at the store's path that is not a usable store.
struct DamageCase {
    const char* name;
    // Puts the damage at the given path, before a store is opened there.
    void (*make)(const fs::path&);
};

// GoogleTest finds this overload through the argument's namespace and prints the case name instead
// of raw bytes.
void PrintTo(const DamageCase& c, std::ostream* os) {
    *os << c.name;
}

void writeGarbage(const fs::path& p) {
    std::ofstream out(p, std::ios::binary);
    // The same bytes on every run. The first is 7, not the "S" a SQLite file starts with, so the
    // file is no database from its first byte on.
    for (int i = 0; i < 4096; ++i)
        out.put(static_cast<char>((i * 131 + 7) & 0xFF));
}

void writeBrokenHeader(const fs::path& p) {
    std::ofstream out(p, std::ios::binary);
    // The literal's 15 characters and its NUL make up the 16 bytes a SQLite file opens with, so a
    // check of those alone would pass. The rest of the header is filled with 0xEE.
    out.write("SQLite format 3\0", 16);
    for (int i = 0; i < 2048; ++i)
        out.put(static_cast<char>(0xEE));
}

// A sound SQLite file whose prefs table has other columns. Opening it succeeds, so the trouble
// lies in the table's layout and not in the file.
void writeForeignTable(const fs::path& p) {
    sqlite3* db = nullptr;
    sqlite3_open(p.c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE prefs (name TEXT); INSERT INTO prefs VALUES ('x')", nullptr, nullptr,
                 nullptr);
    sqlite3_close(db);
}

void writeCorruptPage(const fs::path& p) {
    {
        sqlite3* db = nullptr;
        sqlite3_open(p.c_str(), &db);
        // The table has the key, int and text columns, and 2000 rows spread it over many pages, so
        // the damage lands in stored data and not in the layout.
        sqlite3_exec(db,
                     "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, int_value INTEGER, text_value TEXT);"
                     "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i < 2000)"
                     " INSERT INTO prefs SELECT 'key' || i, i, NULL FROM n",
                     nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    // Overwrite the middle of the file (b-tree pages), keeping the header intact.
    std::fstream f(p, std::ios::binary | std::ios::in | std::ios::out);
    f.seekp(static_cast<std::streamoff>(fs::file_size(p) / 2));
    for (int i = 0; i < 8192; ++i)
        f.put(static_cast<char>(0x5A));
}

class DamagedStore : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedStore, IsMovedAsideAndAFreshStoreWorks) {
    TempDir dir;
    const fs::path file = dir / "prefs.sqlite3";
    GetParam().make(file);
    // Read before the store opens, since opening moves the file away.
    const std::string original = readAll(file);
    // Has to exist before the store is built, because the damage is reported while opening.
    LogCapture log;
    {
        PreferenceStore store(file);
        EXPECT_TRUE(store.IsPersistent());
        // The foreign table holds a row "x", so this also shows that nothing was carried over from
        // it.
        EXPECT_FALSE(store.HasKey("x"));
        EXPECT_TRUE(store.SetInt("fresh", 42));
        EXPECT_EQ(store.GetInt("fresh"), 42);
    }
    const auto copies = damagedCopies(file);
    ASSERT_EQ(copies.size(), 1u);
    // Compared inside EXPECT_TRUE so that a failure does not print two binary files.
    EXPECT_TRUE(readAll(copies[0]) == original) << "the damaged file is kept as it was";
    ASSERT_FALSE(log.Lines.empty());
    EXPECT_TRUE(log.Contains(file.string())) << log.Lines[0];
    EXPECT_TRUE(log.Contains(copies[0].string())) << log.Lines[0];
    EXPECT_TRUE(log.Contains("damaged"));

    // The store in the block above is closed by now, so 42 must come from the new file.
    PreferenceStore reopened(file);
    EXPECT_EQ(reopened.GetInt("fresh"), 42);
    EXPECT_EQ(damagedCopies(file).size(), 1u) << "a sound store is not moved again";
}

// The last argument names each test after its case. GoogleTest accepts letters, digits and
// underscores there, so the names have no spaces.
INSTANTIATE_TEST_SUITE_P(Cases, DamagedStore,
                         ::testing::Values(DamageCase{"garbage", writeGarbage},
                                           DamageCase{"broken_header", writeBrokenHeader},
                                           DamageCase{"foreign_table", writeForeignTable},
                                           DamageCase{"corrupt_page", writeCorruptPage}),
                         [](const auto& info) { return std::string(info.param.name); });

// Files the store cannot read at all: each is moved aside, whoever runs the test. A folder in the
// file's place cannot be read even by root; missing permissions bind everyone else.
TEST(PreferenceStore, UnreadableFileIsMovedAside) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        // True when the obstacle stops root as well.
        bool bindsRoot;
    };
    const Case cases[] = {
        {"folder in its place",
         [](const fs::path& f) {
             fs::create_directories(f);
             // A file inside makes the folder non-empty, so it can be checked later that the
             // folder was moved with its content.
             std::ofstream(f / "kept") << "x";
         },
         true},
        {"no permissions",
         [](const fs::path& f) {
             {
                 // A sound store is made and closed first, so the missing permissions are the one
                 // thing wrong with the file.
                 PreferenceStore store(f);
                 store.SetInt("k", 1);
             }
             fs::permissions(f, fs::perms::none);
         },
         false},
    };
    for (const Case& c : cases) {
        // Root may read files whatever their permission bits say, so the store would open normally
        // and nothing would be moved.
        if (!c.bindsRoot && ::geteuid() == 0) continue;
        TempDir dir;
        const fs::path file = dir / "prefs.sqlite3";
        c.make(file);
        // Starts after the case is set up, so it holds what the store under test logs and not what
        // the setup did.
        LogCapture log;
        PreferenceStore store(file);
        EXPECT_TRUE(store.IsPersistent()) << c.name;
        EXPECT_TRUE(store.SetInt("k", 2)) << c.name;
        EXPECT_EQ(store.GetInt("k"), 2) << c.name;
        const auto copies = damagedCopies(file);
        ASSERT_EQ(copies.size(), 1u) << c.name;
        EXPECT_TRUE(log.Contains(file.string())) << c.name;
        EXPECT_TRUE(log.Contains(copies[0].string())) << c.name;
        if (fs::is_directory(copies[0])) EXPECT_TRUE(fs::exists(copies[0] / "kept")) << "moved aside whole";
    }
}

TEST(PreferenceStore, FolderThatCannotBeMadeFallsBackToMemory) {
    TempDir dir;
    // A plain file stands where a folder is needed, so making the folder fails for root too.
    const fs::path blocker = dir / "not-a-folder";
    std::ofstream(blocker) << "x";
    LogCapture log;
    PreferenceStore store(blocker / "prefs.sqlite3");
    EXPECT_FALSE(store.IsPersistent());
    EXPECT_TRUE(log.Contains((blocker / "prefs.sqlite3").string()));
    EXPECT_TRUE(store.SetInt("k", 3)) << "the run goes on with values in memory";
    EXPECT_EQ(store.GetInt("k"), 3);
}

// A child process writes without pause and reports each round through a pipe after both of its
// writes have returned. The parent waits for report 300, kills the child with no chance to close
// the store, and opens the file itself. Whatever was reported must be there.
TEST(PreferenceStore, KilledProcessKeepsEveryCommittedValue) {
    TempDir dir;
    const fs::path file = dir / "prefs.sqlite3";
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(fds[0]);
        PreferenceStore store(file);
        // The limit lies far above the 300 the parent waits for, so the child should still be
        // writing when the kill arrives.
        for (int i = 1; i <= 100000; ++i) {
            store.SetInt("counter", i);
            store.SetString("text", "v" + std::to_string(i));
            // Sent after both writes, so a reported number vouches for the counter and the text
            // alike.
            if (::write(fds[1], &i, sizeof i) != sizeof i) break;
        }
        ::_exit(0);
    }
    ::close(fds[1]);
    int last = 0;
    int got = 0;
    // Reads block until the child reports. The parent has closed its own writing end, so if the
    // child dies early the read returns 0 and the loop ends instead of hanging; the check for 300
    // below then fails.
    while (last < 300 && ::read(fds[0], &got, sizeof got) == sizeof got)
        last = got;
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(fds[0]);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child must die by the kill, not finish";
    ASSERT_EQ(last, 300);

    PreferenceStore store(file);
    const auto counter = store.GetInt("counter");
    ASSERT_TRUE(counter.has_value());
    // The child goes on writing until the kill lands, so the counter may be ahead of the last
    // report but not behind it.
    EXPECT_GE(*counter, last) << "a value whose SetInt returned is on disk";
    const auto text = store.GetString("text");
    ASSERT_TRUE(text.has_value());
    // Dropping the "v" turns "v300" into 300. The text is written second, so it may be one round
    // behind the counter, yet not behind a reported round.
    EXPECT_GE(std::stoi(text->substr(1)), last);
}

TEST(PreferenceStore, DefaultDirectoryFollowsTheEnvironment) {
    struct Case {
        std::optional<std::string> velbo, xdg, home;
        std::string want;
    };
    // VELBO_DATA_DIR wins and is used as it stands. Next comes XDG_DATA_HOME with "velbo" added,
    // then the .local/share folder under HOME. An empty variable counts as unset, and a relative
    // XDG_DATA_HOME is passed over.
    const std::vector<Case> cases = {
        {"/data/velbo-here", "/xdg", "/home/u", "/data/velbo-here"},
        {std::nullopt, "/xdg", "/home/u", "/xdg/velbo"},
        {"", "/xdg", "/home/u", "/xdg/velbo"},
        {std::nullopt, "", "/home/u", "/home/u/.local/share/velbo"},
        {std::nullopt, "relative/dir", "/home/u", "/home/u/.local/share/velbo"},
        {std::nullopt, std::nullopt, "/home/u", "/home/u/.local/share/velbo"},
    };
    for (const Case& c : cases) {
        // The three variables are put back at the end of each round, so no case sees the values of
        // another.
        EnvVar v("VELBO_DATA_DIR", c.velbo), x("XDG_DATA_HOME", c.xdg), h("HOME", c.home);
        EXPECT_EQ(PreferenceStore::DefaultDirectory(), fs::path(c.want))
            << "VELBO_DATA_DIR=" << c.velbo.value_or("(unset)")
            << " XDG_DATA_HOME=" << c.xdg.value_or("(unset)");
    }
    EnvVar v("VELBO_DATA_DIR", "/d");
    EXPECT_EQ(PreferenceStore::DefaultFile().parent_path(), fs::path("/d"));
}

TEST(PreferenceStore, DefaultStoreOpensWhereItWasTold) {
    TempDir dir;
    const fs::path file = dir / "default.sqlite3";
    // Must come before the first call of Default, which opens the file; the second attempt below
    // is refused for that reason.
    ASSERT_TRUE(PreferenceStore::SetDefaultFile(file));
    PreferenceStore& store = PreferenceStore::Default();
    EXPECT_EQ(&store, &PreferenceStore::Default());
    EXPECT_EQ(store.File(), file);
    EXPECT_FALSE(PreferenceStore::SetDefaultFile(dir / "other.sqlite3")) << "too late once open";
    store.SetInt("k", 1);
    EXPECT_TRUE(fs::exists(file));
}
