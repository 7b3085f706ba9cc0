/*
 * Checks how a theme file is read, by writing JSON into a temporary assets folder and loading it.
 * One large theme covers how templates, variants, "like" entries and colour references resolve
 * into finished looks. A table of faulty themes then checks that a load is refused with a message
 * naming the file and the entry, and that the theme loaded before stays in place. The last tests
 * cover the hex colour functions and the real assets folder given by the environment.
 */
#include "core/Theme.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include <unistd.h>

namespace Core {
namespace {

namespace fs = std::filesystem;

// An assets folder of its own per test, with one tiny SVG in it.
class ThemeFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and test name keep parallel runs apart. A parameterised test's name
        // contains a slash, which adds a folder level; create_directories makes the missing
        // parents.
        _dir = fs::temp_directory_path() /
               ("velbo-theme-" + std::to_string(::getpid()) + "-" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an earlier run with the same process id may have left; a folder that does
        // not exist is no error.
        fs::remove_all(_dir);
        fs::create_directories(_dir / "sprites");
        std::ofstream(_dir / "sprites" / "dot.svg") << "<svg xmlns='http://www.w3.org/2000/svg'/>";
    }
    void TearDown() override { fs::remove_all(_dir); }

    bool Load(Theme& theme, const std::string& text, std::string& error) {
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before the theme reads it.
        std::ofstream(_dir / "theme.json") << text;
        return theme.Load(_dir.string(), error);
    }
    std::string File() const { return (_dir / "theme.json").string(); }

    fs::path _dir;
};

TEST_F(ThemeFiles, TemplatesVariantsAndColourReferencesResolve) {
    Theme theme;
    std::string error;
    // The theme is built so that each value shows where it came from: RED changes only colours and
    // keeps the template's size, BIG changes only the size, and RED_BRICK borrows from a finished
    // variant while its base entry sets units and size.
    ASSERT_TRUE(Load(theme, R"({
      "colours": {"Brick.RED": "#cc0000", "Glass": "#ffffff80"},
      "durations": {"GoalCheck": 1.5},
      "templates": {"round": {"file": "sprites/dot.svg", "size": [1, 1.2], "pivot": [0.5, 0.6],
                              "colours": {"#a00001": "none", "#a00002": "#010203"}}},
      "sprites": {
        "Bricks": {"template": "round", "variants": {
          "RED": {"colours": {"#a00002": "$Brick.RED", "#a00003": "$Brick.RED+50", "#a00004": "$Brick.RED-50"}},
          "BIG": {"size": 2}}},
        "Panel": {"file": "sprites/dot.svg", "units": "pixels", "size": [200, 100], "slice": [10, 20, 30, 40]},
        "GoalIcon": {"units": "pixels", "size": 64, "variants": {"RED_BRICK": {"like": "Bricks.RED", "pivot": 0.5}}}
      },
      "particles": {"Spark": {"sprite": "Panel", "units": "pixels", "burst": 12, "lifetime": [0.2, 0.4], "size": 0.3,
                              "colours": ["$Brick.RED", "#00ff00"], "endColour": "$Glass", "shape": "circle",
                              "shapeSize": [0.5, 0], "gravity": 3}}
    })",
                     error))
        << error;

    // Names come back sorted, not in file order. An entry with variants is listed only as
    // entry.variant, so neither "Bricks" nor "GoalIcon" appears.
    EXPECT_EQ(theme.SpriteNames(),
              (std::vector<std::string>{"Bricks.BIG", "Bricks.RED", "GoalIcon.RED_BRICK", "Panel"}));
    // A suffix mixes the referenced colour with white (+) or black (-) by that percentage. For
    // #cc0000, +50 takes 204 halfway to 255 and 0 halfway to 255, giving e6 and 80; -50 halves 204
    // to 102, giving 66.
    const SpriteLook* red = theme.FindSprite("Bricks.RED");
    ASSERT_NE(red, nullptr);
    EXPECT_TRUE(fs::path(red->svgPath).is_absolute());
    EXPECT_TRUE(fs::exists(red->svgPath));
    EXPECT_EQ(red->size, (Vector2{1.f, 1.2f}));
    EXPECT_EQ(red->pivot, (Vector2{0.5f, 0.6f}));
    using Subs = std::vector<std::pair<std::string, std::string>>;
    // The variant's colours win over the template's, the template's others stay.
    EXPECT_EQ(
        red->substitutions,
        (Subs{{"#a00001", "none"}, {"#a00002", "#cc0000"}, {"#a00003", "#e68080"}, {"#a00004", "#660000"}}));
    const SpriteLook* big = theme.FindSprite("Bricks.BIG");
    // A single number sets both components, as the pivot of GoalIcon.RED_BRICK does too.
    EXPECT_EQ(big->size, (Vector2{2.f, 2.f}));
    EXPECT_EQ(big->substitutions, (Subs{{"#a00001", "none"}, {"#a00002", "#010203"}}));

    // "like" copies the file and colours of another sprite; the entry's own keys win.
    const SpriteLook* icon = theme.FindSprite("GoalIcon.RED_BRICK");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->svgPath, red->svgPath);
    EXPECT_EQ(icon->substitutions, red->substitutions);
    EXPECT_EQ(icon->units, SpriteUnits::PIXELS);
    EXPECT_EQ(icon->size, (Vector2{64.f, 64.f}));
    EXPECT_EQ(icon->pivot, (Vector2{0.5f, 0.5f}));

    const SpriteLook* panel = theme.FindSprite("Panel");
    EXPECT_EQ(panel->units, SpriteUnits::PIXELS);
    ASSERT_TRUE(panel->slice.has_value());
    // The slice list begins with the left border and ends with the top one.
    EXPECT_EQ(panel->slice->left, 10.f);
    EXPECT_EQ(panel->slice->top, 40.f);
    EXPECT_FALSE(red->slice.has_value());

    const ParticleLook* spark = theme.FindParticle("Spark");
    ASSERT_NE(spark, nullptr);
    EXPECT_EQ(spark->burst, 12);
    EXPECT_EQ(spark->units, SpriteUnits::PIXELS);
    EXPECT_EQ(spark->lifetimeMin, 0.2f);
    EXPECT_EQ(spark->lifetimeMax, 0.4f);
    // A range may be one number, which is then both minimum and maximum; lifetime gives the two
    // separately.
    EXPECT_EQ(spark->sizeMin, 0.3f);
    EXPECT_EQ(spark->sizeMax, 0.3f);
    EXPECT_EQ(spark->shape, EmitShape::CIRCLE);
    ASSERT_EQ(spark->startColours.size(), 2u);
    EXPECT_EQ(spark->startColours[0], theme.GetColour("Brick.RED", {}));
    // The end colour is a reference to "#ffffff80", whose last two digits are the alpha: 0x80 is
    // 128.
    EXPECT_NEAR(spark->endColour.a, 128 / 255.f, 1e-6);

    EXPECT_EQ(theme.GetDuration("GoalCheck", 0.f), 1.5f);
    // Lookups of unknown names return the caller's fallback, so a missing entry is not an error
    // here.
    EXPECT_EQ(theme.GetDuration("Missing", 0.25f), 0.25f);
    EXPECT_EQ(theme.GetColour("Missing", Color{0, 0, 1, 1}), (Color{0, 0, 1, 1}));
}

