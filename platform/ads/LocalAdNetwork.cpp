/*
 * Answers advert loads after a delay and runs one advert at a time on the screen, all on the
 * scene's game time. Adverts come in through QueueLoad and BeginShow; each frame ReadInput passes
 * the time to Advance, which answers the loads that are due and then moves the countdown. An
 * advert leaves the screen only through CloseShowingAd or by being destroyed, not when its
 * countdown ends. AttachTo supplies the clock, the overlay and the frame calls, so it has to come
 * before loads or shows.
 */
#include "LocalAdNetwork.h"

#include "LocalAdOverlay.h"
#include "LocalInterstitialAd.h"
#include "LocalRewardedVideoAd.h"

#include "core/Log.h"
#include "core/Scene.h"

#include <algorithm>
#include <cmath>

namespace lj {

namespace {
// Loads answered in a frame are due at game times that are sums of frame durations.
constexpr double kTimeSlack = 1e-9;
} // namespace

LocalAdNetwork::LocalAdNetwork(LocalAdNetworkSettings inSettings)
    : m_settings(std::move(inSettings)), m_lifeline(std::make_shared<LocalAdNetwork*>(this)) {
    m_rewardedVideo = std::make_unique<LocalRewardedVideoAd>(m_lifeline);
    m_pending.reserve(8);
}

LocalAdNetwork::~LocalAdNetwork() {
    // Adverts still held by the game see the network as gone and stay quiet.
    *m_lifeline = nullptr;
    // The network's own rewarded video is destroyed after this body has run. With the lifeline
    // already empty its destructor skips Forget, which would otherwise use members that are gone
    // by then.
    m_showing = nullptr;
}

void LocalAdNetwork::AttachTo(Scene& ioScene) {
    m_scene = &ioScene;
    m_overlay = std::make_unique<LocalAdOverlay>(ioScene, m_lifeline);
    ioScene.SetService<AdNetwork>(this);
    ioScene.SetService<LocalAdNetwork>(this);
    ioScene.AddSystem(*this);
}

void LocalAdNetwork::Initialize(std::string_view inApplicationId) {
    if (m_initialized) {
        Log::Info("local advert network: already initialised");
        return;
    }
    m_initialized = true;
    m_applicationId = inApplicationId;
    if (m_applicationId.empty()) Log::Warning("local advert network: initialised without an application id");
    Log::Info("local advert network: initialised for application {}", m_applicationId);
}

RewardedVideoAd& LocalAdNetwork::RewardedVideo() { return *m_rewardedVideo; }

std::unique_ptr<InterstitialAd> LocalAdNetwork::CreateInterstitial(std::string_view inAdUnitId) {
    return std::make_unique<LocalInterstitialAd>(m_lifeline, std::string(inAdUnitId));
}

void LocalAdNetwork::FailNextLoads(int inCount, std::string inMessage) {
    // Replaces what is left of an earlier request instead of adding to it; zero or a negative
    // count cancels the forced failures.
    m_failuresLeft = std::max(0, inCount);
    m_failureMessage = std::move(inMessage);
}

// Skips the empty slots that answered or forgotten loads leave behind until the list is compacted.
int LocalAdNetwork::PendingLoads() const {
    return static_cast<int>(
        std::count_if(m_pending.begin(), m_pending.end(), [](const PendingLoad& p) { return p.ad != nullptr; }));
}

LocalAdFormat LocalAdNetwork::ShowingFormat() const {
    return m_showing != nullptr ? m_showing->Format() : LocalAdFormat::None;
}

double LocalAdNetwork::Now() const { return m_scene != nullptr ? m_scene->Time().time : 0.0; }

float LocalAdNetwork::SecondsLeft() const {
    if (m_showing == nullptr || m_countdownDone) return 0.0f;
    return std::max(0.0f, m_showSeconds - static_cast<float>(Now() - m_showStart));
}

SceneObject* LocalAdNetwork::OverlayObject() const { return m_overlay ? m_overlay->Root() : nullptr; }

void LocalAdNetwork::QueueLoad(LocalAd& ioAd) {
    if (m_scene == nullptr)
        Log::Warning("local advert network: not attached to a scene, so this load will never finish");
    // Even with no delay the answer waits for Advance and never comes inside the request. A load
    // asked for at 10 s with a 1 s delay is due at 11 s; a negative delay counts as zero.
    m_pending.push_back({&ioAd, Now() + std::max(0.0f, m_settings.loadDelaySeconds)});
}

bool LocalAdNetwork::BeginShow(LocalAd& ioAd) {
    if (m_showing != nullptr) {
        Log::Warning("local advert network: an advert is already on the screen; not shown");
        return false;
    }
    m_showing = &ioAd;
    m_showStart = Now();
    const bool video = ioAd.Format() == LocalAdFormat::RewardedVideo;
    m_showSeconds = std::max(0.0f, video ? m_settings.videoSeconds : m_settings.interstitialSeconds);
    m_countdownDone = false;
    // Rounded up, so a 2.5 s countdown starts at 3.
    m_shownWholeSeconds = static_cast<int>(std::ceil(m_showSeconds));
    if (m_overlay) m_overlay->Show(ioAd.Format(), m_shownWholeSeconds);
    // Comes after the showing state is complete, because listeners run inside this call and may
    // ask the network about the advert or close it.
    ioAd.ShowStarted();
    return true;
}

void LocalAdNetwork::CloseShowingAd() {
    if (m_showing == nullptr) {
        Log::Info("local advert network: no advert to close");
        return;
    }
    LocalAd* closing = m_showing;
    // Cleared before ShowEnded so that a listener can show another advert at once; BeginShow
    // refuses while this is set.
    m_showing = nullptr;
    if (m_overlay) m_overlay->Hide();
    closing->ShowEnded();
}

void LocalAdNetwork::ClickShowingAd() {
    if (m_showing != nullptr) m_showing->Clicked();
}

void LocalAdNetwork::Forget(LocalAd& inAd) {
    for (PendingLoad& pending : m_pending)
        if (pending.ad == &inAd) pending.ad = nullptr;
    // While Advance is walking the list, entries are only emptied, since erasing would shift the
    // indexes under its loop. Advance compacts the list itself when it is done.
    if (!m_answering) CompactPending();
    if (m_showing == &inAd) {
        m_showing = nullptr;
        if (m_overlay) m_overlay->Hide();
    }
}

void LocalAdNetwork::CompactPending() {
    std::erase_if(m_pending, [](const PendingLoad& p) { return p.ad == nullptr; });
}

void LocalAdNetwork::Advance(double inNow) {
    // Answers may start new loads (a listener asks again): those wait for a later frame.
    m_answering = true;
    // The count is fixed before the loop, and entries are reached by index, because a listener may
    // queue a load and make the vector reallocate.
    const size_t count = m_pending.size();
    for (size_t i = 0; i < count; ++i) {
        LocalAd* ad = m_pending[i].ad;
        if (ad == nullptr || m_pending[i].dueAt > inNow + kTimeSlack) continue;
        // Emptied before the answer, so this load is no longer pending if a listener looks, and it
        // cannot be answered twice.
        m_pending[i].ad = nullptr;
        // Forced failures are used up first, one for each finished load, whatever the fill setting
        // says.
        if (m_failuresLeft > 0) {
            --m_failuresLeft;
            ad->FinishLoad(false, m_failureMessage);
        } else {
            ad->FinishLoad(m_fills, m_fills ? std::string() : std::string("No fill"));
        }
    }
    m_answering = false;
    CompactPending();

    // Tested after the loads, since their listeners may have just shown or closed an advert.
    if (m_showing == nullptr || m_countdownDone) return;
    const float left = std::max(0.0f, m_showSeconds - static_cast<float>(inNow - m_showStart));
    // With 2.4 s left this gives 3, so the overlay's text is rewritten only when the whole second
    // changes.
    const int whole = static_cast<int>(std::ceil(left));
    if (whole != m_shownWholeSeconds) {
        m_shownWholeSeconds = whole;
        if (m_overlay) m_overlay->SetSecondsLeft(whole);
    }
    if (inNow + kTimeSlack >= m_showStart + m_showSeconds) {
        // Set before the call so that each show reports its end once, even though the advert stays
        // up until it is closed.
        m_countdownDone = true;
        if (m_overlay) m_overlay->SetFinished();
        m_showing->CountdownFinished();
    }
}

void LocalAdNetwork::ReadInput(Scene& ioScene) { Advance(ioScene.Time().time); }

} // namespace lj
