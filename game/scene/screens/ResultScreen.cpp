#include "Screens.h"

#include "../UiAuthoring.h"
#include "core/Scene.h"
#include "game/results/GameOverHandler.h"
#include "ui/Text.h"

lj::SceneObject& AuthorResultScreen(lj::Scene& ioScene, bool inFailed) {
    using namespace ui;
    lj::SceneObject& root = ScreenTemplate(ioScene, inFailed ? "MisionFailedScreen" : "MissionPassedScreen",
                                           ScreenAnimations::ScaleScreen, palette::kDim);
    lj::SceneObject& content = *root.FindChild("Content");
    Panel(ioScene, content, "Card", {0.5f, 0.5f}, {0, 0}, {1100, 720}, palette::kPanel);
    auto& result = root.AddComponent<GameOverHandler>();
    result.IsLevelFailedScreen = inFailed;
    result.TitleText = &Label(ioScene, content, "Title", inFailed ? "MISSION FAILED" : "MISSION ACCOMPLISHED", "", 72,
                              {0.5f, 0.28f}, {0, 0}, {1060, 110}, palette::kTitle);
    return root;
}
