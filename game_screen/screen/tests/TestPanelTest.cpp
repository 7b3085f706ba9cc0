// The developer test panel on the headless screen: the code on the hidden buttons shows and hides
// it, its buttons win, take moves, run and stop random taps and send a test crash report, and no
// press on it reaches the board.
#include <gtest/gtest.h>

#include <string>

#include "core/Node.h"
#include "core/widgets/Graphic.h"
#include "game_screen/screen/TestPanelScene.h"
#include "game_screen/screen/tests/GameScreenFixture.h"
#include "level/AppSettings.h"
#include "services/tests/AnalyticsRecorder.h"

namespace Velbo {
namespace {

using ScreenTests::MakeLevel;

class TestPanelTest : public ScreenTests::GameScreenFixture {
  protected:
    // Paths are taken below the HUD node, so "TestPanel/Win" means "HUD/TestPanel/Win" from the
    // screen root.
    Core::Node& Node(const std::string& path) {
        Core::Node* n = screen->Root().Find("HUD/" + path);
        EXPECT_NE(n, nullptr) << path;
        return *n;
    }
    // One click per character: '1' presses TestPress1 and any other character presses TestPress2,
    // so a code string is also the order of the presses.
    void Enter(const std::string& presses) {
        for (const char c : presses)
            Click(Node(c == '1' ? "TestPress1" : "TestPress2"));
    }
    // An absent setting reads as an empty string, which then fails the length check instead of
    // throwing.
    std::string Code() const { return AppSettings::Instance().Find(TEST_PANEL_CODE_SETTING).value_or(""); }
    // The rows are identical, so each colour stands in columns and a tappable group is at hand.
    // With just two reds a row, the goal of 80 keeps a few taps from ending the level.
    void StartLevel(int moves) {
        Start(MakeLevel(std::vector<std::string>(BOARD_WIDTH, "RRBYBYBYB"), moves, {{EGOAL::RED_BRICK, 80}}));
    }

