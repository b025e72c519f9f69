#include "SpalshScreen.h"

#include "UIManager.h"
#include "game/audio/AudioHandler.h"

#include "ui/Slider.h"
#include "ui/Text.h"

#include <cmath>
#include <string>

void SpalshScreen::OnFirstRun() {
    MySlider->SetValue(0.0f);
    t_Percnetage->SetText("");
    StartSequence(StartCountdown(3.0f));
}

lj::Sequence SpalshScreen::StartCountdown(float countdownValue) {
    currCountdownValue = countdownValue;
    while (currCountdownValue >= 0.0f) {
        // 1/0 is +infinity, which the slider clamps to the top of its range like any other value.
        MySlider->SetValue(1.0f / currCountdownValue);
        source = static_cast<double>(MySlider->Value() * 33.3f);
        t_Percnetage->SetText(std::to_string(static_cast<long long>(std::llround(source))) + "%");
        co_await lj::WaitSeconds(1.0f);
        // A second in, the world behind the splash has got ready (its programs, its textures): the
        // menu music is made now, in the three seconds left, not on top of that work.
        if (currCountdownValue == countdownValue) PrepareMenuMusic();
        currCountdownValue -= 1.0f;
    }
    LoadGame();
}

void SpalshScreen::PrepareMenuMusic() {
    AudioHandler* audio = AudioHandler::Instance();
    if (audio != nullptr && audio->PrepareMusic) audio->PrepareMusic(0);
}

void SpalshScreen::LoadGame() {
    UIManager::Instance()->ActivateSpecificScreen(GameScreens::MainScreen);
    UIManager::Instance()->DailyRewardParent->SetActive(true);
}
