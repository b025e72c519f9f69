#pragma once

#include "core/Component.h"
#include "core/Math.h"

// The main camera's chase: during a run it follows the character from behind and above, close
// while the character is grounded and farther back and higher while it is in the air. Outside a
// run it stays where it is; SetMyDefaultPosition returns it to the main-menu view.
class CameraFollow : public lj::ComponentOf<CameraFollow> {
public:
    lj::Transform* target = nullptr;
    float distance = 3.0f;
    float height = 3.0f;
    float damping = 5.0f;
    bool smoothRotation = true;
    bool followBehind = true;
    float rotationDamping = 10.0f;
    lj::Vec3 wantedPosition{0.0f};
    lj::Vec3 defaultPos{0.0f};
    lj::Quat defaultRot = lj::IdentityRotation();

    // The near (grounded) and far (airborne) poses, and the turn rate while following.
    static constexpr float kGroundedDistance = 4.0f;
    static constexpr float kGroundedHeight = 3.0f;
    static constexpr float kAirborneDistance = 10.0f;
    static constexpr float kAirborneHeight = 5.0f;
    static constexpr float kRunRotationDamping = 25.0f;

    void OnFirstRun() override;
    void OnPhysicsStep() override;
    void RemapReferences(const lj::CloneMap& inMap) override { inMap.Remap(target); }

    // Back to the pose captured at the first run (the main-menu view).
    void SetMyDefaultPosition();
};
