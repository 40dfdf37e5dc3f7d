#pragma once

#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/platform/JsonReader.hpp"
#include "engine/render/Color.hpp"
#include "engine/tween/AnimationCurve.hpp"
#include "engine/ui/UiRegistry.hpp"

#include <glm/vec2.hpp>

#include <functional>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class Template;
class TemplateLibrary;
class UiAction;
struct UiNodeDesc;

// A template named by a field, which the loader must also read.
struct UiTemplateNeed {
    std::string name;
    std::string file;
    std::string field;
};

// The fields of one component of a screen template, read in one of two
// modes: checking (the template file is being loaded: every value, path,
// kind and action is tested, nothing is built) or building (a copy is being
// made: values are stored, references and bindings are resolved once the
// whole copy stands). Absent fields keep the component's own value. Errors
// name the file and the field.
class UiFields {
public:
    using Palette = std::map<std::string, Color, std::less<>>;

    struct Context {
        const UiNodeDesc* templateRoot = nullptr;
        const Palette* palette = nullptr;
        const TemplateLibrary* library = nullptr;               // building only
        GameObject* builtRoot = nullptr;                        // building only
        std::vector<std::function<void()>>* deferred = nullptr; // building only
        std::vector<UiTemplateNeed>* needs = nullptr;           // checking only
    };

    UiFields(JsonReader _reader, Context _context);

    bool IsBuilding() const { return context.builtRoot != nullptr; }

    float Float(std::string_view _key, float _fallback);
    int Int(std::string_view _key, int _fallback);
    bool Bool(std::string_view _key, bool _fallback);
    std::string String(std::string_view _key, std::string _fallback);
    glm::vec2 Vec2(std::string_view _key, glm::vec2 _fallback);
    // "#RRGGBB", "#RRGGBBAA", [r, g, b, a] in 0..1, or "@name" from the theme.
    Color Colour(std::string_view _key, Color _fallback);
    // An editor curve: {"keys": [{"time", "value", "inTangent", "outTangent"}, ...]}.
    AnimationCurve Curve(std::string_view _key, AnimationCurve _fallback);
    template <typename E>
    E Enum(std::string_view _key, E _fallback, std::initializer_list<std::pair<const char*, E>> _names);

    // An object of this template by path from its root ("." for the root),
    // carrying a T (any object for GameObject).
    template <typename T> void Reference(std::string_view _key, Ref<T>& _target);
    template <typename T> void References(std::string_view _key, std::vector<Ref<T>>& _targets);
    // Another template by name; nullptr while checking.
    const Template* TemplateReference(std::string_view _key);
    // Bindings: [{"target": path (default "."), "component": kind, "action": name}].
    void Actions(std::string_view _key, UiAction& _action);

    [[noreturn]] void Fail(std::string_view _key, std::string_view _problem) const;
    // Fails on the first key that no read asked for (a misspelt field).
    void RefuseUnknown(std::initializer_list<std::string_view> _alsoAllowed) const;

private:
    const UiNodeDesc* FindNode(std::string_view _path) const;
    JsonReader Field(std::string_view _key) const;
    std::string Path(std::string_view _key) const;
    // Checks the path (and, for a kind, that the object carries one) and returns it.
    template <typename T> std::string CheckPath(const JsonReader& _value);

    JsonReader reader;
    Context context;
    std::set<std::string, std::less<>> read;
};

// Whether a node of the template carries a component that is a T.
bool UiNodeCarries(const UiNodeDesc& _node, const std::function<bool(std::string_view)>& _isKind);

template <typename E>
E UiFields::Enum(std::string_view _key, E _fallback,
                 std::initializer_list<std::pair<const char*, E>> _names) {
    read.emplace(_key);
    if (!reader.Has(_key)) {
        return _fallback;
    }
    const std::string value = reader.String(_key);
    std::string known;
    for (const auto& [name, item] : _names) {
        if (value == name) {
            return item;
        }
        known += known.empty() ? "" : ", ";
        known += name;
    }
    Fail(_key, "\"" + value + "\" is not one of " + known);
}

template <typename T> std::string UiFields::CheckPath(const JsonReader& _value) {
    const std::string path = _value.String();
    const UiNodeDesc* node = FindNode(path);
    if (node == nullptr) {
        _value.Fail({}, "no object \"" + path + "\" in this template");
    }
    if constexpr (!std::is_same_v<T, GameObject>) {
        const UiRegistry& registry = UiRegistry::Instance();
        if (!UiNodeCarries(*node, [&](std::string_view _kind) { return registry.Is<T>(_kind); })) {
            const std::string kind = registry.NameOf<T>();
            _value.Fail({}, "the object \"" + path + "\" carries no " +
                                (kind.empty() ? "component of that kind" : kind));
        }
    }
    return path;
}

template <typename T> void UiFields::Reference(std::string_view _key, Ref<T>& _target) {
    read.emplace(_key);
    if (!reader.Has(_key)) {
        return;
    }
    const std::string path = CheckPath<T>(Field(_key));
    if (!IsBuilding()) {
        return;
    }
    Ref<T>* target = &_target;
    GameObject* root = context.builtRoot;
    context.deferred->push_back([root, path, target]() {
        GameObject* object = path == "." ? root : root->FindChild(path);
        if constexpr (std::is_same_v<T, GameObject>) {
            *target = Ref<T>(object);
        } else {
            *target = Ref<T>(object ? object->GetComponent<T>() : nullptr);
        }
    });
}

template <typename T> void UiFields::References(std::string_view _key, std::vector<Ref<T>>& _targets) {
    read.emplace(_key);
    if (!reader.Has(_key)) {
        return;
    }
    const JsonReader list = reader.Array(_key);
    std::vector<std::string> paths;
    for (const JsonReader& element : list.Elements()) {
        paths.push_back(CheckPath<T>(element));
    }
    if (!IsBuilding()) {
        return;
    }
    std::vector<Ref<T>>* targets = &_targets;
    GameObject* root = context.builtRoot;
    context.deferred->push_back([root, paths, targets]() {
        targets->clear();
        for (const std::string& path : paths) {
            GameObject* object = path == "." ? root : root->FindChild(path);
            if constexpr (std::is_same_v<T, GameObject>) {
                targets->emplace_back(object);
            } else {
                targets->emplace_back(object ? object->GetComponent<T>() : nullptr);
            }
        }
    });
}

} // namespace engine
