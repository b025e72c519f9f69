#include "GameScene.h"

#include "LedgeTemplates.h"
#include "UiAuthoring.h"
#include "screens/Screens.h"

#include "core/Log.h"
#include "core/Scene.h"
#include "game/flow/GameManager.h"
#include "game/flow/ReferenceManager.h"
#include "game/level/LevelGenerator.h"
#include "game/screens/UIManager.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/RectTransform.h"

#include <cstdlib>

namespace {

LevelGenerator& AuthorLevelGenerator(lj::Scene& ioScene, const LevelTuning& inTuning) {
    const std::string problem = inTuning.Problem();
    if (!problem.empty()) {
        // Authored values that break the generator's limits would hang a build or read outside
        // the grid: refuse to start rather than fail in the middle of a game.
        lj::Log::Warning("the scene's level grid is not playable: {}", problem);
        std::abort();
    }
    const LedgeTemplates templates = AuthorLedgeTemplates(ioScene, inTuning);
    auto& generator = ioScene.CreateObject("LevelGenerator").AddComponent<LevelGenerator>();
    generator.LedgeTemplate = templates.normal;
    generator.LedgeCoinTemplate = templates.coin;
    generator.LedgeBoxTemplate = templates.box;
    generator.GridLayersX = inTuning.GridLayersX;
    generator.GridLayersY = inTuning.GridLayersY;
    generator.GridLayersZ = inTuning.GridLayersZ;
    generator.BaseGridX = inTuning.BaseGridX;
    generator.BaseGridY = inTuning.BaseGridY;
    generator.BaseGridZ = inTuning.BaseGridZ;
    generator.layer_distance = inTuning.layer_distance;
    generator.Max_Rank = inTuning.Max_Rank;
    return generator;
}

// The touch-control panel, live in its own canvas above the screens' one.
struct TouchPanel {
    lj::SceneObject* panel;
    lj::Button* jump;
    lj::Button* thrust;
    lj::Button* autoJump;
    lj::Button* teleport;
};

TouchPanel AuthorTouchPanel(lj::Scene& ioScene) {
    using namespace ui;
    lj::SceneObject& canvasObject = ioScene.CreateObject("ControlsCanvas");
    canvasObject.AddComponent<lj::RectTransform>().Stretch();
    canvasObject.AddComponent<lj::Canvas>().SetSortOrder(1);
    lj::SceneObject& panel = Fill(ioScene, canvasObject, "ControlCanvas");
    panel.SetActive(false);
    TouchPanel controls{&panel, nullptr, nullptr, nullptr, nullptr};
    controls.jump = &MakeButton(ioScene, panel, "JumpButton", "JUMP", "jump", {1.0f, 1.0f}, {-200, -200}, {240, 240});
    controls.thrust =
        &MakeButton(ioScene, panel, "ThurstButton", "THRUST", "thrust", {1.0f, 1.0f}, {-200, -200}, {240, 240},
                    {0.95f, 0.35f, 0.25f, 1.0f});
    controls.autoJump = &MakeButton(ioScene, panel, "AutoJumpButton", "AUTO-JUMP", "auto_jump", {1.0f, 1.0f},
                                    {-470, -140}, {220, 120}, palette::kButtonSecondary);
    controls.teleport = &MakeButton(ioScene, panel, "TeleportButton", "TELEPORT", "teleport", {1.0f, 1.0f},
                                    {-470, -290}, {220, 120}, palette::kButtonSecondary);
    return controls;
}

UIManager& AuthorInterface(lj::Scene& ioScene) {
    lj::SceneObject& canvas = ioScene.CreateTemplate("Canvas");
    canvas.AddComponent<lj::RectTransform>().Stretch();
    canvas.AddComponent<lj::Canvas>();

    const TouchPanel controls = AuthorTouchPanel(ioScene);

    // The daily-reward calendar's canvas and root: switched on when the splash ends.
    lj::SceneObject& dailyRoot = ioScene.CreateObject("DailyReward");
    dailyRoot.SetActive(false);
    lj::SceneObject& dailyCanvas = ioScene.CreateObject("DailyRewardCanvas", &dailyRoot);
    dailyCanvas.SetActive(false);

    auto& manager = ioScene.CreateObject("UIManager").AddComponent<UIManager>();
    manager.MyCanvas = &canvas;
    manager.HUD = &AuthorHud(ioScene);
    manager.Minimap = &AuthorMinimapPanel(ioScene);
    manager.ControlCanvas = controls.panel;
    manager.JumpButton = &controls.jump->Owner();
    manager.ThurstButton = &controls.thrust->Owner();
    manager.AutoJumpButton = controls.autoJump;
    manager.TeleportButton = controls.teleport;
    manager.DailyRewardParent = &dailyRoot;
    manager.DailyRewardCanvas = &dailyCanvas;
    manager.UIScreens = {
        {GameScreens::SplashScreen, &AuthorSplashScreen(ioScene)},
        {GameScreens::MainScreen, &AuthorMainScreen(ioScene)},
        {GameScreens::Customization, &AuthorCustomizationScreen(ioScene)},
        {GameScreens::ObjectiveScreen, &AuthorObjectiveScreen(ioScene)},
        {GameScreens::MissionPassedScreen, &AuthorResultScreen(ioScene, false)},
        {GameScreens::MisionFailedScreen, &AuthorResultScreen(ioScene, true)},
        {GameScreens::ContinueScreen, &AuthorContinueScreen(ioScene)},
        {GameScreens::StatsScreen, &AuthorStatsScreen(ioScene)},
        {GameScreens::SettingScreen, &AuthorSettingsScreen(ioScene)},
        {GameScreens::QuitGameScreen, &AuthorQuitScreen(ioScene)},
        {GameScreens::Notifier, &AuthorNotifierScreen(ioScene)},
    };
    return manager;
}

} // namespace

const LevelTuning& SceneLevelTuning() {
    static const LevelTuning tuning;
    return tuning;
}

void BuildGameScene(lj::Scene& ioScene) {
    ioScene.CreateObject("GameManager").AddComponent<GameManager>();
    auto& references = ioScene.CreateObject("ReferenceManager").AddComponent<ReferenceManager>();
    references.levelGenerator = &AuthorLevelGenerator(ioScene, SceneLevelTuning());
    AuthorInterface(ioScene);
}
