#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class AnimatorParameterType { Float, Bool, Trigger };

enum class ConditionMode {
    If,      // bool true, or trigger set
    IfNot,   // bool false
    Greater, // float above the threshold
    Less,    // float below the threshold
};

struct AnimatorCondition {
    std::string parameter;
    ConditionMode mode = ConditionMode::If;
    float threshold = 0.0f;
};

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0.0f;
    bool defaultBool = false;
};

struct AnimatorState {
    std::string name;
    float length = 1.0f; // seconds of one play of the state's clip
};

// Indices into the controller's lists, checked when the transition was added.
struct AnimatorTransition {
    static constexpr int kAnyState = -1;

    struct Condition {
        int parameter = 0;
        ConditionMode mode = ConditionMode::If;
        float threshold = 0.0f;
    };

    int from = kAnyState;
    int to = 0;
    std::vector<Condition> conditions;
    std::optional<float> exitTime; // in plays of the source state: 1 = its end
};

// The shared description of a state machine: parameters with their defaults,
// named states (the first added is where an animator begins) and transitions
// between them. Transitions from any state are tried before the current
// state's own, each list in the order added; one without conditions needs an
// exit time. Bad entries (unknown names, a condition that does not suit its
// parameter's type, duplicates) are refused with an error naming the
// controller and the entry, and leave the controller as it was.
class AnimatorController {
public:
    explicit AnimatorController(std::string _name) : name(std::move(_name)) {}

    AnimatorController& AddFloat(std::string _name, float _default = 0.0f);
    AnimatorController& AddBool(std::string _name, bool _default = false);
    AnimatorController& AddTrigger(std::string _name);
    AnimatorController& AddState(std::string _name, float _lengthSeconds = 1.0f);
    AnimatorController& AddTransition(std::string_view _from, std::string_view _to,
                                      std::vector<AnimatorCondition> _conditions,
                                      std::optional<float> _exitTime = std::nullopt);
    // Never taken into the state the animator is already in.
    AnimatorController& AddAnyStateTransition(std::string_view _to,
                                              std::vector<AnimatorCondition> _conditions);

    const std::string& GetName() const { return name; }
    const std::vector<AnimatorParameter>& GetParameters() const { return parameters; }
    const std::vector<AnimatorState>& GetStates() const { return states; }
    const std::vector<AnimatorTransition>& GetTransitions() const { return transitions; }
    // -1 when there is none of that name.
    int FindParameter(std::string_view _name) const;
    int FindState(std::string_view _name) const;

private:
    AnimatorController& AddParameter(AnimatorParameter _parameter);
    AnimatorController& AddChecked(int _from, std::string_view _fromName, std::string_view _to,
                                   std::vector<AnimatorCondition> _conditions,
                                   std::optional<float> _exitTime);

    std::string name;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
};

} // namespace engine
