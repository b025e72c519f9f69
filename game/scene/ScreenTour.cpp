#include "ScreenTour.h"

#include "app/AwayState.h"
#include "core/Log.h"
#include "core/Scene.h"
#include "input/TouchControls.h"
#include "ui/UiSystem.h"

void ScreenTour::OnFrame() {
    lj::AwayState* away = GetScene().Service<lj::AwayState>();
    if (m_awayFrames > 0 && --m_awayFrames == 0 && away != nullptr) away->SetAway(false);
    const double now = GetScene().Time().time;
    while (m_next < Steps.size() && Steps[m_next].at <= now) {
        const Step& step = Steps[m_next++];
        if (!step.tap.empty()) Tap(step.tap);
        auto* input = GetScene().Service<lj::TouchControls>();
        if (!step.axis.empty() && input != nullptr) {
            if (step.isButton)
                input->SetButton(lj::InputSource::Script, step.axis, step.axisValue != 0.0f);
            else
                input->SetAxis(lj::InputSource::Script, step.axis, step.axisValue);
        }
        if (step.away && away != nullptr) {
            away->SetAway(true);
            m_awayFrames = kAwayFrames;
        }
    }
}

void ScreenTour::Tap(const std::string& inButton) {
    lj::UiSystem* ui = GetScene().Service<lj::UiSystem>();
    if (ui == nullptr) return;
    std::vector<lj::SceneObject*> roots;
    for (const char* root : {"UIManager", "ControlsCanvas", "DailyReward", "LocalAdvert"})
        GetScene().FindAll(root, roots);
    for (lj::SceneObject* root : roots)
        if (root->IsActiveInScene() && ui->TapButton(*root, inButton)) return;
    lj::Log::Info("tour: {} could not be tapped at {:.2f} s", inButton, GetScene().Time().time);
}

void AuthorScreenTour(lj::Scene& ioScene) {
    auto& tour = ioScene.CreateObject("ScreenTour").AddComponent<ScreenTour>();
    // The splash ends at 4 s. Moments to look at: splash 1, menu 5, objective 7.5, run 10.5,
    // failed with the continue offer 15 (the fall ends the run at about 12.5 s), customization 20
    // (its companions 20.5, its power-ups 20.8),
    // settings 24, stats 28.5 (its best runs 29.2), the daily reward 31.5.
    tour.Steps = {
        {6.0, "PlayButton", "", 0.0f},
        {9.0, "ObjectiveCloseButton", "", 0.0f},
        {11.0, "", "Vertical", 1.0f}, // walk off the start pad, into the gap between the corner ledges
        {13.5, "", "Vertical", 0.0f},
        {17.0, "ReturnButton", "", 0.0f},
        {17.5, "HomeButton", "", 0.0f},
        {18.5, "CustomizeButton", "", 0.0f},
        {20.3, "CompanionsTabButton", "", 0.0f},
        {20.6, "PowerUpsTabButton", "", 0.0f},
        {21.0, "CustomizationCloseButton", "", 0.0f},
        {22.0, "SettingsButton", "", 0.0f},
        {26.0, "SettingsCloseButton", "", 0.0f},
        {27.0, "StatsButton", "", 0.0f},
        {28.8, "LeaderboardTabButton", "", 0.0f},
        {29.5, "StatsCloseButton", "", 0.0f},
        {30.0, "DailyRewardButton", "", 0.0f},
    };
}

void AuthorRunTour(lj::Scene& ioScene) {
    auto& tour = ioScene.CreateObject("RunTour").AddComponent<ScreenTour>();
    // Moments to look at: the start pad 10.5, in the air over the landing ring about 12.0,
    // away from the game (the paused sign) 14.0.
    tour.Steps = {
        {6.0, "PlayButton", "", 0.0f},     {9.0, "ObjectiveCloseButton", "", 0.0f},
        {11.0, "", "Vertical", 1.0f},      {11.3, "", "Jump", 1.0f, true},
        {11.4, "", "Jump", 0.0f, true},    {11.6, "", "Fire1", 1.0f, true},
        {12.0, "", "Fire1", 0.0f, true},   {12.0, "", "Vertical", 0.0f},
        {14.0, "", "", 0.0f, false, true},
    };
}
