#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

namespace engine {

class UiFields;

// What screen templates may put on an object: a component kind by name, how
// its fields are read, and the actions a button or field may be bound to.
struct UiTypeEntry {
    std::string name;
    std::function<std::unique_ptr<Component>()> create; // a detached one, for checks
    std::function<Component&(GameObject&)> add;
    std::function<Component*(const GameObject&)> find;
    std::function<void(Component&, UiFields&)> configure;
    std::map<std::string, std::function<void(Component&)>, std::less<>> actions;

    template <typename T> UiTypeEntry& Action(std::string _name, void (T::*_method)()) {
        actions[std::move(_name)] = [_method](Component& _component) {
            (static_cast<T&>(_component).*_method)();
        };
        return *this;
    }
};

// The component kinds known to screen templates. The engine's own kinds
// (Canvas, Image, Label, Button, InputField, CanvasGroup, ToggleLook) are
// there from the start; the game registers its own before loading screens.
class UiRegistry {
public:
    static UiRegistry& Instance();

    template <typename T>
    UiTypeEntry& Register(std::string _name, std::function<void(T&, UiFields&)> _configure) {
        UiTypeEntry entry;
        entry.name = _name;
        entry.create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
        entry.add = [](GameObject& _object) -> Component& { return _object.AddComponent<T>(); };
        entry.find = [](const GameObject& _object) -> Component* { return _object.GetComponent<T>(); };
        entry.configure = [configure = std::move(_configure)](Component& _component, UiFields& _fields) {
            if (configure) {
                configure(static_cast<T&>(_component), _fields);
            }
        };
        typeNames[std::type_index(typeid(T))] = _name;
        auto& slot = entries[_name];
        slot = std::make_unique<UiTypeEntry>(std::move(entry));
        return *slot;
    }

    const UiTypeEntry* Find(std::string_view _name) const;
    // Whether a component of the named kind is a T (a Label is a Graphic).
    template <typename T> bool Is(std::string_view _typeName) const {
        const UiTypeEntry* entry = Find(_typeName);
        if (entry == nullptr) {
            return false;
        }
        const std::unique_ptr<Component> probe = entry->create();
        return dynamic_cast<T*>(probe.get()) != nullptr;
    }
    // The registered name of a kind, for messages; empty when unknown.
    template <typename T> std::string NameOf() const {
        const auto found = typeNames.find(std::type_index(typeid(T)));
        return found == typeNames.end() ? std::string() : found->second;
    }

private:
    UiRegistry();

    std::map<std::string, std::unique_ptr<UiTypeEntry>, std::less<>> entries;
    std::map<std::type_index, std::string> typeNames;
};

} // namespace engine
