#pragma once

#include "core/Component.h"
#include "core/Math.h"

class ThirdPersonCharacter;
namespace lj {
class PhysicsWorld;
class RigidBody;
} // namespace lj

// The depth cues of a run. In the air a ring lies on the surface where the character would come
// down if the player let go of everything now (its path under the air's gravity), and a thin line
// drops from the feet to whatever lies straight below; no ring means nothing below the path.
// Running at an edge, the ring shows where a jump made now would come down.
// On the ground, running toward a ledge's edge shows a warning ring on the lip before the feet go
// over, early enough at full speed to react, and the JUMP button pulses meanwhile: the ring can
// hide behind the character's body, the button never does. In the air with nothing below the path
// (no ring), the THRUST button pulses likewise: the missing ring alone says nothing to a new
// player. All are hidden outside a run.
class LandingMarker : public lj::ComponentOf<LandingMarker> {
public:
    lj::SceneObject* LandingRing = nullptr; // laid flat, its origin on the surface
    lj::SceneObject* EdgeRing = nullptr;    // likewise, for the lip ahead
    lj::SceneObject* DropLine = nullptr;    // a unit-tall column, its origin at its top, scaled in y
    float lookAhead = 0.8f;                 // how far before the feet the ground is probed, world units
    float warnSeconds = 0.4f;               // ...or farther, as far as the run carries in this time
    float jumpPulse = 0.18f;                // the JUMP and THRUST buttons' growth at the height of a pulse
    float predictSeconds = 4.0f;            // how long a flight is followed before giving up

    // Where the path from inFeet with inVelocity, pulled by inGravity, first meets an upward-facing
    // surface (outPoint), or false when it meets none within predictSeconds.
    bool PredictLanding(const lj::Vec3& inFeet, const lj::Vec3& inVelocity, const lj::Vec3& inGravity,
                        lj::Vec3& outPoint) const;
    // Whether the ring shows, and where: for the tests and the tutorial.
    bool ShowsLanding() const;
    lj::Vec3 LandingPoint() const;
    bool ShowsEdge() const;
    bool JumpPulses() const;
    bool ThrustPulses() const { return m_thrustPulse.on; }
    // The ring shows a jump not yet made (on the ground at an edge), not the flight.
    bool PreviewsJump() const;
    // How far ahead the edge is looked for now: lookAhead, or the run's reach in warnSeconds.
    float EdgeReach() const;

    void OnFirstRun() override;
    void OnAfterFrame() override;
    void RemapReferences(const lj::CloneMap& inMap) override {
        inMap.Remap(LandingRing);
        inMap.Remap(EdgeRing);
        inMap.Remap(DropLine);
    }

private:
    void Place(lj::SceneObject* ioObject, bool inShown, const lj::Vec3& inAt);
    bool EdgeAhead(float inReach, lj::Vec3& outLip) const;
    struct Pulse {
        float clock = 0.0f;
        bool on = false;
    };
    void PulseButton(lj::SceneObject* ioButton, bool inOn, Pulse& ioPulse);

    ThirdPersonCharacter* m_motor = nullptr;
    lj::RigidBody* m_body = nullptr;
    const lj::PhysicsWorld* m_world = nullptr;
    Pulse m_jumpPulse;
    Pulse m_thrustPulse;
    bool m_previewsJump = false;
};
