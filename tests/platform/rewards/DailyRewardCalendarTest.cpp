/*
 * Drives the daily reward calendar through claims, restarts and damaged stored values, with a
 * clock that moves only when a test advances it. A claim tells its listeners first and then writes
 * the day and the moment to the store, and later answers about the due day are worked out from
 * those two values and the clock. Less than 24 hours after a claim nothing is due, from 24 up to
 * 48 hours the next day is, and from 48 hours the series is back at day 1. The countdown test
 * reads the same state through the panel model, which has to be refreshed after the clock moves.
 */
#include "RewardsFixture.h"

#include "core/Log.h"
#include "rewards/DailyRewardPanelModel.h"

#include <vector>

using namespace lj;
using namespace std::chrono_literals;

TEST_F(RewardsFixture, TheFirstClaimIsDayOneAndIsStoredAfterTheListenersRan) {
    EXPECT_EQ(calendar->DueDay(), 1);
    EXPECT_EQ(calendar->LastClaimedDay(), 0);
    std::vector<int> heard;
    // Starts as true so that the check below also fails if the listener never runs.
    bool storedBeforeListener = true;
    calendar->PrizeClaimed.AddListener([&](int32_t inDay) {
        heard.push_back(inDay);
        storedBeforeListener = store->HasKey("LastReward") || store->HasKey("LastRewardTime");
        // The listener looks up what it pays.
        EXPECT_EQ(calendar->RewardOfDay(inDay).amount, 50);
    });
    ASSERT_TRUE(calendar->Claim());
    EXPECT_EQ(heard, std::vector<int>{1});
    EXPECT_FALSE(storedBeforeListener);
    EXPECT_EQ(store->GetInt("LastReward", 0), 1);
    EXPECT_EQ(store->GetText("LastRewardTime", ""), "2019-03-01T18:04:05.0000000+02:00");
    EXPECT_EQ(calendar->DueDay(), 0);
}

TEST_F(RewardsFixture, ASecondClaimWithinADayIsRefusedEvenAfterARestart) {
    int claims = 0;
    calendar->PrizeClaimed.AddListener([&](int32_t) { ++claims; });
    ASSERT_TRUE(calendar->Claim());
    // One minute short of 24 hours. The minute added at the end lands exactly on the limit, and
    // the limit itself already counts as due.
    clock.Advance(23h + 59min);
    EXPECT_FALSE(calendar->Claim());
    OpenStore(); // a new launch reads the claim back from the file
    EXPECT_FALSE(calendar->Claim());
    EXPECT_EQ(claims, 1);
    EXPECT_EQ(calendar->TimeUntilNextClaim(), 1min);
    clock.Advance(1min);
    EXPECT_EQ(calendar->DueDay(), 2);
}

TEST_F(RewardsFixture, TheCountdownReadsTheTimeLeftUntilADayAfterTheClaim) {
    DailyRewardPanelModel panel(*calendar);
    EXPECT_TRUE(panel.IsClaimable());
    EXPECT_EQ(panel.StatusText(), "YOU CAN CLAIM YOUR REWARD!");
    ASSERT_TRUE(panel.Claim());
    EXPECT_FALSE(panel.IsClaimable());

    clock.Advance(23h);
    EXPECT_TRUE(panel.Refresh());
    EXPECT_EQ(panel.StatusText(), "COME BACK IN 01:00:00 FOR YOUR NEXT REWARD");
    // The time left is rounded up to whole seconds: 59:59.5 still reads 01:00:00, and after one
    // more second 59:58.5 reads 00:59:59. That way the text does not reach zero while half a
    // second of waiting remains.
    clock.Advance(500ms);
    panel.Refresh();
    EXPECT_EQ(panel.StatusText(), "COME BACK IN 01:00:00 FOR YOUR NEXT REWARD") << "counts whole seconds down";
    EXPECT_FALSE(panel.Refresh()) << "nothing changed";
    clock.Advance(1s);
    panel.Refresh();
    EXPECT_EQ(panel.StatusText(), "COME BACK IN 00:59:59 FOR YOUR NEXT REWARD");
    clock.Advance(59min + 58s);
    panel.Refresh();
    EXPECT_EQ(panel.StatusText(), "COME BACK IN 00:00:01 FOR YOUR NEXT REWARD");
    clock.Advance(500ms);
    EXPECT_TRUE(panel.Refresh());
    EXPECT_TRUE(panel.IsClaimable()) << "turns claimable by itself";
    EXPECT_EQ(panel.DueDay(), 2);
}

TEST_F(RewardsFixture, TheSeriesRunsDayByDayThenStartsOverAfterTheLastDayOrTwoDaysAway) {
    std::vector<int> days;
    calendar->PrizeClaimed.AddListener([&](int32_t inDay) { days.push_back(inDay); });
    for (int i = 0; i < 8; ++i) {
        ASSERT_TRUE(calendar->Claim()) << "claim " << i;
        // 25 hours is past the 24 hour wait and well inside the 48 hours that keep the series
        // going, so each pass claims the following day. The eighth claim wraps from day 7 to day
        // 1.
        clock.Advance(25h);
    }
    EXPECT_EQ(days, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 1}));

    ASSERT_TRUE(calendar->Claim()); // day 2
    clock.Advance(47h + 59min);
    EXPECT_EQ(calendar->DueDay(), 3) << "one whole day away still continues the series";
    clock.Advance(1min);
    EXPECT_EQ(calendar->DueDay(), 1) << "two whole days away starts it over";
    // Starting over changes what is due, not what is stored: the last claim is still day 2 until a
    // new one is made.
    EXPECT_EQ(calendar->LastClaimedDay(), 2);
}

