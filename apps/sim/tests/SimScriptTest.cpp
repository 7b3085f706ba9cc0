#include <gtest/gtest.h>

#include <sstream>
#include <string_view>

#include "apps/sim/SimScript.h"

using Velbo::Sim::ParseScript;
using Velbo::Sim::ScriptError;
using Velbo::Sim::SimCommand;
using namespace std::string_view_literals;

TEST(SimScript, ParsesEveryCommandSkippingCommentsAndBlanks) {
    // Besides plain commands this holds a carriage return before a newline, a comment mark
    // directly after a number, and indented lines.
    std::istringstream in(
        "# a comment\n\ntap 3 4 # after a command\nsettle\r\nframes 10#tight\nhammer 0 8\nrow 1 2\n"
        "col 8 0\n  shuffle\nbuy-moves\ndump\n   # indented\n");
    std::vector<SimCommand> cmds;
    ScriptError err;
    ASSERT_TRUE(ParseScript(in, cmds, err)) << err.message;
    ASSERT_EQ(cmds.size(), 9u);
    EXPECT_EQ(cmds[0].kind, SimCommand::Kind::Tap);
    EXPECT_EQ(cmds[0].x, 3);
    EXPECT_EQ(cmds[0].y, 4);
    // The comment and the blank line before the tap count too, so a reported line matches what an
    // editor shows.
    EXPECT_EQ(cmds[0].line, 3);
    EXPECT_EQ(cmds[2].count, 10);
    EXPECT_EQ(cmds[3].kind, SimCommand::Kind::Hammer);
    EXPECT_EQ(cmds[6].kind, SimCommand::Kind::Shuffle);
    EXPECT_EQ(cmds[8].kind, SimCommand::Kind::Dump);
}

TEST(SimScript, RejectsBadLinesWithTheirLineNumber) {
    struct Case {
        // A view keeps its length, so the case with a NUL byte is not cut short there as a plain C
        // string would be.
        std::string_view script;
        int line;
        const char* fragment;
    };
    // A negative frame count is a number out of range, while 99999999999999 is reported as no
    // whole number at all. The last case shows that an unknown word is quoted only up to its first
    // 40 characters, so a message stays short.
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
        {"tap 1 2 3 # one too many\n", 1, "takes 2"},
        {"dump\ntap 1\0 2\n"sv, 2, "NUL byte"},
        {"frobnicate-every-cell-of-the-board-until-it-gives-up\n", 1,
         "'frobnicate-every-cell-of-the-board-until...'"},
    };
    for (const auto& c : cases) {
        std::istringstream in{std::string(c.script)};
        std::vector<SimCommand> cmds;
        ScriptError err;
        EXPECT_FALSE(ParseScript(in, cmds, err)) << c.script;
        EXPECT_EQ(err.line, c.line) << c.script;
        EXPECT_NE(err.message.find(c.fragment), std::string::npos) << c.script << " -> " << err.message;
    }
}

// A stream that never ends, as /dev/zero or a pipe left open: the parser stops at its size limit.
TEST(SimScript, AnEndlessStreamIsRefusedAtTheSizeLimit) {
    struct Zeros : std::streambuf {
        char buf[4096] = {};
        // Offers the same 4096 zero bytes again on each refill. The returned 0 is a valid
        // character and not end of file, so 8 MiB are reached after 2048 refills.
        int_type underflow() override {
            setg(buf, buf, buf + sizeof buf);
            return 0;
        }
    } zeros;
    std::istream in(&zeros);
    std::vector<SimCommand> cmds;
    ScriptError err;
    EXPECT_FALSE(ParseScript(in, cmds, err));
    // The refusal concerns the whole input, so it carries no line number.
    EXPECT_EQ(err.line, 0);
    EXPECT_NE(err.message.find("larger than 8 MiB"), std::string::npos) << err.message;
    EXPECT_TRUE(cmds.empty());
}
