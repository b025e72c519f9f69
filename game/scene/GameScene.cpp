#include "GameScene.h"

#include "Cameras.h"
#include "Character.h"
#include "CharacterTuning.h"
#include "LedgeTemplates.h"
#include "ReplayControls.h"
#include "Sounds.h"
#include "UiAuthoring.h"
#include "screens/Screens.h"

#include "core/Log.h"
#include "core/Scene.h"
#include "game/ads/AdsManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/ReferenceManager.h"
#include "game/level/LevelGenerator.h"
#include "game/results/RunReplays.h"
#include "game/screens/KeyNavigation.h"
#include "game/screens/UIManager.h"
#include "game/settings/TouchLayout.h"
#include "localization/Localization.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/Image.h"
#include "ui/Joystick.h"
#include "ui/RectTransform.h"
#include "ui/TouchButton.h"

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
    generator.Reach = CharacterTuning{}.Reach();
    return generator;
}

// The touch-control panel, live in its own canvas above the screens' one: a stick for
// "Horizontal" and "Vertical" on the left, a drag area for "Horizontal2" (the camera) across the
// middle, jump and thrust (held controls feeding the input kit) and the two power-up buttons.
struct TouchPanel {
    lj::SceneObject* panel;
    lj::SceneObject* jump;
    lj::SceneObject* thrust;
    lj::Button* autoJump;
    lj::Button* teleport;
};

lj::SceneObject& HeldControl(lj::Scene& ioScene, lj::SceneObject& ioPanel, const char* inObjectName,
                             const char* inInputName, const char* inLabel, const char* inKey, const lj::Vec4& inColor) {
    using namespace ui;
    lj::Image& face =
        Panel(ioScene, ioPanel, inObjectName, {1.0f, 1.0f}, {-170, -170}, {250, 250}, inColor, "shape:circle");
    face.Owner().AddComponent<lj::TouchButton>(inInputName);
    Label(ioScene, face.Owner(), "Label", inLabel, inKey, 44, {0.5f, 0.5f}, {0, 0}, {210, 80});
    return face.Owner();
}

// Jump and thrust share the corner under the right thumb (one shows on the ground, the other in
// the air); the power-ups sit beside them in landscape and above them in portrait, and the stick
// takes the other corner. The camera's drag area keeps to the free middle, clear of all of them.
TouchPanel AuthorTouchPanel(lj::Scene& ioScene) {
    using namespace ui;
    lj::SceneObject& canvasObject = ioScene.CreateObject("ControlsCanvas");
    canvasObject.AddComponent<lj::RectTransform>().Stretch();
    lj::Canvas& controlsCanvas = ScaleLikeThePhone(canvasObject.AddComponent<lj::Canvas>());
    controlsCanvas.SetSortOrder(kControlsLayer);
    // Keys and pads play the run through the input kit, not by moving a focus over these.
    controlsCanvas.SetNavigable(false);
    lj::SceneObject& panel = Fill(ioScene, canvasObject, "ControlCanvas");
    panel.GetComponent<lj::RectTransform>()->SetFitsSafeArea(true);
    panel.SetActive(false);
    auto& touchLayout = panel.AddComponent<TouchLayout>();

    // The camera drag area lies under everything else on the panel, so the controls take their
    // fingers first. A drag from wherever the thumb lands; a full turn rate at about 150 reference
    // pixels (0.4 of the area's half height), so a short sideways drag turns the view.
    lj::SceneObject& drag = Element(ioScene, panel, "LookArea", {0.5f, 0.5f}, {0, -90}, {880, 520});
    Portrait(drag, {0.5f, 0.5f}, {0, -200}, {880, 520});
    touchLayout.LookArea = &drag;
    auto& look = drag.AddComponent<lj::Joystick>();
    look.SetAxes("Horizontal2", "");
    look.SetOriginAtTouch(true);
    look.SetHandleRange(0.4f);

    lj::Image& stickBase = Panel(ioScene, panel, "Stick", {0.0f, 1.0f}, {220, -220}, {320, 320},
                                 {1.0f, 1.0f, 1.0f, 0.22f}, "shape:circle");
    stickBase.Owner().GetComponent<lj::RectTransform>()->SetPivot({0.5f, 0.5f});
    Portrait(stickBase, {0.0f, 1.0f}, {40, -60}, {300, 300});
    lj::Image& knob = Panel(ioScene, stickBase.Owner(), "Knob", {0.5f, 0.5f}, {0, 0}, {140, 140},
                            {1.0f, 1.0f, 1.0f, 0.55f}, "shape:circle");
    knob.SetRaycastTarget(false);
    auto& stick = stickBase.Owner().AddComponent<lj::Joystick>();
    stick.SetAxes("Horizontal", "Vertical");
    // Full push with the knob three quarters of the way to the rim (120 of the base's 160
    // reference pixels of radius): a thumb's short push runs, a half push walks.
    stick.SetHandleRange(0.75f);
    stick.SetHandle(knob.Owner().GetComponent<lj::RectTransform>());

    TouchPanel controls{&panel, nullptr, nullptr, nullptr, nullptr};
    controls.jump = &HeldControl(ioScene, panel, "JumpButton", "Jump", "JUMP", "jump", palette::kButton);
    controls.thrust =
        &HeldControl(ioScene, panel, "ThurstButton", "Fire1", "THRUST", "thrust", {0.95f, 0.35f, 0.25f, 1.0f});
    for (lj::SceneObject* held : {controls.jump, controls.thrust}) {
        held->GetComponent<lj::RectTransform>()->SetPivot({0.5f, 0.5f});
        Portrait(*held, {1.0f, 1.0f}, {-40, -60}, {250, 250});
    }
    controls.autoJump = &MakeButton(ioScene, panel, "AutoJumpButton", "AUTO-JUMP", "auto_jump", {1.0f, 1.0f},
                                    {-340, -40}, {300, 150}, palette::kButtonSecondary);
    Portrait(*controls.autoJump, {1.0f, 1.0f}, {-40, -340}, {250, 150});
    controls.teleport = &MakeButton(ioScene, panel, "TeleportButton", "TELEPORT", "teleport", {1.0f, 1.0f},
                                    {-340, -210}, {300, 150}, palette::kButtonSecondary);
    Portrait(*controls.teleport, {1.0f, 1.0f}, {-40, -510}, {250, 150});
    return controls;
}

