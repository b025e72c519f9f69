#pragma once

#include "core/Component.h"

class ThirdPersonCharacter;
class WayGuide;
namespace lj {
class RigidBody;
}

// On the first missions with the tutorial on, a jump taken at the way's take-off mark leaves
// toward its beacon, run-up and all, whichever way the character faced. Walking onto the mark
// swings the view with every push of the stick, so a new player jumps from it facing a little
// off the arc, and an up-hop missed by a few degrees passes beside the ledge; a hop down to a
// ledge behind and below, hidden by the ledge underfoot, he could not aim at all.
class JumpAim : public lj::ComponentOf<JumpAim> {
public:
    float reach = 1.5f; // how near the mark, across, the jump must leave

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
