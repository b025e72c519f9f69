#pragma once

#include "core/Component.h"

// On every ledge: the anchor where the character is put or aimed when it is placed on this ledge.
class Ledge : public lj::ComponentOf<Ledge> {
public:
    lj::Transform* PlayerPosition = nullptr;

    void RemapReferences(const lj::CloneMap& inMap) override { inMap.Remap(PlayerPosition); }
};