UIManager& AuthorInterface(lj::Scene& ioScene) {
    lj::SceneObject& canvas = ioScene.CreateTemplate("Canvas");
    canvas.AddComponent<lj::RectTransform>().Stretch();
    // Above the touch controls: a screen shown during a run (the quit prompt, a result) takes
    // the fingers, not the controls beneath it.
    ui::ScaleLikeThePhone(canvas.AddComponent<lj::Canvas>()).SetSortOrder(ui::kScreensLayer);

    const TouchPanel controls = AuthorTouchPanel(ioScene);

    // The daily-reward calendar's canvas and root: switched on when the splash ends.
    const DailyRewardObjects daily = AuthorDailyReward(ioScene);

    auto& manager = ioScene.CreateObject("UIManager").AddComponent<UIManager>();
    ioScene.CreateObject("KeyNavigation").AddComponent<KeyNavigation>();
    manager.MyCanvas = &canvas;
    manager.HUD = &AuthorHud(ioScene);
    manager.Minimap = &AuthorMinimapPanel(ioScene);
    manager.ControlCanvas = controls.panel;
    manager.JumpButton = controls.jump;
    manager.ThurstButton = controls.thrust;
    manager.AutoJumpButton = controls.autoJump;
    manager.TeleportButton = controls.teleport;
    manager.DailyRewardParent = daily.root;
    manager.DailyRewardCanvas = daily.canvas;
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
        {GameScreens::Notifier, &AuthorNotifierScreen(ioScene)},
        // Last, so the back key's prompt comes above every other screen, a pop-up included.
        {GameScreens::QuitGameScreen, &AuthorQuitScreen(ioScene)},
    };
    return manager;
}

} // namespace

const LevelTuning& SceneLevelTuning() {
    static const LevelTuning tuning;
    return tuning;
}

void BuildGameScene(lj::Scene& ioScene) {
    lj::SceneObject& gameManager = ioScene.CreateObject("GameManager");
    gameManager.AddComponent<GameManager>();
    // Right after the game manager: a run's beginning must be heard before the level is built.
    gameManager.AddComponent<RunReplays>();
    ioScene.CreateObject("AdsManager").AddComponent<AdsManager>();
    auto& references = ioScene.CreateObject("ReferenceManager").AddComponent<ReferenceManager>();
    // The level generator before the interface: both listen to OnGameStarted from their first runs,
    // which run in authoring order, so a new level is built (its boxes and coins counted) before
    // the interface shows the objective screen that reads those counts (swapped, the first
    // objective reads "0 BOXES": the result-screen tests catch it).
    references.levelGenerator = &AuthorLevelGenerator(ioScene, SceneLevelTuning());
    // Before the interface, so every label is translated as it is created.
    references.localization = &ioScene.CreateObject("Localization").AddComponent<lj::Localization>();
    UIManager& interface = AuthorInterface(ioScene);
    AuthorAudio(ioScene);
    const AuthoredCharacter character =
        AuthorCharacter(ioScene, CharacterTuning{}, SceneLevelTuning(), interface, references);
    // Every level keeps a way from the pad the character starts on.
    references.levelGenerator->StartPad = ioScene.Find("StartPad");
    AuthorCameras(ioScene, character, SceneLevelTuning(), interface, references);
    AuthorRunCues(ioScene);
    AuthorReplayControls(ioScene);
}
