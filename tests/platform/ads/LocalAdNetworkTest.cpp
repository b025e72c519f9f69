#include "ads/LocalAdNetwork.h"
#include "ads/AdRequest.h"
#include "ads/InterstitialAd.h"
#include "ads/LocalAdOverlay.h"
#include "ads/LocalSecondaryAdNetwork.h"
#include "ads/RewardedVideoAd.h"

#include "core/Log.h"
#include "core/Scene.h"
#include "ui/Text.h"
#include "ui/UiSystem.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace lj;

namespace {

constexpr const char* kUnit = "lj-app-pub-0000000000000000/0000000001";

// A scene with the ui and the local network (1 s loads, 5 s videos, 3 s interstitials), and a
// journal of every advert event in the order raised.
class AdFixture : public ::testing::Test {
protected:
    // The ui is registered as a service and a system before the network is attached, so it is
    // already in the scene when the network joins. The video's listeners are added once here and
    // serve the whole test.
    AdFixture() : ui(scene) {
        scene.SetService<UiSystem>(&ui);
        scene.AddSystem(ui);
        network.AttachTo(scene);
        network.Initialize("lj-app-pub-0000000000000000~0000000000");
        RewardedVideoAd& video = network.RewardedVideo();
        video.Loaded.AddListener([this] { journal.push_back("Loaded"); });
        video.FailedToLoad.AddListener([this](const std::string& m) { journal.push_back("FailedToLoad " + m); });
        video.Opening.AddListener([this] { journal.push_back("Opening"); });
        video.Started.AddListener([this] { journal.push_back("Started"); });
        video.Rewarded.AddListener([this](const AdReward& r) {
            journal.push_back("Rewarded " + r.type + " " + std::to_string(int(r.amount)));
        });
        video.Closed.AddListener([this] { journal.push_back("Closed"); });
        video.LeftApplication.AddListener([this] { journal.push_back("LeftApplication"); });
    }

    // Steps in whole frames of 1/60 s. Adding 0.5 before the cast rounds to the nearest frame, so
    // 1.1 s gives 66 frames even if the product lands slightly under 66.
    void RunSeconds(double inSeconds) {
        const int frames = static_cast<int>(inSeconds * 60.0 + 0.5);
        for (int i = 0; i < frames; ++i) scene.AdvanceFrame(1.0f / 60.0f);
    }

    // An interstitial is made inside a test, so its listeners are added here and not in the
    // constructor. The prefix is captured by value because the listeners outlive this call.
    void Watch(InterstitialAd& ioAd, const std::string& inPrefix) {
        ioAd.Loaded.AddListener([this, inPrefix] { journal.push_back(inPrefix + "Loaded"); });
        ioAd.FailedToLoad.AddListener(
            [this, inPrefix](const std::string& m) { journal.push_back(inPrefix + "FailedToLoad " + m); });
        ioAd.Opening.AddListener([this, inPrefix] { journal.push_back(inPrefix + "Opening"); });
        ioAd.Closed.AddListener([this, inPrefix] { journal.push_back(inPrefix + "Closed"); });
        ioAd.LeftApplication.AddListener([this, inPrefix] { journal.push_back(inPrefix + "LeftApplication"); });
    }

    // A missing overlay object counts as not shown, so this can be asked before any advert was
    // opened.
    bool OverlayShown() const {
        SceneObject* overlay = network.OverlayObject();
        return overlay != nullptr && overlay->IsActiveInScene();
    }
    // Needs an existing overlay, so call it after an advert has been shown.
    std::string CountdownText() const {
        SceneObject* countdown = network.OverlayObject()->FindChild(LocalAdOverlay::kCountdownName);
        return countdown->GetComponent<Text>()->GetText();
    }
    bool Tap(const char* inButton) { return ui.TapButton(*network.OverlayObject(), inButton); }

