#pragma once

#include "AdNetwork.h"
#include "LocalAd.h"

#include "core/SceneSystem.h"

#include <memory>
#include <string>
#include <vector>

namespace lj {

class LocalAdOverlay;
class LocalRewardedVideoAd;
class Scene;
class SceneObject;

struct LocalAdNetworkSettings {
    // Game seconds from a load request to its answer.
    float loadDelaySeconds = 1.0f;
    // How long a rewarded video runs before it has earned its reward, and an interstitial's countdown.
    float videoSeconds = 5.0f;
    float interstitialSeconds = 3.0f;
    // What a watched video reports (the game only logs it).
    std::string rewardType = "coins";
    double rewardAmount = 1.0;
};

// The advert network that stands in for a real SDK on desktop, headless runs and tests. It
// answers loads after a delay of game time, shows a full-screen advert (a countdown and a close
// button, drawn above everything) and raises the events in the order a real network does.
// Tests steer it: fill or fail loads, close the advert early or late, tap it.
//
// Attach it to the scene before the game's advert facade first runs. Its answers arrive at the
// start of a frame, as an SDK's callbacks would; closing raises Closed inside the close call.
// It must outlive the scene's frames; adverts made by it may outlive it harmlessly.
class LocalAdNetwork final : public AdNetwork, public SceneSystem {
public:
    explicit LocalAdNetwork(LocalAdNetworkSettings inSettings = {});
    ~LocalAdNetwork() override;
    LocalAdNetwork(const LocalAdNetwork&) = delete;
    LocalAdNetwork& operator=(const LocalAdNetwork&) = delete;

    // Registers as the scene's AdNetwork (and LocalAdNetwork) service and as a frame system.
    void AttachTo(Scene& ioScene);

    // --- AdNetwork ---
    void Initialize(std::string_view inApplicationId) override;
    RewardedVideoAd& RewardedVideo() override;
    std::unique_ptr<InterstitialAd> CreateInterstitial(std::string_view inAdUnitId) override;

    bool IsInitialized() const { return m_initialized; }
    const std::string& ApplicationId() const { return m_applicationId; }
    const LocalAdNetworkSettings& Settings() const { return m_settings; }

    // --- steering (tests, the play harness, a debug menu) ---
    // With fill off, every load that finishes fails with "No fill". On by default.
    void SetFill(bool inFills) { m_fills = inFills; }
    // The next inCount loads to finish fail with inMessage, whatever the fill.
    void FailNextLoads(int inCount, std::string inMessage = "No fill");
    // How many loads are waiting for their answer.
    int PendingLoads() const;

    // --- the advert on the screen ---
    bool IsShowing() const { return m_showing != nullptr; }
    LocalAdFormat ShowingFormat() const;
    // Whole or part seconds of the countdown left (0 once it ran out or nothing shows).
    float SecondsLeft() const;
    bool CountdownFinished() const { return m_showing != nullptr && m_countdownDone; }
    // The player's close button. A video closed before its countdown ran out earns nothing.
    void CloseShowingAd();
    // The player taps the advert itself (LeftApplication).
    void ClickShowingAd();
    // The advert's scene object (made at the first show), or null.
    SceneObject* OverlayObject() const;

    // Answers the loads that are due and runs the countdown, at game time inNow.
    void Advance(double inNow);
    void ReadInput(Scene& ioScene) override;

private:
    template <class Interface>
    friend class LocalAdvert;

    struct PendingLoad {
        LocalAd* ad;
        double dueAt;
    };

    double Now() const;
    void QueueLoad(LocalAd& ioAd);
    // False, with a log line, when another advert is on the screen.
    bool BeginShow(LocalAd& ioAd);
    // The advert is being destroyed: drop its load and take it off the screen without events.
    void Forget(LocalAd& inAd);
    void CompactPending();

    LocalAdNetworkSettings m_settings;
    std::shared_ptr<LocalAdNetwork*> m_lifeline;
    std::unique_ptr<LocalRewardedVideoAd> m_rewardedVideo;
    std::unique_ptr<LocalAdOverlay> m_overlay;
    Scene* m_scene = nullptr;
    std::vector<PendingLoad> m_pending;
    bool m_answering = false;
    bool m_fills = true;
    int m_failuresLeft = 0;
    std::string m_failureMessage;
    bool m_initialized = false;
    std::string m_applicationId;

    LocalAd* m_showing = nullptr;
    double m_showStart = 0.0;
    float m_showSeconds = 0.0f;
    bool m_countdownDone = false;
    int m_shownWholeSeconds = -1;
};

} // namespace lj