struct BadTheme {
    const char* label;
    const char* json;
    std::vector<const char*> mustName; // what the message must say besides the file
};

// GoogleTest finds this overload through the type's namespace and prints the label for a failing
// case instead of the struct's contents.
void PrintTo(const BadTheme& t, std::ostream* os) {
    *os << t.label;
}

class BadThemes : public ThemeFiles, public ::testing::WithParamInterface<BadTheme> {};

TEST_P(BadThemes, AreRefusedNamingTheFileAndTheEntryAndKeepThePreviousTheme) {
    Theme theme;
    std::string error;
    // A good theme comes first, so the refused load has something it could wrongly replace.
    ASSERT_TRUE(Load(theme, R"({"sprites": {"Keep": {"file": "sprites/dot.svg"}}})", error)) << error;

    error.clear();
    EXPECT_FALSE(Load(theme, GetParam().json, error));
    EXPECT_NE(error.find(File()), std::string::npos) << error;
    for (const char* part : GetParam().mustName)
        EXPECT_NE(error.find(part), std::string::npos) << "missing \"" << part << "\" in: " << error;
    // Keep must still be there and be the only sprite: a refused load may neither clear the old
    // theme nor leave part of the new one behind.
    EXPECT_NE(theme.FindSprite("Keep"), nullptr);
    EXPECT_EQ(theme.SpriteNames().size(), 1u);
}