    // The order of these members matters: scene must exist before ui, which is constructed from
    // it, and both are destroyed after network.
    Scene scene;
    UiSystem ui;
    LocalAdNetwork network;
    std::vector<std::string> journal;
    using Events = std::vector<std::string>;
};

} // namespace

TEST_F(AdFixture, AWatchedVideoRaisesEveryEventInTheRealOrder) {
    RewardedVideoAd& video = network.RewardedVideo();
    video.Load(AdRequest{}, kUnit);
    EXPECT_FALSE(video.IsLoaded());
    RunSeconds(0.9);
    EXPECT_TRUE(journal.empty()) << "a load takes a second of game time";
    RunSeconds(0.2);
    ASSERT_TRUE(video.IsLoaded());

    video.Show();
    EXPECT_FALSE(video.IsLoaded());
    EXPECT_TRUE(OverlayShown());
    EXPECT_EQ(network.ShowingFormat(), LocalAdFormat::RewardedVideo);
    EXPECT_EQ(CountdownText(), "Reward in 5");
    // After 2.5 s of the 5 s video 2.5 s remain, and the text shows this rounded up as 3.
    RunSeconds(2.5);
    EXPECT_EQ(CountdownText(), "Reward in 3");
    // This brings the total to 5.1 s, just past the end of the countdown. The reward is granted by
    // then, but Closed waits for the tap.
    RunSeconds(2.6);
    EXPECT_EQ(CountdownText(), "Reward earned");
    EXPECT_TRUE(OverlayShown()) << "the player closes it";

    ASSERT_TRUE(Tap(LocalAdOverlay::kCloseButtonName));
    EXPECT_FALSE(OverlayShown());
    EXPECT_EQ(journal, (Events{"Loaded", "Opening", "Started", "Rewarded coins 1", "Closed"}));
}

TEST_F(AdFixture, ClosingBeforeTheCountdownEndsEarnsNothing) {
    RewardedVideoAd& video = network.RewardedVideo();
    video.Load(AdRequest{}, kUnit);
    RunSeconds(1.1);
    video.Show();
    // 4.5 of 5 s leaves the reward unearned. The 3 s run after closing shows that the countdown
    // does not go on and pay out late.
    RunSeconds(4.5);
    EXPECT_GT(network.SecondsLeft(), 0.0f);
    network.CloseShowingAd();
    RunSeconds(3.0);
    EXPECT_EQ(journal, (Events{"Loaded", "Opening", "Started", "Closed"}));
}

TEST_F(AdFixture, EveryClosedVideoLetsTheGameRequestTheNextFromInsideClosed) {
    RewardedVideoAd& video = network.RewardedVideo();
    // Calling Load inside Closed works only if the network has already let go of the shown advert
    // when it raises the event. Otherwise the new request would be refused and the next round
    // would find nothing loaded.
    video.Closed.AddListener([&] { video.Load(AdRequest{}, kUnit); });
    video.Load(AdRequest{}, kUnit);
    for (int round = 0; round < 3; ++round) {
        RunSeconds(1.1);
        ASSERT_TRUE(video.IsLoaded()) << "round " << round;
        video.Show();
        // Round 1 stops after 1 s and earns nothing, while rounds 0 and 2 run 5.1 s. That gives
        // three Closed events but two rewards.
        RunSeconds(round == 1 ? 1.0 : 5.1);
        network.CloseShowingAd();
    }
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "Closed"), 3);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "Rewarded coins 1"), 2);
    // The third Closed also made a request, and it gets its second of loading here.
    RunSeconds(1.1);
    EXPECT_TRUE(video.IsLoaded());
}

