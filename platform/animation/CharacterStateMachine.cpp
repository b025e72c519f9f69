/*
 * Describes two animator state machines as plain data and compiles each into a shared, immutable
 * controller. Each Describe function fills in a description by name, and its Build partner passes
 * that straight to AnimatorController::Compile. Transitions find their states and parameters by
 * these strings, so a name has to be changed everywhere at once, or Compile logs the transition
 * and leaves it out.
 */
#include "CharacterStateMachine.h"

namespace lj {

StateMachineDesc DescribeCharacterStateMachine(const CharacterAnimationSettings& inSettings) {
    StateMachineDesc desc;
    desc.parameters = {FloatParameter("Forward"), FloatParameter("Turn"),         FloatParameter("Jump"),
                       FloatParameter("JumpLeg"), BoolParameter("Crouch", false), BoolParameter("OnGround", true)};

    AnimatorStateDesc grounded;
    grounded.name = "Grounded";
    grounded.cycleSeconds = inSettings.runCycleSeconds;
    grounded.rootMotionSpeed = inSettings.runSpeed;

    AnimatorStateDesc airborne;
    airborne.name = "Airborne";
    airborne.cycleSeconds = inSettings.airborneCycleSeconds;

    // Copied once "Grounded" is complete, so a landing keeps its run speed and its scaling by
    // "Forward".
    AnimatorStateDesc landing = grounded;
    landing.name = "Landing";
    landing.cycleSeconds = inSettings.landingSeconds;
    landing.loop = false;

    desc.states = {grounded, airborne, landing};
    desc.defaultState = "Grounded";

    const AnimatorConditionDesc offGround{"OnGround", AnimatorConditionMode::IsFalse, 0.0f};
    const AnimatorConditionDesc onGround{"OnGround", AnimatorConditionMode::IsTrue, 0.0f};
    // The first transition that holds wins, so leaving the ground in the very frame "Landing" ends
    // leads to "Airborne".
    desc.transitions = {
        {"Grounded", "Airborne", {offGround}, -1.0f},
        {"Landing", "Airborne", {offGround}, -1.0f},
        {"Airborne", "Landing", {onGround}, -1.0f},
        {"Landing", "Grounded", {}, 1.0f},
    };
    return desc;
}

std::shared_ptr<const AnimatorController> BuildCharacterController(const CharacterAnimationSettings& inSettings) {
    return AnimatorController::Compile(DescribeCharacterStateMachine(inSettings), "Character");
}

StateMachineDesc DescribeMenuPoseStateMachine() {
    StateMachineDesc desc;
    AnimatorStateDesc idle;
    idle.name = "MenuIdle";
    idle.cycleSeconds = 2.4f;
    idle.bobHeight = 0.06f;
    idle.swayDegrees = 6.0f;
    // With no default state named, the first one plays.
    desc.states = {idle};
    return desc;
}

std::shared_ptr<const AnimatorController> BuildMenuPoseController() {
    return AnimatorController::Compile(DescribeMenuPoseStateMachine(), "MenuPose");
}

} // namespace lj
