#pragma once

#include "core/Component.h"
#include "core/SceneObject.h"

// The box ledge's one box. A box collected in an earlier level comes back whenever the ledge is
// used again.
class BoxLedge : public lj::ComponentOf<BoxLedge> {
public:
    lj::SceneObject* MyBox = nullptr;

    // The box while it waits to be collected, or nullptr once it is taken.
    lj::SceneObject* BoxLeft() const { return MyBox != nullptr && MyBox->IsActiveInScene() ? MyBox : nullptr; }

    void OnShow() override;
    void RemapReferences(const lj::CloneMap& inMap) override { inMap.Remap(MyBox); }
};
