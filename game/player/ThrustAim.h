#pragma once

#include "core/Component.h"

class ThirdPersonCharacter;
class WayGuide;
namespace lj {
class TouchControls;
}

// On the first missions with the tutorial on, thrust held in the air with the stick at rest turns
// the character toward the way's beacon, when it lies roughly ahead: a thumb busy on the thrust
// button cannot also steer finely, and a tap on the stick in the air swings the whole view. The
// stick, once moved, steers as ever.
class ThrustAim : public lj::ComponentOf<ThrustAim> {
public:
    float turnSpeed = 180.0f; // degrees per second at most
    float aimCone = 60.0f;    // the beacon must lie within this many degrees of the facing

    void OnFirstRun() override;
    void OnFrame() override;

    // Whether the last frame turned the character (for the tests).
    bool Aiming() const { return m_aiming; }

private:
    ThirdPersonCharacter* m_motor = nullptr;
    const WayGuide* m_guide = nullptr;
    const lj::TouchControls* m_input = nullptr;
    bool m_aiming = false;
};
