/*
 * Checks when the player is asked to rate the game and what each answer leaves behind. The fixture
 * puts the manager over a fresh player record and replaces its connection check and page opener
 * with lambdas, so no test depends on a network or opens a real page. ShouldAsk weighs the opened
 * level, the connection and the stored answer, while RequestLater and RequestRate write that
 * answer under core_ru. A recorder collects the analytics events. The last test turns to the
 * shared manager and the connection probe behind it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/RateUsManager.h"
#include "economy/tests/FeatureTestSupport.h"
#include "services/ConnectionManager.h"
#include "services/tests/AnalyticsRecorder.h"

using namespace Velbo;
using RateUsType = Data::UserData::RateUsType;

namespace {

struct EventLog : Analytics::IAnalyticsSink {
    std::vector<std::string> names;
    void LogEvent(std::string_view name, std::span<const Analytics::Parameter>) override {
        names.emplace_back(name);
    }
};

class RateUs : public ::testing::Test {
  protected:
    EconomyTest::Records r;
    // Works on the record inside r, which therefore has to be declared first.
    RateUsManager manager{r.user, "org.example.Game"};
    bool online = true;
    std::vector<std::string> opened;
    Analytics::Test::Recorder events;
    // Keeps only the names, in the order they were sent, so tests can compare a plain list.
    std::vector<std::string> EventNames() const {
        std::vector<std::string> out;
        for (const auto& e : events.events)
            out.push_back(e.name);
        return out;
    }
    // Holds a pointer to the recorder, so it is declared after it and goes away first.
    Analytics::ScopedSink sink{&events};

    void SetUp() override {
        // The flag is read at each call, not copied, so a test can go offline midway.
        manager.SetConnectionCheck([this] { return online; });
        manager.SetPageOpener([this](const std::string& address) { opened.push_back(address); });
    }
};

} // namespace

TEST_F(RateUs, WhenToAsk) {
    struct Case {
        int openedLevel;
        bool online;
        RateUsType answer;
        int days;
        int laterDays;
        bool ask;
    };
    // Level 21 is the first that asks, and being offline always says no. After LATER, more than
    // two days must have passed: 6 - 4 = 2 is too few, 7 - 4 = 3 is enough. NEVER and RATED hold
    // even at 90 days.
    const Case cases[] = {
        {20, true, RateUsType::NONE, 0, 0, false},   {21, true, RateUsType::NONE, 0, 0, true},
        {21, false, RateUsType::NONE, 0, 0, false},  {300, true, RateUsType::NONE, 9, 0, true},
        {40, true, RateUsType::LATER, 6, 4, false},  {40, true, RateUsType::LATER, 7, 4, true},
        {40, false, RateUsType::LATER, 7, 4, false}, {40, true, RateUsType::NEVER, 90, 0, false},
        {40, true, RateUsType::RATED, 90, 0, false},
    };
    for (const auto& c : cases) {
        online = c.online;
        // One manager serves all the cases, so it has to read the record at each call and keep no
        // copy of the answer.
        r.user.RateUs.SetValue(c.answer);
        r.user.DaysInGame.SetValue(c.days);
        r.user.RateUsLaterDayesInGame.SetValue(c.laterDays);
        EXPECT_EQ(manager.ShouldAsk(c.openedLevel), c.ask)
            << "level " << c.openedLevel << " online " << c.online << " answer " << static_cast<int>(c.answer)
            << " days " << c.days << "/" << c.laterDays;
    }
}

TEST_F(RateUs, LaterAsksAgainAfterMoreThanTwoDaysOfPlay) {
    r.user.DaysInGame.SetValue(4);
    // Stores the answer and the current day count, 4, from which the wait is measured. Days 4 to 6
    // are 0 to 2 days on and still refuse; day 7 is the first that asks.
    manager.RequestLater();
    EXPECT_EQ(r.store.GetInt("core_ru"), 1);
    EXPECT_EQ(r.store.GetInt("core_ru_later_d"), 4);
    for (int days = 4; days <= 6; ++days) {
        r.user.DaysInGame.SetValue(days);
        EXPECT_FALSE(manager.CanRateTheGame()) << days;
    }
    r.user.DaysInGame.SetValue(7);
    EXPECT_TRUE(manager.CanRateTheGame());
    // Putting the question off is silent: no page opens and no event is sent.
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(events.events.empty());
}

TEST_F(RateUs, AnswersAreFinal) {
    struct Case {
        int stars;
        RateUsType answer;
        bool opensStore;
    };
    // Only five stars lead to the store page. Four stars or one are stored as NEVER, which ends
    // the asking just as a rating does.
    const Case cases[] = {
        {5, RateUsType::RATED, true}, {4, RateUsType::NEVER, false}, {1, RateUsType::NEVER, false}};
    for (const auto& c : cases) {
        // Answers are final, so the record has to be cleared by hand before the next case.
        r.user.RateUs.SetValue(RateUsType::NONE);
        opened.clear();
        events.events.clear();
        manager.RequestRate(c.stars);
        EXPECT_EQ(r.store.GetInt("core_ru"), static_cast<int>(c.answer)) << c.stars;
        EXPECT_EQ(opened.size(), c.opensStore ? 1u : 0u) << c.stars;
        if (c.opensStore) {
            EXPECT_EQ(opened[0], "appstream://org.example.Game");
        }
        // The event goes out for every rating, with the stars in its name, whether or not a page
        // opens.
        EXPECT_EQ(EventNames(), std::vector<std::string>{"z_rate_us_" + std::to_string(c.stars)});
        // Never asked again, however long the player plays.
        r.user.DaysInGame.SetValue(r.user.DaysInGame.Value + 100);
        EXPECT_FALSE(manager.ShouldAsk(100)) << c.stars;
    }
}

TEST_F(RateUs, WithoutAnAppIdRatingOpensNothingButIsStillFinal) {
    // Built without an app id, so its page address is empty. It needs its own opener, since the
    // one from SetUp belongs to the other manager.
    RateUsManager noPage(r.user);
    noPage.SetPageOpener([this](const std::string& address) { opened.push_back(address); });
    EXPECT_EQ(noPage.StorePageAddress(), "");
    noPage.RequestRate(5);
    EXPECT_TRUE(opened.empty());
    // The answer is stored and the event sent even though there was no page to open.
    EXPECT_EQ(r.store.GetInt("core_ru"), static_cast<int>(RateUsType::RATED));
    EXPECT_EQ(EventNames(), std::vector<std::string>{"z_rate_us_5"});
}

TEST_F(RateUs, OfflineStoresNothing) {
    online = false;
    EXPECT_FALSE(manager.ShouldAsk(50));
    EXPECT_EQ(r.store.GetInt("core_ru"), 0);
    // A second record over the same store plays the next run: having been offline must not count
    // as an answer, so the question is still open.
    Data::UserData nextRun(r.store, &r.clock);
    EXPECT_EQ(nextRun.RateUs.Value, RateUsType::NONE);
}

TEST(RateUsDefault, AskTheConnectionProbeWhenThereIsOne) {
    // The player's rule over the test's own data folder.
    RateUsManager& rule = RateUsManager::Instance();
    // The shared record outlives single tests, and a final answer left in it would make all three
    // cases false.
    Data::UserData::Instance().RateUs.SetValue(RateUsType::NONE);
    ConnectionManager& connection = ConnectionManager::Instance();
    struct Case {
        const char* probe;
        bool can;
    };
    // Without a probe the player counts as online; with one, its result decides.
    for (const Case& c : {Case{"none", true}, Case{"offline", false}, Case{"online", true}}) {
        // Copied into a string that the probe captures by value, so the probe does not depend on
        // the loop variable.
        const std::string probe = c.probe;
        if (probe == "none")
            connection.Probe = nullptr;
        else
            connection.Probe = [probe] { return probe == "online"; };
        EXPECT_EQ(rule.CanRateTheGame(), c.can) << c.probe;
    }
    // The connection manager is shared by the whole process, so the probe is removed for the tests
    // that follow.
    connection.Probe = nullptr;
    EXPECT_EQ(rule.StorePageAddress(), "appstream://org.velbo.Velbo") << "the shipped settings name the app";
}
