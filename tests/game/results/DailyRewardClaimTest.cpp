/*
 * Plays the daily reward calendar through its buttons and checks what a claim pays, when the next
 * one opens and which day of the series it falls on. Each test builds its own PlayHarness, goes to
 * the main menu and opens the calendar; the later two then advance the wall clock by hand, so days
 * pass within a few frames. Amounts are read from the calendar itself, so the expected sums follow
 * its reward table.
 */
#include "RunSteps.h"

#include "game/screens/MainMenuHandler.h"
#include "rewards/DailyRewardCalendar.h"
#include "rewards/DailyRewardPanel.h"
#include "storage/SqliteStore.h"

#include <chrono>
#include <string>

using namespace steps;
using namespace std::chrono_literals;

namespace {

lj::DailyRewardPanel& Panel() {
    return *UIManager::Instance()->DailyRewardCanvas->GetComponent<lj::DailyRewardPanel>();
}

std::string Status() { return Panel().Status()->GetText(); }
std::string Popup() { return Panel().RewardPopupText()->GetText(); }
std::string MenuCoins() { return Handler<MainMenuHandler>(GameScreens::MainScreen).T_Total_Coins->GetText(); }

// A failed ASSERT_TRUE leaves only this helper, not the test that called it.
void OpenCalendar(PlayHarness& ioGame) {
    ASSERT_TRUE(ioGame.Tap("DailyRewardButton"));
    ioGame.RunFrames(2);
}

// Claims through the panel and dismisses the pop-up, as the player would.
void Claim(PlayHarness& ioGame) {
    ASSERT_TRUE(ioGame.Tap("ClaimButton"));
    ioGame.RunFrames(1);
    ASSERT_TRUE(Panel().RewardPopup()->IsActiveInScene());
    ASSERT_TRUE(ioGame.Tap("OkButton"));
    ioGame.RunFrames(1);
}

lj::DailyRewardCalendar& Calendar(PlayHarness& ioGame) { return *ioGame.Scene().Service<lj::DailyRewardCalendar>(); }

int32_t AmountOfDay(PlayHarness& ioGame, int32_t inDay) { return Calendar(ioGame).RewardOfDay(inDay).amount; }

} // namespace

TEST(DailyRewardClaim, AClaimCreditsThePurseOnceBooksItAndRefusesASecondWithinADay) {
    PlayHarness game;
    game.RunToMainMenu();
    // The two counters start at different values, so one written in place of the other would show,
    // and so would a double payment: 5 plus twice the amount.
    game.Store("TOTAL_COIN", 5);
    game.Store("MY_REWARD_KEY", 100);
    OpenCalendar(game);
    EXPECT_EQ(Status(), "YOU CAN CLAIM YOUR REWARD!");
    const int32_t amount = AmountOfDay(game, 1);

    // Tapped here rather than through Claim(), which would dismiss the pop-up before its text
    // could be read.
    ASSERT_TRUE(game.Tap("ClaimButton"));
    game.RunFrames(1);
    EXPECT_EQ(game.Stored("TOTAL_COIN", -1), 5 + amount) << "paid once, with both handlers listening";
    EXPECT_EQ(game.Stored("MY_REWARD_KEY", -1), 100 + amount);
    EXPECT_EQ(Popup(), "REWARDED " + std::to_string(amount) + " COINS!");
    EXPECT_EQ(game.Stored("LastReward", 0), 1);
    EXPECT_TRUE(game.Log().Contains("COINS"));
    // The flush made it durable: a second connection to the file sees it.
    EXPECT_EQ(lj::SqliteStore::Open(game.StorePath())->GetInt("MY_REWARD_KEY", -1), 100 + amount);
    ASSERT_TRUE(game.Tap("OkButton"));

    EXPECT_EQ(Status(), "COME BACK IN 24:00:00 FOR YOUR NEXT REWARD");
    EXPECT_FALSE(game.Tap("ClaimButton")) << "the claim button is gone";
    // Asks the calendar directly, without the button, so the refusal has to come from the
    // calendar's own rule.
    EXPECT_FALSE(Calendar(game).Claim());
    EXPECT_EQ(game.Stored("TOTAL_COIN", -1), 5 + amount);

    ASSERT_TRUE(game.Tap("CloseButton"));
    EXPECT_FALSE(UIManager::Instance()->DailyRewardCanvas->IsActiveInScene());
    EXPECT_EQ(MenuCoins(), std::to_string(5 + amount));
    OpenCalendar(game);
    EXPECT_TRUE(UIManager::Instance()->DailyRewardCanvas->IsActiveInScene()) << "the calendar opens again";
}

TEST(DailyRewardClaim, TheCountdownRunsOutAfterADayAndTheSeriesRestartsAfterTwo) {
    PlayHarness game;
    game.RunToMainMenu();
    OpenCalendar(game);
    Claim(game);
    // No coins were stored beforehand, so both counters should equal the sum of the claims.
    int32_t total = AmountOfDay(game, 1);

    game.WallClock().Advance(23h);
    game.RunFrames(1);
    EXPECT_EQ(Status(), "COME BACK IN 01:00:00 FOR YOUR NEXT REWARD");
    game.WallClock().Advance(1s);
    game.RunFrames(1);
    EXPECT_EQ(Status(), "COME BACK IN 00:59:59 FOR YOUR NEXT REWARD");

    // Now 23h + 1s + 1h = 24h 1s since the claim, just past the day's wait.
    game.WallClock().Advance(1h);
    game.RunFrames(1);
    EXPECT_EQ(Status(), "YOU CAN CLAIM YOUR REWARD!");
    Claim(game);
    total += AmountOfDay(game, 2);
    EXPECT_EQ(game.Stored("LastReward", 0), 2);
    EXPECT_EQ(game.Stored("TOTAL_COIN", -1), total);

    // 49 hours is past the 48 that keep a series going, so this claim pays day 1 instead of day 3.
    game.WallClock().Advance(49h);
    game.RunFrames(1);
    Claim(game);
    EXPECT_EQ(game.Stored("LastReward", 0), 1) << "two days away start the series over";
    EXPECT_EQ(game.Stored("TOTAL_COIN", -1), total + AmountOfDay(game, 1));
    EXPECT_EQ(game.Stored("MY_REWARD_KEY", -1), total + AmountOfDay(game, 1));
}

TEST(DailyRewardClaim, TheWeekGrowsAndTheDayAfterTheLastOffersDayOneAgain) {
    PlayHarness game;
    game.RunToMainMenu();
    OpenCalendar(game);
    const lj::DailyRewardCalendar& calendar = Calendar(game);
    ASSERT_EQ(calendar.DayCount(), 7);
    for (int32_t day = 1; day <= 7; ++day) {
        SCOPED_TRACE(day);
        if (day > 1) {
            EXPECT_GT(AmountOfDay(game, day), AmountOfDay(game, day - 1));
        }
        ASSERT_EQ(calendar.DueDay(), day);
        Claim(game);
        // 25 hours is beyond the 24-hour wait but short of the 48 that restart the series, so the
        // day 1 expected after the loop comes from finishing the week, not from a lapse.
        game.WallClock().Advance(25h);
        game.RunFrames(1);
    }
    EXPECT_EQ(calendar.DueDay(), 1);
}