TEST_F(RewardsFixture, AStoredClaimThatCannotBeUsedCountsAsNoClaimWithALogLine) {
    const char* table[] = {
        "",
        "yesterday",
        "2019-03-01 18:04:05",               // not the stored form
        "2019-02-29T10:00:00.0000000+00:00", // 2019 is no leap year
        "2019-03-01T24:00:00.0000000+00:00",
        "2019-03-01T18:04:05.0000000+02:00junk",
        "9999-12-31T23:59:59.9999999+00:00", // beyond what the clock can hold
        "2019-03-09T18:04:05.0000000+02:00", // more than a day ahead of the clock
    };
    for (const char* text : table) {
        SCOPED_TRACE(text);
        // Day 3 is a usable day, so the time text alone makes the claim unusable. Both values are
        // written again on each pass.
        store->SetInt("LastReward", 3);
        store->SetText("LastRewardTime", text);
        // A new capture for each text, so the count of 1 covers the three questions asked about
        // that text. A different bad text gets a line of its own.
        LogCapture log;
        EXPECT_EQ(calendar->DueDay(), 1);
        EXPECT_EQ(calendar->LastClaimedDay(), 0);
        EXPECT_EQ(calendar->DueDay(), 1);
        EXPECT_EQ(log.Count("counting it as no claim"), 1) << "said once, not every frame";
    }
    std::vector<int> days;
    calendar->PrizeClaimed.AddListener([&](int32_t inDay) { days.push_back(inDay); });
    ASSERT_TRUE(calendar->Claim());
    EXPECT_EQ(days, std::vector<int>{1});
    EXPECT_EQ(store->GetText("LastRewardTime", ""), "2019-03-01T18:04:05.0000000+02:00") << "repaired by the claim";
}

TEST_F(RewardsFixture, AStoredDayOffTheCalendarRestartsTheSeriesButKeepsTheWait) {
    ASSERT_TRUE(calendar->Claim());
    // Day and time are judged separately. The good time still blocks a claim for 24 hours, but
    // with no usable day to follow, the next one due is 1 and not 2.
    store->SetInt("LastReward", 99);
    LogCapture log;
    EXPECT_EQ(calendar->DueDay(), 0) << "the claim time still holds";
    clock.Advance(25h);
    EXPECT_EQ(calendar->DueDay(), 1);
    EXPECT_TRUE(log.Contains("not on the calendar"));
}

TEST_F(RewardsFixture, ClaimsGoByTheInstantWhateverTheTimeZoneOrTheDebugOffset) {
    ASSERT_TRUE(calendar->Claim());
    clock.SetUtcOffset(-5h); // the player flew west
    // 20 hours have really passed, though local readings went from 18:04:05 to 07:04:05, which
    // looks like 13. Comparing those would leave 11 hours to wait instead of 4.
    clock.Advance(20h);
    EXPECT_EQ(calendar->DueDay(), 0);
    EXPECT_EQ(calendar->TimeUntilNextClaim(), 4h);
    // Four debug hours on top of the 20 reach 24 exactly, so day 2 falls due without the clock
    // moving.
    calendar->SetDebugHours(4);
    EXPECT_EQ(store->GetInt("DebugTime", 0), 4);
    EXPECT_EQ(calendar->DueDay(), 2);
    ASSERT_TRUE(calendar->Claim());
    // Stored in the local time of the moment, debug hours included: 20 h + 4 h after 16:04:05 UTC, at -05:00.
    EXPECT_EQ(store->GetText("LastRewardTime", ""), "2019-03-02T11:04:05.0000000-05:00");
}

TEST_F(RewardsFixture, AClaimMadeFromInsideAListenerIsRefused) {
    int calls = 0;
    calendar->PrizeClaimed.AddListener([&](int32_t) {
        ++calls;
        // The outer claim is not stored until its listeners return, so the store alone would still
        // show the day as due here. The refusal is what keeps a listener from being paid twice or
        // calling itself without end.
        EXPECT_FALSE(calendar->Claim());
    });
    EXPECT_TRUE(calendar->Claim());
    EXPECT_EQ(calls, 1);
}

TEST_F(RewardsFixture, AnEmptyListOrAnUnknownDayFallsBackSafely) {
    LogCapture log;
    // Hides the fixture's calendar of the same name. An empty reward list gives seven days counted
    // from 1, so 0 and 8 lie just outside at either end; each lookup returns an empty reward and
    // logs one line.
    DailyRewardCalendar calendar(*store, clock, {});
    EXPECT_EQ(calendar.DayCount(), 7);
    EXPECT_EQ(calendar.RewardOfDay(0).amount, 0);
    EXPECT_EQ(calendar.RewardOfDay(8).unit, "");
    EXPECT_EQ(log.Count("no day"), 2);
}
