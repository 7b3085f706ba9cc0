/*
 * Checks which resource names a store accepts, how it reads files below its root, how the default
 * root is chosen, and how BinaryResourcesData reports a read. Files are laid out in a TempDir, and
 * a store is pointed at that folder or one inside it. Some tests change the environment or the
 * working folder, which belong to the whole process, so they put the old state back before they
 * end.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "level/BinaryResourcesData.h"
#include "level/LookupTableData.h"
#include "level/ResourceStore.h"
#include "level/tests/LevelTestUtil.h"

using namespace Velbo;
using namespace Velbo::Test;

namespace {

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
  public:
    // The old value is copied before setenv, which may invalidate the pointer that getenv
    // returned. The name is kept as a pointer only, so it has to outlive the object; the tests
    // pass string literals.
    ScopedEnv(const char* name, const std::string& value) : _name(name) {
        if (const char* old = std::getenv(name)) _old = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        // An unset variable is not the same as an empty one, so without an old value the variable
        // is removed.
        if (_old)
            setenv(_name, _old->c_str(), 1);
        else
            unsetenv(_name);
    }

  private:
    const char* _name;
    std::optional<std::string> _old;
};

} // namespace

TEST(ResourceStore, NamesThatWouldLeaveTheRootAreRefused) {
    struct Case {
        const char* name;
        bool safe;
    };
    // Names are judged by their segments: an empty, "." or ".." segment is refused even when the
    // path would stay inside, as "Levels/.." would. Three dots are an ordinary name. A backslash
    // is refused too, since some platforms treat it as a separator.
    const Case cases[] = {
        {"Levels/vb_levels", true},
        {"theme.json", true},
        {"a/b/c.svg", true},
        {"...", true},
        {"", false},
        {"/etc/passwd", false},
        {"..", false},
        {"../x", false},
        {"Levels/../../x", false},
        {"Levels/..", false},
        {"./x", false},
        {"Levels//x", false},
        {"Levels/", false},
        {"a\\..\\b", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ResourceStore::IsSafeName(c.name), c.safe) << c.name;
    // The length is passed explicitly because a plain literal would end at the zero byte and be
    // checked as "a".
    EXPECT_FALSE(ResourceStore::IsSafeName(std::string_view("a\0b", 3)));
}

TEST(ResourceStore, ReadsInsideTheRootOnly) {
    TempDir dir;
    // The secret lies beside the root, not in it. It does exist, so the refusals below can't come
    // from a file that isn't there.
    dir.WriteFile("secret", {1, 2, 3});
    dir.WriteFile("assets/Levels/data", {4, 5});
    const ResourceStore store(dir.Path() / "assets");

    const auto inside = store.Read("Levels/data");
    ASSERT_TRUE(inside.Found) << inside.Error;
    EXPECT_EQ(inside.Bytes, (std::vector<uint8_t>{4, 5}));

    const auto escaped = store.Read("../secret");
    EXPECT_FALSE(escaped.Found);
    EXPECT_TRUE(escaped.Bytes.empty());
    EXPECT_NE(escaped.Error.find("refused"), std::string::npos) << escaped.Error;
    // Joining a folder with an absolute path in std::filesystem drops the folder, so an absolute
    // name would reach the secret if it weren't refused.
    EXPECT_FALSE(store.Read((dir.Path() / "secret").string()).Found);

    const auto missing = store.Read("Levels/none");
    EXPECT_FALSE(missing.Found);
    EXPECT_NE(missing.Error.find("Levels/none: no such resource"), std::string::npos) << missing.Error;
    const auto folder = store.Read("Levels");
    EXPECT_FALSE(folder.Found);
    EXPECT_NE(folder.Error.find("/Levels: is a folder, not a resource"), std::string::npos) << folder.Error;
    // The file has two bytes and the limit is one. Going over it is a failure with no bytes, not a
    // shortened result.
    const auto tooLarge = store.Read("Levels/data", 1);
    EXPECT_FALSE(tooLarge.Found);
    EXPECT_TRUE(tooLarge.Bytes.empty());
    EXPECT_NE(tooLarge.Error.find("Levels/data: larger than 1 byte,"), std::string::npos) << tooLarge.Error;
}

TEST(ResourceStore, EnvironmentChoosesTheDefaultRoot) {
    TempDir dir;
    ScopedEnv env("VELBO_ASSETS_DIR", dir.Path().string());
    EXPECT_EQ(ResourceStore::Default().Root(), dir.Path());
}

// The program's own place decides where its assets are; the working folder only for a checkout.
TEST(ResourceStore, TheDefaultRootFollowsTheInstallLayoutThenTheCheckout) {
    namespace fs = std::filesystem;
    TempDir dir;
    // The system's temporary folder may itself be reached through a link. The wanted paths are
    // built from the resolved form because the root found through a link is expected in that form.
    const fs::path root = fs::canonical(dir.Path());
    dir.WriteFile("usr/share/velbo/theme.json", {'{', '}'});
    dir.WriteFile("usr/bin/velbo", {});
    dir.WriteFile("src/assets/theme.json", {'{', '}'});
    dir.WriteFile("build/apps/velbo", {});
    fs::create_directories(root / "build/share");
    // This mimics a build tree: the program in build/apps finds ../share/velbo, a link to the
    // source assets.
    fs::create_symlink(root / "src/assets", root / "build/share/velbo");
    dir.WriteFile("lonely/bin/velbo", {});

    struct Case {
        const char* name;
        const char* env;
        fs::path program, cwd, want;
    };
    // The order tested is the environment, then share/velbo beside the program's folder, then
    // "assets" in the working folder, and last the install place even though it doesn't exist.
    // /elsewhere isn't created here either, so the environment's choice is taken without looking
    // for the folder.
    const Case cases[] = {
        {"the environment wins", "/elsewhere", root / "usr/bin/velbo", root, "/elsewhere"},
        {"installed", "", root / "usr/bin/velbo", root, root / "usr/share/velbo"},
        {"a build tree's link leads to the source", "", root / "build/apps/velbo", root, root / "src/assets"},
        {"no install beside it: the checkout", "", root / "lonely/bin/velbo", root / "src", "assets"},
        {"nothing: where the install would be", "", root / "lonely/bin/velbo", root,
         root / "lonely/share/velbo"},
        {"no program path: the checkout", "", fs::path(), root / "src", "assets"},
    };
    const fs::path before = fs::current_path();
    for (const Case& c : cases) {
        fs::current_path(c.cwd);
        EXPECT_EQ(ResourceStore::RootFor(c.env, c.program), c.want) << c.name;
    }
    // The loop uses EXPECT, so a failed case still gets here. The working folder must be restored
    // before dir is destroyed, or the process would be left in a removed folder.
    fs::current_path(before);
}

TEST(BinaryResourcesData, ReportsExistenceAndReadErrors) {
    TempDir dir;
    dir.WriteFile("Levels/vb_levels", LevelsFile(4));
    dir.WriteFile("Levels/short", {1, 0});
    const ResourceStore store(dir.Path());

    LookupTableData table;
    auto st = BinaryResourcesData::ReadRes(store, "Levels/vb_levels", table);
    EXPECT_TRUE(st.Found);
    EXPECT_TRUE(st.Read) << st.Error;
    EXPECT_EQ(table.Length, 4);

    // The same table is reused on purpose: a failed read must empty it, so the four levels loaded
    // before can't be taken for the contents of the short file.
    st = BinaryResourcesData::ReadRes(store, "Levels/short", table);
    EXPECT_TRUE(st.Found);
    EXPECT_FALSE(st.Read);
    EXPECT_NE(st.Error.find("Levels/short: 1 problem(s) in the container, first: header"), std::string::npos)
        << st.Error;
    EXPECT_EQ(table.Length, 0);

    st = BinaryResourcesData::ReadRes(store, "Levels/missing", table);
    EXPECT_FALSE(st.Found);

    // The calls below take no store and use the default root, so the variable has to point at the
    // test folder first.
    ScopedEnv env("VELBO_ASSETS_DIR", dir.Path().string());
    EXPECT_TRUE(BinaryResourcesData::ReadRes("Levels/vb_levels", table));
    EXPECT_FALSE(BinaryResourcesData::ReadRes("../vb_levels", table));
}
