#include <gtest/gtest.h>

#include <sstream>

#include "apps/sim/SimScript.h"

using Velbo::Sim::ParseScript;
using Velbo::Sim::ScriptError;
using Velbo::Sim::SimCommand;

TEST(SimScript, ParsesEveryCommandSkippingCommentsAndBlanks) {
    std::istringstream in("# a comment\n\ntap 3 4\nsettle\r\nframes 10\nhammer 0 8\nrow 1 2\ncol 8 0\n"
                          "  shuffle\nbuy-moves\ndump\n");
    std::vector<SimCommand> cmds;
    ScriptError err;
    ASSERT_TRUE(ParseScript(in, cmds, err)) << err.message;
    ASSERT_EQ(cmds.size(), 9u);
    EXPECT_EQ(cmds[0].kind, SimCommand::Kind::Tap);
    EXPECT_EQ(cmds[0].x, 3);
    EXPECT_EQ(cmds[0].y, 4);
    EXPECT_EQ(cmds[0].line, 3);
    EXPECT_EQ(cmds[2].count, 10);
    EXPECT_EQ(cmds[3].kind, SimCommand::Kind::Hammer);
    EXPECT_EQ(cmds[6].kind, SimCommand::Kind::Shuffle);
    EXPECT_EQ(cmds[8].kind, SimCommand::Kind::Dump);
}

TEST(SimScript, RejectsBadLinesWithTheirLineNumber) {
    struct Case {
        const char* script;
        int line;
        const char* fragment;
    };
    const Case cases[] = {
        {"tap 1 1\nblast 2 2\n", 2, "unknown command"},
        {"tap 1\n", 1, "takes 2"},
        {"settle 3\n", 1, "takes 0"},
        {"tap 1 x\n", 1, "not a whole number"},
        {"tap 1.5 2\n", 1, "not a whole number"},
        {"tap 9 0\n", 1, "off the board"},
        {"hammer -1 0\n", 1, "off the board"},
        {"\n\nframes -2\n", 3, "out of range"},
        {"frames 99999999999999\n", 1, "not a whole number"},
    };
    for (const auto& c : cases) {
        std::istringstream in(c.script);
        std::vector<SimCommand> cmds;
        ScriptError err;
        EXPECT_FALSE(ParseScript(in, cmds, err)) << c.script;
        EXPECT_EQ(err.line, c.line) << c.script;
        EXPECT_NE(err.message.find(c.fragment), std::string::npos) << c.script << " -> " << err.message;
    }
}
