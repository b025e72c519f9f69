#pragma once

#include "core/Component.h"
#include "core/Math.h"

class HangingRock;
namespace lj {
class MeshRenderer;
class PhysicsWorld;
class RigidBody;
struct QueryFilter;
struct RaycastHit;
} // namespace lj

// The main camera's chase: during a run it follows the character from behind and above, close
// while the character is grounded and farther back and higher while it is in the air. Outside a
// run it stays where it is; SetMyDefaultPosition returns it to the main-menu view.
//
// A camera inside a ledge's rock shows the player nothing, so the chase keeps a clear line from the
// character's head to the lens. Where a slab lies across the line to the follow's point (most often
// a ledge hanging over the one the character stands on), the chase aims lower behind him, down to
// just above his head, and only then nearer; a lens cut off on its way there (running in under a
// ledge) hurries on to the first point toward that aim the head sees, and only what still stands
// across the line pulls it in to just in front of the slab. The rock drawn under a slab is not
// solid: where it hangs around the lens or between it and the head it is not drawn. Without
// clearFrom the chase is the bare follow. Pulled in close, the character's own body would fill the
// picture and hide the way on, so its model is not drawn while the lens is within pilotHideRange of
// the head.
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
    lj::Transform* clearFrom = nullptr; // the character: the line of sight starts at its head
    float headHeight = 1.3f;            // above clearFrom's origin, world units
    float lensRadius = 0.35f;           // room kept around the camera, beyond the near clip
    float pilotHideRange = 1.6f;        // lens to head, world units
    // The rock drawn under a slab: a cone this far below the slab and as wide at its top as this
    // share of the slab.
    float hangingRockDepth = 1.6f;
    float hangingRockWidth = 0.9f;

    // The near (grounded) and far (airborne) poses, and the turn rate while following.
    static constexpr float kGroundedDistance = 4.0f;
    static constexpr float kGroundedHeight = 3.0f;
    static constexpr float kAirborneDistance = 10.0f;
    static constexpr float kAirborneHeight = 5.0f;
    static constexpr float kRunRotationDamping = 25.0f;

    void OnFirstRun() override;
    void OnPhysicsStep() override;
    void RemapReferences(const lj::CloneMap& inMap) override {
        inMap.Remap(target);
        inMap.Remap(clearFrom);
    }

    // Back to the pose captured at the first run (the main-menu view).
    void SetMyDefaultPosition();

    // Where the chase aims instead of inWanted when a slab lies between the head and it: the first
    // clear point lowered toward the head's height, else nearer the head, else inWanted itself.
    lj::Vec3 ClearAim(const lj::Vec3& inWanted) const;

    // Where a camera wanting to stand at inWanted may stand: inWanted itself, or the last clear
    // point on the line from the head to it.
    lj::Vec3 ClearOfRock(const lj::Vec3& inWanted) const;

    // Whether the character's model is drawn (false while the lens is pulled in to its head).
    bool ShowsPilot() const { return m_pilotShown; }

private:
    // Whether the lens could stand at inPoint with nothing solid between it and the head; the
    // lens-sized cast from the head that tells it, with what it met.
    bool SeenFromHead(const lj::Vec3& inPoint) const;
    bool BlockedFromHead(const lj::Vec3& inPoint, lj::RaycastHit& outHit) const;
    HangingRock* HangingRockAt(const lj::PhysicsWorld& inWorld, const lj::Vec3& inPoint,
                               const lj::QueryFilter& inFilter) const;
    void HideRockInSight(const lj::Vec3& inHead, const lj::Vec3& inLens) const;
    void ShowPilot(bool inShown);

    static constexpr int kAimTries = 6;
    static constexpr int kHurrySteps = 12;
    static constexpr int kSightSamples = 8;             // points of the line of sight, lens included, tested for rock
    static constexpr float kLowestAimAboveHead = -1.0f; // a lowered aim goes at most this far below the head
    static constexpr int kMaxPilotParts = 24;
    const lj::RigidBody* m_clearFromBody = nullptr;
    lj::MeshRenderer* m_pilotParts[kMaxPilotParts] = {};
    int m_pilotPartCount = 0;
    bool m_pilotShown = true;
};
