/*
 * Runs a timed offer with two faces. OnShow picks the panel by HasContinued, where true means the
 * continue offer, and starts a countdown on that panel's own fill and text. A heart is spent at
 * once, while the video buttons only mark the request and leave the granting to Reward, which
 * reads HasContinued again to decide what was earned. A countdown that runs out closes the screen.
 */
#include "ContinueScreenHandler.h"

#include "UpperCase.h"

#include "game/ads/AdsManager.h"
#include "game/flow/ClampedSum.h"
#include "game/flow/GameManager.h"
#include "game/flow/PreferenceManager.h"
#include "game/screens/NotifierHandler.h"
#include "game/screens/UIManager.h"
#include "storage/ProgressStore.h"
#include "ui/Image.h"
#include "ui/Text.h"

#include <algorithm>
#include <fmt/format.h>
#include <string>

void ContinueScreenHandler::OnShow() {
    IsAdWatched = false;
    FillerImage1->SetFillAmount(0.0f);
    FillerImage2->SetFillAmount(0.0f);
    if (GameManager::Instance()->HasContinued) {
        LifeButton->SetActive(false);
        ReturnButton->SetActive(true);
        // Exactly one of the two buttons ends up visible: the heart button replaces the return
        // button when at least one heart is stored.
        if (PreferenceManager::Hearts() >= 1) {
            ReturnButton->SetActive(false);
            LifeButton->SetActive(true);
        }
        ContinueScreen->SetActive(true);
        DoubleCoinsScreen->SetActive(false);
        StartSequence(StartCountdown(CountdownTime, FillerImage1, TimerText));
    } else {
        ContinueScreen->SetActive(false);
        DoubleCoinsScreen->SetActive(true);
        StartSequence(StartCountdown(CountdownTime, FillerImage2, TimerText2));
    }
}

lj::Sequence ContinueScreenHandler::StartCountdown(float countdownValue, lj::Image* fillerImage, lj::Text* timerText) {
    currCountdownValue = countdownValue;
    for (;;) {
        // Tested before drawing and strictly below zero, so 0 is also shown for a second: a start
        // of 10 draws eleven values and ends after about 11 seconds.
        if (currCountdownValue < 0.0f) {
            if (AdsManager* ads = AdsManager::Instance()) ads->ShowInterstitial();
            // Hiding the screen ends this sequence: nothing may follow it.
            UIManager::Instance()->DeActivateScreen(GameScreens::ContinueScreen);
            co_return;
        }
        // The fill grows as the reciprocal of the time left: 0.1 at 10, 0.25 at 4, full at 1. Zero
        // is handled apart to avoid the division, and the cap covers fractions such as 0.5, which
        // would give 2.
        fillerImage->SetFillAmount(currCountdownValue > 0.0f ? std::min(1.0f, 1.0f / currCountdownValue) : 1.0f);
        // This format drops trailing zeros, so 10.0 is shown as 10.
        timerText->SetText(fmt::format("{:.7g}", currCountdownValue));
        co_await lj::WaitSeconds(1.0f);
        currCountdownValue -= 1.0f;
    }
}

void ContinueScreenHandler::OnReturnButton() {}

void ContinueScreenHandler::OnHeartButton() {
    GameManager* game = GameManager::Instance();
    // Whatever the continue's listeners store goes with the heart it cost.
    lj::StoreChange change;
    // Stored before the events, so their listeners read the reduced count.
    PreferenceManager::SetHearts(ClampedSum(PreferenceManager::Hearts(), -1));
    game->OnPowerUpGained.Invoke();
    game->OnGameContinued.Invoke();
}

void ContinueScreenHandler::OnContinueButton() {
    GameManager::Instance()->RewardID = 0;
    IsAdWatched = true;
    if (AdsManager* ads = AdsManager::Instance()) ads->UserOptToWatchAd();
}

// Makes the same request as the continue button; Reward tells the two offers apart by
// HasContinued.
void ContinueScreenHandler::OnDoubleCoinButton() {
    GameManager::Instance()->RewardID = 0;
    IsAdWatched = true;
    if (AdsManager* ads = AdsManager::Instance()) ads->UserOptToWatchAd();
}

void ContinueScreenHandler::Reward() {
    GameManager* game = GameManager::Instance();
    lj::StoreChange change;
    // With 100 coins stored and 30 from the run, a continued run ends at 130 and a doubled one at
    // 160. The doubling is done in 64 bits, since twice 1.5 billion does not fit in 32.
    const bool continued = game->HasContinued;
    const int32_t total = PreferenceManager::TotalCoins();
    const int32_t coins = game->CurrentCoins;
    if (continued) {
        PreferenceManager::SetTotalCoins(ClampedSum(total, coins));
        game->OnGameContinued.Invoke();
        return;
    }
    PreferenceManager::SetTotalCoins(ClampedSum(total, 2 * static_cast<int64_t>(coins)));
    UIManager* ui = UIManager::Instance();
    // Closing the offer also ends its countdown, so no interstitial follows a reward already
    // granted.
    ui->DeActivateScreen(GameScreens::ContinueScreen);
    message = "You have earned " + std::to_string(2 * static_cast<int64_t>(coins)) + " Coins";
    if (lj::SceneObject* notifier = ui->ScreenObject(GameScreens::Notifier)) {
        if (auto* handler = notifier->GetComponent<NotifierHandler>()) handler->SetMyDetails(UpperCase(message));
        ui->ActivateScreen(GameScreens::Notifier);
    }
}

void ContinueScreenHandler::RemapReferences(const lj::CloneMap& inMap) {
    inMap.Remap(ContinueScreen);
    inMap.Remap(DoubleCoinsScreen);
    inMap.Remap(LifeButton);
    inMap.Remap(ReturnButton);
    inMap.Remap(TimerText);
    inMap.Remap(TimerText2);
    inMap.Remap(FillerImage1);
    inMap.Remap(FillerImage2);
}