TEST_F(AdFixture, AFailedLoadRaisesTheFailureAndALaterLoadCanSucceed) {
    RewardedVideoAd& video = network.RewardedVideo();
    // The count covers just the next load and carries its own message, whereas SetFill(false)
    // fails loads with "No fill" until it is switched back on.
    network.FailNextLoads(1, "Network error");
    video.Load(AdRequest{}, kUnit);
    RunSeconds(1.1);
    EXPECT_FALSE(video.IsLoaded());
    network.SetFill(false);
    video.Load(AdRequest{}, kUnit);
    RunSeconds(1.1);
    EXPECT_FALSE(video.IsLoaded());
    network.SetFill(true);
    video.Load(AdRequest{}, kUnit);
    RunSeconds(1.1);
    EXPECT_TRUE(video.IsLoaded());
    EXPECT_EQ(journal, (Events{"FailedToLoad Network error", "FailedToLoad No fill", "Loaded"}));
}

TEST_F(AdFixture, RequestsThatMakeNoSenseChangeNothingAndSaySo) {
    LogCapture log;
    RewardedVideoAd& video = network.RewardedVideo();
    video.Show();
    EXPECT_FALSE(OverlayShown());
    video.Load(AdRequest{}, kUnit);
    video.Load(AdRequest{}, kUnit);
    EXPECT_EQ(network.PendingLoads(), 1) << "one load at a time";
    RunSeconds(1.1);
    // The first load has been answered by now, so a pending count of 0 means this request was not
    // queued at all.
    video.Load(AdRequest{}, kUnit);
    EXPECT_EQ(network.PendingLoads(), 0) << "already loaded";
    network.CloseShowingAd();
    video.Load(AdRequest{}, "");
    EXPECT_TRUE(log.Contains("not loaded"));
    EXPECT_EQ(journal, (Events{"Loaded"}));

    // An empty ad unit is what a real network refuses.
    video.Show();
    // Showing and closing uses up the loaded advert. Without that, the next Load would be turned
    // away as already loaded and would not reach the check of the unit id.
    network.CloseShowingAd();
    journal.clear();
    video.Load(AdRequest{}, "");
    RunSeconds(1.1);
    EXPECT_EQ(journal, (Events{"FailedToLoad Invalid ad unit id"}));
}

TEST_F(AdFixture, TappingTheAdvertLeavesTheApplication) {
    RewardedVideoAd& video = network.RewardedVideo();
    video.Load(AdRequest{}, kUnit);
    RunSeconds(1.1);
    video.Show();
    ASSERT_TRUE(Tap(LocalAdOverlay::kLearnMoreButtonName));
    // The tap neither closes the advert nor stops its countdown: the reward still comes after
    // LeftApplication.
    RunSeconds(5.1);
    network.CloseShowingAd();
    EXPECT_EQ(journal, (Events{"Loaded", "Opening", "Started", "LeftApplication", "Rewarded coins 1", "Closed"}));
}

TEST_F(AdFixture, AnInterstitialLoadsShowsOnceAndCloses) {
    std::unique_ptr<InterstitialAd> ad = network.CreateInterstitial("lj-app-pub-0000000000000000/0000000002");
    Watch(*ad, "i:");
    // No message is given here, and the journal then shows the default reason, "No fill".
    network.FailNextLoads(1);
    ad->Load(AdRequest{});
    RunSeconds(1.1);
    EXPECT_FALSE(ad->IsLoaded());
    ad->Load(AdRequest{});
    RunSeconds(1.1);
    ASSERT_TRUE(ad->IsLoaded());

    ad->Show();
    EXPECT_TRUE(OverlayShown());
    EXPECT_EQ(network.ShowingFormat(), LocalAdFormat::Interstitial);
    EXPECT_EQ(CountdownText(), "Advert ends in 3");
    RunSeconds(3.1);
    EXPECT_EQ(CountdownText(), "Advert over");
    ASSERT_TRUE(Tap(LocalAdOverlay::kCloseButtonName));
    EXPECT_FALSE(ad->IsLoaded());

    // An interstitial is good for one showing. After it closes, neither Show nor a fresh Load has
    // any effect, so the journal gains no second "i:Loaded".
    ad->Show();
    ad->Load(AdRequest{});
    RunSeconds(1.1);
    EXPECT_FALSE(OverlayShown());
    EXPECT_EQ(journal, (Events{"i:FailedToLoad No fill", "i:Loaded", "i:Opening", "i:Closed"}));
}

