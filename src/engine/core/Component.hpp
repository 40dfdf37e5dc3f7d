#pragma once

#include "engine/core/Object.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class GameObject;
class Scene;
class Transform;
struct Time;

enum class IncludeInactive { No, Yes };

// Behaviour attached to a game object. The engine calls, in this order:
//   Awake        at once when the component is added, or when its object is
//                copied from a template (after the whole copy is built):
//                event subscriptions and singleton registration go here.
//   OnEnable     right after Awake when the object is active in the hierarchy
//                and the component enabled; again on every later enabling.
//   Start        once, before the component's first Update, at the start of the
//                frame after the step that created it (a component added during
//                another's Start starts after that whole Start pass): partners
//                are looked up here. Deferred while inactive or disabled.
//   Update       every frame while active and enabled; LateUpdate after the
//                frame's routines, delayed calls and tweens. A component that
//                does not override one of them is visited in that phase once
//                only: the default marks it as having none (overrides need not
//                call the base).
//   OnApplicationPause(bool) when the application is paused or resumed.
//   OnDisable    when disabled, deactivated, or before destruction.
//   OnDestroy    when the destruction takes effect: at the end of the frame for
//                Scene::Destroy, at once for Scene::DestroyImmediate.
// Routines and delayed calls of a component end with it.
class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    GameObject& GetGameObject() const { return *gameObject; }
    Transform& GetTransform() const;
    Scene& GetScene() const;
    const Time& GetTime() const;

    bool IsEnabled() const { return enabled; }
    void SetEnabled(bool _enabled);
    bool IsActiveAndEnabled() const;
    bool IsStarted() const { return started; }
    // True from a Destroy request on this component or its object until the flush.
    bool IsDestroyPending() const;

    template <typename T> T* GetComponent() const;
    template <typename T> T* GetComponentInParent() const;
    template <typename T> T* GetComponentInChildren(IncludeInactive _include = IncludeInactive::No) const;
    template <typename T>
    std::vector<T*> GetComponentsInChildren(IncludeInactive _include = IncludeInactive::No) const;

    // Runs the routine's first step at once, then resumes it from the frame loop.
    RoutineHandle StartRoutine(Routine _routine);
    void StopRoutine(RoutineHandle _handle);
    void StopAllRoutines();

    // Delayed calls of a method registered by name, counted in game time.
    void Invoke(std::string_view _methodName, float _delaySeconds);
    void CancelInvoke();
    void CancelInvoke(std::string_view _methodName);
    bool IsInvoking(std::string_view _methodName) const;
    // Calls a registered method now; false when no method has that name.
    bool CallMethod(std::string_view _methodName);

protected:
    void RegisterMethod(std::string _name, std::function<void()> _method);

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update();
    virtual void LateUpdate();
    virtual void OnApplicationPause(bool /*_paused*/) {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class Scene;
    friend class GameObject;

    GameObject* gameObject = nullptr; // owner; set before Awake, never null afterwards
    bool enabled = true;
    bool awoken = false;
    bool started = false;
    bool enableReported = false; // OnEnable called without a matching OnDisable
    bool destroyPending = false;
    bool destroyed = false;  // OnDestroy has run
    int updateSlot = -1;     // place in the scene's Update list; -1 when not in it
    int lateUpdateSlot = -1; // place in the scene's LateUpdate list
    std::vector<std::pair<std::string, std::function<void()>>> methods;
};

} // namespace engine

#include "engine/core/GameObject.hpp"
