/*
 * Ends runs in failure or success and checks the offer made over the result screen: a heart or a
 * video to go on after a failure, a video to double the coins after a pass. Each test builds its
 * own game, starts a run, seeds what it needs, ends the run with FailRun or PassRun, and waits for
 * the result before it taps. Coins are followed in two places: TOTAL_COIN in the store is what has
 * been banked, while CurrentCoins is the run's own count, which the payouts leave as it was. The
 * countdown tests rely on the time that passes from the offer's showing.
 */
#include "RunSteps.h"

#include "ads/LocalAdNetwork.h"
#include "game/results/ContinueScreenHandler.h"
#include "game/results/LevelFailedMessages.h"
#include "game/screens/HUDHandler.h"
#include "ui/Image.h"

#include <cctype>

using namespace steps;

namespace {

// Asks for the handler on each call instead of keeping a reference, because every test, and every
// pass of a loop, builds a new game.
ContinueScreenHandler& Offer() { return Handler<ContinueScreenHandler>(GameScreens::ContinueScreen); }

bool IsUp(const lj::SceneObject* inObject) { return inObject->IsActiveInScene(); }

} // namespace

// No HEART is stored here, so the offer puts up the return button where a player with a heart gets
// the life button.
TEST(ContinueOffer, AFailureWithoutHeartsOffersTheVideoAndTheReturnButtonWhichLeavesTheFailedScreen) {
    PlayHarness game;
    StartRun(game);
    FailRun();
    WaitForResult(game);
    EXPECT_EQ(game.ShownScreens(), (Shown{GameScreens::MisionFailedScreen, GameScreens::ContinueScreen}));
    EXPECT_TRUE(IsUp(Offer().ContinueScreen));
    EXPECT_FALSE(IsUp(Offer().DoubleCoinsScreen));
    EXPECT_TRUE(IsUp(Offer().ReturnButton));
    EXPECT_FALSE(IsUp(Offer().LifeButton));

    // The failure line: one of the authored messages, upper-cased, with three exclamation marks.
    const LevelFailedMessages& failed = Handler<LevelFailedMessages>(GameScreens::MisionFailedScreen);
    const std::string line = failed.T_Message->GetText();
    // Which message was picked is not known to the test, so a match with any of them will do. The
    // loop upper-cases a copy, leaving the handler's own list as authored: "Oh no" would have to
    // be shown as "OH NO!!!". The cast to unsigned char is needed because toupper is undefined for
    // negative char values.
    bool matched = false;
    for (std::string message : failed.Messages) {
        for (char& c : message) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        matched = matched || line == message + "!!!";
    }
    EXPECT_TRUE(matched) << line;
    EXPECT_GE(failed.Messages.size(), 3u);

    ASSERT_TRUE(game.Tap("ReturnButton"));
    EXPECT_EQ(game.ShownScreens(), Shown{GameScreens::MisionFailedScreen});
    EXPECT_FALSE(game.Ads().IsShowing()) << "declining is not the countdown running out";
}

TEST(ContinueOffer, AHeartContinuesTheRunOnTheLastLedgeAndBanksNothing) {
    PlayHarness game;
    StartRun(game);
    game.Store("HEART", 1);
    game.Store("TOTAL_COIN", 40);
    // With 40 banked and 5 in the run, a wrongly banked run would show up as 45 further down.
    GameManager::Instance()->CurrentCoins = 5;
    FailRun();
    WaitForResult(game);
    EXPECT_TRUE(IsUp(Offer().LifeButton));
    EXPECT_FALSE(IsUp(Offer().ReturnButton));

    ASSERT_TRUE(game.Tap("HeartButton"));
    game.RunFrames(1);
    EXPECT_EQ(game.Stored("HEART", -1), 0);
    EXPECT_EQ(game.Stored("TOTAL_COIN", -1), 40) << "a heart banks no coins";
    EXPECT_EQ(GameManager::Instance()->CurrentCoins, 5);
    EXPECT_TRUE(game.ShownScreens().empty());
    EXPECT_TRUE(GameManager::Instance()->IsGameRunning);
    EXPECT_TRUE(UIManager::Instance()->ControlCanvas->IsActiveInScene());
    EXPECT_EQ(UIManager::Instance()->HUD->GetComponent<HUDHandler>()->T_Total_Hearts->GetText(), "0");
}

