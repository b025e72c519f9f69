#pragma once

#include "core/Component.h"

// The box ledge's one box. A box collected in an earlier level comes back whenever the ledge is
// used again.
class BoxLedge : public lj::ComponentOf<BoxLedge> {
public:
    lj::SceneObject* MyBox = nullptr;

    void OnShow() override;
    void RemapReferences(const lj::CloneMap& inMap) override { inMap.Remap(MyBox); }
};
