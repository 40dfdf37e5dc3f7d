/*
 * Runs one object's state machine against a shared, read-only controller. SetController copies the
 * parameter defaults into values and enters the first state; Awake signs the component up with the
 * scene's animator system, whose per-frame Advance moves time on and may change state. Between
 * frames, callers write parameters by name through Resolve, and the next Advance reads them by
 * index in Holds. One index serves both values and the controller's parameter list, so the
 * controller must be complete before it is set here.
 */
#include "engine/animation/Animator.hpp"

#include "engine/animation/AnimatorSystem.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Scene.hpp"

namespace engine {

namespace {
// CurrentState returns a reference, so the empty name has to outlive the call.
const std::string kNoState;

// The word for a type in Resolve's error message.
const char* TypeName(AnimatorParameterType _type) {
    switch (_type) {
    case AnimatorParameterType::Float:
        return "float";
    case AnimatorParameterType::Bool:
        return "bool";
    case AnimatorParameterType::Trigger:
        return "trigger";
    }
    return "?";
}
} // namespace

Animator::Animator(std::shared_ptr<const AnimatorController> _controller) {
    SetController(std::move(_controller));
}

// There is no matching sign-off: the system drops its reference once the animator is gone.
void Animator::Awake() {
    AnimatorSystem::Of(GetScene()).Register(*this);
}

// A null controller leaves no values and state -1, so Advance does nothing and each parameter call
// logs an error.
void Animator::SetController(std::shared_ptr<const AnimatorController> _controller) {
    controller = std::move(_controller);
    values.clear();
    state = -1;
    stateTime = 0.0f;
    if (!controller) {
        return;
    }
    // Both fields are filled whatever the type, in the controller's order, so a parameter's index
    // finds its value too.
    for (const AnimatorParameter& parameter : controller->GetParameters()) {
        values.push_back(Value{parameter.defaultFloat, parameter.defaultBool});
    }
    state = controller->GetStates().empty() ? -1 : 0;
}

// The type must match exactly: a trigger cannot be read as a bool, though both live in flag.
// Without a controller the lookup counts as a missing parameter. Callers must test for -1 before
// indexing values.
int Animator::Resolve(std::string_view _name, AnimatorParameterType _type,
                      std::string_view _operation) const {
    const int index = controller ? controller->FindParameter(_name) : -1;
    std::string problem;
    if (index < 0) {
        problem = "has no parameter";
    } else if (controller->GetParameters()[static_cast<std::size_t>(index)].type != _type) {
        problem = std::string("has no ") + TypeName(_type) + " parameter";
    } else {
        return index;
    }
    Log::Error("Animator." + std::string(_operation) + " on '" + GetGameObject().GetName() +
               "': the controller " + problem + " \"" + std::string(_name) + "\"");
    return -1;
}

void Animator::SetFloat(std::string_view _name, float _value) {
    if (const int index = Resolve(_name, AnimatorParameterType::Float, "SetFloat"); index >= 0) {
        values[static_cast<std::size_t>(index)].number = _value;
    }
}

float Animator::GetFloat(std::string_view _name) const {
    const int index = Resolve(_name, AnimatorParameterType::Float, "GetFloat");
    return index >= 0 ? values[static_cast<std::size_t>(index)].number : 0.0f;
}

void Animator::SetBool(std::string_view _name, bool _value) {
    if (const int index = Resolve(_name, AnimatorParameterType::Bool, "SetBool"); index >= 0) {
        values[static_cast<std::size_t>(index)].flag = _value;
    }
}

bool Animator::GetBool(std::string_view _name) const {
    const int index = Resolve(_name, AnimatorParameterType::Bool, "GetBool");
    return index >= 0 && values[static_cast<std::size_t>(index)].flag;
}

void Animator::SetTrigger(std::string_view _name) {
    if (const int index = Resolve(_name, AnimatorParameterType::Trigger, "SetTrigger"); index >= 0) {
        values[static_cast<std::size_t>(index)].flag = true;
    }
}

void Animator::ResetTrigger(std::string_view _name) {
    if (const int index = Resolve(_name, AnimatorParameterType::Trigger, "ResetTrigger"); index >= 0) {
        values[static_cast<std::size_t>(index)].flag = false;
    }
}

bool Animator::GetTrigger(std::string_view _name) const {
    const int index = Resolve(_name, AnimatorParameterType::Trigger, "GetTrigger");
    return index >= 0 && values[static_cast<std::size_t>(index)].flag;
}

// The reference points into the controller, so it should not be kept past a SetController call.
const std::string& Animator::CurrentState() const {
    return state >= 0 ? controller->GetStates()[static_cast<std::size_t>(state)].name : kNoState;
}

// Not wrapped at the end of a play: 3 seconds in a state of length 2 gives 1.5. The division needs
// no zero check because AddState refuses lengths that are not positive.
float Animator::NormalizedStateTime() const {
    return state >= 0 ? stateTime / controller->GetStates()[static_cast<std::size_t>(state)].length : 0.0f;
}

// All conditions must hold together; with none, the exit time alone decides.
bool Animator::Holds(const AnimatorTransition& _transition) const {
    // The small margin absorbs rounding in the summed frame times: 0.999995 plays still meets an
    // exit time of 1, rather than waiting one more frame.
    if (_transition.exitTime && NormalizedStateTime() + 1e-5f < *_transition.exitTime) {
        return false;
    }
    for (const AnimatorTransition::Condition& condition : _transition.conditions) {
        // The index was checked when the transition was added, so it is used directly.
        const Value& value = values[static_cast<std::size_t>(condition.parameter)];
        bool holds = false;
        switch (condition.mode) {
        case ConditionMode::If:
            holds = value.flag;
            break;
        case ConditionMode::IfNot:
            holds = !value.flag;
            break;
        // Both comparisons are strict: a value equal to the threshold satisfies neither Greater
        // nor Less.
        case ConditionMode::Greater:
            holds = value.number > condition.threshold;
            break;
        case ConditionMode::Less:
            holds = value.number < condition.threshold;
            break;
        }
        if (!holds) {
            return false;
        }
    }
    return true;
}

void Animator::Advance(float _deltaTime) {
    if (state < 0) {
        return;
    }
    // Time moves first, so exit times are judged with this frame included.
    stateTime += _deltaTime;
    const AnimatorTransition* taken = nullptr;
    for (const AnimatorTransition& transition : controller->GetTransitions()) {
        // Without the test against the current state, a bool that stays true would re-enter its
        // target on every frame and hold its time at zero.
        if (transition.from == AnimatorTransition::kAnyState && transition.to != state && Holds(transition)) {
            taken = &transition;
            break;
        }
    }
    if (taken == nullptr) {
        // A state's own transition may lead back to itself, which restarts its time.
        for (const AnimatorTransition& transition : controller->GetTransitions()) {
            if (transition.from == state && Holds(transition)) {
                taken = &transition;
                break;
            }
        }
    }
    if (taken == nullptr) {
        return;
    }
    // Only the taken transition clears its triggers. One that failed on another condition leaves
    // them set for a later frame, and bools keep their value.
    for (const AnimatorTransition::Condition& condition : taken->conditions) {
        if (controller->GetParameters()[static_cast<std::size_t>(condition.parameter)].type ==
            AnimatorParameterType::Trigger) {
            values[static_cast<std::size_t>(condition.parameter)].flag = false;
        }
    }
    state = taken->to;
    // Time past the exit point is not carried over: leaving at 1.05 seconds for an exit at 1
    // starts the next state at 0, not 0.05.
    stateTime = 0.0f;
}

} // namespace engine