TEST(ContinueOffer, AWatchedVideoContinuesTheRunAndBanksTheRunsCoinsOnce) {
    PlayHarness game;
    StartRun(game);
    game.Store("TOTAL_COIN", 10);
    GameManager::Instance()->CurrentCoins = 5;
    FailRun();
    WaitForResult(game);

    ASSERT_TRUE(game.Tap("ContinueButton"));
    // The flag is already up at the tap, before WatchVideo has run, so it tells that a video was
    // asked for, not that the reward was given.
    EXPECT_TRUE(Offer().IsAdWatched);
    EXPECT_EQ(GameManager::Instance()->RewardID, 0);
    WatchVideo(game);
    // 10 banked plus the run's 5 gives 15.
    EXPECT_EQ(game.Stored("TOTAL_COIN", -1), 15);
    EXPECT_EQ(GameManager::Instance()->CurrentCoins, 5) << "the run keeps its coins";
    EXPECT_TRUE(game.ShownScreens().empty());
    EXPECT_TRUE(GameManager::Instance()->IsGameRunning);

    // Passing the level afterwards doubles the whole run's coins, the 5 already banked included.
    game.RunSeconds(1.5); // the next video loads
    // PassRun sets the run's coins rather than adding to them, so the count is still 5 here.
    // Doubling then adds 2 * 5 = 10 to the 15 in the bank, for 25.
    PassRun(5);
    WaitForResult(game);
    ASSERT_TRUE(game.Tap("DoubleCoinButton"));
    WatchVideo(game);
    EXPECT_EQ(game.Stored("TOTAL_COIN", -1), 25);
}

TEST(ContinueOffer, TheCountdownShowsTenToZeroThenTheInterstitialClosesTheOfferAtElevenSeconds) {
    PlayHarness game;
    StartRun(game);
    FailRun();
    WaitForResult(game);
    ASSERT_TRUE(game.IsShown(GameScreens::ContinueScreen));
    // The fill is one over the number on show: 0.1 at 10, 0.25 at 4, 1.0 at 1. At 0 there is
    // nothing to divide by and the image stays full, hence the second 1.0 at the end.
    const float fills[] = {0.1f, 1 / 9.0f, 0.125f, 1 / 7.0f, 1 / 6.0f, 0.2f, 0.25f, 1 / 3.0f, 0.5f, 1.0f, 1.0f};
    game.RunSeconds(0.5); // between the steps, a second apart from the showing on
    // The checks fall at 0.5, 1.5 and so on up to 10.5 s, where the text reads 0 and the offer is
    // still open. The last pass then runs on to 11.5 s, past the closing.
    for (int second = 0; second <= 10; ++second) {
        SCOPED_TRACE(second);
        EXPECT_EQ(Offer().TimerText->GetText(), std::to_string(10 - second));
        EXPECT_NEAR(Offer().FillerImage1->FillAmount(), fills[second], 1e-4);
        EXPECT_FALSE(game.Ads().IsShowing());
        game.RunSeconds(1.0);
    }
    EXPECT_EQ(game.ShownScreens(), Shown{GameScreens::MisionFailedScreen}) << "closed at 11 s";
    EXPECT_TRUE(game.Ads().IsShowing());
    EXPECT_EQ(game.Ads().ShowingFormat(), lj::LocalAdFormat::Interstitial);
}

TEST(ContinueOffer, AnAuthoredStartValueOfThreeCountsThreeToZero) {
    PlayHarness game;
    StartRun(game);
    // Has to be set before the run fails, since the countdown starts when the offer is shown.
    Offer().CountdownTime = 3.0f;
    FailRun();
    WaitForResult(game);
    const char* numbers[] = {"3", "2", "1", "0"};
    // The fill follows the number left, not the share of the start value: a count from 3 begins at
    // 1/3, not at a full or a tenth-full image.
    const float fills[] = {1 / 3.0f, 0.5f, 1.0f, 1.0f};
    game.RunSeconds(0.5);
    for (int step = 0; step < 4; ++step) {
        EXPECT_EQ(Offer().TimerText->GetText(), numbers[step]);
        EXPECT_NEAR(Offer().FillerImage1->FillAmount(), fills[step], 1e-4);
        game.RunSeconds(1.0);
    }
    EXPECT_FALSE(game.IsShown(GameScreens::ContinueScreen));
}

