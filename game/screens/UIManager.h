#pragma once

#include "GameScreens.h"

#include "game/flow/SingletonComponent.h"

#include <map>
#include <vector>

class GameScreen;
namespace lj {
class Button;
class Canvas;
} // namespace lj

// One authored entry of the screen list.
struct Screens {
    GameScreens ScreenName = GameScreens::None;
    lj::SceneObject* GameScreen = nullptr; // the screen's template; its root carries a GameScreen
};

// Creates every screen once under the working canvas, keeps the registry from identifier to
// created screen, and shows and hides screens and the in-run display. One per game.
class UIManager : public SingletonComponent<UIManager> {
public:
    lj::SceneObject* DailyRewardCanvas = nullptr;
    lj::SceneObject* DailyRewardParent = nullptr;
    lj::Button* AutoJumpButton = nullptr;
    lj::Button* TeleportButton = nullptr;
    lj::SceneObject* JumpButton = nullptr;
    lj::SceneObject* ThurstButton = nullptr;
    lj::SceneObject* MainCamera = nullptr;
    lj::SceneObject* MyCanvas = nullptr;
    lj::SceneObject* ControlCanvas = nullptr;
    lj::SceneObject* Minimap = nullptr;
    lj::SceneObject* HUD = nullptr;
    std::vector<Screens> UIScreens;
    std::map<GameScreens, GameScreen*> UIScreensReferences;
    lj::SceneObject* _canvas = nullptr;

    void OnCreate() override;
    void OnFirstRun() override;
    void OnFrame() override;
    void RemapReferences(const lj::CloneMap& inMap) override;

    void ActivateScreen(GameScreens screenName);
    void ActivateSpecificScreen(GameScreens screenName);
    void DeActivateScreen(GameScreens screenName);
    void DestroyAllScreens();
    void ShowAllScreens();
    void ActivateControlCanvas();
    void DeactivateControlCanvas();
    void SpawnAllScreensAtStart();

    // The created screen's object, for the operations above. A missing entry is an authoring
    // fault; it is logged and the call does nothing.
    lj::SceneObject* ScreenObject(GameScreens screenName) const;

private:
    // A later copy (the scene loaded again) hands over the objects that were rebuilt with the scene.
    void AdoptSceneReferences(const UIManager& inReloaded);
};
