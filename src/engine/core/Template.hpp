#pragma once

#include <functional>
#include <string>
#include <utility>

namespace engine {

class GameObject;

enum class TemplateState { Active, Inactive };

// A named description of an object tree, kept outside the scene, from which
// fresh copies are made (Scene::Instantiate). The builder fills a new root
// object with components and children; every copy is built anew, so copies
// share nothing. Components of a copy are created (Awake) once the whole copy
// is built. A copy of an inactive template stays inactive until activated.
class Template {
public:
    using Builder = std::function<void(GameObject& _root)>;

    Template() = default;
    Template(std::string _name, Builder _builder, TemplateState _state = TemplateState::Active)
        : name(std::move(_name)), builder(std::move(_builder)), state(_state) {}

    const std::string& GetName() const { return name; }
    TemplateState GetState() const { return state; }
    bool IsValid() const { return static_cast<bool>(builder); }
    void Build(GameObject& _root) const {
        if (builder) {
            builder(_root);
        }
    }

private:
    std::string name;
    Builder builder;
    TemplateState state = TemplateState::Active;
};

} // namespace engine