    Analytics::Test::Recorder rec;
    // Declared after rec because it holds its address: members go in reverse order, so the sink is
    // gone before the recorder it points to.
    Analytics::ScopedSink sink{&rec};
};

TEST_F(TestPanelTest, TheShippedCodeIsAValidCodeAndTheScreenHasIt) {
    const std::string code = Code();
    ASSERT_EQ(code.size(), 8u);
    EXPECT_EQ(code.find_first_not_of("12"), std::string::npos) << code;
    // The tests below enter PASS, so this ties what they press to the stored setting.
    EXPECT_EQ(Game().PASS, code);
}

TEST_F(TestPanelTest, TheCodeTwiceShowsThenHidesThePanelAndWrongPressesStartAgain) {
    StartLevel(10);
    const std::string code = Game().PASS;
    ASSERT_FALSE(Game().TestPanelShown());
    Enter(code);
    EXPECT_TRUE(Game().TestPanelShown());
    EXPECT_TRUE(Node("TestPanel").activeSelf());
    Enter(code);
    EXPECT_FALSE(Game().TestPanelShown());

    // A wrong full-length path is dropped, so the code right after it still opens the panel.
    std::string wrong = code;
    // Flips the fourth press and keeps the length: "12121212" would become "12111212".
    wrong[3] = wrong[3] == '1' ? '2' : '1';
    Enter(wrong);
    EXPECT_FALSE(Game().TestPanelShown());
    Enter(code);
    EXPECT_TRUE(Game().TestPanelShown());
    EXPECT_TRUE(Game().Taps().empty()) << "presses on the hidden buttons are no board taps";
}

TEST_F(TestPanelTest, WithoutACodeNoPressesOpenThePanel) {
    // Cleared before the level starts. The strings below try single presses as well as runs of
    // eight, the length of a real code, and all 26 presses go into the same level.
    Game().PASS.clear();
    StartLevel(10);
    for (const char* presses : {"1", "2", "11111111", "22222222", "12121212"}) {
        Enter(presses);
        EXPECT_FALSE(Game().TestPanelShown()) << presses;
    }
}

TEST_F(TestPanelTest, TakeMovesLeavesThreeAndWinEndsTheLevelWithTheWonFlow) {
    struct Case {
        int moves;
        int left;
    };
    // The button cuts the moves down to three and does not raise a lower count: 10 becomes 3, 3
    // stays 3 and 2 stays 2.
    for (const Case c : {Case{10, 3}, Case{3, 3}, Case{2, 2}}) {
        SCOPED_TRACE(c.moves);
        StartLevel(c.moves);
        Enter(Game().PASS);
        Click(Node("TestPanel/TakeMoves"));
        EXPECT_EQ(Game().Rules().MovesLeft(), c.left);
        EXPECT_EQ(screen->Root().Find("HUD/TxtMoves")->GetComponent<Core::Text>()->text,
                  std::to_string(c.left));
        Enter(Game().PASS); // shut again for the next level
        Game().AfterExit();
    }

    // The levels above were left through AfterExit; emptying the list makes its first entry the
    // end of the level won below.
    ends.clear();
    StartLevel(10);
    Enter(Game().PASS);
    Click(Node("TestPanel/Win"));
    EXPECT_TRUE(Game().IsOver());
    // The rules know the result right after the click, but the entry in ends comes later, when the
    // won flow is through.
    EXPECT_EQ(Game().Result(), MBGame::Outcome::WON);
    ASSERT_TRUE(RunUntil([&] { return !ends.empty(); }, 1800)) << "the won flow runs to its end";
    EXPECT_EQ(ends.front(), MBGame::Outcome::WON);
    EXPECT_TRUE(Game().Taps().empty()) << "presses on the panel are no board taps";
}

TEST_F(TestPanelTest, TheMonkeyTapsWithoutSpendingMovesUntilStopped) {
    StartLevel(10);
    Enter(Game().PASS);
    Click(Node("TestPanel/StartMonkey"));
    EXPECT_TRUE(Game().MonkeyTestRunning());
    ASSERT_TRUE(RunUntil([&] { return Game().Taps().size() >= 5; }, 1200));
    EXPECT_EQ(Game().Rules().MovesLeft(), 10) << "moves are not spent in the monkey test";
    Click(Node("TestPanel/StopMonkey"));
    EXPECT_FALSE(Game().MonkeyTestRunning());
    // Lets the effects of the last random tap finish before the count is taken as the baseline.
    Settle();
    const size_t taps = Game().Taps().size();
    platform.RunFrames(120);
    EXPECT_EQ(Game().Taps().size(), taps) << "no taps once stopped";
    // An ordinary tap on the same level costs one move again, 10 to 9, so stopping also restores
    // the counting.
    ASSERT_TRUE(TapAnyGroup());
    Settle();
    EXPECT_EQ(Game().Rules().MovesLeft(), 9) << "moves count again";
}

TEST_F(TestPanelTest, TheCrashButtonSendsACrashReportAndTheGameGoesOn) {
    StartLevel(10);
    Enter(Game().PASS);
    Click(Node("TestPanel/Crash"));
    EXPECT_EQ(rec.exceptions, std::vector<std::string>{"Game test crash"});
    EXPECT_FALSE(Game().IsOver());
    // Called directly, the function lets its runtime_error out, while the click above came back
    // normally with one report recorded.
    EXPECT_THROW(Game()._TEST_Crash(), std::runtime_error);
}

TEST_F(TestPanelTest, TheEaseLineShowsTheEaseAndTheRetries) {
    StartLevel(10);
    const std::string line = Node("TestPanel/_TEST_EASE_TXT").GetComponent<Core::Text>()->text;
    // rfind from position 0 can match only at the start, so a result of 0 means the line begins
    // with the prefix. For an integer ease of 2 that is "e-2,r"; what follows the r is not
    // checked.
    EXPECT_EQ(line.rfind("e-" + std::to_string(Game().EaseValue()) + ",r", 0), 0u) << line;
}

} // namespace
} // namespace Velbo
