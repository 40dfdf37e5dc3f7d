/*
 * Builds a state machine's description step by step and checks each entry as it is added, so that
 * animators can later use the stored indices without checks. Names are turned into indices once,
 * when a transition is added; parameters and states must therefore be added before the transitions
 * that name them. Entries are only appended, which keeps earlier indices valid. Each adding call
 * returns the controller, refused or not, so a chain of calls carries on after an error.
 */
#include "engine/animation/AnimatorController.hpp"

#include "engine/core/Log.hpp"

#include <algorithm>

namespace engine {

namespace {
// Keeps a condition from reading the field its parameter does not use: Greater on a bool would
// compare a number that stays 0. Triggers allow only If, so a transition cannot wait for one to be
// unset.
bool Suits(ConditionMode _mode, AnimatorParameterType _type) {
    switch (_type) {
    case AnimatorParameterType::Float:
        return _mode == ConditionMode::Greater || _mode == ConditionMode::Less;
    case AnimatorParameterType::Bool:
        return _mode == ConditionMode::If || _mode == ConditionMode::IfNot;
    case AnimatorParameterType::Trigger:
        return _mode == ConditionMode::If;
    }
    return false;
}
} // namespace

// A linear search by exact name; the position found is the index used in conditions and in each
// animator's values.
int AnimatorController::FindParameter(std::string_view _name) const {
    for (std::size_t index = 0; index < parameters.size(); ++index) {
        if (parameters[index].name == _name) {
            return static_cast<int>(index);
        }
    }
    return -1;
}

int AnimatorController::FindState(std::string_view _name) const {
    for (std::size_t index = 0; index < states.size(); ++index) {
        if (states[index].name == _name) {
            return static_cast<int>(index);
        }
    }
    return -1;
}

// Names are unique across types, so a float and a trigger cannot share one; the lookup by name
// could only ever find the first.
AnimatorController& AnimatorController::AddParameter(AnimatorParameter _parameter) {
    if (_parameter.name.empty() || FindParameter(_parameter.name) >= 0) {
        Log::Error("Animator controller '" + name + "': parameter \"" + _parameter.name +
                   "\" is empty or defined twice");
        return *this;
    }
    parameters.push_back(std::move(_parameter));
    return *this;
}

// The default of the unused kind is filled with a neutral value, here and in the two calls below.
AnimatorController& AnimatorController::AddFloat(std::string _name, float _default) {
    return AddParameter(AnimatorParameter{std::move(_name), AnimatorParameterType::Float, _default, false});
}

AnimatorController& AnimatorController::AddBool(std::string _name, bool _default) {
    return AddParameter(AnimatorParameter{std::move(_name), AnimatorParameterType::Bool, 0.0f, _default});
}

AnimatorController& AnimatorController::AddTrigger(std::string _name) {
    return AddParameter(AnimatorParameter{std::move(_name), AnimatorParameterType::Trigger, 0.0f, false});
}

AnimatorController& AnimatorController::AddState(std::string _name, float _lengthSeconds) {
    // Written as a negated comparison so that NaN is refused along with zero and negative lengths.
    // Animators divide by this length.
    if (_name.empty() || FindState(_name) >= 0 || !(_lengthSeconds > 0.0f)) {
        Log::Error("Animator controller '" + name + "': state \"" + _name +
                   "\" is empty, defined twice or has a length that is not positive");
        return *this;
    }
    states.push_back(AnimatorState{std::move(_name), _lengthSeconds});
    return *this;
}

// Only the source is looked up here; the target, exit time and conditions go through the check
// shared with transitions from any state.
AnimatorController& AnimatorController::AddTransition(std::string_view _from, std::string_view _to,
                                                      std::vector<AnimatorCondition> _conditions,
                                                      std::optional<float> _exitTime) {
    const int from = FindState(_from);
    if (from < 0) {
        Log::Error("Animator controller '" + name + "': transition from unknown state \"" +
                   std::string(_from) + "\"");
        return *this;
    }
    return AddChecked(from, _from, _to, std::move(_conditions), _exitTime);
}

// There is no exit time to give, so an empty condition list is always refused here.
AnimatorController& AnimatorController::AddAnyStateTransition(std::string_view _to,
                                                              std::vector<AnimatorCondition> _conditions) {
    return AddChecked(AnimatorTransition::kAnyState, "any state", _to, std::move(_conditions), std::nullopt);
}

// The transition is built in a local and appended only after the last check, so a bad third
// condition leaves nothing of the first two behind. _fromName serves the messages only.
AnimatorController& AnimatorController::AddChecked(int _from, std::string_view _fromName,
                                                   std::string_view _to,
                                                   std::vector<AnimatorCondition> _conditions,
                                                   std::optional<float> _exitTime) {
    const std::string where = "Animator controller '" + name + "': transition " + std::string(_fromName) +
                              " -> " + std::string(_to);
    AnimatorTransition transition;
    transition.from = _from;
    transition.to = FindState(_to);
    transition.exitTime = _exitTime;
    if (transition.to < 0) {
        Log::Error(where + ": unknown target state");
        return *this;
    }
    // With neither, the transition would hold on every evaluation and its source state would last
    // a single frame.
    if (_conditions.empty() && !_exitTime) {
        Log::Error(where + ": needs a condition or an exit time");
        return *this;
    }
    // The negated test also refuses NaN. Values above 1 are allowed: 2.5 waits for two and a half
    // plays. Zero is allowed too, and holds at the first evaluation.
    if (_exitTime && !(*_exitTime >= 0.0f)) {
        Log::Error(where + ": exit time is negative");
        return *this;
    }
    for (const AnimatorCondition& condition : _conditions) {
        const int parameter = FindParameter(condition.parameter);
        if (parameter < 0) {
            Log::Error(where + ": unknown parameter \"" + condition.parameter + "\"");
            return *this;
        }
        if (!Suits(condition.mode, parameters[static_cast<std::size_t>(parameter)].type)) {
            Log::Error(where + ": condition does not suit the type of parameter \"" + condition.parameter +
                       "\"");
            return *this;
        }
        // The threshold is copied for every mode, though only Greater and Less read it.
        transition.conditions.push_back(
            AnimatorTransition::Condition{parameter, condition.mode, condition.threshold});
    }
    transitions.push_back(std::move(transition));
    return *this;
}

} // namespace engine
