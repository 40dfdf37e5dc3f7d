/*
 * Owns the tree of game objects and takes their components through awakening, enabling, starting,
 * updating and destruction. Components awake when attached or, during a template build, once the
 * outermost build ends; active ones start in a later RunStarts and join the update lists. Step
 * fixes the order within a frame and ends with the queued destructions. Callbacks may create or
 * destroy objects, so the loops around them use weak references or indices. Active and pending
 * flags are cached down the tree and need a refresh whenever a parent or an own flag changes.
 */
#include "engine/core/Scene.hpp"

#include <algorithm>
#include <optional>

namespace engine {

namespace {
// Keeps the build depth right even when a template builder throws.
struct BuildScope {
    int& depth;
    explicit BuildScope(int& _depth) : depth(_depth) { ++depth; }
    ~BuildScope() { --depth; }
};
} // namespace

Scene::Scene() = default;

Scene::~Scene() {
    tearingDown = true;
    // Objects go while the services, lists and routines still exist, because teardown uses them.
    // The list is read afresh each round, as handlers may change the roots.
    while (!roots.empty()) {
        DestroyImmediate(*roots.back());
    }
}

GameObject& Scene::CreateObject(std::string _name, GameObject* _parent) {
    auto object = std::make_unique<GameObject>(*this, std::move(_name));
    GameObject& created = *object;
    Attach(std::move(object), _parent);
    return created;
}

GameObject& Scene::Instantiate(const Template& _template, GameObject* _parent) {
    GameObject* root = nullptr;
    {
        BuildScope scope(buildDepth);
        root = &CreateObject(_template.GetName(), _parent);
        // The state is settled before the builder runs, so children it attaches derive their
        // cached flags from the right parent state.
        root->activeSelf = _template.GetState() == TemplateState::Active;
        RefreshHierarchyFlags(*root);
        _template.Build(*root);
    }
    // Must follow the scope, since awakening needs the depth back at 0. When one template's
    // builder instantiates another, the inner components stay queued for the outer call.
    AwakeBuiltComponents();
    return *root;
}

GameObject& Scene::Instantiate(const Template& _template, GameObject* _parent,
                               const glm::vec3& _worldPosition, const glm::quat& _worldRotation) {
    // Placed before its components are created, as they may read the placement.
    GameObject* root = nullptr;
    {
        // This extra level holds back the awakening inside the inner Instantiate: the depth goes
        // 1, 2, 1, and components awake only after it returns to 0 with position and rotation in
        // place.
        BuildScope scope(buildDepth);
        root = &Instantiate(_template, _parent);
        root->GetTransform().SetPosition(_worldPosition);
        root->GetTransform().SetRotation(_worldRotation);
    }
    AwakeBuiltComponents();
    return *root;
}

void Scene::AwakeBuiltComponents() {
    if (buildDepth > 0) {
        return; // an outer copy is still being built
    }
    // The queue is moved out first, because an Awake handler may instantiate another template and
    // fill it again.
    std::vector<Ref<Component>> toAwake = std::move(pendingAwake);
    pendingAwake.clear();
    for (const Ref<Component>& component : toAwake) {
        if (Component* live = component.Get(); live && !live->awoken) {
            AwakeComponent(*live);
        }
    }
}

void Scene::Destroy(GameObject& _object) {
    if (_object.destroyPending || _object.destroying) {
        return;
    }
    _object.destroyPending = true;
    // The object lives on until FlushDestroyed, but the refreshed flag makes RunUpdates skip it
    // and everything below it at once.
    RefreshHierarchyFlags(_object);
    destroyQueue.emplace_back(_object);
}

void Scene::Destroy(Component& _component) {
    if (_component.destroyPending || _component.destroyed) {
        return;
    }
    _component.destroyPending = true;
    componentDestroyQueue.emplace_back(_component);
}

void Scene::DestroyImmediate(GameObject& _object) {
    if (_object.destroying) {
        return;
    }
    // Handlers called by the teardown may delete the object, so it is looked up again before it is
    // detached.
    Ref<GameObject> target(_object);
    TearDownTree(_object);
    if (GameObject* live = target.Get()) {
        // Taken out of its parent's list before deletion, so destructors do not find a
        // half-deleted object there.
        std::unique_ptr<GameObject> owned = Detach(*live);
        owned.reset();
    }
}

void Scene::TearDownTree(GameObject& _object) {
    // Everything under the object is marked first, so OnDisable and OnDestroy
    // handlers cannot start a second teardown of the same objects.
    std::vector<GameObject*> tree{&_object};
    // The list grows while it is walked, hence the index. For A with children B and C, and D under
    // B, it ends as A, B, C, D.
    for (std::size_t index = 0; index < tree.size(); ++index) {
        tree[index]->destroying = true;
        for (const auto& child : tree[index]->children) {
            tree.push_back(child.get());
        }
    }
    std::vector<Ref<Component>> components;
    for (GameObject* object : tree) {
        for (const auto& component : object->components) {
            components.emplace_back(*component);
        }
    }
    // The whole tree is disabled before the first OnDestroy, so an OnDisable handler does not meet
    // neighbours this teardown has already destroyed.
    for (const Ref<Component>& component : components) {
        if (Component* live = component.Get()) {
            ReportEnabled(*live, false);
        }
    }
    for (const Ref<Component>& component : components) {
        Component* live = component.Get();
        if (live && !live->destroyed) {
            // Set before any callback, so a nested DestroyImmediate on this component returns
            // early.
            live->destroyed = true;
            ForgetComponent(*live);
            // A component whose Awake has not run gets no OnDestroy either.
            if (live->awoken) {
                live->OnDestroy();
            }
        }
    }
}

void Scene::DestroyImmediate(Component& _component) {
    if (_component.destroyed) {
        return;
    }
    Ref<Component> target(_component);
    // Has to come before the destroyed flag is set, because ReportEnabled ignores destroyed
    // components and OnDisable would be lost.
    ReportEnabled(_component, false);
    _component.destroyed = true;
    ForgetComponent(_component);
    if (_component.awoken) {
        _component.OnDestroy();
    }
    // OnDestroy may have deleted this component, for instance along with its object; the reference
    // must not be touched then.
    if (!target) {
        return;
    }
    auto& owned = _component.gameObject->components;
    auto found =
        std::find_if(owned.begin(), owned.end(), [&](const auto& item) { return item.get() == &_component; });
    if (found != owned.end()) {
        // Moved out before the erase, so the destructor runs when the owner's list is already
        // consistent.
        std::unique_ptr<Component> removed = std::move(*found);
        owned.erase(found);
        removed.reset();
    }
}

void Scene::SetParent(GameObject& _child, GameObject* _parent, KeepWorld _keepWorld) {
    if (_parent == _child.parent) {
        return;
    }
    if (_parent != nullptr && (_parent == &_child || _parent->IsDescendantOf(_child))) {
        return; // a loop in the hierarchy is refused
    }
    // Activity and world placement are read while the old parent still applies; after the move
    // they would follow the new one.
    const bool wasActive = _child.IsActiveInHierarchy();
    const glm::vec3 worldPosition = _child.GetTransform().GetPosition();
    const glm::quat worldRotation = _child.GetTransform().GetRotation();
    const glm::vec3 worldScale = _child.GetTransform().GetLossyScale();

    Attach(Detach(_child), _parent);
    _child.GetTransform().MarkChanged();

    if (_keepWorld == KeepWorld::Yes) {
        Transform& transform = _child.GetTransform();
        transform.SetPosition(worldPosition);
        transform.SetRotation(worldRotation);
        const glm::vec3 parentScale = _parent ? _parent->GetTransform().GetLossyScale() : glm::vec3(1.0f);
        glm::vec3 local = worldScale;
        for (int axis = 0; axis < 3; ++axis) {
            // A world scale of 6 under a parent scale of 2 gives a local scale of 3. Where the
            // parent's scale is 0 no division is possible, and the world scale is used as the
            // local one.
            if (parentScale[axis] != 0.0f) {
                local[axis] = worldScale[axis] / parentScale[axis];
            }
        }
        transform.SetLocalScale(local);
    }
    // Reported last, so OnEnable and OnDisable handlers see the final parent and placement.
    ReportActiveChange(_child, wasActive);
}

std::unique_ptr<GameObject> Scene::Detach(GameObject& _object) {
    // The parent field must name the list that holds the object: that parent's children, or the
    // roots when it is null.
    auto& siblings = _object.parent ? _object.parent->children : roots;
    auto found = std::find_if(siblings.begin(), siblings.end(),
                              [&](const auto& item) { return item.get() == &_object; });
    std::unique_ptr<GameObject> owned = std::move(*found);
    siblings.erase(found);
    _object.parent = nullptr;
    return owned;
}

void Scene::Attach(std::unique_ptr<GameObject> _object, GameObject* _parent) {
    _object->parent = _parent;
    GameObject& attached = *_object;
    auto& siblings = _parent ? _parent->children : roots;
    siblings.push_back(std::move(_object));
    RefreshHierarchyFlags(attached);
    // A new parent can make waiting components active, so the next RunStarts has to look at them
    // again.
    isStartDirty = true;
}

void Scene::RefreshHierarchyFlags(GameObject& _object) {
    const GameObject* parent = _object.parent;
    // An object switched on under an inactive parent stays inactive here until the parent becomes
    // active.
    const bool isActive = _object.activeSelf && (parent == nullptr || parent->activeInHierarchy);
    const bool isPending = _object.destroyPending || (parent != nullptr && parent->destroyPendingInHierarchy);
    if (isActive == _object.activeInHierarchy && isPending == _object.destroyPendingInHierarchy) {
        return; // nothing below can change either
    }
    _object.activeInHierarchy = isActive;
    _object.destroyPendingInHierarchy = isPending;
    for (const auto& child : _object.children) {
        RefreshHierarchyFlags(*child);
    }
}

void Scene::ForgetComponent(Component& _component) {
    // An index stays usable if a service's callback adds another service, where an iterator might
    // not.
    for (std::size_t index = 0; index < services.size(); ++index) {
        services[index].service->OnComponentRemoved(_component);
    }
    if (_component.updateSlot >= 0) {
        // Nulled rather than erased: RunUpdates may be walking this list, and other components
        // store their positions in it.
        updateList.entries[static_cast<std::size_t>(_component.updateSlot)] = nullptr;
        updateList.hasHoles = true;
        _component.updateSlot = -1;
    }
    if (_component.lateUpdateSlot >= 0) {
        lateUpdateList.entries[static_cast<std::size_t>(_component.lateUpdateSlot)] = nullptr;
        lateUpdateList.hasHoles = true;
        _component.lateUpdateSlot = -1;
    }
}

std::vector<GameObject*> Scene::GetRootObjects() const {
    std::vector<GameObject*> result;
    for (const auto& root : roots) {
        result.push_back(root.get());
    }
    return result;
}

// Searches each root and what lies under it before the next root, so with duplicate names the
// earlier root's tree wins.
GameObject* Scene::FindObject(std::string_view _name) const {
    for (const auto& root : roots) {
        if (root->GetName() == _name) {
            return root.get();
        }
        if (GameObject* found = root->FindDescendant(_name)) {
            return found;
        }
    }
    return nullptr;
}

void Scene::OnComponentAttached(Component& _component) {
    // Services hear of the component before its Awake, even when a build puts that off.
    for (std::size_t index = 0; index < services.size(); ++index) {
        services[index].service->OnComponentAdded(_component);
    }
    if (buildDepth > 0) {
        pendingAwake.emplace_back(_component);
        return;
    }
    AwakeComponent(_component);
}

void Scene::AwakeComponent(Component& _component) {
    Ref<Component> component(_component);
    _component.awoken = true;
    // Queued before Awake runs, so this component comes ahead of those its Awake creates in the
    // start order.
    pendingStart.push_back(component);
    isStartDirty = true;
    _component.Awake();
    // Awake may have destroyed or disabled the component, so its state is checked afresh before
    // OnEnable.
    if (Component* live = component.Get(); live && !live->destroyed && live->IsActiveAndEnabled()) {
        ReportEnabled(*live, true);
    }
}

void Scene::ReportEnabled(Component& _component, bool _enabled) {
    if (!_component.awoken || _component.destroyed) {
        return;
    }
    // The flag remembers the last report, so enable and disable reports alternate. It flips before
    // the handler runs, so a repeated request from inside the handler does not report twice.
    if (_enabled && !_component.enableReported) {
        _component.enableReported = true;
        _component.OnEnable();
    } else if (!_enabled && _component.enableReported) {
        _component.enableReported = false;
        _component.OnDisable();
    }
}

void Scene::SetActiveState(GameObject& _object, bool _active) {
    if (_object.activeSelf == _active) {
        return;
    }
    const bool wasActive = _object.IsActiveInHierarchy();
    _object.activeSelf = _active;
    RefreshHierarchyFlags(_object);
    isStartDirty = true;
    ReportActiveChange(_object, wasActive);
}

void Scene::ReportActiveChange(GameObject& _object, bool _wasActive) {
    const bool isActive = _object.IsActiveInHierarchy();
    if (isActive == _wasActive) {
        return;
    }
    // Copied as weak references, because the handlers may add or delete components while this loop
    // runs.
    std::vector<Ref<Component>> components;
    for (const auto& component : _object.components) {
        components.emplace_back(*component);
    }
    for (const Ref<Component>& component : components) {
        if (Component* live = component.Get()) {
            ReportEnabled(*live, isActive && live->enabled);
        }
    }
    std::vector<Ref<GameObject>> children;
    for (const auto& child : _object.children) {
        children.emplace_back(*child);
    }
    for (const Ref<GameObject>& child : children) {
        // A child switched off itself is inactive whatever its parent does, so nothing below it
        // changes. The other children shared the parent's old state, which is why that value is
        // passed on.
        if (GameObject* live = child.Get(); live && live->activeSelf) {
            ReportActiveChange(*live, _wasActive);
        }
    }
}

void Scene::SetComponentEnabled(Component& _component, bool _enabled) {
    if (_component.enabled == _enabled) {
        return;
    }
    _component.enabled = _enabled;
    isStartDirty = true;
    // Enabling a component on an inactive object only records the wish; OnEnable follows when the
    // object becomes active.
    ReportEnabled(_component, _enabled && _component.gameObject->IsActiveInHierarchy());
}

void Scene::RunStarts() {
    // Components waiting to start change state only through these flags' setters.
    if (!isStartDirty) {
        return;
    }
    // Cleared before the loop, so changes made by Start handlers cause another look in the next
    // call.
    isStartDirty = false;
    startDeferred.clear();
    // Components created by a Start handler land in pendingStart and are handled in this same
    // call, round after round until none are left.
    while (!pendingStart.empty()) {
        std::swap(startBatch, pendingStart);
        pendingStart.clear();
        for (const Ref<Component>& component : startBatch) {
            Component* live = component.Get();
            if (!live || live->destroyed || live->started || live->IsDestroyPending()) {
                continue; // a component on its way out never starts
            }
            if (!live->IsActiveAndEnabled()) {
                // Set aside rather than put back in pendingStart, which would keep the outer loop
                // from ending.
                startDeferred.push_back(component);
                continue;
            }
            live->started = true;
            // Slots are recorded before Start runs, so if Start destroys the component,
            // ForgetComponent can clear both list entries.
            live->updateSlot = static_cast<int>(updateList.entries.size());
            updateList.entries.push_back(live);
            live->lateUpdateSlot = static_cast<int>(lateUpdateList.entries.size());
            lateUpdateList.entries.push_back(live);
            live->Start();
        }
        startBatch.clear();
    }
    std::swap(pendingStart, startDeferred);
}

void Scene::RunUpdates(bool _late) {
    PhaseList& list = _late ? lateUpdateList : updateList;
    const std::size_t count = list.entries.size();
    for (std::size_t index = 0; index < count; ++index) {
        Component* live = list.entries[index];
        if (live == nullptr || !live->enabled || live->destroyPending) {
            continue;
        }
        const GameObject& object = *live->gameObject;
        if (!object.activeInHierarchy || object.destroyPendingInHierarchy) {
            continue;
        }
        // Cleared before each call, so that a true value afterwards comes from this call and not
        // an earlier one.
        defaultPhaseRan = false;
        if (_late) {
            live->LateUpdate();
        } else {
            live->Update();
        }
        if (defaultPhaseRan) {
            // Only the base ran, so the component is still there: it has no such phase.
            defaultPhaseRan = false;
            // After one call to the default, the component leaves this list for good; its slot in
            // the other phase's list is unaffected.
            list.entries[index] = nullptr;
            list.hasHoles = true;
            (_late ? live->lateUpdateSlot : live->updateSlot) = -1;
        }
    }
    if (!list.hasHoles) {
        return;
    }
    // Closes the holes after the walk, keeping the order: [A, null, B] becomes [A, B], and the
    // slot stored in B changes from 2 to 1.
    std::size_t kept = 0;
    for (Component* entry : list.entries) {
        if (entry != nullptr) {
            (_late ? entry->lateUpdateSlot : entry->updateSlot) = static_cast<int>(kept);
            list.entries[kept++] = entry;
        }
    }
    list.entries.resize(kept);
    list.hasHoles = false;
}

void Scene::RunServices(FramePhase _phase) {
    for (std::size_t index = 0; index < services.size(); ++index) {
        services[index].service->OnFramePhase(*this, _phase);
    }
}

void Scene::FlushDestroyed() {
    // Handlers may queue further destructions, so this repeats until both queues are empty. Each
    // queue is moved out before its walk, leaving the member free to take new entries.
    while (!destroyQueue.empty() || !componentDestroyQueue.empty()) {
        std::vector<Ref<Component>> components = std::move(componentDestroyQueue);
        componentDestroyQueue.clear();
        for (const Ref<Component>& component : components) {
            if (Component* live = component.Get()) {
                DestroyImmediate(*live);
            }
        }
        std::vector<Ref<GameObject>> objects = std::move(destroyQueue);
        destroyQueue.clear();
        for (const Ref<GameObject>& object : objects) {
            if (GameObject* live = object.Get()) {
                DestroyImmediate(*live);
            }
        }
    }
    // Done once all owners are gone, so that their routines are stopped and collected together.
    routines.DropDeadOwners();
}

void Scene::Step(float _unscaledDeltaTime) {
    time.unscaledDeltaTime = _unscaledDeltaTime;
    // With a time scale of 0.5, a step of 0.02 moves game time by 0.01 and unscaled time by 0.02.
    // A scale of 0 halts game time alone.
    time.deltaTime = _unscaledDeltaTime * time.timeScale;
    time.time += static_cast<double>(time.deltaTime);
    time.unscaledTime += static_cast<double>(_unscaledDeltaTime);
    // Raised before any callback, so a routine wait begun in this frame carries this number and is
    // not tested until a later one.
    ++time.frameCount;

    RunServices(FramePhase::Input);
    // Starts come before updates, so a component started here gets its first Update in the same
    // frame.
    RunStarts();
    RunUpdates(false);
    routines.ResumeWaiting();
    delayedCalls.RunDue();
    RunServices(FramePhase::Animate);
    // Late updates follow routines, delayed calls and the animate phase, so they work with the
    // results of all three.
    RunUpdates(true);
    RunServices(FramePhase::Late);
    routines.ResumeEndOfFrame();
    // Last, because everything that ran this frame may still look up what it
    // destroyed: destruction is seen from the next frame on.
    FlushDestroyed();
}

void Scene::SendApplicationPause(bool _paused) {
    std::vector<Ref<Component>> targets;
    // The targets are gathered first, since a pause handler may create or delete components.
    for (Component* component : FindComponents<Component>()) {
        targets.emplace_back(*component);
    }
    for (const Ref<Component>& component : targets) {
        // Components still waiting for their Awake are passed over.
        if (Component* live = component.Get(); live && !live->destroyed && live->awoken) {
            live->OnApplicationPause(_paused);
        }
    }
}

} // namespace engine
