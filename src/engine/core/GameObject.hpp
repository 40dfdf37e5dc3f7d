#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Transform.hpp"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Scene;

enum class KeepWorld { No, Yes };

// A node of the scene: a name, an active flag, a transform, ordered children
// and components. The scene owns root objects, a parent owns its children and
// an object owns its components; everything else refers through Ref<T>.
class GameObject : public Object {
public:
    GameObject(Scene& _scene, std::string _name);
    ~GameObject() override;

    const std::string& GetName() const { return name; }
    void SetName(std::string _name) { name = std::move(_name); }
    int GetLayer() const { return layer; }
    void SetLayer(int _layer) { layer = _layer; }

    bool IsActiveSelf() const { return activeSelf; }
    bool IsActiveInHierarchy() const { return activeInHierarchy; }
    void SetActive(bool _active);

    Transform& GetTransform() { return transform; }
    const Transform& GetTransform() const { return transform; }
    Scene& GetScene() const { return scene; }

    GameObject* GetParent() const { return parent; }
    void SetParent(GameObject* _parent, KeepWorld _keepWorld = KeepWorld::Yes);
    std::size_t GetChildCount() const { return children.size(); }
    GameObject& GetChild(std::size_t _index) const { return *children[_index]; }
    std::vector<GameObject*> GetChildren() const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int _index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    bool IsDescendantOf(const GameObject& _ancestor) const;

    // Direct child by name, or a "a/b/c" path of child names.
    GameObject* FindChild(std::string_view _path) const;
    // First descendant with that name, depth first.
    GameObject* FindDescendant(std::string_view _name) const;

    template <typename T, typename... Args> T& AddComponent(Args&&... _args);
    template <typename T> T* GetComponent() const;
    template <typename T> std::vector<T*> GetComponents() const;
    // This object first, then its ancestors.
    template <typename T> T* GetComponentInParent() const;
    // This object first, then its descendants depth first; inactive objects are
    // skipped unless asked for.
    template <typename T> T* GetComponentInChildren(IncludeInactive _include = IncludeInactive::No) const;
    template <typename T>
    std::vector<T*> GetComponentsInChildren(IncludeInactive _include = IncludeInactive::No) const;
    const std::vector<std::unique_ptr<Component>>& GetAllComponents() const { return components; }

    // True from a Destroy request on this object or an ancestor until the flush.
    bool IsDestroyPending() const { return destroyPendingInHierarchy; }

private:
    friend class Scene;
    friend class Component;

    Component& AttachComponent(std::unique_ptr<Component> _component);
    template <typename T>
    void CollectInChildren(std::vector<T*>& _found, IncludeInactive _include, bool _firstOnly) const;

    Scene& scene;
    std::string name;
    int layer = 0;
    bool activeSelf = true;
    bool destroyPending = false;
    bool destroying = false;
    // Kept up to date by the scene on SetActive, SetParent and Destroy, so the
    // frame loop never walks the parents.
    bool activeInHierarchy = true;                      // this object and every ancestor active
    bool destroyPendingInHierarchy = false;             // a Destroy request on this object or an ancestor
    GameObject* parent = nullptr;                       // non-owning; null for a root
    std::vector<std::unique_ptr<GameObject>> children;  // owned, in sibling order
    std::vector<std::unique_ptr<Component>> components; // owned, in the order added
    Transform transform;
};

template <typename T, typename... Args> T& GameObject::AddComponent(Args&&... _args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
    auto component = std::make_unique<T>(std::forward<Args>(_args)...);
    T& added = *component;
    AttachComponent(std::move(component));
    return added;
}

template <typename T> T* GameObject::GetComponent() const {
    for (const auto& component : components) {
        if (component->destroyed) {
            continue;
        }
        if (auto* typed = dynamic_cast<T*>(component.get())) {
            return typed;
        }
    }
    return nullptr;
}

template <typename T> std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> found;
    for (const auto& component : components) {
        if (auto* typed = dynamic_cast<T*>(component.get()); typed && !component->destroyed) {
            found.push_back(typed);
        }
    }
    return found;
}

template <typename T> T* GameObject::GetComponentInParent() const {
    for (const GameObject* object = this; object != nullptr; object = object->parent) {
        if (T* found = object->GetComponent<T>()) {
            return found;
        }
    }
    return nullptr;
}

template <typename T>
void GameObject::CollectInChildren(std::vector<T*>& _found, IncludeInactive _include, bool _firstOnly) const {
    if (_include == IncludeInactive::No && !activeSelf) {
        return;
    }
    for (const auto& component : components) {
        if (auto* typed = dynamic_cast<T*>(component.get()); typed && !component->destroyed) {
            _found.push_back(typed);
            if (_firstOnly) {
                return;
            }
        }
    }
    for (const auto& child : children) {
        child->CollectInChildren(_found, _include, _firstOnly);
        if (_firstOnly && !_found.empty()) {
            return;
        }
    }
}

template <typename T> T* GameObject::GetComponentInChildren(IncludeInactive _include) const {
    if (_include == IncludeInactive::No && !IsActiveInHierarchy()) {
        return nullptr;
    }
    std::vector<T*> found;
    CollectInChildren(found, _include, true);
    return found.empty() ? nullptr : found.front();
}

template <typename T> std::vector<T*> GameObject::GetComponentsInChildren(IncludeInactive _include) const {
    std::vector<T*> found;
    if (_include == IncludeInactive::No && !IsActiveInHierarchy()) {
        return found;
    }
    CollectInChildren(found, _include, false);
    return found;
}

template <typename T> T* Component::GetComponent() const {
    return gameObject->GetComponent<T>();
}
template <typename T> T* Component::GetComponentInParent() const {
    return gameObject->GetComponentInParent<T>();
}
template <typename T> T* Component::GetComponentInChildren(IncludeInactive _include) const {
    return gameObject->GetComponentInChildren<T>(_include);
}
template <typename T> std::vector<T*> Component::GetComponentsInChildren(IncludeInactive _include) const {
    return gameObject->GetComponentsInChildren<T>(_include);
}

} // namespace engine
