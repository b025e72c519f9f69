#pragma once

#include "core/Component.h"

#include <cstdint>
#include <map>
#include <vector>

// One companion as authored in PlayerCompanionHandler::Companions: its index (the key it is
// registered under, the number its buttons pass and the value stored under "COMPANION"), its price
// in coins and its scene object, shown or hidden as a whole.
struct Companion {
    int32_t IndexNo = 0;
    int32_t CoinsRequired = 0;
    lj::SceneObject* companion = nullptr;
};

// The registry of companions by index, and the one that is shown: the selected companion (stored
// under "COMPANION", -1 for none) appears beside the character, every other one is hidden.
class PlayerCompanionHandler : public lj::ComponentOf<PlayerCompanionHandler> {
public:
    std::vector<Companion> Companions;
    // Filled when the component is created: the first entry of each IndexNo wins.
    std::map<int32_t, Companion> Dict_Comapnions;

    void OnCreate() override;
    void OnFirstRun() override;
    void RemapReferences(const lj::CloneMap& inMap) override;

    // Hides every companion, then shows the one registered under key, if any (-1: none).
    void DisplayCompanion(int32_t key);
};
