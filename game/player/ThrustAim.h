#pragma once

#include "core/Component.h"

class ThirdPersonCharacter;
class WayGuide;
namespace lj {
class RigidBody;
class TouchControls;
} // namespace lj

// On the first missions with the tutorial on, thrust held in the air with the stick at rest, or
// pushed about straight ahead, turns the character and his flight toward the way's beacon, when it lies roughly
// ahead: a thumb busy on the thrust button cannot also steer finely, a tap on the stick in the air
// swings the whole view, and a run-up held on into the jump leaves a little off the line. The
// stick pushed aside steers as ever.
class ThrustAim : public lj::ComponentOf<ThrustAim> {
public:
    float turnSpeed = 180.0f; // degrees per second at most
    float aimCone = 60.0f;    // the beacon must lie within this many degrees of the facing

    void OnFirstRun() override;
    void OnFrame() override;

    // Whether the last frame turned the character (for the tests).
    bool Aiming() const { return m_aiming; }

private:
    bool SteeredAside() const;

    ThirdPersonCharacter* m_motor = nullptr;
    const WayGuide* m_guide = nullptr;
    const lj::TouchControls* m_input = nullptr;
    lj::RigidBody* m_body = nullptr;
    bool m_aiming = false;
};
