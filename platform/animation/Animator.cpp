#include "Animator.h"

#include "SmoothDamp.h"

#include "core/Log.h"
#include "core/SceneObject.h"
#include "core/Transform.h"

#include <cmath>
#include <glm/gtc/constants.hpp>

namespace lj {

namespace {

// Static, so CurrentStateName can return a reference that outlives the call.
const std::string& EmptyName() {
    static const std::string empty;
    return empty;
}

} // namespace

Animator::Animator(std::shared_ptr<const AnimatorController> inController) { SetController(std::move(inController)); }

// The controller arrives by value, so Restart can pass m_controller itself and the object stays
// alive through the reassignment.
void Animator::SetController(std::shared_ptr<const AnimatorController> inController) {
    // Undone before anything is reset, so the next pose takes its rest transform from an unposed
    // object.
    ClearPose();
    m_controller = std::move(inController);
    m_values.clear();
    m_velocities.clear();
    m_state = -1;
    m_normalizedTime = 0.0;
    if (m_controller == nullptr) return;
    for (const AnimatorController::Parameter& parameter : m_controller->Parameters())
        m_values.push_back(parameter.defaultValue);
    m_velocities.assign(m_values.size(), 0.0f);
    m_state = m_controller->DefaultState();
}

// --- parameters ---

int Animator::ParameterFor(std::string_view inName, AnimatorParameterType inType) const {
    if (m_controller == nullptr) {
        if (m_warned.First(inName, kUnknownParameter))
            Log::Warning("an animator without a state machine ignores parameter \"{}\"", inName);
        return -1;
    }
    const int index = m_controller->FindParameter(inName);
    if (index < 0) {
        if (m_warned.First(inName, kUnknownParameter))
            Log::Warning("animator \"{}\" has no parameter \"{}\"; ignored", m_controller->Name(), inName);
        return -1;
    }
    // Bools and floats share m_values, so this check is what keeps SetFloat from writing a value
    // such as 0.3 into a bool.
    if (m_controller->Parameters()[index].type != inType) {
        if (m_warned.First(inName, kWrongType))
            Log::Warning("animator \"{}\": parameter \"{}\" is a {}, not a {}; ignored", m_controller->Name(), inName,
                         inType == AnimatorParameterType::Float ? "bool" : "float",
                         inType == AnimatorParameterType::Float ? "float" : "bool");
        return -1;
    }
    return index;
}

int Animator::FloatParameterFor(std::string_view inName, float inValue) const {
    const int index = ParameterFor(inName, AnimatorParameterType::Float);
    if (index < 0 || std::isfinite(inValue)) return index;
    if (m_warned.First(inName, kNotANumber))
        Log::Warning("animator \"{}\": parameter \"{}\" set to a value that is not a number; ignored",
                     m_controller->Name(), inName);
    return -1;
}

void Animator::SetFloat(std::string_view inName, float inValue) {
    const int index = FloatParameterFor(inName, inValue);
    if (index < 0) return;
    m_values[index] = inValue;
    m_velocities[index] = 0.0f;
}

void Animator::SetFloat(std::string_view inName, float inValue, float inDampTime, float inDeltaTime) {
    const int index = FloatParameterFor(inName, inValue);
    if (index < 0) return;
    m_values[index] = SmoothDamp(m_values[index], inValue, m_velocities[index], inDampTime, inDeltaTime);
}

float Animator::GetFloat(std::string_view inName) const {
    const int index = ParameterFor(inName, AnimatorParameterType::Float);
    return index >= 0 ? m_values[index] : 0.0f;
}

void Animator::SetBool(std::string_view inName, bool inValue) {
    const int index = ParameterFor(inName, AnimatorParameterType::Bool);
    if (index >= 0) m_values[index] = inValue ? 1.0f : 0.0f;
}

bool Animator::GetBool(std::string_view inName) const {
    const int index = ParameterFor(inName, AnimatorParameterType::Bool);
    return index >= 0 && m_values[index] != 0.0f;
}

// --- states ---

const std::string& Animator::CurrentStateName() const {
    return m_state >= 0 ? m_controller->States()[m_state].name : EmptyName();
}

bool Animator::IsInState(std::string_view inName) const { return m_state >= 0 && CurrentStateName() == inName; }

void Animator::Play(std::string_view inStateName) {
    const int state = m_controller != nullptr ? m_controller->FindState(inStateName) : -1;
    if (state < 0) {
        if (m_warned.First(inStateName, kUnknownState))
            Log::Warning("animator \"{}\" has no state \"{}\" to play; it stays in \"{}\"",
                         m_controller != nullptr ? std::string_view(m_controller->Name()) : std::string_view("(none)"),
                         inStateName, CurrentStateName());
        return;
    }
    // Also rewinds the state when it is already playing, unlike a transition from any state, which
    // skips its own target.
    EnterState(state);
}

void Animator::SetSpeed(float inSpeed) {
    // Written as a negated comparison because NaN fails every ordered comparison and is refused
    // here too; isfinite adds infinity.
    if (!(inSpeed >= 0.0f) || !std::isfinite(inSpeed)) {
        if (m_warned.First("speed", kNegativeSpeed))
            Log::Warning("animator \"{}\": playback speed {} refused (it must be a number of at least 0); it stays {}",
                         m_controller != nullptr ? std::string_view(m_controller->Name()) : std::string_view("(none)"),
                         inSpeed, m_speed);
        return;
    }
    m_speed = inSpeed;
}

bool Animator::ConditionsHold(const AnimatorController::Transition& inTransition) const {
    // Every condition must hold. An empty list passes, leaving the source state and exit time to
    // decide.
    for (const AnimatorController::Condition& condition : inTransition.conditions) {
        const float value = m_values[condition.parameter];
        bool holds = false;
        switch (condition.mode) {
        case AnimatorConditionMode::IsTrue:
            holds = value != 0.0f;
            break;
        case AnimatorConditionMode::IsFalse:
            holds = value == 0.0f;
            break;
        case AnimatorConditionMode::Greater:
            holds = value > condition.threshold;
            break;
        case AnimatorConditionMode::Less:
            holds = value < condition.threshold;
            break;
        }
        if (!holds) return false;
    }
    return true;
}

void Animator::ChooseTransition() {
    for (const AnimatorController::Transition& transition : m_controller->Transitions()) {
        // A negative source means any state.
        if (transition.from >= 0 && transition.from != m_state) continue;
        // Without this, a transition from any state would restart its own target at time 0 in each
        // frame its conditions hold.
        if (transition.from < 0 && transition.to == m_state) continue;
        // Exit time counts cycles and is compared with the unwrapped time: 0.9 on a 2 s cycle
        // opens after 1.8 s at speed 1 and stays open in later loops. A negative exit time means
        // no wait.
        if (transition.exitTime >= 0.0f && m_normalizedTime < static_cast<double>(transition.exitTime)) continue;
        if (!ConditionsHold(transition)) continue;
        // The first match in list order wins, and returning here limits a frame to one transition.
        EnterState(transition.to);
        return;
    }
}

void Animator::EnterState(int inState) {
    m_state = inState;
    m_normalizedTime = 0.0;
    // Between two posed states the saved rest transform is kept, so the new pose does not build on
    // the old one's offset.
    if (!m_controller->States()[inState].HasPose()) ClearPose();
}

// --- the frame ---

void Animator::Animate(float inDeltaTime) {
    m_deltaPosition = Vec3(0.0f);
    if (m_state < 0) return;
    const AnimatorController::State& state = m_controller->States()[m_state];
    const float played = inDeltaTime * m_speed;
    if (m_applyRootMotion && state.rootMotionSpeed != 0.0f) {
        const float scale = state.rootMotionParameter >= 0 ? m_values[state.rootMotionParameter] : 1.0f;
        // Speed 3, parameter 0.5, playback speed 2 and a 0.02 s frame give 3 * 0.5 * 0.04 = 0.06
        // along Forward. This uses the state from before any transition of this frame.
        m_deltaPosition = GetTransform().Forward() * (state.rootMotionSpeed * scale * played);
    }
    // With a 2 s cycle, 0.1 s played adds 0.05. Compile replaces cycle lengths of 0 or less by 1,
    // so the divisor is positive.
    m_normalizedTime += static_cast<double>(played / state.cycleSeconds);
    ChooseTransition();
    ApplyPose();
    if (m_applyRootMotion) DeliverRootMotion();
}

void Animator::Rest() {
    // Cleared so that DeltaPosition does not keep reporting the last running frame's move.
    m_deltaPosition = Vec3(0.0f);
    ClearPose();
}

void Animator::ApplyPose() {
    const AnimatorController::State& state = m_controller->States()[m_state];
    if (!state.HasPose()) return;
    Transform& transform = GetTransform();
    // Captured once, when posing begins; reading it every frame would pile lift and sway onto an
    // already posed object.
    if (!m_posing) {
        m_restPosition = transform.LocalPosition();
        m_restRotation = transform.LocalRotation();
        m_posing = true;
    }
    // Looping time keeps its fraction, so 2.25 gives 0.25. A state that does not loop stops at 1,
    // a full turn, where lift and sway are back at about zero.
    const double phase = state.loop ? m_normalizedTime - std::floor(m_normalizedTime) : std::min(m_normalizedTime, 1.0);
    const float angle = static_cast<float>(phase) * glm::two_pi<float>();
    // The bob rises from the rest pose and comes back to it, so the object never sinks below it.
    const float lift = state.bobHeight * 0.5f * (1.0f - std::cos(angle));
    // Sway goes to both sides: +swayDegrees at phase 0.25, 0 at 0.5 where the lift peaks at
    // bobHeight, and -swayDegrees at 0.75.
    const float sway = state.swayDegrees * std::sin(angle);
    transform.SetLocalPosition(m_restPosition + Vec3(0.0f, lift, 0.0f));
    transform.SetLocalRotation(m_restRotation * glm::angleAxis(glm::radians(sway), Vec3(0.0f, 1.0f, 0.0f)));
}

void Animator::ClearPose() {
    // With no pose active the saved rest values may be old, and writing them would throw the
    // object back to an earlier place.
    if (!m_posing) return;
    m_posing = false;
    GetTransform().SetLocalPosition(m_restPosition);
    GetTransform().SetLocalRotation(m_restRotation);
}

void Animator::DeliverRootMotion() {
    bool taken = false;
    const auto& components = Owner().Components();
    // By index: a root-motion hook may add components to this object.
    for (size_t i = 0; i < components.size(); ++i) {
        Component& component = *components[i];
        if (&component == this || (component.Hooks() & Hook_RootMotion) == 0 || !component.IsRunning()) continue;
        // Counts as taken even before the component's first run, so the animator does not move an
        // object whose own handler starts next frame.
        taken = true;
        // One created during this frame has not looked up its references yet: it starts next frame.
        if (component.HasFirstRun()) component.OnRootMotion();
    }
    // The fallback when no component claimed the move; it is applied to the world position because
    // the delta is in world units.
    if (!taken && m_deltaPosition != Vec3(0.0f)) {
        Transform& transform = GetTransform();
        transform.SetPosition(transform.Position() + m_deltaPosition);
    }
}

} // namespace lj
