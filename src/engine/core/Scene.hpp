#pragma once

#include "engine/core/DelayedCalls.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/RoutineRunner.hpp"
#include "engine/core/SceneService.hpp"
#include "engine/core/Screen.hpp"
#include "engine/core/Template.hpp"
#include "engine/core/Time.hpp"

#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace engine {

// The world of one game: owns the root objects, the clock, the routines, the
// delayed calls and the scene services, and runs the frame loop.
//
// One frame (Step):
//   1. clock advances (game time by dt times the time scale)
//   2. services: Input
//   3. Start of every component waiting to start (repeated until none is
//      left, so components added during a Start start after that pass)
//   4. Update
//   5. routines: seconds, next-frame, condition and child waits
//   6. delayed calls
//   7. services: Animate (tweens and the like)
//   8. LateUpdate
//   9. services: Late
//  10. routines waiting for the end of the frame
//  11. destruction flush
class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    GameObject& CreateObject(std::string _name, GameObject* _parent = nullptr);
    // A fresh copy of the template; world position given or the parent's origin.
    GameObject& Instantiate(const Template& _template, GameObject* _parent = nullptr);
    GameObject& Instantiate(const Template& _template, GameObject* _parent, const glm::vec3& _worldPosition,
                            const glm::quat& _worldRotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f));

    // Takes effect at the end of the frame; until then the target is found by
    // every lookup and presence test.
    void Destroy(GameObject& _object);
    void Destroy(Component& _component);
    // Takes effect at once, with everything under the object.
    void DestroyImmediate(GameObject& _object);
    void DestroyImmediate(Component& _component);

    void SetParent(GameObject& _child, GameObject* _parent, KeepWorld _keepWorld);

    std::vector<GameObject*> GetRootObjects() const;
    // First object with that name, depth first over the roots, active or not.
    GameObject* FindObject(std::string_view _name) const;
    // First live component of that type on an active object, depth first.
    template <typename T> T* FindComponent() const;
    template <typename T>
    std::vector<T*> FindComponents(IncludeInactive _include = IncludeInactive::No) const;

    void Step(float _unscaledDeltaTime);
    void SendApplicationPause(bool _paused);

    Time& GetTime() { return time; }
    const Time& GetTime() const { return time; }
    Screen& GetScreen() { return screen; }
    const Screen& GetScreen() const { return screen; }
    Random& GetRandom() { return random; }
    RoutineRunner& GetRoutines() { return routines; }
    DelayedCalls& GetDelayedCalls() { return delayedCalls; }

    template <typename T, typename... Args> T& AddService(Args&&... _args);
    template <typename T> T* GetService() const;

private:
    friend class GameObject;
    friend class Component;

    void OnComponentAttached(Component& _component);
    void AwakeComponent(Component& _component);
    void AwakeBuiltComponents();
    void ReportActiveChange(GameObject& _object, bool _wasActive);
    void ReportEnabled(Component& _component, bool _enabled);
    void SetActiveState(GameObject& _object, bool _active);
    void SetComponentEnabled(Component& _component, bool _enabled);
    void RunStarts();
    void RunUpdates(bool _late);
    // Recomputes the cached hierarchy flags of an object from its parent, and
    // of its descendants as far as they change.
    void RefreshHierarchyFlags(GameObject& _object);
    // A component whose destruction takes effect leaves the phase lists and the services.
    void ForgetComponent(Component& _component);
    void RunServices(FramePhase _phase);
    void FlushDestroyed();
    void TearDownTree(GameObject& _object);
    std::unique_ptr<GameObject> Detach(GameObject& _object);
    void Attach(std::unique_ptr<GameObject> _object, GameObject* _parent);

    Time time;
    Screen screen;
    Random random;
    RoutineRunner routines{time};
    DelayedCalls delayedCalls{time};

    std::vector<std::unique_ptr<GameObject>> roots;
    std::vector<Ref<Component>> pendingStart; // created, not yet started
    std::vector<Ref<Component>> startBatch;   // RunStarts' working lists, kept for their capacity
    std::vector<Ref<Component>> startDeferred;
    bool isStartDirty = false; // something was added, enabled or activated since the last RunStarts

    // Started components that may implement a phase, in start order (the
    // update order). Entries of destroyed components and of components found
    // not to implement the phase become null and are compacted after the phase.
    struct PhaseList {
        std::vector<Component*> entries;
        bool hasHoles = false;
    };
    PhaseList updateList;
    PhaseList lateUpdateList;
    bool defaultPhaseRan = false;             // set by the base Update and LateUpdate
    std::vector<Ref<Component>> pendingAwake; // added while a template copy is built
    std::vector<Ref<GameObject>> destroyQueue;
    std::vector<Ref<Component>> componentDestroyQueue;
    int buildDepth = 0;
    bool tearingDown = false;

    struct ServiceSlot {
        std::type_index type;
        std::unique_ptr<SceneService> service;
    };
    std::vector<ServiceSlot> services;
};

template <typename T> T* Scene::FindComponent() const {
    for (const auto& root : roots) {
        if (T* found = root->GetComponentInChildren<T>()) {
            return found;
        }
    }
    return nullptr;
}

template <typename T> std::vector<T*> Scene::FindComponents(IncludeInactive _include) const {
    std::vector<T*> found;
    for (const auto& root : roots) {
        std::vector<T*> more = root->GetComponentsInChildren<T>(_include);
        found.insert(found.end(), more.begin(), more.end());
    }
    return found;
}

template <typename T, typename... Args> T& Scene::AddService(Args&&... _args) {
    static_assert(std::is_base_of_v<SceneService, T>, "services derive from engine::SceneService");
    auto service = std::make_unique<T>(std::forward<Args>(_args)...);
    T& added = *service;
    services.push_back(ServiceSlot{std::type_index(typeid(T)), std::move(service)});
    return added;
}

template <typename T> T* Scene::GetService() const {
    for (const auto& slot : services) {
        if (slot.type == std::type_index(typeid(T))) {
            return static_cast<T*>(slot.service.get());
        }
    }
    for (const auto& slot : services) {
        if (auto* typed = dynamic_cast<T*>(slot.service.get())) {
            return typed;
        }
    }
    return nullptr;
}

} // namespace engine
