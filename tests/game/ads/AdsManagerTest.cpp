/*
 * Drives the ad facade inside a full game on a PlayHarness, whose local networks let a test fail a
 * load, wait out its delay or close an ad early. Bringing the game to the main menu starts both
 * networks and loads the first ads, so that step comes before any check that needs a loaded one.
 * Rewards are raised straight on the video's event, without playing a video. Results are read back
 * from the stored coin total, the shown screens, the log and the networks' own counters.
 */
#include "../results/RunSteps.h"

#include "ads/InterstitialAd.h"
#include "ads/LocalAdNetwork.h"
#include "ads/LocalSecondaryAdNetwork.h"
#include "ads/RewardedVideoAd.h"
#include "game/ads/AdsManager.h"
#include "game/results/ContinueScreenHandler.h"

using namespace steps;

namespace {

// The rewarded event as the network raises it when a video has been watched.
void RaiseReward() { AdsManager::Instance()->rewardBasedVideo->Rewarded.Invoke(lj::AdReward{"coins", 1.0}); }

} // namespace

TEST(AdsManager, StartsBothNetworksAndKeepsAVideoAndAnInterstitialLoaded) {
    PlayHarness game;
    game.RunToMainMenu();
    EXPECT_TRUE(game.Ads().IsInitialized());
    EXPECT_FALSE(game.Ads().ApplicationId().empty());
    EXPECT_EQ(game.App().Services().SecondAds().Initializations(), 1);
    EXPECT_EQ(game.App().Services().SecondAds().GameId(), AdsManager::Instance()->gameId);
    EXPECT_TRUE(AdsManager::Instance()->rewardBasedVideo->IsLoaded());
    ASSERT_NE(AdsManager::Instance()->interstitial, nullptr);
    EXPECT_TRUE(AdsManager::Instance()->interstitial->IsLoaded());
    EXPECT_EQ(game.Log().Count("HandleRewardBasedVideoLoaded event received"), 1);
}

TEST(AdsManager, ASecondFacadeRemovesItselfAndTheFirstStaysRegistered) {
    PlayHarness game;
    game.RunFrames(1);
    AdsManager* first = AdsManager::Instance();
    lj::SceneObject& copy = game.Scene().CreateObject("AdsManager2");
    copy.AddComponent<AdsManager>();
    // The copy needs a frame to run and take itself out of the scene; the searches below look at
    // what is left after it.
    game.RunFrames(1);
    EXPECT_EQ(AdsManager::Instance(), first);
    std::vector<lj::SceneObject*> found;
    game.Scene().FindAll("AdsManager2", found);
    EXPECT_TRUE(found.empty());
    EXPECT_EQ(game.App().Services().SecondAds().Initializations(), 1);
}

