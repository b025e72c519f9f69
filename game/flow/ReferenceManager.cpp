#include "ReferenceManager.h"

#include "core/Scene.h"

void ReferenceManager::OnCreate() {
    // A reloaded scene authored its new objects into this copy, and the ones the registered
    // instance knew went with the old scene: it points at the new ones from now on.
    ClaimInstance([this](ReferenceManager& ioKept) {
        auto take = [](auto*& ioField, auto* inAuthored) {
            if (inAuthored != nullptr) ioField = inAuthored;
        };
        take(ioKept.localization, localization);
        take(ioKept.playerController, playerController);
        take(ioKept.levelGenerator, levelGenerator);
        take(ioKept.MainCamera, MainCamera);
        take(ioKept.PlayerBody, PlayerBody);
        take(ioKept.JetPackBodyCylinder1, JetPackBodyCylinder1);
        take(ioKept.JetPackBodyCylinder2, JetPackBodyCylinder2);
        take(ioKept.JetPackHead1, JetPackHead1);
        take(ioKept.JetPackHead2, JetPackHead2);
    });
}

void ReferenceManager::RemapReferences(const lj::CloneMap& inMap) {
    inMap.Remap(PlayerBody);
    inMap.Remap(JetPackBodyCylinder1);
    inMap.Remap(JetPackBodyCylinder2);
    inMap.Remap(JetPackHead1);
    inMap.Remap(JetPackHead2);
}
