#pragma once

#include "engine/animation/AnimatorController.hpp"
#include "engine/core/Component.hpp"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Runs a state machine described by a shared controller, with its own copy of
// the parameters. Evaluated once per frame in the Animate phase, in game time:
// the state's time advances, then the first transition whose conditions hold
// (and whose exit time has come) is taken, at most one per frame, and the
// triggers in its conditions are consumed. A trigger nothing consumes stays
// set. An inactive animator keeps its state and parameters.
// Naming a parameter the controller lacks, or using it as another type, logs
// an error naming the object and the parameter, and changes nothing.
class Animator : public Component {
public:
    Animator() = default;
    explicit Animator(std::shared_ptr<const AnimatorController> _controller);

    // Starts over in the controller's first state with its default parameters.
    void SetController(std::shared_ptr<const AnimatorController> _controller);
    const std::shared_ptr<const AnimatorController>& GetController() const { return controller; }

    void SetFloat(std::string_view _name, float _value);
    float GetFloat(std::string_view _name) const;
    void SetBool(std::string_view _name, bool _value);
    bool GetBool(std::string_view _name) const;
    void SetTrigger(std::string_view _name);
    void ResetTrigger(std::string_view _name);
    bool GetTrigger(std::string_view _name) const;

    // Empty without a controller.
    const std::string& CurrentState() const;
    // Seconds of game time since the current state was entered.
    float StateTime() const { return stateTime; }
    // StateTime in plays of the state's clip.
    float NormalizedStateTime() const;

    // One evaluation; the animator system calls it every frame.
    void Advance(float _deltaTime);

protected:
    void Awake() override;

private:
    struct Value {
        float number = 0.0f;
        bool flag = false;
    };
    // The parameter's index, or -1 after logging why it cannot be used so.
    int Resolve(std::string_view _name, AnimatorParameterType _type, std::string_view _operation) const;
    bool Holds(const AnimatorTransition& _transition) const;

    std::shared_ptr<const AnimatorController> controller;
    std::vector<Value> values; // one per controller parameter
    int state = -1;
    float stateTime = 0.0f;
};

} // namespace engine
