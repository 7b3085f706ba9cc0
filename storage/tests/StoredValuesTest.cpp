/*
 * Tests the typed values that sit on top of the store: int, bool, long, enum and JSON record. Each
 * holds its current value in memory, takes it from the store when set up, or writes its default if
 * the key is missing, and writes again when SetValue brings a change. Int, bool and long values do
 * this in the constructor, while the enum and JSON ones wait for Init. The statement counter shows
 * when the store is touched, and the log capture shows which stored contents are reported as
 * unreadable.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "storage/PreferenceStore.h"
#include "storage/StoredIntData.h"
#include "storage/StoredJsonData.h"
#include "storage/StoredLongData.h"
#include "storage/StoredWithIntConvertor.h"
#include "storage/tests/StorageTestSupport.h"

using namespace Velbo::Storage;
using StorageTest::LogCapture;
using StorageTest::TempDir;

namespace {

class StoredValues : public ::testing::Test {
  protected:
    PreferenceStore& Store() { return *_store; }
    // Closes and reopens the file, as a new run of the game would.
    void Reopen() {
        // The old store is let go first, so its file is closed before the new one opens it.
        _store.reset();
        _store = std::make_unique<PreferenceStore>(_dir / "prefs.sqlite3");
    }

    TempDir _dir;
    // Built from _dir, so it has to be declared after it; at the end it is also destroyed first,
    // while the folder still exists.
    std::unique_ptr<PreferenceStore> _store = std::make_unique<PreferenceStore>(_dir / "prefs.sqlite3");
};

// The jump to 7 lets a test tell the stored enumerator value from a mere position in the list.
enum class Mood { CALM = 0, HAPPY = 1, GRUMPY = 7 };

struct Progress {
    int level = 0;
    std::string name;
    // Lets whole records be compared in the checks.
    bool operator==(const Progress&) const = default;
};
// Generates the JSON conversions in this namespace, where the library looks them up through the
// type. A field missing from the list would not be stored.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Progress, level, name)

// One field of each number kind a record may hold.
struct Tally {
    int level = 0;
    int64_t ticks = 0;
    // Holds 0 to 255, so 300 and -1 can stand for numbers outside the field.
    uint8_t stars = 0;
    double ratio = 0;
    float speed = 0;
    std::vector<int> moves;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Tally, level, ticks, stars, ratio, speed, moves)

StoredWithIntConvertor<Mood> moodData(PreferenceStore& s, Mood def = Mood::CALM) {
    // The two lambdas turn the stored int into a Mood and back. The caller still has to call Init
    // before the value meets the store.
    return StoredWithIntConvertor<Mood>(
        "mood", def, [](int v) { return static_cast<Mood>(v); }, [](Mood m) { return static_cast<int>(m); },
        s);
}

} // namespace

TEST_F(StoredValues, FirstConstructionWritesTheDefaultAndLaterOnesReadIt) {
    {
        StoredIntData i("i", 3, Store());
        StoredBoolData b("b", true, Store());
        // Too large for 32 bits; longs are kept in the store as decimal text.
        StoredLongData l("l", -9'000'000'000'000LL, Store());
        EXPECT_EQ(i.Value, 3);
        EXPECT_TRUE(b.Value);
        EXPECT_EQ(l.Value, -9'000'000'000'000LL);
    }
    EXPECT_EQ(Store().GetInt("i"), 3);
    EXPECT_EQ(Store().GetInt("b"), 1);
    EXPECT_EQ(Store().GetString("l"), "-9000000000000");
    Reopen();
    // The defaults differ from the first round on purpose, so a default used in place of a stored
    // value would show.
    StoredIntData i("i", 5, Store());
    StoredBoolData b("b", false, Store());
    StoredLongData l("l", 7, Store());
    EXPECT_EQ(i.Value, 3);
    EXPECT_TRUE(b.Value);
    EXPECT_EQ(l.Value, -9'000'000'000'000LL);
}

TEST_F(StoredValues, UnchangedValueRunsNoStatementAndAChangeRunsOne) {
    StoredIntData i("i", 3, Store());
    StoredBoolData b("b", false, Store());
    StoredLongData l("l", 10, Store());
    auto mood = moodData(Store());
    mood.Init();
    StoredJsonData<Progress> json("p", Store());
    json.Init();
    // Puts a record in place before counting starts, so that setting an equal one below is no
    // change.
    json.SetValue(Progress{4, "x"});

    const uint64_t before = Store().StatementCount();
    i.SetValue(3);
    b.SetValue(false);
    l.SetValue(10);
    mood.SetValue(Mood::CALM);
    json.SetValue(Progress{4, "x"});
    EXPECT_EQ(i.Value + l.Value, 13) << "reading Value does not touch the store either";
    EXPECT_EQ(Store().StatementCount(), before);

    i.SetValue(4);
    EXPECT_EQ(Store().StatementCount(), before + 1);
    b.SetValue(true);
    l.SetValue(11);
    mood.SetValue(Mood::HAPPY);
    json.SetValue(Progress{5, "x"});
    // Five values changed, one statement each; the int was the first of them.
    EXPECT_EQ(Store().StatementCount(), before + 5);
    EXPECT_EQ(Store().GetInt("i"), 4);
    EXPECT_EQ(Store().GetInt("b"), 1);
    EXPECT_EQ(Store().GetString("l"), "11");
    EXPECT_EQ(Store().GetInt("mood"), 1);
}

TEST_F(StoredValues, AssigningValueChangesOnlyMemory) {
    StoredIntData i("i", 3, Store());
    i.Value = 8;
    EXPECT_EQ(Store().GetInt("i"), 3);
    i.SetValue(8);
    // SetValue compares with the value in memory and not with the store. Assigning Value directly
    // therefore hides the change, and the store keeps 3 until a different value such as 9 is set.
    EXPECT_EQ(Store().GetInt("i"), 3) << "8 is already the value in memory";
    i.SetValue(9);
    EXPECT_EQ(Store().GetInt("i"), 9);
    EXPECT_TRUE(i.HasValue());
    Store().DeleteKey("i");
    EXPECT_FALSE(i.HasValue());
}

TEST_F(StoredValues, BoolIsTrueOnlyForOne) {
    for (const auto& [stored, want] :
         std::vector<std::pair<int, bool>>{{1, true}, {0, false}, {2, false}, {-1, false}}) {
        Store().SetInt("b", stored);
        // The default is true, so a stored 2 or -1 that fell back on the default would be caught.
        StoredBoolData b("b", true, Store());
        EXPECT_EQ(b.Value, want) << "stored " << stored;
    }
    Store().SetInt("b", 2);
    StoredBoolData b("b", true, Store());
    // Value already reads false here. The write still happens because the stored number is
    // compared: 2 against 0.
    b.SetValue(false);
    EXPECT_EQ(Store().GetInt("b"), 0) << "2 differs from 0, so false is written";
}

TEST_F(StoredValues, LongParsesDecimalTextOrReadsZero) {
    struct Case {
        std::string text;
        int64_t want;
    };
    // The whole text must be one decimal number that fits 64 bits. Spaces around it and a single
    // plus sign are accepted; trailing letters, a fraction, two signs, or one more than the
    // largest value all give 0.
    const std::vector<Case> cases = {
        {"-5", -5},
        {"637000000000000000", 637000000000000000},
        {" 42 ", 42},
        {"+12", 12},
        {"9223372036854775807", INT64_MAX},
        {"-9223372036854775808", INT64_MIN},
        {"not a number", 0},
        {"", 0},
        {"12abc", 0},
        {"1.5", 0},
        {"9223372036854775808", 0},
        {"+-1", 0},
    };
    LogCapture log;
    for (const Case& c : cases) {
        Store().SetString("l", c.text);
        // The key exists, so the default 99 is not used even when its text cannot be read; that
        // gives 0.
        StoredLongData l("l", 99, Store());
        EXPECT_EQ(l.Value, c.want) << '"' << c.text << '"';
        EXPECT_EQ(Store().GetString("l"), c.text) << "reading never rewrites the text";
    }
    EXPECT_TRUE(log.Contains("\"not a number\""));

    int64_t out = 1;
    // A missing key counts as success and yields the default. Unreadable text returns false and
    // yields 0, so a caller can tell the two apart.
    EXPECT_TRUE(StoredLongData::_getLong(Store(), "missing", out, -1));
    EXPECT_EQ(out, -1);
    Store().SetString("bad", "x");
    EXPECT_FALSE(StoredLongData::_getLong(Store(), "bad", out, -1));
    EXPECT_EQ(out, 0);
    StoredLongData::_setLong(Store(), "bad", -77);
    EXPECT_EQ(Store().GetString("bad"), "-77");
}

TEST_F(StoredValues, WrongStoredTypeReadsZero) {
    // The text "12" looks like a number but is not converted for an int value, and the int 12 is
    // not converted for a long one. Both read 0 and are logged under their key.
    Store().SetString("i", "12");
    Store().SetInt("l", 12);
    LogCapture log;
    StoredIntData i("i", 3, Store());
    StoredLongData l("l", 3, Store());
    EXPECT_EQ(i.Value, 0);
    EXPECT_EQ(l.Value, 0);
    EXPECT_TRUE(log.Contains("\"i\""));
    EXPECT_TRUE(log.Contains("\"l\""));
}

TEST_F(StoredValues, ConvertorWritesOnlyOnInitAndRealChange) {
    auto mood = moodData(Store(), Mood::HAPPY);
    EXPECT_FALSE(Store().HasKey("mood")) << "construction alone keeps the arguments";
    mood.Init();
    EXPECT_EQ(mood.Value, Mood::HAPPY);
    EXPECT_EQ(Store().GetInt("mood"), 1);
    mood.SetValue(Mood::GRUMPY);
    EXPECT_EQ(Store().GetInt("mood"), 7);

    // The stored 7 wins over the CALM default handed to this second object.
    auto later = moodData(Store(), Mood::CALM);
    later.Init();
    EXPECT_EQ(later.Value, Mood::GRUMPY);
}

TEST_F(StoredValues, JsonRecordRoundTripsAndBadTextReadsNone) {
    {
        StoredJsonData<Progress> p("p", Store());
        p.Init();
        EXPECT_FALSE(p.Value.has_value());
        EXPECT_EQ(Store().GetString("p"), "null") << "a missing key is written as no record";
        // The quotes in the name must be escaped when written, or the text would not parse again.
        p.SetValue(Progress{12, "Ann \"the\" best"});
    }
    Reopen();
    {
        StoredJsonData<Progress> p("p", Store());
        p.Init();
        ASSERT_TRUE(p.Value.has_value());
        EXPECT_EQ(*p.Value, (Progress{12, "Ann \"the\" best"}));
        const uint64_t before = Store().StatementCount();
        // An equal record produces the same JSON text as the one stored, which is how the write is
        // saved.
        p.SetValue(Progress{12, "Ann \"the\" best"});
        EXPECT_EQ(Store().StatementCount(), before) << "same text, no write";
        p.SetValue(std::nullopt);
        EXPECT_EQ(Store().GetString("p"), "null");
    }
    LogCapture log;
    // In turn: an object cut short, a field of the wrong type, an array in place of an object, and
    // a proper "no record".
    for (const char* text : {"{\"level\": 3", "{\"level\": \"three\", \"name\": \"x\"}", "[1,2]", "null"}) {
        Store().SetString("p", text);
        StoredJsonData<Progress> p("p", Store());
        p.Init();
        EXPECT_FALSE(p.Value.has_value()) << text;
        EXPECT_EQ(Store().GetString("p"), text) << "reading never rewrites the text";
    }
    // Three lines for four texts, because "null" is a valid way of saying there is no record and
    // is not reported.
    EXPECT_EQ(log.Lines.size(), 3u);
}

// Numbers a damaged or foreign store may hold where the record keeps an integer: each must read
// as no record (never reach the library's cast), while numbers the fields can hold read as given.
TEST_F(StoredValues, JsonNumbersOutsideTheirFieldReadNone) {
    // Harmless values for the other fields. The whole number 2 is allowed for a double, 0.1 for a
    // float although it must be rounded, and the ticks need more than 32 bits.
    const std::string base = R"("ticks": 10000000000, "stars": 3, "ratio": 2, "speed": 0.1, "moves": [1, 2])";
    // Puts the member under test in front of the others to make a full object.
    auto with = [&](const std::string& member) { return "{" + member + ", " + base + "}"; };
    struct Case {
        std::string text;
        bool readable;
        const char* why; // fragment of the log line
    };
    // The way a number is written matters: 7e9 and 3.0 parse as floating point and are refused for
    // an int, even though 3.0 has no fraction. The integer 2147483648 is one above the largest
    // int, and 1e39 is beyond the range of a float. Array elements are named by index, so the 2.5
    // is reported as "moves[1]".
    const Case cases[] = {
        {with(R"("level": 7)"), true, ""},
        {with(R"("level": -2147483648)"), true, ""},
        {with(R"("level": 7e9)"), false, "\"level\" is 7000000000.0, not a whole number"},
        {with(R"("level": 10000000000)"), false, "\"level\" is 10000000000, which the record cannot hold"},
        {with(R"("level": 2147483648)"), false, "cannot hold"},
        {with(R"("level": 1.5)"), false, "\"level\" is 1.5, not a whole number"},
        {with(R"("level": 3.0)"), false, "not a whole number"},
        {with(R"("level": 1e300)"), false, "beyond any number stored"},
        {R"({"level": 1, "ticks": 1e19, "stars": 3, "ratio": 2, "speed": 0, "moves": []})", false,
         "\"ticks\""},
        {R"({"level": 1, "ticks": 5, "stars": 300, "ratio": 2, "speed": 0, "moves": []})", false,
         "\"stars\" is 300"},
        {R"({"level": 1, "ticks": 5, "stars": -1, "ratio": 2, "speed": 0, "moves": []})", false,
         "\"stars\" is -1"},
        {R"({"level": 1, "ticks": 5, "stars": 1, "ratio": 2, "speed": 1e39, "moves": []})", false,
         "\"speed\""},
        {R"({"level": 1, "ticks": 5, "stars": 1, "ratio": 2, "speed": 0, "moves": [1, 2.5]})", false,
         "\"moves[1]\" is 2.5"},
        {R"({"level": 1, "ticks": 5, "stars": 1, "ratio": 2, "speed": 0, "moves": [4e9]})", false,
         "\"moves[0]\""},
    };
    for (const Case& c : cases) {
        Store().SetString("t", c.text);
        // A new capture for each case, so the single line expected below belongs to that case.
        LogCapture log;
        StoredJsonData<Tally> t("t", Store());
        t.Init();
        EXPECT_EQ(t.Value.has_value(), c.readable) << c.text;
        EXPECT_EQ(Store().GetString("t"), c.text) << "reading never rewrites the text";
        if (c.readable) {
            EXPECT_TRUE(log.Lines.empty()) << c.text;
            continue;
        }
        ASSERT_EQ(log.Lines.size(), 1u) << c.text;
        // Checks the reason and not just the refusal, so a text turned down for the wrong field
        // would fail here.
        EXPECT_NE(log.Lines[0].find(c.why), std::string::npos) << log.Lines[0];
    }
    Store().SetString("t", with(R"("level": 12)"));
    StoredJsonData<Tally> t("t", Store());
    t.Init();
    ASSERT_TRUE(t.Value.has_value());
    EXPECT_EQ(t.Value->level, 12);
    EXPECT_EQ(t.Value->ticks, 10'000'000'000LL);
    EXPECT_EQ(t.Value->ratio, 2.0);
    // The stored 0.1 is a double, and narrowing it to float changes it slightly, hence the
    // comparison with a tolerance.
    EXPECT_FLOAT_EQ(t.Value->speed, 0.1f);
    EXPECT_EQ(t.Value->moves, (std::vector<int>{1, 2}));
}
