#pragma once

#include "game/level/JumpReach.h"

#include <array>
#include <cstdint>

#include "core/Math.h"

// The character's feel, in one place. The ledges (LevelTuning) sit 6 units apart centre to centre
// (3-wide ledges with gaps of 0 to 6 after the jitter), each layer 3 units above the next, 1 thick:
//  - a jump at 11.5 u/s against twice the scene's gravity peaks 3.37 up: the next layer's top (3
//    up) is cleared for a third of a second, while the head (1.5 tall) stays under the bottom of
//    a ledge two layers up (5 up), so a jump never bumps into the layer above its landing;
//  - running at 3.6 u/s a 3-wide ledge takes most of a second to cross, time for a new player
//    to see its edge and jump, and a running jump covers about 2.8 units before landing one
//    layer up, enough for the nearer gaps (the generator counts on standing jumps alone);
//  - the wider ones take thrust: one impulse of 6 per frame on 20 kg is about 18 u/s^2 forward
//    at 60 frames a second, so half a second of thrust adds some 5 units of reach.
struct CharacterTuning {
    float mass = 20.0f;             // kg
    float jumpPower = 11.5f;        // vertical speed of a jump, units per second
    float thrustPower = 6.0f;       // impulse per rendered frame while thrust is held, N·s
    float gravityMultiplier = 2.0f; // total pull in the air, in multiples of the scene's gravity
    float runSpeed = 3.6f;          // the run animation's ground speed at full forward, units per second
    float capsuleRadius = 0.3f;     // the character's capsule, feet at the object's origin
    float capsuleHeight = 1.5f;
    // The downward probe from 0.1 above the feet. It reaches 0.1 below them: a body at rest stands
    // exactly on the surface, where a probe ending at the feet would be a hair short.
    float groundCheckDistance = 0.2f;
    float yawDegrees = 45.0f; // start facing: across the level, toward its far corner
    // The chase camera's look point, in the character's frame, and its nose-up tilt in degrees.
    // With the follow's 4 back and 3 up this puts the lens about 3.3 above the feet and 3.8
    // behind; in the air (10 back, 5 up) about 2.5 above and 9.8 behind, looking level.
    lj::Vec3 cameraLookAhead{0.0f, 1.9f, 1.0f};
    float cameraLookTilt = 20.0f;

    // What a hop can ask of this character, for the level generator and the autopilot. The
    // thrust is planned at 60 frames a second, the rate the game paces itself to.
    JumpReach Reach(float inSceneGravity = 9.81f) const {
        return JumpReach({.jumpSpeed = jumpPower,
                          .gravity = inSceneGravity,
                          .gravityMultiplier = gravityMultiplier,
                          .thrustImpulse = thrustPower,
                          .mass = mass,
                          .framesPerSecond = 60.0f,
                          .capsuleRadius = capsuleRadius,
                          .capsuleHeight = capsuleHeight,
                          .runSpeed = runSpeed});
    }
};

// The companions on sale: index n costs kCompanionPrices[n] coins. The customization screen offers
// one pair of buttons per entry.
inline constexpr std::array<int32_t, 4> kCompanionPrices{150, 300, 600, 1000};