TEST_F(AdFixture, OnlyOneAdvertIsOnTheScreenAtATime) {
    auto ad = network.CreateInterstitial("unit");
    Watch(*ad, "i:");
    RewardedVideoAd& video = network.RewardedVideo();
    ad->Load(AdRequest{});
    video.Load(AdRequest{}, kUnit);
    RunSeconds(1.1);
    video.Show();
    // The video holds the screen, so this call is refused without using up the interstitial, which
    // can be shown once the video is closed.
    ad->Show();
    EXPECT_EQ(network.ShowingFormat(), LocalAdFormat::RewardedVideo);
    EXPECT_TRUE(ad->IsLoaded()) << "the refused one stays loaded for later";
    network.CloseShowingAd();
    ad->Show();
    EXPECT_EQ(network.ShowingFormat(), LocalAdFormat::Interstitial);
}

TEST_F(AdFixture, DroppingAnInterstitialOnTheScreenTakesItAwayQuietly) {
    auto first = network.CreateInterstitial("unit");
    Watch(*first, "first:");
    first->Load(AdRequest{});
    RunSeconds(1.1);
    first->Show();
    auto pending = network.CreateInterstitial("unit");
    // This load is left unanswered on purpose: destroying its advert must also remove it from the
    // pending loads.
    pending->Load(AdRequest{});
    first.reset(); // the facade makes a new interstitial and drops the old one
    EXPECT_FALSE(OverlayShown());
    EXPECT_FALSE(network.IsShowing());
    pending.reset();
    EXPECT_EQ(network.PendingLoads(), 0);
    RunSeconds(1.1);
    // Dropping the advert hides the overlay without raising Closed, so the list ends at Opening.
    EXPECT_EQ(journal, (Events{"first:Loaded", "first:Opening"}));
}

TEST(LocalAdNetwork, AdvertsOutlivingTheNetworkStayHarmless) {
    Scene scene;
    UiSystem ui(scene);
    scene.SetService<UiSystem>(&ui);
    scene.AddSystem(ui);
    std::unique_ptr<InterstitialAd> orphan;
    // Kept outside the block because the network can no longer be asked for its overlay once it is
    // gone, while the scene still owns the object.
    SceneObject* overlay = nullptr;
    {
        LocalAdNetwork network;
        network.AttachTo(scene);
        orphan = network.CreateInterstitial("unit");
        orphan->Load(AdRequest{});
        // One 1.5 s frame covers the one-second load, but the answer is delivered in the frame
        // after it.
        scene.AdvanceFrame(1.5f);
        scene.AdvanceFrame(0.1f); // answers arrive at the start of a frame
        orphan->Show();
        overlay = network.OverlayObject();
    }
    // The scene still holds the network as a system; a real application drops both together.
    orphan->Show();
    orphan->Load(AdRequest{});
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(ui.TapButton(*overlay, LocalAdOverlay::kCloseButtonName)) << "the button is there, and does nothing";
    orphan.reset();
}

TEST(LocalSecondaryAdNetwork, RemembersHowItWasInitialised) {
    Scene scene;
    LocalSecondaryAdNetwork second;
    second.AttachTo(scene);
    ASSERT_EQ(scene.Service<SecondaryAdNetwork>(), &second);
    EXPECT_FALSE(second.IsInitialized());
    // Initialising through the scene's service and reading the result from the concrete object
    // shows that both names reach the same network. Attaching alone must not initialise it.
    scene.Service<SecondaryAdNetwork>()->Initialize("1234567", true);
    EXPECT_EQ(second.GameId(), "1234567");
    EXPECT_TRUE(second.TestMode());
    EXPECT_EQ(second.Initializations(), 1);
}
