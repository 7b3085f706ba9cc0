// A player's tour of the whole game through the window program and the scripted input, at a phone
// shape and a desktop shape: the map, the daily bonus, both chests, the pre-level popup with a
// boost bought on the spot, a level won (rate-us, the won popup, the stars flying, the streak
// popup), the settings, a level lost (Play On twice, the streak warning, the retry popup), and a
// second run over the same data. Every step leaves a screenshot under build/screenshots/tour/ and
// a dump of what is on screen, which the test reads back as the player would.
//
// The player arrives mid-game: level 50 opened, a streak at stage 1, 27 stars towards the star
// chest, the level chest due, a daily bonus waiting and no colour balls, written into the store
// before the first start. (About 2,500 fixed frames drawn per shape: the longest window test for
// a reason; the two shapes run as two tests side by side.)
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "apps/game/tests/GameProcess.h"
#include "economy/RoyalBlastFeature.h"
#include "storage/PreferenceStore.h"
#include "storage/UserData.h"
#include "storage/VBStorage.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using Velbo::VBStorage;
using Velbo::Data::UserData;

const std::string MAP = "main_scene/MapScreen/Map", POP = "main_scene/Popups/Popups",
                  HUD = "GameScreenUI/HUD";
// The banner that brings the streak's free boosts at a level's start.
const std::string PILLOW = "GameScreen/GameLayout/Mid/BoardContainer/Board/RoyalBlastPillow";

// What one dump-scene printed: the active nodes.
struct Seen {
    std::vector<json> nodes;
    const json* Find(const std::string& path) const {
        for (const json& n : nodes)
            if (n.value("path", "") == path) return &n;
        return nullptr;
    }
    bool Shows(const std::string& path) const { return Find(path) != nullptr; }
    // The node is drawn whole inside a window of that size (its rectangle, top-left origin).
    ::testing::AssertionResult Inside(const std::string& path, float width, float height) const {
        const json* n = Find(path);
        if (!n || !(*n)["rect"].is_array())
            return ::testing::AssertionFailure() << path << " is not on screen";
        const json& r = (*n)["rect"];
        const float x = r[0], y = r[1], w = r[2], h = r[3];
        if (x >= -0.5f && y >= -0.5f && x + w <= width + 0.5f && y + h <= height + 0.5f)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << path << " at " << r.dump() << " leaves the " << width << " x " << height << " window";
    }
    // The node's text; "<absent>" when it is not on screen.
    std::string Text(const std::string& path) const {
        const json* n = Find(path);
        return n ? n->value("text", "") : "<absent>";
    }
};

// The dumps of a run by the name echoed before each ("@name"), and the summary line at its end.
struct RunOutput {
    std::map<std::string, Seen> dumps;
    json summary;
};

// The run's output without its dumps, for failure messages.
std::string Brief(const std::string& out) {
    std::istringstream in(out);
    std::string kept;
    for (std::string line; std::getline(in, line);)
        if (line.rfind("{\"path\"", 0) != 0 && line.rfind('@', 0) != 0) kept += line + "\n";
    return kept;
}

RunOutput Parse(const std::string& out) {
    RunOutput r;
    std::istringstream in(out);
    Seen* current = nullptr;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind('@', 0) == 0) {
            current = &r.dumps[line.substr(1)];
            continue;
        }
        if (line.empty() || line.front() != '{') continue;
        json j = json::parse(line, nullptr, false);
        if (j.is_discarded()) continue;
        if (j.contains("path")) {
            if (current) current->nodes.push_back(std::move(j));
        } else if (j.contains("screen")) {
            r.summary = std::move(j);
        }
    }
    return r;
}

