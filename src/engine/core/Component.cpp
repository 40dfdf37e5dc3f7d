/*
 * Connects a component to its surroundings: enabling, routines and delayed calls are passed
 * through the owning object to the scene, so these members need gameObject to be set. Methods
 * callable by name are kept in the component itself. Invoke hands the scene only a name, and
 * CallMethod looks it up when the call comes due, so registration may follow scheduling but must
 * precede the call.
 */
#include "engine/core/Component.hpp"

#include "engine/core/Scene.hpp"

namespace engine {

Transform& Component::GetTransform() const {
    return gameObject->GetTransform();
}

Scene& Component::GetScene() const {
    return gameObject->GetScene();
}

const Time& Component::GetTime() const {
    return GetScene().GetTime();
}

void Component::SetEnabled(bool _enabled) {
    // The flag is left to the scene to change, since enabling also involves the OnEnable and
    // OnDisable calls.
    GetScene().SetComponentEnabled(*this, _enabled);
}

bool Component::IsActiveAndEnabled() const {
    return enabled && gameObject->IsActiveInHierarchy();
}

bool Component::IsDestroyPending() const {
    return destroyPending || gameObject->IsDestroyPending();
}

// Reached only by components without an override: the scene then drops them
// from that phase.
void Component::Update() {
    gameObject->scene.defaultPhaseRan = true;
}

void Component::LateUpdate() {
    gameObject->scene.defaultPhaseRan = true;
}

RoutineHandle Component::StartRoutine(Routine _routine) {
    return GetScene().GetRoutines().Start(*this, std::move(_routine));
}

void Component::StopRoutine(RoutineHandle _handle) {
    GetScene().GetRoutines().Stop(_handle);
}

void Component::StopAllRoutines() {
    GetScene().GetRoutines().StopAll(*this);
}

void Component::Invoke(std::string_view _methodName, float _delaySeconds) {
    GetScene().GetDelayedCalls().Schedule(*this, _methodName, _delaySeconds);
}

void Component::CancelInvoke() {
    GetScene().GetDelayedCalls().Cancel(*this);
}

void Component::CancelInvoke(std::string_view _methodName) {
    GetScene().GetDelayedCalls().Cancel(*this, _methodName);
}

bool Component::IsInvoking(std::string_view _methodName) const {
    return GetScene().GetDelayedCalls().IsPending(*this, _methodName);
}

bool Component::CallMethod(std::string_view _methodName) {
    for (const auto& [name, method] : methods) {
        if (name == _methodName) {
            // Adding an entry can move the whole list, and registering the same name replaces this
            // very function, so a copy is run. The loop's references may be stale after the call,
            // hence the immediate return.
            std::function<void()> call = method; // the call may register more methods
            call();
            return true;
        }
    }
    return false;
}

void Component::RegisterMethod(std::string _name, std::function<void()> _method) {
    // A name already registered gets the new method in place, which keeps names unique and lets
    // CallMethod stop at its first match.
    for (auto& [name, method] : methods) {
        if (name == _name) {
            method = std::move(_method);
            return;
        }
    }
    methods.emplace_back(std::move(_name), std::move(_method));
}

} // namespace engine
