#pragma once

#include "core/Component.h"

#include <vector>

// The coin ledge's three coins.
class CoinLedge : public lj::ComponentOf<CoinLedge> {
public:
    std::vector<lj::SceneObject*> MyCoins;

    // Shows every coin, in order; the generator calls it on every coin ledge it places.
    void SetMyCoinsTrue();
    void RemapReferences(const lj::CloneMap& inMap) override { inMap.Remap(MyCoins); }
};
