#include "ReferenceManager.h"

#include "core/Scene.h"

ReferenceManager* ReferenceManager::_instance = nullptr;

void ReferenceManager::OnCreate() {
    if (_instance != nullptr && _instance != this) {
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
