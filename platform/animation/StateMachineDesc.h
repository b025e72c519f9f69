#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lj {

// The authored description of an animator's state machine: plain data, written with the scene
// and compiled once by AnimatorController::Compile.

enum class AnimatorParameterType : uint8_t { Float, Bool };

struct AnimatorParameterDesc {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultValue = 0.0f; // for a bool: 0 is false, anything else true
};

inline AnimatorParameterDesc FloatParameter(std::string inName, float inDefault = 0.0f) {
    return {std::move(inName), AnimatorParameterType::Float, inDefault};
}
inline AnimatorParameterDesc BoolParameter(std::string inName, bool inDefault = false) {
    return {std::move(inName), AnimatorParameterType::Bool, inDefault ? 1.0f : 0.0f};
}

enum class AnimatorConditionMode : uint8_t {
    IsTrue,  // a bool parameter is true
    IsFalse, // a bool parameter is false
    Greater, // a float parameter is above the threshold
    Less,    // a float parameter is below the threshold
};

struct AnimatorConditionDesc {
    std::string parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::IsTrue;
    float threshold = 0.0f;
};

// Taken when every condition holds (and, with an exit time, once the source state's normalised
// time has reached it). Transitions are tried in the order authored; the first that holds wins.
// Switching is instant: the new state starts at normalised time 0 in the frame it is chosen.
struct AnimatorTransitionDesc {
    std::string from; // empty: from any state (never into the state already playing)
    std::string to;
    std::vector<AnimatorConditionDesc> conditions;
    float exitTime = -1.0f; // below 0: none
};

struct AnimatorStateDesc {
    std::string name;
    float cycleSeconds = 1.0f; // one cycle (normalised time 0 to 1) at playback speed 1
    bool loop = true;          // a state that does not loop rests in its last pose after one cycle
    // Root motion: world units per second along the object's facing, scaled by the parameter
    // rootMotionParameter (empty: not scaled) and by the playback speed. 0: the state moves nothing.
    float rootMotionSpeed = 0.0f;
    std::string rootMotionParameter = "Forward";
    // A simple procedural pose for objects with no skeleton: the object bobs up and down by
    // bobHeight (world units) and swings its heading by swayDegrees, once per cycle, about the
    // place it stood when the pose began.
    float bobHeight = 0.0f;
    float swayDegrees = 0.0f;
};

struct StateMachineDesc {
    std::vector<AnimatorParameterDesc> parameters;
    std::vector<AnimatorStateDesc> states;
    std::vector<AnimatorTransitionDesc> transitions;
    std::string defaultState; // empty: the first state
};

} // namespace lj
