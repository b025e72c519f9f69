#pragma once

#include "core/Component.h"
#include "core/Math.h"

class ThirdPersonCharacter;
namespace lj {
class Collider;
class PhysicsWorld;
class RigidBody;
} // namespace lj

// Forgiveness at a ledge's lip. The motor stands the character on what lies under the centre of
// its feet; a capsule coming down with its centre just past a lip rests on the corner with its
// round bottom and slides off into the void, though the player saw the landing ring on the ledge.
// While nothing lies under the centre of its feet, it is not rising fast and it is not moving
// away from the lip, ground under their rim draws it onto that ledge and holds it up at the lip's
// height, until the ledge is under the centre; a lip a little above the feet lifts them onto it. The ledge a walk went
// off is not caught (stepping off stays a choice); after a jump every ledge is, its own included.
class LipCatch : public lj::ComponentOf<LipCatch> {
public:
    float rimRadius = 0.35f;   // from the feet's centre: the capsule's radius and a little
    float catchSpeed = 1.5f;   // the least speed toward the ledge while caught, units per second
    float letGoSpeed = 0.5f;   // moving away from a lip faster than this is leaving it: a hop down
                               // off it, or a flight on over it to a ledge beyond
    float maxRiseSpeed = 1.5f; // rising faster than this, the jump is still leaving its ledge
    // On the first missions with the tutorial on, after a jump, a lip this far above the feet is
    // still reached: a jump that meets a higher ledge's side a little below its top, late in the
    // flight, climbs onto it instead of sliding down the rock.
    float reachAbove = 0.7f;

    void OnFirstRun() override;
    void OnPhysicsStep() override;

    // Whether the last step drew the character toward a ledge (for the tests).
    bool Caught() const { return m_caught; }

private:
    const lj::Collider* GroundUnderFeet() const;

    ThirdPersonCharacter* m_motor = nullptr;
    lj::RigidBody* m_body = nullptr;
    const lj::PhysicsWorld* m_world = nullptr;
    const lj::Collider* m_lastGround = nullptr;
    bool m_centreOnGround = true;
    bool m_flightJumped = false;
    bool m_caught = false;
    float m_lastFeetY = 0.0f;
    int m_stalledSteps = 0; // lifted toward a lip without rising
};
