#pragma once

#include "core/Component.h"

class ThirdPersonCharacter;
class WayGuide;
namespace lj {
class RigidBody;
}

// On the first missions with the tutorial on, a jump taken at the way's take-off mark leaves
// toward its beacon, run-up and all, when the beacon lies roughly ahead. Walking onto the mark
// swings the view with every push of the stick, so a new player jumps from it facing a little
// off the arc, and an up-hop missed by a few degrees passes beside the ledge.
class JumpAim : public lj::ComponentOf<JumpAim> {
public:
    float reach = 1.5f;    // how near the mark, across, the jump must leave
    float aimCone = 75.0f; // the beacon must lie within this many degrees of the facing

    void OnFirstRun() override;
    void OnPhysicsStep() override;

    // Whether the last jump was aimed (for the tests).
    bool Aimed() const { return m_aimed; }

private:
    bool AimAtBeacon();

    ThirdPersonCharacter* m_motor = nullptr;
    const WayGuide* m_guide = nullptr;
    lj::RigidBody* m_body = nullptr;
    bool m_wasGrounded = false;
    bool m_aimed = false;
};