TEST(AdsManager, RewardsGoToTheScreenNamedByRewardIdWhetherItIsShownOrNot) {
    // coinsAfter is the stored total. Doubling banks the run's coins twice, 10 + 2 * 3 = 16; after
    // a continue they are banked once, 10 + 3 = 13. The customization reward leaves the run's 3
    // out: 10 + 25 = 35.
    struct Case {
        int32_t rewardId;
        bool hasContinued;
        int32_t coinsAfter;
        bool notified;
    };
    // 10 stored, 3 collected in the run; both screens are hidden when the reward comes.
    const Case cases[] = {
        {0, false, 16, true},  // double coins
        {0, true, 13, false},  // continue
        {1, false, 35, true},  // the customization screen's 25
        {2, false, 10, false}, // nobody's: logged only
        {-1, false, 10, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("RewardID " + std::to_string(c.rewardId));
        PlayHarness game;
        game.RunToMainMenu();
        game.Store("TOTAL_COIN", 10);
        GameManager& run = *GameManager::Instance();
        run.CurrentCoins = 3;
        run.HasContinued = c.hasContinued;
        run.RewardID = c.rewardId;
        ASSERT_FALSE(game.IsShown(GameScreens::ContinueScreen));
        ASSERT_FALSE(game.IsShown(GameScreens::Customization));

        RaiseReward();
        EXPECT_EQ(game.Stored("TOTAL_COIN", -1), c.coinsAfter);
        EXPECT_EQ(game.IsShown(GameScreens::Notifier), c.notified);
        // The 1 is the amount carried by the raised event. The payout does not follow it, as the
        // row that adds 25 shows.
        EXPECT_EQ(game.Log().Count("HandleRewardBasedVideoRewarded event received for 1 coins"), 1);
        EXPECT_EQ(run.RewardID, c.rewardId) << "nothing resets it";
    }
}

// RewardID is 0 before any press, so the reward takes the doubling path: nothing stored yet plus 2
// * 2 gives 4. A total that was never written would read as -1.
TEST(AdsManager, WithoutAButtonPressedTheRewardGoesToTheContinueScreen) {
    PlayHarness game;
    game.RunToMainMenu();
    EXPECT_EQ(GameManager::Instance()->RewardID, 0);
    GameManager::Instance()->CurrentCoins = 2;
    RaiseReward();
    EXPECT_EQ(game.Stored("TOTAL_COIN", -1), 4);
}

TEST(AdsManager, AskingWithoutALoadedVideoShowsNothingAndLoadsOneForTheNextPress) {
    PlayHarness game;
    // Set before the menu is reached, because the first video is requested on the way there and
    // must be the load that fails.
    game.Ads().FailNextLoads(1, "No network");
    game.RunToMainMenu();
    EXPECT_TRUE(game.Log().Contains("HandleRewardBasedVideoFailedToLoad event received with message: No network"));
    ASSERT_FALSE(AdsManager::Instance()->rewardBasedVideo->IsLoaded());

    // The first press finds no video and only requests one, hence one pending load and nothing on
    // screen.
    AdsManager::Instance()->UserOptToWatchAd();
    EXPECT_FALSE(game.Ads().IsShowing());
    EXPECT_EQ(game.Ads().PendingLoads(), 1);
    // The extra 0.1 s carries the game past the load delay, so the second press finds the video
    // ready.
    game.RunSeconds(game.Ads().Settings().loadDelaySeconds + 0.1);
    AdsManager::Instance()->UserOptToWatchAd();
    EXPECT_TRUE(game.Ads().IsShowing());
    EXPECT_EQ(game.Ads().ShowingFormat(), lj::LocalAdFormat::RewardedVideo);
    EXPECT_TRUE(game.Log().Contains("HandleRewardBasedVideoOpened event received"));
    EXPECT_TRUE(game.Log().Contains("HandleRewardBasedVideoStarted event received"));
}

TEST(AdsManager, AVideoClosedEarlyRewardsNothingButTheNextOneIsRequested) {
    PlayHarness game;
    game.RunToMainMenu();
    game.Store("TOTAL_COIN", 10);
    GameManager::Instance()->CurrentCoins = 4;
    AdsManager::Instance()->UserOptToWatchAd();
    ASSERT_TRUE(game.Ads().IsShowing());
    game.RunSeconds(1.0);
    ASSERT_TRUE(game.Tap("CloseButton"));
    // Neither the reward nor the run's 4 coins reach the store; the total stays at the 10 put
    // there above.
    EXPECT_EQ(game.Stored("TOTAL_COIN", -1), 10);
    EXPECT_EQ(game.Log().Count("HandleRewardBasedVideoRewarded"), 0);
    EXPECT_EQ(game.Log().Count("HandleRewardBasedVideoClosed event received"), 1);
    EXPECT_EQ(game.Ads().PendingLoads(), 1) << "the next video is on its way";
}

TEST(AdsManager, TheInterstitialShowsOnceAndNotAgainWhenNoneIsLoaded) {
    PlayHarness game;
    game.RunToMainMenu();
    AdsManager::Instance()->ShowInterstitial();
    EXPECT_EQ(game.Ads().ShowingFormat(), lj::LocalAdFormat::Interstitial);
    ASSERT_TRUE(game.Tap("CloseButton"));
    // The only loaded interstitial was used up by the first call, so this one has nothing to show.
    AdsManager::Instance()->ShowInterstitial();
    EXPECT_FALSE(game.Ads().IsShowing()) << "the facade asks for one interstitial per launch";
}