// A script written as it goes, with the screenshots it asks for.
class Script {
  public:
    // Screenshots are numbered in the order taken, from `first` on.
    explicit Script(fs::path shots, size_t first = 1) : _shots(std::move(shots)), _first(first) {}
    Script& operator<<(const std::string& line) {
        _text << line << '\n';
        return *this;
    }
    void Shot(const std::string& what) {
        char number[8];
        std::snprintf(number, sizeof number, "%02zu-", _first + _names.size());
        const std::string name = number + what + ".png";
        fs::remove(_shots / name);
        _names.push_back(name);
        _text << "screenshot " << (_shots / name).string() << '\n';
    }
    void Dump(const std::string& mark) { _text << "echo @" << mark << "\ndump-scene\n"; }
    // A picture of the step and what it shows, under one name.
    void Look(const std::string& what) {
        Shot(what);
        Dump(what);
    }
    // The eight hidden presses that open (or close) the game screen's developer panel.
    void TestPanelCode(const std::string& code) {
        for (const char c : code)
            _text << "tap-node " << HUD << "/TestPress" << c << '\n';
    }
    void Write(const fs::path& file) const { std::ofstream(file) << _text.str(); }
    const std::vector<std::string>& Shots() const { return _names; }

  private:
    fs::path _shots;
    size_t _first;
    std::ostringstream _text;
    std::vector<std::string> _names;
};

struct Shape {
    const char* name;
    const char* size;
};
void PrintTo(const Shape& shape, std::ostream* os) {
    *os << shape.name << " " << shape.size;
}

