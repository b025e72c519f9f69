#pragma once

#include "StateMachineDesc.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lj {

// A compiled, immutable state machine, shared by every animator (and template copy) that plays it.
// Names are resolved to indices once, so an animator's per-frame work never compares strings.
class AnimatorController {
public:
    struct Parameter {
        std::string name;
        AnimatorParameterType type;
        float defaultValue;
    };
    struct Condition {
        int parameter;
        AnimatorConditionMode mode;
        float threshold;
    };
    struct Transition {
        int from; // -1: any state
        int to;
        std::vector<Condition> conditions;
        float exitTime;
    };
    struct State {
        std::string name;
        float cycleSeconds;
        bool loop;
        float rootMotionSpeed;
        int rootMotionParameter; // -1: not scaled
        float bobHeight;
        float swayDegrees;
        bool HasPose() const { return bobHeight != 0.0f || swayDegrees != 0.0f; }
    };

    // Checks inDesc and compiles it. Every fault (a duplicate or empty name, a transition to a state
    // or on a parameter that does not exist, a condition that does not fit its parameter's type, a
    // cycle that is not a positive number) is logged with inName and left out or replaced by a sound
    // value; the result is always usable, at worst with no states.
    static std::shared_ptr<const AnimatorController> Compile(const StateMachineDesc& inDesc, std::string_view inName);

    const std::string& Name() const { return m_name; }
    const std::vector<Parameter>& Parameters() const { return m_parameters; }
    const std::vector<State>& States() const { return m_states; }
    const std::vector<Transition>& Transitions() const { return m_transitions; }
    int DefaultState() const { return m_defaultState; } // -1 with no states

    // -1 when absent. Linear over a handful of names; no allocation.
    int FindParameter(std::string_view inName) const;
    int FindState(std::string_view inName) const;

private:
    std::string m_name;
    std::vector<Parameter> m_parameters;
    std::vector<State> m_states;
    std::vector<Transition> m_transitions;
    int m_defaultState = -1;
};

} // namespace lj
