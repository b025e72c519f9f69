#pragma once

#include "SingletonComponent.h"

class PlayerControllerHandler;
class LevelGenerator;
class CameraFollow;
namespace lj {
class Localization;
}

// The registry of scene references that other parts need. One per game; a later copy removes its
// own object when created.
class ReferenceManager : public SingletonComponent<ReferenceManager> {
public:
    lj::Localization* localization = nullptr;
    PlayerControllerHandler* playerController = nullptr;
    LevelGenerator* levelGenerator = nullptr;
    CameraFollow* MainCamera = nullptr;
    lj::SceneObject* PlayerBody = nullptr;
    lj::SceneObject* JetPackBodyCylinder1 = nullptr;
    lj::SceneObject* JetPackBodyCylinder2 = nullptr;
    lj::SceneObject* JetPackHead1 = nullptr;
    lj::SceneObject* JetPackHead2 = nullptr;

    void OnCreate() override;
    void RemapReferences(const lj::CloneMap& inMap) override;

private:
};
