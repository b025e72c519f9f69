#pragma once

#include "core/Component.h"
#include "core/Math.h"

#include <cstdint>

class ThirdPersonCharacter;
namespace lj {
class PhysicsWorld;
class RigidBody;
} // namespace lj

// Training wheels for the first missions with the tutorial on: running at a lip over open sky, the
// character stops at it instead of running off into the void, the mistake a new player makes most.
// A jump still leaves from there; a lip with a ledge below to come down on is stepped off as ever;
// and holding the stick against the lip for holdSeconds steps off it, so leaving stays a choice.
class EdgeGuard : public lj::ComponentOf<EdgeGuard> {
public:
    float holdSeconds = 1.0f; // pushing against the lip this long steps off it
    float margin = 0.1f;      // how far inside the lip the feet's centre stops
    // A ledge at most this far below the lip is a step down and taken at once; one further down
    // is a drop like the open sky's, held as it is (in a crowd of ledges one lies far below
    // nearly every lip).
    float stepDepth = 4.5f;

    void OnFirstRun() override;
    void OnPhysicsStep() override;

    // Whether the last step held the character at a lip (for the tests).
    bool Holding() const { return m_holding; }

private:
    bool Wanted() const;

    ThirdPersonCharacter* m_motor = nullptr;
    lj::RigidBody* m_body = nullptr;
    const lj::PhysicsWorld* m_world = nullptr;
    float m_pushed = 0.0f;     // seconds held at the lip in a row
    bool m_steppedOff = false; // pushed long enough: going over this lip
    bool m_holding = false;
};
