/*
 * Shows one companion at a time in answer to GameManager's selection event, hiding through the
 * authored list and looking up through a map built from it.
 */
#include "PlayerCompanionHandler.h"

#include "core/Log.h"
#include "core/SceneObject.h"
#include "game/flow/GameManager.h"

void PlayerCompanionHandler::OnCreate() {
    for (const Companion& entry : Companions) Dict_Comapnions.try_emplace(entry.IndexNo, entry);
}

void PlayerCompanionHandler::OnFirstRun() {
    GameManager::Instance()->OnCompanionSelection.AddListener(*this, [this](int32_t key) { DisplayCompanion(key); });
}

void PlayerCompanionHandler::RemapReferences(const lj::CloneMap& inMap) {
    for (Companion& entry : Companions) inMap.Remap(entry.companion);
    // The map holds copies of the entries, so each pointer has to be remapped here as well as in
    // the list.
    for (auto& [index, entry] : Dict_Comapnions) inMap.Remap(entry.companion);
}

void PlayerCompanionHandler::DisplayCompanion(int32_t key) {
    // Going through the list also hides the object of an entry whose duplicate index kept it out
    // of the map.
    for (const Companion& entry : Companions) entry.companion->SetActive(false);
    auto it = Dict_Comapnions.find(key);
    if (it != Dict_Comapnions.end())
        it->second.companion->SetActive(true);
    else if (key != -1)
        lj::Log::Warning("there is no companion {}; none follows the character", key);
}
