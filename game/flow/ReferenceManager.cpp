#include "ReferenceManager.h"

#include "core/Scene.h"

ReferenceManager* ReferenceManager::_instance = nullptr;

void ReferenceManager::OnCreate() {
    if (_instance != nullptr && _instance != this) {
        // A reloaded scene authored its new objects into this copy, and the ones the registered
        // instance knew went with the old scene: it points at the new ones from now on.
        auto take = [](auto*& ioKept, auto* inAuthored) {
            if (inAuthored != nullptr) ioKept = inAuthored;
        };
        take(_instance->localization, localization);
        take(_instance->playerController, playerController);
        take(_instance->levelGenerator, levelGenerator);
        take(_instance->MainCamera, MainCamera);
        take(_instance->PlayerBody, PlayerBody);
        take(_instance->JetPackBodyCylinder1, JetPackBodyCylinder1);
        take(_instance->JetPackBodyCylinder2, JetPackBodyCylinder2);
        take(_instance->JetPackHead1, JetPackHead1);
        take(_instance->JetPackHead2, JetPackHead2);
        GetScene().Remove(Owner());
        return;
    }
    _instance = this;
    Owner().SetSurvivesLoad();
}

ReferenceManager::~ReferenceManager() {
    if (_instance == this) _instance = nullptr;
}

void ReferenceManager::RemapReferences(const lj::CloneMap& inMap) {
    inMap.Remap(PlayerBody);
    inMap.Remap(JetPackBodyCylinder1);
    inMap.Remap(JetPackBodyCylinder2);
    inMap.Remap(JetPackHead1);
    inMap.Remap(JetPackHead2);
}
