/*
 * Checks what a registered sink hears from VBAnalytics and from direct LogEvent calls. The fixture
 * registers a fresh recorder for each test and fixes the session state that the events depend on.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level/DataCenter.h"
#include "services/Analytics.h"
#include "services/VBAnalytics.h"
#include "services/tests/AnalyticsRecorder.h"
#include "storage/CurrentSessionData.h"

namespace {
using Velbo::Analytics::Parameter;

using Recorder = Velbo::Analytics::Test::Recorder;

class AnalyticsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Test mode lives in shared session data, so it is reset before and after each test and
        // cannot leak into the next one.
        Velbo::Data::CurrentSessionData::instance().IsInTestMode = false;
        // This is where the "lvl=3" expected below comes from.
        Velbo::DataCenter::Instance().CurrentGameData.LevelIdx = 3;
    }
    void TearDown() override { Velbo::Data::CurrentSessionData::instance().IsInTestMode = false; }
    Recorder rec;
    // Declared after rec, so it is destroyed first and the recorder is unregistered while it still
    // exists.
    Velbo::Analytics::ScopedSink scoped{&rec};
};
} // namespace

TEST_F(AnalyticsTest, GameplayBugCarriesLevelAndLeavesCrashLine) {
    Velbo::VBAnalytics::Instance().GPBug("w_f_win");
    // ASSERT stops the test here, since indexing an empty list below would be undefined.
    ASSERT_EQ(rec.events.size(), 1u);
    EXPECT_EQ(rec.events[0].name, "bug_w_f_win");
    EXPECT_EQ(rec.events[0].params, std::vector<std::string>{"lvl=3"});
    EXPECT_EQ(rec.crash, std::vector<std::string>{"bug_w_f_win"});

    Velbo::VBAnalytics::Instance().GlobalBug("read_lvls");
    ASSERT_EQ(rec.events.size(), 2u);
    EXPECT_EQ(rec.events[1].name, "bug_read_lvls");
    EXPECT_TRUE(rec.events[1].params.empty());
}

TEST_F(AnalyticsTest, TestModeSendsNothingAndRemovedSinkHearsNothing) {
    Velbo::Data::CurrentSessionData::instance().IsInTestMode = true;
    Velbo::VBAnalytics::Instance().GPBug("x");
    // Only events are held back: the crash line "bug_x" still reaches rec.crash, which this test
    // does not look at.
    EXPECT_TRUE(rec.events.empty());
    Velbo::Data::CurrentSessionData::instance().IsInTestMode = false;

    Recorder other;
    Velbo::Analytics::AddSink(&other);
    Velbo::Analytics::RemoveSink(&other);
    Velbo::Analytics::LogEvent("e", "k", 1.5);
    EXPECT_TRUE(other.events.empty());
    ASSERT_EQ(rec.events.size(), 1u);
    // The full text is "k=1.500000"; comparing five characters leaves the trailing zeros out of
    // the test.
    EXPECT_EQ(rec.events[0].params[0].substr(0, 5), "k=1.5");
}
