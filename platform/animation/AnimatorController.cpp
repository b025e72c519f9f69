/*
 * Compiles a state-machine description into the controller that animators play, turning names into
 * list indices so that choosing transitions and scaling root motion need no name lookup.
 * Parameters are built first, then states, then transitions, because each step looks up entries
 * made by the earlier ones. Bad entries do not stop the build: they are left out or given a
 * fallback value. The result is handed out as const, so several animators can share it.
 */
#include "AnimatorController.h"

#include "core/Log.h"

#include <cmath>

namespace lj {

namespace {

bool IsFinite(float inValue) { return std::isfinite(inValue); }

// Catches only NaN and infinity; a limit on the range, such as a cycle above zero, is up to the
// caller.
float FiniteOr(float inValue, float inFallback, std::string_view inController, std::string_view inState,
               const char* inField) {
    if (IsFinite(inValue)) return inValue;
    Log::Warning("animator \"{}\": state \"{}\" has a {} that is not a number; {} is used", inController, inState,
                 inField, inFallback);
    return inFallback;
}

} // namespace

// Returns the list index, or -1 if the name is unknown. During Compile it sees only the entries
// kept so far, which is how duplicates are found.
int AnimatorController::FindParameter(std::string_view inName) const {
    for (size_t i = 0; i < m_parameters.size(); ++i)
        if (m_parameters[i].name == inName) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindState(std::string_view inName) const {
    for (size_t i = 0; i < m_states.size(); ++i)
        if (m_states[i].name == inName) return static_cast<int>(i);
    return -1;
}

std::shared_ptr<const AnimatorController> AnimatorController::Compile(const StateMachineDesc& inDesc,
                                                                      std::string_view inName) {
    auto controller = std::make_shared<AnimatorController>();
    AnimatorController& c = *controller;
    c.m_name = std::string(inName);

    for (const AnimatorParameterDesc& p : inDesc.parameters) {
        // The first of two equal names wins. A parameter left out takes no slot, so later ones
        // move up; animators size their value arrays from this list.
        if (p.name.empty() || c.FindParameter(p.name) >= 0) {
            Log::Warning("animator \"{}\": parameter \"{}\" left out (empty or duplicate name)", inName, p.name);
            continue;
        }
        float value = p.defaultValue;
        if (!IsFinite(value)) {
            Log::Warning("animator \"{}\": parameter \"{}\" has a default that is not a number; 0 is used", inName,
                         p.name);
            value = 0.0f;
        }
        // Bools are stored as exactly 0 or 1, so a default of 0.5 becomes 1. NaN has to be
        // replaced before this, as it compares unequal to 0 and would turn into true.
        if (p.type == AnimatorParameterType::Bool) value = value != 0.0f ? 1.0f : 0.0f;
        c.m_parameters.push_back({p.name, p.type, value});
    }

    for (const AnimatorStateDesc& s : inDesc.states) {
        if (s.name.empty() || c.FindState(s.name) >= 0) {
            Log::Warning("animator \"{}\": state \"{}\" left out (empty or duplicate name)", inName, s.name);
            continue;
        }
        // A root-motion parameter of -1 means unscaled: the animator then multiplies by 1.
        State state{s.name, 1.0f, s.loop, 0.0f, -1, 0.0f, 0.0f};
        state.cycleSeconds = FiniteOr(s.cycleSeconds, 1.0f, inName, s.name, "cycle length");
        // Animate divides by this length, so 0 would break the state's time and a negative value
        // would run it backwards.
        if (state.cycleSeconds <= 0.0f) {
            Log::Warning("animator \"{}\": state \"{}\" has a cycle of {} s; 1 s is used", inName, s.name,
                         s.cycleSeconds);
            state.cycleSeconds = 1.0f;
        }
        state.rootMotionSpeed = FiniteOr(s.rootMotionSpeed, 0.0f, inName, s.name, "root motion speed");
        state.bobHeight = FiniteOr(s.bobHeight, 0.0f, inName, s.name, "bob height");
        state.swayDegrees = FiniteOr(s.swayDegrees, 0.0f, inName, s.name, "sway");
        if (!s.rootMotionParameter.empty() && state.rootMotionSpeed != 0.0f) {
            state.rootMotionParameter = c.FindParameter(s.rootMotionParameter);
            if (state.rootMotionParameter < 0 ||
                c.m_parameters[state.rootMotionParameter].type != AnimatorParameterType::Float) {
                Log::Warning("animator \"{}\": state \"{}\" scales its root motion by \"{}\", which is no float "
                             "parameter; the state moves nothing",
                             inName, s.name, s.rootMotionParameter);
                state.rootMotionParameter = -1;
                // Clearing the index alone would mean unscaled motion at full speed, so the speed
                // has to go to zero as well.
                state.rootMotionSpeed = 0.0f;
            }
        }
        c.m_states.push_back(std::move(state));
    }

    for (const AnimatorTransitionDesc& t : inDesc.transitions) {
        // Starts as a transition from any state (-1) with no exit time (-1); an empty source name
        // or an exit time that is not finite leaves those values in place.
        Transition transition{-1, c.FindState(t.to), {}, -1.0f};
        bool usable = transition.to >= 0;
        if (!usable)
            Log::Warning("animator \"{}\": transition \"{}\" -> \"{}\" left out: no state \"{}\"", inName, t.from, t.to,
                         t.to);
        if (usable && !t.from.empty()) {
            transition.from = c.FindState(t.from);
            if (transition.from < 0) {
                Log::Warning("animator \"{}\": transition \"{}\" -> \"{}\" left out: no state \"{}\"", inName, t.from,
                             t.to, t.from);
                usable = false;
            }
        }
        if (usable && IsFinite(t.exitTime)) transition.exitTime = t.exitTime;
        for (const AnimatorConditionDesc& cond : t.conditions) {
            if (!usable) break;
            const int parameter = c.FindParameter(cond.parameter);
            const bool wantsBool =
                cond.mode == AnimatorConditionMode::IsTrue || cond.mode == AnimatorConditionMode::IsFalse;
            // True only when both sides agree: IsTrue and IsFalse need a bool, Greater and Less a
            // float. Greater on a bool compares true with false and does not fit.
            const bool fits =
                parameter >= 0 && (c.m_parameters[parameter].type == AnimatorParameterType::Bool) == wantsBool;
            if (!fits || !IsFinite(cond.threshold)) {
                Log::Warning("animator \"{}\": transition \"{}\" -> \"{}\" left out: its condition on \"{}\" names no "
                             "parameter of the right type or has a threshold that is not a number",
                             inName, t.from, t.to, cond.parameter);
                // One bad condition drops the whole transition, since without that condition it
                // would fire more readily than described.
                usable = false;
                break;
            }
            transition.conditions.push_back({parameter, cond.mode, cond.threshold});
        }
        // Description order is kept and acts as priority, because the animator takes the first
        // transition that matches.
        if (usable) c.m_transitions.push_back(std::move(transition));
    }

    if (c.m_states.empty()) {
        Log::Warning("animator \"{}\" has no states; an animator playing it does nothing", inName);
    } else if (inDesc.defaultState.empty()) {
        // Index 0 is the first state that was kept, which can be a later entry of the description
        // if earlier ones were left out.
        c.m_defaultState = 0;
    } else {
        c.m_defaultState = c.FindState(inDesc.defaultState);
        if (c.m_defaultState < 0) {
            Log::Warning("animator \"{}\": no default state \"{}\"; \"{}\" is used", inName, inDesc.defaultState,
                         c.m_states.front().name);
            c.m_defaultState = 0;
        }
    }
    return controller;
}

} // namespace lj
