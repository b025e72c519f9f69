#pragma once

#include "core/Component.h"

#include <string>

namespace lj {
class Image;
class Text;
} // namespace lj

// The offer laid over a result screen: continue a failed run (video or heart) or double a passed
// run's coins (video), against a countdown that ends with an interstitial. The only place where a
// run's coins reach the stored total.
class ContinueScreenHandler : public lj::ComponentOf<ContinueScreenHandler> {
public:
    lj::SceneObject* ContinueScreen = nullptr;
    lj::SceneObject* DoubleCoinsScreen = nullptr;
    lj::SceneObject* LifeButton = nullptr;
    lj::SceneObject* ReturnButton = nullptr;
    lj::Text* TimerText = nullptr;
    lj::Text* TimerText2 = nullptr;
    lj::Image* FillerImage1 = nullptr;
    lj::Image* FillerImage2 = nullptr;
    float CountdownTime = 10.0f;
    bool IsAdWatched = false;
    std::string message;
    float currCountdownValue = 0.0f;

    void OnShow() override;

    // Does nothing itself: the scene also binds the return button to close the offer, leaving the
    // failed screen beneath.
    void OnReturnButton();
    void OnHeartButton();
    void OnContinueButton();
    void OnDoubleCoinButton();
    // The rewarded video asked for by this screen was earned (RewardID 0); granted whether the
    // screen is still shown or not.
    void Reward();

    // Counts from countdownValue down to 0, a step a second, on the given fill and text; below 0
    // it shows the interstitial and closes the screen.
    lj::Sequence StartCountdown(float countdownValue, lj::Image* fillerImage, lj::Text* timerText);

    void RemapReferences(const lj::CloneMap& inMap) override;
};
