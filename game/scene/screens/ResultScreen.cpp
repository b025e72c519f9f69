#include "Screens.h"

#include "../UiAuthoring.h"
#include "core/Scene.h"
#include "game/results/GameOverHandler.h"
#include "game/results/LevelFailedMessages.h"
#include "game/results/WatchReplayButton.h"
#include "ui/Button.h"
#include "ui/Text.h"

lj::SceneObject& AuthorResultScreen(lj::Scene& ioScene, bool inFailed) {
    using namespace ui;
    lj::SceneObject& root = ScreenTemplate(ioScene, inFailed ? "MisionFailedScreen" : "MissionPassedScreen",
                                           ScreenAnimations::ScaleScreen, palette::kDim);
    lj::SceneObject& content = *root.FindChild("Content");
    Panel(ioScene, content, "Card", {0.5f, 0.5f}, {0, 0}, {960, 820}, palette::kPanel);
    auto& result = root.AddComponent<GameOverHandler>();
    result.IsLevelFailedScreen = inFailed;
    result.TitleText = &Label(ioScene, content, "Title", inFailed ? "MISSION FAILED" : "MISSION ACCOMPLISHED", "", 72,
                              {0.5f, 0.5f}, {0, -300}, {900, 110}, palette::kTitle);

    if (inFailed) {
        auto& messages = root.AddComponent<LevelFailedMessages>();
        messages.T_Message =
            &Label(ioScene, content, "Message", "", "", 44, {0.5f, 0.5f}, {0, -170}, {900, 110}, palette::kText);
        messages.Messages = {
            "So close, the next ledge was right there",
            "The jetpack needs a steadier hand",
            "Gravity won this round",
            "Look before you leap",
            "Thrust earlier to clear the wide gaps",
        };
    } else {
        Label(ioScene, content, "Message", "EVERY BOX COLLECTED!", "result_passed", 44, {0.5f, 0.5f}, {0, -170},
              {900, 110});
    }

    MakeButton(ioScene, content, "PlayNextButton", inFailed ? "RETRY" : "NEXT", inFailed ? "retry" : "next",
               {0.5f, 0.5f}, {0, 20}, {480, 160})
        .BindClick(result, &GameOverHandler::OnPlayNext);
    MakeButton(ioScene, content, "HomeButton", "HOME", "home", {0.5f, 0.5f}, {-215, 220}, {400, 150},
               palette::kButtonSecondary)
        .BindClick(result, &GameOverHandler::OnHomeButton);
    MakeButton(ioScene, content, "ResultStatsButton", "STATS", "stats", {0.5f, 0.5f}, {215, 220}, {400, 150},
               palette::kButtonSecondary)
        .BindClick(result, &GameOverHandler::OnStatsButton);
    // Beside play next, in the card's free width: the screen keeps its layout.
    lj::Button& watch = MakeButton(ioScene, content, "WatchReplayButton", "REPLAY", "replay", {0.5f, 0.5f}, {-360, 20},
                                   {200, 150}, palette::kButtonSecondary);
    watch.BindClick(watch.Owner().AddComponent<WatchReplayButton>(), &WatchReplayButton::OnWatchReplay);
    return root;
}
