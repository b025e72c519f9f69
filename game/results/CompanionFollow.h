#pragma once

#include "core/Component.h"
#include "core/Math.h"

// A companion's flight beside its target: every physics step it closes a fixed fraction of the
// gap to a point beside, above and behind (or ahead of) the target, and turns toward the target.
class CompanionFollow : public lj::ComponentOf<CompanionFollow> {
public:
    lj::Transform* target = nullptr;
    float distance = 3.0f;
    float height = 3.0f;
    float damping = 5.0f;
    bool smoothRotation = true;
    bool followBehind = true;
    float rotationDamping = 10.0f;
    lj::Vec3 wantedPosition{0.0f};

    // Sideways offsets along the target's right axis, behind and ahead.
    static constexpr float kSideBehind = 0.75f;
    static constexpr float kSideAhead = 2.0f;

    void OnPhysicsStep() override;
    void RemapReferences(const lj::CloneMap& inMap) override { inMap.Remap(target); }
};
