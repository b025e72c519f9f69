#pragma once

#include "core/Component.h"

class ThirdPersonCharacter;
class WayGuide;
namespace lj {
class PhysicsWorld;
class RigidBody;
} // namespace lj

// On the first missions with the tutorial on, a jump taken at the way's take-off mark leaves
// toward its beacon whichever way the character faced, carried as far as the beacon and no
// further (at most at a run-up's and a short thrust's speed, so a long hop still takes the
// thrust). Walking onto the mark swings the view with every push of the stick, so a new player
// jumps from it facing a little off the arc, and an up-hop missed by a few degrees passes beside
// the ledge; a hop down to a ledge behind and below, hidden by the ledge underfoot, he could not
// aim at all, and a run-up carried him past it.
class JumpAim : public lj::ComponentOf<JumpAim> {
public:
    float reach = 3.0f;      // how near the mark, across, the jump must leave: the pad's middle counts
    float carryLimit = 7.0f; // the most a jump is carried at, units per second across

    void OnFirstRun() override;
    void OnPhysicsStep() override;

    // Whether the last jump was aimed (for the tests).
    bool Aimed() const { return m_aimed; }

private:
    bool AimAtBeacon();
    // The speed across that brings a jump leaving at inVelocity down inAcross away and inRise up.
    float CarrySpeed(float inAcross, float inRise, const lj::Vec3& inVelocity) const;

    ThirdPersonCharacter* m_motor = nullptr;
    const WayGuide* m_guide = nullptr;
    lj::RigidBody* m_body = nullptr;
    const lj::PhysicsWorld* m_world = nullptr;
    bool m_wasGrounded = false;
    bool m_aimed = false;
};
