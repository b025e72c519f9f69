#pragma once

#include "AnimatedComponent.h"
#include "AnimatorController.h"
#include "WarnOnce.h"

#include "core/Math.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lj {

// Plays a state machine (AnimatorController) on its object: float and bool parameters by name,
// named states with transitions driven by them, a normalised time per state, a playback speed and
// root motion. Advanced once per frame by the AnimationSystem, after tweens and before
// OnAfterFrame; a disabled animator (SetEnabled(false)) or one on a hidden object does nothing at
// all, but keeps its state and parameters and still takes parameter changes and Play.
//
// Root motion: while ApplyRootMotion() is on, a state with a root-motion speed moves the object
// along its facing by speed x parameter ("Forward") x playback speed x frame time. The animator
// stores that move as DeltaPosition() and calls OnRootMotion() on every running component of its
// object that overrides it (once per frame, also when the move is zero); the component decides
// what to do with it. When no component takes it, the animator moves the object itself. With root
// motion off nothing moves, no OnRootMotion is called and DeltaPosition() is zero.
class Animator final : public ComponentOf<Animator, AnimatedComponent> {
public:
    Animator() = default;
    explicit Animator(std::shared_ptr<const AnimatorController> inController);
    Animator(const Animator& inOther) = default;

    // Starts inController from its default state with every parameter at its default.
    void SetController(std::shared_ptr<const AnimatorController> inController);
    const AnimatorController* Controller() const { return m_controller.get(); }
    // Starts the same controller over: default state, every parameter (and its damping) at rest.
    void Restart() { SetController(m_controller); }

    // --- parameters (an unknown name or a wrong type is logged once and ignored) ---
    void SetFloat(std::string_view inName, float inValue);
    // Moves the parameter toward inValue like SmoothDamp: about inDampTime seconds to arrive,
    // inDeltaTime being the time since the last call (the physics step inside a step).
    void SetFloat(std::string_view inName, float inValue, float inDampTime, float inDeltaTime);
    float GetFloat(std::string_view inName) const;
    void SetBool(std::string_view inName, bool inValue);
    bool GetBool(std::string_view inName) const;

    // --- states ---
    // The state playing now; empty without a controller.
    const std::string& CurrentStateName() const;
    bool IsInState(std::string_view inName) const;
    // Cycles played of the current state: 0 when it starts, 1 after one cycle; it keeps growing past
    // 1 (looping or not), so the fractional part is the phase within the cycle.
    float NormalizedTime() const { return static_cast<float>(m_normalizedTime); }
    // Switches to the named state now, at normalised time 0. An unknown name is logged and ignored.
    void Play(std::string_view inStateName);

    // Playback speed: scales state time and root motion. Negative values are refused (logged), 0 pauses.
    float Speed() const { return m_speed; }
    void SetSpeed(float inSpeed);

    bool ApplyRootMotion() const { return m_applyRootMotion; }
    void SetApplyRootMotion(bool inApply) { m_applyRootMotion = inApply; }
    // The root motion of this frame, in world units; valid from the animation phase until the next.
    const Vec3& DeltaPosition() const { return m_deltaPosition; }

private:
    enum WarningKind { kUnknownParameter, kWrongType, kNotANumber, kUnknownState, kNegativeSpeed };

    int AnimationPhase() const override { return 0; }
    void Animate(float inDeltaTime) override;
    void Rest() override;

    int ParameterFor(std::string_view inName, AnimatorParameterType inType) const;
    // The float parameter's index for a write of inValue, or -1 (logged once) when either is unusable.
    int FloatParameterFor(std::string_view inName, float inValue) const;
    bool ConditionsHold(const AnimatorController::Transition& inTransition) const;
    void ChooseTransition();
    void EnterState(int inState);
    void ApplyPose();
    void ClearPose();
    void DeliverRootMotion();

    std::shared_ptr<const AnimatorController> m_controller;
    std::vector<float> m_values;
    std::vector<float> m_velocities; // SmoothDamp's carried speeds, one per parameter
    int m_state = -1;
    double m_normalizedTime = 0.0;
    float m_speed = 1.0f;
    bool m_applyRootMotion = true;
    Vec3 m_deltaPosition{0.0f};
    // Where the object stood when the current pose began; the pose swings about it.
    bool m_posing = false;
    Vec3 m_restPosition{0.0f};
    Quat m_restRotation = IdentityRotation();
    mutable WarnOnce m_warned;
};

} // namespace lj
