/*
 * Checks that cell tokens and codes map one to one in both directions, and that the format page
 * agrees with the token tables and holds a readable example.
 */
#include <set>

#include <gtest/gtest.h>

#include "apps/levels/CellTokens.h"
#include "apps/levels/LevelSource.h"
#include "apps/levels/tests/LevelGen.h"

namespace Velbo::Levels {
namespace {

TEST(CellTokens, EveryCodeHasItsOwnTokenThatReadsBack) {
    std::set<std::string_view> seen;
    for (int i = 0; i < ECELL_L1_COUNT; ++i) {
        const auto code = static_cast<ECELL_L1_TYPE>(i);
        const std::string_view tok = TokenOf(code);
        // insert reports false for a token already in the set, which is how a duplicate shows.
        EXPECT_TRUE(seen.insert(tok).second) << "layer-1 token " << tok << " used twice";
        EXPECT_EQ(Layer1FromToken(tok), code) << tok;
        EXPECT_EQ(Layer1FromToken(ToString(code)), code) << "full name " << ToString(code);
        EXPECT_LE(tok.size(), static_cast<size_t>(MAX_TOKEN_WIDTH));
    }
    // A fresh set, because uniqueness is required within a layer, not across the two.
    std::set<std::string_view> seen2;
    for (int i = 0; i < ECELL_L2_COUNT; ++i) {
        const auto code = static_cast<ECELL_L2_TYPE>(i);
        EXPECT_TRUE(seen2.insert(TokenOf(code)).second);
        EXPECT_EQ(Layer2FromToken(TokenOf(code)), code);
        EXPECT_EQ(Layer2FromToken(ToString(code)), code);
    }
}

TEST(CellTokens, AbsentAndUnknownTokensAreNoCode) {
    // Neither layer may accept these, so a lower-case or nearly right token is not silently taken
    // for a code.
    for (std::string_view t : {"_", "", "r", "LAST", "BX4", "BXO1", "bu"}) {
        EXPECT_FALSE(Layer1FromToken(t)) << t;
        EXPECT_FALSE(Layer2FromToken(t)) << t;
    }
    EXPECT_EQ(TokenOf(ECELL_L1_TYPE::LAST), "?");
    // 200 lies outside the enum and must still give the placeholder.
    EXPECT_EQ(TokenOf(static_cast<ECELL_L2_TYPE>(200)), "?");
}

// The token table of the format page is what designers read: it must match the code.
TEST(CellTokens, FormatPageListsEveryTokenWithItsCode) {
    const std::string doc = Testing::ReadText(std::string(VELBO_SOURCE_DIR) + "/docs/level-format.md");
    ASSERT_FALSE(doc.empty());
    for (const Layer1Token& t : Layer1Tokens()) {
        // The whole table row has to match, spacing included, so changing a token, name, number or
        // meaning means changing the page too.
        const std::string row = "| `" + std::string(t.Token) + "` | `" + std::string(ToString(t.Code)) +
                                "` | " + std::to_string(ToInt(t.Code)) + " | " + std::string(t.Meaning) +
                                " |";
        EXPECT_NE(doc.find(row), std::string::npos) << "missing: " << row;
    }
    for (const Layer2Token& t : Layer2Tokens()) {
        const std::string row = "| `" + std::string(t.Token) + "` | `" + std::string(ToString(t.Code)) +
                                "` | " + std::to_string(ToInt(t.Code)) + " | " + std::string(t.Meaning) +
                                " |";
        EXPECT_NE(doc.find(row), std::string::npos) << "missing: " << row;
    }
}

TEST(CellTokens, FormatPageExampleIsAValidLevel) {
    const std::string doc = Testing::ReadText(std::string(VELBO_SOURCE_DIR) + "/docs/level-format.md");
    const size_t start = doc.find("```\n// Level 12");
    ASSERT_NE(start, std::string::npos);
    // The search starts 3 past the opening fence so as not to find that fence again; the text
    // itself starts at +4, after its newline.
    const size_t end = doc.find("```", start + 3);
    const Level lv = Testing::FromSource(doc.substr(start + 4, end - start - 4));
    EXPECT_TRUE(CheckLevel(lv).empty());
    EXPECT_EQ(lv.CellsLayer1.size(), 81u);
    // Index 4 * 9 + 3 = 39 is row 4, column 3 of the 9 x 9 board, both counted from 0.
    EXPECT_EQ(lv.CellsLayer1[4 * 9 + 3].Layer1, ECELL_L1_TYPE::BIG_9_HIT);
}

} // namespace
} // namespace Velbo::Levels
