#pragma once

#include "core/Component.h"

// Keeps the minimap's camera straight above the character at its own authored height, looking
// down and turned with the character's heading. Runs after all frame updates, in menus and runs.
class Minimap : public lj::ComponentOf<Minimap> {
public:
    lj::Transform* Player = nullptr;

    void OnAfterFrame() override;
    void RemapReferences(const lj::CloneMap& inMap) override { inMap.Remap(Player); }
};