class TourWindow : public ::testing::TestWithParam<Shape> {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("velbo-tour-" + std::string(GetParam().name) + "-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
        shots = fs::path(VELBO_SCREENSHOT_DIR) / "tour" / GetParam().name;
        fs::remove_all(shots); // only this run's steps, in their order
        fs::create_directories(shots);
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path StoreFile() const {
        return dir / "data" / Velbo::Storage::PreferenceStore::DefaultFile().filename();
    }
    // A player well into the game; the daily bonus last taken two days ago.
    void SeedPlayer() const {
        Velbo::Storage::PreferenceStore store(StoreFile());
        store.SetInt(VBStorage::KEY_OPENED_LEVEL, 50);
        store.SetInt(UserData::KEY_COINS, 1000);
        store.SetInt(VBStorage::KEY_STARS_REACHED, 27);
        store.SetInt(VBStorage::KEY_NEXT_LEVEL_REACHED, 50);
        store.SetInt(Velbo::RoyalBlastFeature::KEY_STAGE, 1);
        store.SetInt("_cgs_SU_BST_COLORFULL", 0);
        const auto now = std::chrono::system_clock::now().time_since_epoch();
        // 100 ns ticks since 0001-01-01: the Unix epoch is 62135596800 s after it.
        const long long ticks =
            (std::chrono::duration_cast<std::chrono::seconds>(now).count() + 62135596800LL - 2 * 86400) *
            10000000LL;
        store.SetString(UserData::KEY_DAILY_BONUS_LAST_COLLECTED, std::to_string(ticks));
    }
    static std::string PanelCode() {
        std::ifstream f(GameTest::GameProcess::Assets() + "/settings.json");
        const json j = json::parse(f, nullptr, false);
        return j.is_object() ? j.value("game_test_panel_code", "") : "";
    }

    fs::path dir, shots;
};

TEST_P(TourWindow, APlayerTourOfTheGameShowsEveryStepAndASecondRunKeepsTheProgress) {
    SeedPlayer();
    const std::string code = PanelCode();
    ASSERT_EQ(code.size(), 8u) << "the game screen's test panel code in settings.json";

    Script s(shots);
    // Boot, then the map.
    s << "wait-frames 3";
    s.Shot("boot");
    s << "expect-node " + MAP + "/BottomBar/PlayButton 5"
      << "wait 1.5";
    s.Look("map");
    // The daily bonus: the popup, the claim, the coins flying to the wallet.
    s << "tap-node " + MAP + "/TopBar/DailyBonusBtn"
      << "expect-node " + POP + "/DailyBonus 2"
      << "wait 1.2";
    s.Look("daily-bonus");
    s << "tap-node " + POP + "/DailyBonus/PopupContainer/Claim"
      << "wait 0.6";
    s.Shot("daily-coins-flying");
    s << "wait 2";
    s.Dump("after-daily-bonus");
    // Play: a rocket ticked, a colour ball bought on the spot.
    s << "tap-node " + MAP + "/BottomBar/PlayButton"
      << "expect-node " + POP + "/StartGame 2"
      << "wait 1.2";
    s.Look("pre-level");
    s << "tap-node " + POP + "/StartGame/PopupContainer/RocketBoost"
      << "wait 0.2"
      << "tap-node " + POP + "/StartGame/PopupContainer/ColorballBoost"
      << "expect-node " + POP + "/BuyGood 2"
      << "wait 1.2";
    s.Look("buy-good");
    s << "tap-node " + POP + "/BuyGood/PopupContainer/Buy"
      << "wait 1.5";
    s.Look("boosts-chosen");
    // Level 50 with the boosts and the streak's rocket and bomb; won from the test panel.
    s << "tap-node " + POP + "/StartGame/PopupContainer/Go"
      << "expect-node main_scene/Game 5"
      << "wait 0.6";
    s.Shot("level-start");
    // Play starts once the streak's banner has brought its boosts and gone.
    s << "expect-gone " + PILLOW + " 10"
      << "wait 0.5";
    s.Dump("level");
    s.TestPanelCode(code);
    s << "tap-node " + HUD + "/TestPanel/TakeMoves"
      << "tap-node " + HUD + "/TestPanel/Win";
    s.TestPanelCode(code);
    // The moves left turn into rockets, then the fireworks.
    s << "wait 1";
    s.Shot("moves-into-rockets");
    // At the height of the show: three bursts out, the last rockets rising.
    s << "expect-node " + HUD + "/Fireworks 10"
      << "wait 1.6";
    s.Shot("fireworks");
    // Past level 20 a win asks for a rating first; "later" here (rating would open a browser).
    s << "expect-node " + POP + "/RateUs 30"
      << "wait 1.2";
    s.Shot("rate-us");
    s << "tap-node " + POP + "/RateUs/PopupContainer/Close"
      << "expect-node " + POP + "/LevelWon 10"
      << "wait 1.5";
    s.Look("level-won");
    s << "tap-node " + POP + "/LevelWon/PopupContainer/Next"
      << "expect-node " + MAP + " 5"
      << "wait 1";
    s.Shot("stars-flying");
    s << "expect-node " + POP + "/RoyalBalast 6"
      << "wait 1.5";
    s.Look("streak");
    s << "tap-node " + POP + "/RoyalBalast/PopupContainer/Continue"
      << "wait 2";
    s.Look("map-after-win");
    // Both chests, each shot closed, open and with its gifts flying: first the star chest the
    // three stars filled, then the level chest, due since level 50 (opened after the purchase:
    // chest prizes are drawn at random).
    for (const std::string chest : {"star-chest", "level-chest"}) {
        s << "tap-node " + MAP + "/Chests/" + (chest == "star-chest" ? "StarChestButton" : "LevelReachedBtn")
          << "expect-node " + POP + "/ChestBonus 2"
          << "wait 1";
        s.Shot(chest);
        s << "tap-node " + POP + "/ChestBonus/PopupContainer/PlayButton"
          << "wait 1.5";
        s.Look(chest + "-open");
        s << "tap-node " + POP + "/ChestBonus/PopupContainer/PlayButton"
          << "wait 0.4";
        s.Shot(chest + "-gifts-flying");
        s << "wait 2.6";
        s.Dump("after-" + chest);
    }
    // Level 51 at stage 2: the settings, both sounds off, back to the level with the back key.
    s << "tap-node " + MAP + "/BottomBar/PlayButton"
      << "expect-node " + POP + "/StartGame 2"
      << "wait 1.2";
    s.Look("pre-level-streak");
    s << "tap-node " + POP + "/StartGame/PopupContainer/Go"
      << "expect-node main_scene/Game 5"
      << "expect-node " + PILLOW + " 3"
      << "expect-gone " + PILLOW + " 10"
      << "wait 0.5"
      << "key escape"
      << "expect-node " + POP + "/GameSettings 2"
      << "wait 1.2";
    s.Shot("settings");
    s << "tap-node " + POP + "/GameSettings/PopupContainer/Sfx"
      << "tap-node " + POP + "/GameSettings/PopupContainer/Music"
      << "wait 0.1";
    s.Look("settings-muted");
    s << "key escape"
      << "wait 0.5";
    s.Dump("after-settings");
    // Lost: three moves left, the bot plays them; Play On once, lost again, then given up.
    s.TestPanelCode(code);
    s << "tap-node " + HUD + "/TestPanel/TakeMoves";
    s.TestPanelCode(code);
    s << "autoplay greedy"
      << "expect-node " + POP + "/LevelLose 30"
      << "autoplay off"
      << "wait 1.2";
    s.Look("out-of-moves");
    s << "tap-node " + POP + "/LevelLose/ShowBoard"
      << "wait 0.3";
    s.Look("looking-at-the-board");
    s << "tap-node " + POP + "/LevelLose/ReturnToPopup"
      << "wait 0.3"
      << "tap-node " + POP + "/LevelLose/PopupContainer/Plus5Moves/PlayOn"
      << "wait 0.5";
    s.Dump("played-on");
    s << "autoplay greedy"
      << "expect-node " + POP + "/LevelLose 60"
      << "autoplay off"
      << "wait 1.2";
    s.Dump("out-of-moves-again");
    s << "key escape"
      << "wait 0.3";
    s.Shot("give-up-ends-the-streak");
    s.Dump("give-up");
    s << "tap-node " + POP + "/LevelLose/PopupContainer/Ays/GiveUp"
      << "expect-node " + POP + "/StartGame 3"
      << "wait 1.2";
    s.Look("retry");
    s << "tap-node " + POP + "/StartGame/PopupContainer/Close"
      << "expect-node " + MAP + " 3"
      << "wait 1.5";
    s.Look("map-after-loss");
    s << "quit";
    s.Write(dir / "tour.txt");

    GameTest::GameProcess game(dir / "data", dir / "out.txt");
    ASSERT_TRUE(game.Run(
        {"--size", GetParam().size, "--seed", "5", "--input-script", (dir / "tour.txt").string()}, 300))
        << Brief(game.Output());
    const std::string out = game.Output();
    const RunOutput run = Parse(out);
    for (const std::string& name : s.Shots())
        EXPECT_TRUE(fs::exists(shots / name) && fs::file_size(shots / name) > 10000) << name;
    auto seen = [&](const std::string& mark) -> const Seen& {
        static const Seen none;
        const auto it = run.dumps.find(mark);
        EXPECT_NE(it, run.dumps.end()) << "no dump \"" << mark << "\"\n" << Brief(out);
        return it == run.dumps.end() ? none : it->second;
    };

    {
        SCOPED_TRACE("the map as the player arrives");
        const Seen& m = seen("map");
        EXPECT_EQ(m.Text(MAP + "/BottomBar/PlayButton/Label"), "Level 50");
        EXPECT_EQ(m.Text(MAP + "/TopBar/Wallet/Coins"), "1000");
        EXPECT_EQ(m.Text(MAP + "/Chests/StarChestButton/OnProgress/Slider/Progress"), "27/30");
        EXPECT_EQ(m.Text(MAP + "/Chests/LevelReachedBtn/CanCollect/OpenText"), "Open!");
        EXPECT_TRUE(m.Shows(MAP + "/BottomBar/PlayButton/RBStage1"))
            << "the streak's stage on the play button";
        EXPECT_FALSE(m.Shows(MAP + "/TopBar/DailyBonusBtn/TimerContainer")) << "a bonus is waiting";
    }
    {
        SCOPED_TRACE("the daily bonus");
        const Seen& d = seen("daily-bonus");
        EXPECT_EQ(d.Text(POP + "/DailyBonus/PopupContainer/Day1/Title"), "Today!");
        EXPECT_EQ(d.Text(POP + "/DailyBonus/PopupContainer/Day2/Title"), "Day 2");
        EXPECT_TRUE(d.Shows(POP + "/DailyBonus/PopupContainer/Claim"));
        const Seen& after = seen("after-daily-bonus");
        EXPECT_FALSE(after.Shows(POP + "/DailyBonus"));
        EXPECT_EQ(after.Text(MAP + "/TopBar/Wallet/Coins"), "1005") << "day 1 gives 5 coins";
        EXPECT_TRUE(after.Shows(MAP + "/TopBar/DailyBonusBtn/TimerContainer"))
            << "the next one is a day away";
    }
    {
        SCOPED_TRACE("the chests");
        for (const std::string chest : {"star-chest", "level-chest"}) {
            const Seen& open = seen(chest + "-open");
            EXPECT_EQ(open.Text(POP + "/ChestBonus/PopupContainer/PlayButton/Label"), "Collect") << chest;
            for (const char* slot : {"Gift1", "Gift2"})
                EXPECT_EQ(open.Text(POP + "/ChestBonus/PopupContainer/" + slot + "/Text").rfind('X', 0), 0u)
                    << chest << " " << slot;
        }
        const Seen& after = seen("after-level-chest");
        EXPECT_FALSE(after.Shows(POP + "/ChestBonus"));
        EXPECT_EQ(after.Text(MAP + "/Chests/LevelReachedBtn/OnProgress/LevelText/Text"), "Reached\nLevel 60");
    }
    {
        SCOPED_TRACE("the pre-level popup and the buy-good popup");
        const Seen& p = seen("pre-level");
        EXPECT_EQ(p.Text(POP + "/StartGame/PopupContainer/Title"), "Level 50");
        EXPECT_EQ(p.Text(POP + "/StartGame/PopupContainer/Go/Label"), "Play On");
        EXPECT_TRUE(p.Shows(POP + "/StartGame/PopupContainer/Crown1")) << "the streak's crown";
        EXPECT_FALSE(p.Shows(POP + "/StartGame/PopupContainer/Crown2"));
        EXPECT_EQ(p.Text(POP + "/StartGame/PopupContainer/ColorballBoost/CountBadge/Count"), "+");
        const Seen& b = seen("buy-good");
        EXPECT_EQ(b.Text(POP + "/BuyGood/PopupContainer/Title"), "Color Ball");
        EXPECT_EQ(b.Text(POP + "/BuyGood/PopupContainer/Buy/Price"), "200");
        const Seen& chosen = seen("boosts-chosen");
        EXPECT_FALSE(chosen.Shows(POP + "/BuyGood"));
        EXPECT_TRUE(chosen.Shows(POP + "/StartGame/PopupContainer/RocketBoost/Tick"));
        EXPECT_TRUE(chosen.Shows(POP + "/StartGame/PopupContainer/ColorballBoost/Tick"))
            << "bought and ticked";
        EXPECT_FALSE(chosen.Shows(POP + "/StartGame/PopupContainer/BombBoost/Tick"));
    }
    {
        SCOPED_TRACE("the level won");
        const Seen& level = seen("level");
        EXPECT_EQ(level.Text(HUD + "/TxtLevel"), "Level 50");
        // The pre-level popup named the goals the level then asks for.
        const json* hudGoal = level.Find(HUD + "/Goals/Goal/Img");
        const json* shownGoal = seen("pre-level").Find(POP + "/StartGame/PopupContainer/Goals/Goal1");
        ASSERT_TRUE(hudGoal && shownGoal);
        EXPECT_EQ(shownGoal->value("sprite", ""), hudGoal->value("sprite", "?"));
        EXPECT_EQ(seen("pre-level").Text(POP + "/StartGame/PopupContainer/Goals/Goal1/Count"),
                  level.Text(HUD + "/Goals/Goal/Txt"));
        const Seen& w = seen("level-won");
        EXPECT_EQ(w.Text(POP + "/LevelWon/PopupContainer/Title"), "Level 50");
        for (const char* star : {"Star1", "Star2", "Star3"})
            EXPECT_TRUE(w.Shows(POP + "/LevelWon/PopupContainer/" + std::string(star))) << star;
        const Seen& streak = seen("streak");
        EXPECT_EQ(streak.Text(POP + "/RoyalBalast/PopupContainer/StageText"), "Stage 2 of 3 reached!");
        const Seen& m = seen("map-after-win");
        EXPECT_EQ(m.Text(MAP + "/BottomBar/PlayButton/Label"), "Level 51");
        EXPECT_TRUE(m.Shows(MAP + "/BottomBar/PlayButton/RBStage2"));
        EXPECT_EQ(m.Text(MAP + "/Chests/StarChestButton/CanCollect/OpenText"), "Open!")
            << "27 stars and three more fill the star chest";
        EXPECT_EQ(seen("after-star-chest").Text(MAP + "/Chests/StarChestButton/OnProgress/Slider/Progress"),
                  "0/30");
        EXPECT_TRUE(seen("pre-level-streak").Shows(POP + "/StartGame/PopupContainer/Crown2"));
    }
    {
        SCOPED_TRACE("the settings");
        const Seen& st = seen("settings-muted");
        EXPECT_TRUE(st.Shows(POP + "/GameSettings/PopupContainer/Sfx/NoSfx"));
        EXPECT_TRUE(st.Shows(POP + "/GameSettings/PopupContainer/Music/NoBGMusic"));
        EXPECT_FALSE(seen("after-settings").Shows(POP + "/GameSettings")) << "the back key goes back to play";
    }
    {
        SCOPED_TRACE("the level lost");
        const Seen& lose = seen("out-of-moves");
        EXPECT_EQ(lose.Text(POP + "/LevelLose/PopupContainer/Plus5Moves/PlayOn/Price"), "100");
        EXPECT_EQ(lose.Text(POP + "/LevelLose/TapHere"), "Tap Here\nTo See The Board");
        const Seen& board = seen("looking-at-the-board");
        EXPECT_FALSE(board.Shows(POP + "/LevelLose/PopupContainer"));
        EXPECT_EQ(board.Text(POP + "/LevelLose/TapHere"), "Tap To Return");
        EXPECT_EQ(seen("played-on").Text(HUD + "/TxtMoves"), "5");
        EXPECT_EQ(seen("out-of-moves-again").Text(POP + "/LevelLose/PopupContainer/Plus5Moves/PlayOn/Price"),
                  "200");
        const Seen& ays = seen("give-up");
        EXPECT_TRUE(ays.Shows(POP + "/LevelLose/PopupContainer/Ays/Crown2")) << "the stage about to be lost";
        EXPECT_EQ(ays.Text(POP + "/LevelLose/PopupContainer/Ays/PlayOn/Price"), "200");
        const Seen& retry = seen("retry");
        EXPECT_EQ(retry.Text(POP + "/StartGame/PopupContainer/Go/Label"), "Try Again");
        EXPECT_FALSE(retry.Shows(POP + "/StartGame/PopupContainer/Crown2")) << "the streak is gone";
        const Seen& m = seen("map-after-loss");
        EXPECT_EQ(m.Text(MAP + "/BottomBar/PlayButton/Label"), "Level 51");
        EXPECT_FALSE(m.Shows(MAP + "/BottomBar/PlayButton/RBStage2"));
    }
    {
        SCOPED_TRACE("every popup whole on the screen");
        float w = 0, h = 0;
        ASSERT_EQ(std::sscanf(GetParam().size, "%fx%f", &w, &h), 2);
        struct Whole {
            const char* dump;
            std::string path;
        };
        for (const Whole& c : {
                 Whole{"daily-bonus", POP + "/DailyBonus/PopupContainer"},
                 Whole{"daily-bonus", POP + "/DailyBonus/PopupContainer/Ribbon"},
                 Whole{"daily-bonus", POP + "/DailyBonus/PopupContainer/Claim"},
                 Whole{"pre-level", POP + "/StartGame/PopupContainer"},
                 Whole{"pre-level", POP + "/StartGame/PopupContainer/Ribbon"},
                 Whole{"buy-good", POP + "/BuyGood/PopupContainer"},
                 Whole{"level-won", POP + "/LevelWon/PopupContainer"},
                 Whole{"streak", POP + "/RoyalBalast/PopupContainer"},
                 Whole{"star-chest-open", POP + "/ChestBonus/PopupContainer/Gift1"},
                 Whole{"star-chest-open", POP + "/ChestBonus/PopupContainer/PlayButton"},
                 Whole{"settings-muted", POP + "/GameSettings/PopupContainer"},
                 Whole{"out-of-moves", POP + "/LevelLose/PopupContainer"},
                 Whole{"out-of-moves", POP + "/LevelLose/TapHere"},
                 Whole{"give-up", POP + "/LevelLose/PopupContainer/Ays/GiveUp"},
             })
            EXPECT_TRUE(seen(c.dump).Inside(c.path, w, h)) << c.dump;
    }
    ASSERT_TRUE(run.summary.is_object()) << out;
    EXPECT_EQ(run.summary["screen"], "map");
    EXPECT_EQ(run.summary["opened_level"], 51);
    EXPECT_EQ(run.summary["levels_ended"], 2);
    const int coins = run.summary.value("coins", -1);
    EXPECT_EQ(seen("map-after-loss").Text(MAP + "/TopBar/Wallet/Coins"), std::to_string(coins))
        << "the wallet shows the balance";

    // Quit and start again: the map at level 51 with the same coins; the store holds the rest.
    Script again(shots, s.Shots().size() + 1);
    again << "expect-node " + MAP + "/BottomBar/PlayButton 5"
          << "wait 1";
    again.Look("second-run");
    again << "quit";
    again.Write(dir / "again.txt");
    ASSERT_TRUE(game.Run({"--size", GetParam().size, "--input-script", (dir / "again.txt").string()}, 60))
        << Brief(game.Output());
    const RunOutput second = Parse(game.Output());
    const Seen& m = second.dumps.count("second-run") ? second.dumps.at("second-run") : Seen{};
    EXPECT_EQ(m.Text(MAP + "/BottomBar/PlayButton/Label"), "Level 51");
    EXPECT_EQ(m.Text(MAP + "/TopBar/Wallet/Coins"), std::to_string(coins));
    EXPECT_EQ(m.Text(MAP + "/Chests/StarChestButton/OnProgress/Slider/Progress"), "0/30");
    EXPECT_TRUE(m.Shows(MAP + "/TopBar/DailyBonusBtn/TimerContainer")) << "the bonus stays taken";
    Velbo::Storage::PreferenceStore store(StoreFile());
    EXPECT_EQ(store.GetInt(VBStorage::KEY_OPENED_LEVEL), 51);
    EXPECT_EQ(store.GetInt(UserData::KEY_COINS), coins);
    EXPECT_EQ(store.GetInt(VBStorage::KEY_STARS_REACHED), 0);
    EXPECT_EQ(store.GetInt(VBStorage::KEY_NEXT_LEVEL_REACHED), 60);
    EXPECT_EQ(store.GetInt(Velbo::RoyalBlastFeature::KEY_STAGE), 0) << "the loss ended the streak";
    EXPECT_EQ(store.GetInt(VBStorage::KEY_SFX_MUTED), 1);
    EXPECT_EQ(store.GetInt(VBStorage::KEY_BG_MUSIC_MUTED), 1);
    EXPECT_EQ(store.GetInt(UserData::KEY_DAILY_BONUS_DAY), 1);
}

INSTANTIATE_TEST_SUITE_P(Shapes, TourWindow,
                         ::testing::Values(Shape{"phone", "540x960"}, Shape{"desktop", "1280x800"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