// Short names are expected with their quotes, as "A" without them could match elsewhere in the
// message. BadJson has a trailing comma, ParticleBadRange has its minimum 0.5 above its maximum
// 0.1, and LikeOfALike shows that "like" reaches one level only: B may copy A, but C may not copy
// B. The labels become part of the test names, so they must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(
    Theme, BadThemes,
    ::testing::Values(
        BadTheme{"BadJson", R"({"sprites": {"A": {"file": "sprites/dot.svg"},}})", {"not valid JSON"}},
        BadTheme{
            "MissingFile", R"({"sprites": {"Box2": {"file": "sprites/box2.svg"}}})", {"Box2", "box2.svg"}},
        BadTheme{"NoFile", R"({"sprites": {"Box2": {"size": 1}}})", {"Box2", "file"}},
        BadTheme{"UnknownColour",
                 R"({"colours": {"Brick.RED": "#ff0000"},
                     "sprites": {"Bricks": {"file": "sprites/dot.svg",
                                            "variants": {"PINK": {"colours": {"#a00001": "$Brick.PINK+20"}}}}}})",
                 {"Bricks.PINK", "Brick.PINK"}},
        BadTheme{"ColourNotHex", R"({"colours": {"UI.Gold": "gold"}})", {"UI.Gold"}},
        BadTheme{"TemplateKeyNotHex",
                 R"({"sprites": {"A": {"file": "sprites/dot.svg", "colours": {"red": "#ff0000"}}}})",
                 {"\"A\"", "red"}},
        BadTheme{"UnknownTemplate", R"({"sprites": {"A": {"template": "crate"}}})", {"\"A\"", "crate"}},
        BadTheme{"BadUnits",
                 R"({"sprites": {"A": {"file": "sprites/dot.svg", "units": "inches"}}})",
                 {"\"A\"", "inches"}},
        BadTheme{"BadSlice",
                 R"({"sprites": {"A": {"file": "sprites/dot.svg", "slice": [1, 2]}}})",
                 {"\"A\"", "slice"}},
        BadTheme{"NegativeSize",
                 R"({"sprites": {"A": {"file": "sprites/dot.svg", "size": [1, -1]}}})",
                 {"\"A\"", "size"}},
        BadTheme{"ParticleUnknownSprite",
                 R"({"particles": {"Spark": {"sprite": "Particle.Nope"}}})",
                 {"Spark", "Particle.Nope"}},
        BadTheme{"ParticleBadUnits", R"({"particles": {"Spark": {"units": 3}}})", {"Spark", "units"}},
        BadTheme{"ParticleBadRange", R"({"particles": {"Spark": {"lifetime": [0.5, 0.1]}}})", {"Spark"}},
        BadTheme{"NegativeDuration", R"({"durations": {"Fade": -1}})", {"Fade"}},
        BadTheme{"LikeUnknown", R"({"sprites": {"Icon": {"like": "Bricks.PINK"}}})", {"Icon", "Bricks.PINK"}},
        BadTheme{"LikeOfALike",
                 R"({"sprites": {"A": {"file": "sprites/dot.svg"}, "B": {"like": "A"}, "C": {"like": "B"}}})",
                 {"\"C\"", "\"B\""}},
        BadTheme{"SectionNotObject", R"({"sprites": []})", {"sprites"}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(ThemeFiles, AMissingThemeFileIsAnError) {
    Theme theme;
    std::string error;
    // The folder does not exist at all; the message must still name the file that was looked for.
    EXPECT_FALSE(theme.Load((_dir / "nowhere").string(), error));
    EXPECT_NE(error.find("theme.json"), std::string::npos) << error;
    EXPECT_FALSE(theme.Loaded());
}

TEST(HexColour, ParsesTheThreeFormsAndRefusesTheRest) {
    EXPECT_EQ(ParseHexColour("#fff"), (Color{1, 1, 1, 1}));
    EXPECT_EQ(ParseHexColour("#FF0000"), (Color{1, 0, 0, 1}));
    EXPECT_EQ(ParseHexColour("#00ff0000"), (Color{0, 1, 0, 0}));
    // Refused are a missing #, digits that are not hex, and lengths other than 3, 6 or 8, such as
    // 4 and 7.
    for (const char* bad : {"", "#", "ff0000", "#ff00", "#gg0000", "#ff00000"})
        EXPECT_FALSE(ParseHexColour(bad).has_value()) << bad;
    EXPECT_EQ(ToHexColour(*ParseHexColour("#1289ee")), "#1289ee");
    // Components are clamped before conversion, so 2 becomes ff and -1 becomes 00. A half is
    // 127.5, rounded up to 128, or 80. An opaque colour is written without alpha digits.
    EXPECT_EQ(ToHexColour(Color{2.f, -1.f, 0.5f, 1.f}), "#ff0080");
}

TEST(ShippedTheme, Loads) {
    const char* assets = std::getenv("VELBO_ASSETS_DIR");
    // Stops the test when the variable is unset, since a null pointer must not be turned into the
    // string that Load takes.
    ASSERT_NE(assets, nullptr);
    Theme theme;
    std::string error;
    ASSERT_TRUE(theme.Load(assets, error)) << error;
    EXPECT_FALSE(theme.SpriteNames().empty());
    EXPECT_FALSE(theme.ParticleNames().empty());
}

} // namespace
} // namespace Core