TEST(ContinueOffer, APassWithCoinsOffersDoublingWhichBanksTwiceTheCoinsAndSaysSo) {
    PlayHarness game;
    StartRun(game);
    game.Store("TOTAL_COIN", 3);
    PassRun(7);
    WaitForResult(game);
    EXPECT_EQ(game.ShownScreens(), (Shown{GameScreens::MissionPassedScreen, GameScreens::ContinueScreen}));
    EXPECT_FALSE(IsUp(Offer().ContinueScreen));
    EXPECT_TRUE(IsUp(Offer().DoubleCoinsScreen));
    game.RunSeconds(0.5);
    // The doubling panel has its own text and image, TimerText2 and FillerImage2, driven by the
    // same ten-second count as the continue panel.
    EXPECT_EQ(Offer().TimerText2->GetText(), "10");
    EXPECT_NEAR(Offer().FillerImage2->FillAmount(), 0.1f, 1e-4);

    ASSERT_TRUE(game.Tap("DoubleCoinButton"));
    WatchVideo(game);
    // 3 banked plus 2 * 7 gives 17; banking the run only once would leave 10.
    EXPECT_EQ(game.Stored("TOTAL_COIN", -1), 17);
    EXPECT_EQ(GameManager::Instance()->CurrentCoins, 7);
    EXPECT_EQ(game.ShownScreens(), (Shown{GameScreens::MissionPassedScreen, GameScreens::Notifier}));
    EXPECT_EQ(NotifierText(), "YOU HAVE EARNED 14 COINS");
    // The handler keeps the sentence in mixed case; the upper case appears only in the text the
    // notifier shows.
    EXPECT_EQ(Offer().message, "You have earned 14 Coins");
}

TEST(ContinueOffer, ARewardArrivingAfterTheCountdownClosedTheOfferIsStillGranted) {
    for (const bool failed : {true, false}) {
        SCOPED_TRACE(failed ? "continue" : "double coins");
        PlayHarness game;
        StartRun(game);
        // Counts only for the failed case, where 3 coins are banked. PassRun(4) replaces it in the
        // other, so doubling pays 2 * 4 = 8.
        GameManager::Instance()->CurrentCoins = 3;
        if (failed)
            FailRun();
        else
            PassRun(4);
        WaitForResult(game);
        // Late in the countdown: the video outlasts the offer, and the interstitial has to wait.
        game.RunSeconds(8.5);
        ASSERT_TRUE(game.Tap(failed ? "ContinueButton" : "DoubleCoinButton"));
        // 8.5 s and 3 s make 11.5 s, past the 11 s at which the offer closes, while the video is
        // still up. The reward therefore comes back to a screen that is no longer shown and must
        // not depend on it being open.
        game.RunSeconds(3.0);
        ASSERT_FALSE(game.IsShown(GameScreens::ContinueScreen)) << "the countdown ran out first";
        WatchVideo(game);
        if (failed) {
            EXPECT_EQ(game.Stored("TOTAL_COIN", -1), 3);
            EXPECT_TRUE(game.ShownScreens().empty()) << "the run resumes";
            EXPECT_TRUE(GameManager::Instance()->IsGameRunning);
        } else {
            EXPECT_EQ(game.Stored("TOTAL_COIN", -1), 8);
            EXPECT_EQ(NotifierText(), "YOU HAVE EARNED 8 COINS");
        }
    }
}

TEST(ContinueOffer, APassWithoutCoinsMakesNoOffer) {
    PlayHarness game;
    StartRun(game);
    // Twice nothing is nothing, so with 0 coins only the passed screen comes up.
    PassRun(0);
    WaitForResult(game);
    EXPECT_EQ(game.ShownScreens(), Shown{GameScreens::MissionPassedScreen});
}
