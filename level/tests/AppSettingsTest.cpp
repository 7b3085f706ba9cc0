/*
 * Checks how AppSettings merges a list of JSON files and what it reports about bad ones. The
 * fixture gives each test a scratch folder; tests write files there with Write, load them in
 * order, and look at Find for values and at Problems for complaints. The last test uses no fixture
 * and loads the first of the default files.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "level/AppSettings.h"

using namespace Velbo;
namespace fs = std::filesystem;

namespace {

class AppSettingsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test programs running at the same time out of each other's folder.
        _dir = fs::temp_directory_path() / ("velbo-settings-" + std::to_string(getpid()));
        fs::create_directories(_dir);
    }
    void TearDown() override { fs::remove_all(_dir); }

    fs::path Write(const std::string& name, const std::string& text) {
        const fs::path p = _dir / name;
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before the path is returned.
        std::ofstream(p) << text;
        return p;
    }
    bool Mentions(const AppSettings& s, const std::string& what) const {
        for (const std::string& line : s.Problems())
            if (line.find(what) != std::string::npos) return true;
        return false;
    }

    fs::path _dir;
};

} // namespace

TEST_F(AppSettingsTest, TheUsersFileOverridesTheShippedOneKeyByKey) {
    const fs::path shipped = Write("shipped.json", R"({"a": "1", "b": "2"})");
    const fs::path user = Write("user.json", R"({"b": "22", "c": "33"})");
    AppSettings s;
    // Order matters: the later file wins, so "b" ends as "22" while "a" falls through to the first
    // file.
    s.Load({shipped, user}, 1);
    EXPECT_TRUE(s.Problems().empty());
    EXPECT_EQ(s.Find("a"), "1");
    EXPECT_EQ(s.Find("b"), "22");
    EXPECT_EQ(s.Find("c"), "33");
    EXPECT_EQ(s.Find("d"), std::nullopt);
}

TEST_F(AppSettingsTest, BadFilesAreReportedByNameAndIgnored) {
    struct Case {
        const char* what;
        std::string userText; // empty: no user file
        bool shippedExists;
        std::string problem; // part of the reported line; empty: none
        std::optional<std::string> b;
    };
    const Case cases[] = {
        {"missing override is fine", "", true, "", "2"},
        {"missing shipped file", "", false, "no such settings file", std::nullopt},
        {"broken JSON", "{\"b\": ", true, "not a JSON object", "2"},
        {"an array", "[1, 2]", true, "not a JSON object", "2"},
        {"a number value", R"({"b": 5, "c": "x"})", true, "\"b\" must be a string", "2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The folder is emptied for each case; otherwise shipped.json from the case before would
        // still be there when a missing one is wanted.
        fs::remove_all(_dir);
        fs::create_directories(_dir);
        const fs::path shipped =
            c.shippedExists ? Write("shipped.json", R"({"b": "2"})") : _dir / "shipped.json";
        const fs::path user = c.userText.empty() ? _dir / "user.json" : Write("user.json", c.userText);
        AppSettings s;
        s.Load({shipped, user}, 1);
        if (c.problem.empty()) {
            EXPECT_TRUE(s.Problems().empty());
        } else {
            // ASSERT, not EXPECT, since the lines below call front(), which needs a non-empty
            // list.
            ASSERT_EQ(s.Problems().size(), 1u);
            EXPECT_TRUE(Mentions(s, c.problem)) << s.Problems().front();
            const fs::path named = c.shippedExists ? user : shipped;
            EXPECT_TRUE(Mentions(s, named.string())) << s.Problems().front();
        }
        EXPECT_EQ(s.Find("b"), c.b);
    }
}

TEST(AppSettingsShipped, TheShippedFileReadsCleanly) {
    AppSettings s;
    s.Load({AppSettings::DefaultFiles().front()}, 1);
    // The message after << is evaluated only on failure, so front() is not called on an empty
    // list.
    EXPECT_TRUE(s.Problems().empty()) << s.Problems().front();
}
