#pragma once

#include "AnimatorController.h"
#include "StateMachineDesc.h"

#include <memory>

namespace lj {

// Tuning of the character's state machine, authored with the scene.
struct CharacterAnimationSettings {
    float runSpeed = 4.5f;        // world units per second of the locomotion's root motion at Forward 1
    float runCycleSeconds = 0.7f; // one stride pair; JumpLeg is picked from its phase
    float airborneCycleSeconds = 1.0f;
    float landingSeconds = 0.15f; // after touching down, before "Grounded" takes jumps again
};

// The character's machine. Parameters: floats "Forward", "Turn", "Jump", "JumpLeg"; bools "Crouch"
// and "OnGround" (true at rest, so a character nobody drives stands "Grounded"). States:
//   "Grounded"  the locomotion, played first; root motion runSpeed x Forward along the facing.
//   "Airborne"  entered from "Grounded" or "Landing" when OnGround turns false; no root motion.
//   "Landing"   entered from "Airborne" when OnGround turns true; keeps the locomotion's root motion
//               so a landing run goes on, and leads back to "Grounded" after landingSeconds (or
//               back to "Airborne" if OnGround turns false first). A jump asked for meanwhile
//               finds the machine outside "Grounded" and can be refused.
StateMachineDesc DescribeCharacterStateMachine(const CharacterAnimationSettings& inSettings = {});
std::shared_ptr<const AnimatorController> BuildCharacterController(const CharacterAnimationSettings& inSettings = {});

// The menu pose, for the second animator on a child of the character: one looping state
// "MenuIdle" in which the child gently bobs and sways about the place it was authored; disabling
// that animator puts the child back there. No parameters, no root motion.
StateMachineDesc DescribeMenuPoseStateMachine();
std::shared_ptr<const AnimatorController> BuildMenuPoseController();

} // namespace lj
