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

UIManager* UIManager::_instance = nullptr;

void UIManager::OnCreate() {
    if (_instance != nullptr && _instance != this) {
        GetScene().Remove(Owner());
        return;
    }
    _instance = this;
    Owner().SetSurvivesLoad();
}

UIManager::~UIManager() {
    if (_instance == this) _instance = nullptr;
}

void UIManager::RemapReferences(const lj::CloneMap& inMap) {
    inMap.Remap(DailyRewardCanvas);
    inMap.Remap(DailyRewardParent);
    inMap.Remap(AutoJumpButton);
    inMap.Remap(TeleportButton);
    inMap.Remap(JumpButton);
    inMap.Remap(ThurstButton);
    inMap.Remap(ControlCanvas);
}

void UIManager::OnFirstRun() {
    lj::Canvas* canvas = MyCanvas->GetComponent<lj::Canvas>();
    canvas->SetRenderMode(lj::Canvas::RenderMode::ScreenSpaceOverlay);
    canvas->SetWorldCamera(MainCamera);
    SpawnAllScreensAtStart();
    GameManager::Instance()->OnGameStarted.AddListener([this] { ActivateScreen(GameScreens::ObjectiveScreen); });
}

void UIManager::SpawnAllScreensAtStart() {
    lj::Scene& scene = GetScene();
    _canvas = &scene.Instantiate(*MyCanvas);
    _canvas->GetTransform().SetParent(&Owner().GetTransform(), true);

    HUD = &scene.Instantiate(*HUD);
    Minimap = &scene.Instantiate(*Minimap);
    HUD->GetTransform().SetParent(&_canvas->GetTransform(), false);
    Minimap->GetTransform().SetParent(&_canvas->GetTransform(), false);

    for (const Screens& entry : UIScreens) {
        lj::SceneObject& screen = scene.Instantiate(*entry.GameScreen, _canvas);
        UIScreensReferences[entry.ScreenName] = screen.GetComponent<GameScreen>();
    }
    ActivateSpecificScreen(GameScreens::SplashScreen);
}

void UIManager::OnFrame() {
    const lj::TouchControls* input = GetScene().Service<lj::TouchControls>();
    if (input != nullptr && input->IsKeyHeld(lj::Key::Escape)) ActivateScreen(GameScreens::QuitGameScreen);
}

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

void UIManager::ActivateSpecificScreen(GameScreens screenName) {
    for (const Screens& entry : UIScreens)
        if (lj::SceneObject* screen = ScreenObject(entry.ScreenName)) screen->SetActive(false);
    ActivateScreen(screenName);
}

void UIManager::DeActivateScreen(GameScreens screenName) {
    if (ScreenObject(screenName) != nullptr) UIScreensReferences.at(screenName)->DeactivateMe();
}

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
    AutoJumpButton->SetInteractable(false);
    TeleportButton->SetInteractable(false);
    if (PreferenceManager::AutoJump() > 0) AutoJumpButton->SetInteractable(true);
    if (PreferenceManager::Teleport() > 0) TeleportButton->SetInteractable(true);
    HUD->GetComponent<HUDHandler>()->SetCoin();
}

void UIManager::DeactivateControlCanvas() {
    HUD->SetActive(false);
    Minimap->SetActive(false);
    ControlCanvas->SetActive(false);
}
