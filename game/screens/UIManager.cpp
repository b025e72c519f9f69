#include "UIManager.h"

#include "GameScreen.h"
#include "HUDHandler.h"

#include "core/Log.h"
#include "core/Scene.h"
#include "game/flow/GameManager.h"
#include "game/flow/PreferenceManager.h"
#include "input/TouchControls.h"
#include "ui/Button.h"
#include "ui/Canvas.h"

void UIManager::OnCreate() {
    ClaimInstance([this](UIManager& ioKept) { ioKept.AdoptSceneReferences(*this); });
}

void UIManager::AdoptSceneReferences(const UIManager& inReloaded) {
    // The scene was loaded again: the touch controls, the calendar's roots and the camera were
    // removed with it and built anew, while this manager and its screens survived. Take the new
    // ones, or every later call would reach freed objects.
    DailyRewardCanvas = inReloaded.DailyRewardCanvas;
    DailyRewardParent = inReloaded.DailyRewardParent;
    AutoJumpButton = inReloaded.AutoJumpButton;
    TeleportButton = inReloaded.TeleportButton;
    JumpButton = inReloaded.JumpButton;
    ThurstButton = inReloaded.ThurstButton;
    ControlCanvas = inReloaded.ControlCanvas;
    MainCamera = inReloaded.MainCamera;
    // _canvas is null until the first run has cloned it. The clone outlives the reload and would
    // otherwise keep the removed camera.
    if (_canvas != nullptr) _canvas->GetComponent<lj::Canvas>()->SetWorldCamera(MainCamera);
    // The splash switches the calendar on once per launch; a calendar rebuilt after it ended
    // must be on as well.
    auto splash = UIScreensReferences.find(GameScreens::SplashScreen);
    // While the splash is still active nothing is needed, because its LoadGame switches the
    // calendar on when the countdown ends.
    if (splash != UIScreensReferences.end() && !splash->second->Owner().IsActiveSelf() && DailyRewardParent != nullptr)
        DailyRewardParent->SetActive(true);
}

void UIManager::RemapReferences(const lj::CloneMap& inMap) {
    inMap.Remap(DailyRewardCanvas);
    inMap.Remap(DailyRewardParent);
    inMap.Remap(AutoJumpButton);
    inMap.Remap(TeleportButton);
    inMap.Remap(JumpButton);
    inMap.Remap(ThurstButton);
    inMap.Remap(ControlCanvas);
    inMap.Remap(MainCamera);
    inMap.Remap(MyCanvas);
    inMap.Remap(Minimap);
    inMap.Remap(HUD);
    inMap.Remap(_canvas);
    for (Screens& entry : UIScreens) inMap.Remap(entry.GameScreen);
    for (auto& [name, screen] : UIScreensReferences) inMap.Remap(screen);
}

// The template canvas is set up before it is cloned. Every screen is created before the listener
// is added, so the objective screen exists when a game starts.
void UIManager::OnFirstRun() {
    lj::Canvas* canvas = MyCanvas->GetComponent<lj::Canvas>();
    canvas->SetRenderMode(lj::Canvas::RenderMode::ScreenSpaceOverlay);
    canvas->SetWorldCamera(MainCamera);
    SpawnAllScreensAtStart();
    GameManager::Instance()->OnGameStarted.AddListener(*this, [this] { ActivateScreen(GameScreens::ObjectiveScreen); });
}

void UIManager::SpawnAllScreensAtStart() {
    lj::Scene& scene = GetScene();
    // The clone hangs below this manager's object, and so do the screens placed in it, which is
    // how they outlive a scene load.
    _canvas = &scene.Instantiate(*MyCanvas);
    _canvas->GetTransform().SetParent(&Owner().GetTransform(), true);

    // From here on HUD and Minimap point to the clones and no longer to the templates, so this
    // method must run only once.
    HUD = &scene.Instantiate(*HUD);
    Minimap = &scene.Instantiate(*Minimap);
    HUD->GetTransform().SetParent(&_canvas->GetTransform(), false);
    Minimap->GetTransform().SetParent(&_canvas->GetTransform(), false);

    for (const Screens& entry : UIScreens) {
        lj::SceneObject& screen = scene.Instantiate(*entry.GameScreen, _canvas);
        // Each template needs a GameScreen on its root, or a null is stored here. If two entries
        // share an identifier, the later one takes the slot.
        UIScreensReferences[entry.ScreenName] = screen.GetComponent<GameScreen>();
    }
    // This goes through all the entries of UIScreens, so it has to wait until the loop above has
    // registered them.
    ActivateSpecificScreen(GameScreens::SplashScreen);
}

void UIManager::OnFrame() {
    const lj::TouchControls* input = GetScene().Service<lj::TouchControls>();
    // Tests for a held key, so the call repeats each frame while Escape is down.
    if (input != nullptr && input->IsKeyHeld(lj::Key::Escape)) ActivateScreen(GameScreens::QuitGameScreen);
}

// Looks a screen up without throwing: an unknown identifier or an empty slot gives a warning and
// null. The activating and deactivating methods rely on this to ignore such a request.
lj::SceneObject* UIManager::ScreenObject(GameScreens screenName) const {
    auto it = UIScreensReferences.find(screenName);
    if (it == UIScreensReferences.end() || it->second == nullptr) {
        lj::Log::Warning("no screen was created for identifier {}", static_cast<int>(screenName));
        return nullptr;
    }
    return &it->second->Owner();
}

void UIManager::ActivateScreen(GameScreens screenName) {
    if (lj::SceneObject* screen = ScreenObject(screenName)) screen->SetActive(true);
}

// Switches every registered screen off, the requested one included, and then that one on. The HUD,
// minimap and control canvas are not in UIScreens and keep their state.
void UIManager::ActivateSpecificScreen(GameScreens screenName) {
    for (const Screens& entry : UIScreens)
        if (lj::SceneObject* screen = ScreenObject(entry.ScreenName)) screen->SetActive(false);
    ActivateScreen(screenName);
}

void UIManager::DeActivateScreen(GameScreens screenName) {
    // Goes through DeactivateMe so that the screen's reverse animation is started. The lookup
    // comes first, so at() cannot throw.
    if (ScreenObject(screenName) != nullptr) UIScreensReferences.at(screenName)->DeactivateMe();
}

// Despite the name, this only hides the screens. They stay in the map and can be shown again, and
// no reverse animation is started.
void UIManager::DestroyAllScreens() {
    for (auto& [name, screen] : UIScreensReferences) screen->Owner().SetActive(false);
}

void UIManager::ShowAllScreens() {
    for (auto& [name, screen] : UIScreensReferences) screen->Owner().SetActive(true);
}

void UIManager::ActivateControlCanvas() {
    HUD->SetActive(true);
    Minimap->SetActive(true);
    ControlCanvas->SetActive(true);
    // Both power-up buttons are first disabled, then enabled only if at least one use is in stock,
    // so a state left from an earlier run does not linger.
    AutoJumpButton->SetInteractable(false);
    TeleportButton->SetInteractable(false);
    if (PreferenceManager::AutoJump() > 0) AutoJumpButton->SetInteractable(true);
    if (PreferenceManager::Teleport() > 0) TeleportButton->SetInteractable(true);
    // Only the coin text is refreshed here; the other HUD counts keep what their own setters last
    // wrote.
    HUD->GetComponent<HUDHandler>()->SetCoin();
}

void UIManager::DeactivateControlCanvas() {
    HUD->SetActive(false);
    Minimap->SetActive(false);
    ControlCanvas->SetActive(false);
}
