/*
 * Implements the object tree: sibling order, searches by name and the attaching of components.
 * Changes to the active state or the parent are handed to the scene, which keeps the cached
 * hierarchy flags in step. Siblings live in the parent's list or, for a root, in the scene's, and
 * the index methods work on whichever of the two applies.
 */
#include "engine/core/GameObject.hpp"

#include "engine/core/Scene.hpp"

#include <algorithm>

namespace engine {

GameObject::GameObject(Scene& _scene, std::string _name)
    : scene(_scene), name(std::move(_name)), transform(*this) {}

GameObject::~GameObject() {
    // Children first, then components: a component never outlives its object.
    children.clear();
    // Cleared by hand because members are destroyed in reverse order of declaration, which would
    // take the transform away before the components.
    components.clear();
}

void GameObject::SetActive(bool _active) {
    scene.SetActiveState(*this, _active);
}

void GameObject::SetParent(GameObject* _parent, KeepWorld _keepWorld) {
    scene.SetParent(*this, _parent, _keepWorld);
}

std::vector<GameObject*> GameObject::GetChildren() const {
    std::vector<GameObject*> result;
    result.reserve(children.size());
    for (const auto& child : children) {
        result.push_back(child.get());
    }
    return result;
}

int GameObject::GetSiblingIndex() const {
    const auto& siblings = parent ? parent->children : scene.roots;
    for (std::size_t index = 0; index < siblings.size(); ++index) {
        if (siblings[index].get() == this) {
            return static_cast<int>(index);
        }
    }
    // Reached when the object is not in the list it should belong to; SetSiblingIndex then leaves
    // the order alone.
    return -1;
}

void GameObject::SetSiblingIndex(int _index) {
    auto& siblings = parent ? parent->children : scene.roots;
    const int current = GetSiblingIndex();
    if (current < 0) {
        return;
    }
    const int last = static_cast<int>(siblings.size()) - 1;
    // The index is the place the object has afterwards. Moving A to 2 in A B C D first leaves B C
    // D, then gives B C A D.
    const int target = std::clamp(_index, 0, last);
    // Ownership is taken out before the erase, which would otherwise delete this object.
    std::unique_ptr<GameObject> self = std::move(siblings[static_cast<std::size_t>(current)]);
    siblings.erase(siblings.begin() + current);
    siblings.insert(siblings.begin() + target, std::move(self));
}

void GameObject::SetAsLastSibling() {
    // Any index past the end would do, as SetSiblingIndex clamps it to the last place.
    SetSiblingIndex(1 << 30);
}

void GameObject::SetAsFirstSibling() {
    SetSiblingIndex(0);
}

bool GameObject::IsDescendantOf(const GameObject& _ancestor) const {
    for (const GameObject* object = parent; object != nullptr; object = object->parent) {
        if (object == &_ancestor) {
            return true;
        }
    }
    return false;
}

// Follows the path one name at a time: "a/b" finds child a, then looks for b below it. Among
// children of equal name only the first is followed, with no return to the others if the rest of
// the path fails there. An empty path gives nullptr, not this object.
GameObject* GameObject::FindChild(std::string_view _path) const {
    const GameObject* current = this;
    while (!_path.empty()) {
        const std::size_t slash = _path.find('/');
        const std::string_view part = _path.substr(0, slash);
        GameObject* next = nullptr;
        for (const auto& child : current->children) {
            if (child->name == part) {
                next = child.get();
                break;
            }
        }
        if (next == nullptr) {
            return nullptr;
        }
        current = next;
        _path = slash == std::string_view::npos ? std::string_view{} : _path.substr(slash + 1);
    }
    return current == this ? nullptr : const_cast<GameObject*>(current);
}

// A child's whole subtree is searched before its next sibling, so a deep match under the first
// child wins over a direct child further on.
GameObject* GameObject::FindDescendant(std::string_view _name) const {
    for (const auto& child : children) {
        if (child->name == _name) {
            return child.get();
        }
        if (GameObject* found = child->FindDescendant(_name)) {
            return found;
        }
    }
    return nullptr;
}

Component& GameObject::AttachComponent(std::unique_ptr<Component> _component) {
    Component& attached = *_component;
    // The owner is set and the component stored before the scene hears of it, because code run
    // from there may already use the object or look the component up. The reference stays valid if
    // the list grows, as the list holds pointers.
    attached.gameObject = this;
    components.push_back(std::move(_component));
    scene.OnComponentAttached(attached);
    return attached;
}

} // namespace engine
