/*
 * Reads the JSON fields of one component, noting each key asked for so that RefuseUnknown can
 * reject what is left. Both modes run the same tests on values, paths and kinds against the
 * template's node descriptions. While building, references and bindings are also queued in
 * context.deferred, because the objects they name can only be looked up once the copied tree
 * stands. RefuseUnknown therefore has to be called after the last read, or it would refuse valid
 * fields.
 */
#include "engine/ui/UiFields.hpp"

#include "engine/core/TemplateLibrary.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/UiTemplateLoader.hpp"

#include <cstdlib>
#include <stdexcept>

namespace engine {

UiFields::UiFields(JsonReader _reader, Context _context) : reader(std::move(_reader)), context(_context) {}

// Within a reader at "a", the key "b" becomes "a.b"; at the top, where the reader's path is empty,
// the key stands alone without a leading dot.
std::string UiFields::Path(std::string_view _key) const {
    return reader.Path().empty() ? std::string(_key) : reader.Path() + "." + std::string(_key);
}

JsonReader UiFields::Field(std::string_view _key) const {
    return JsonReader(reader.Json().at(std::string(_key)), reader.File(), Path(_key));
}

void UiFields::Fail(std::string_view _key, std::string_view _problem) const {
    reader.Fail(_key, _problem);
}

// A key counts as known once a read has asked for it, whether or not the file held it, so the
// component's reading code is itself the list of valid fields.
void UiFields::RefuseUnknown(std::initializer_list<std::string_view> _alsoAllowed) const {
    for (auto it = reader.Json().begin(); it != reader.Json().end(); ++it) {
        bool allowed = read.count(it.key()) > 0;
        for (std::string_view key : _alsoAllowed) {
            allowed = allowed || it.key() == key;
        }
        if (!allowed) {
            reader.Fail(it.key(), "unknown field");
        }
    }
}

float UiFields::Float(std::string_view _key, float _fallback) {
    read.emplace(_key);
    return reader.OptionalFloat(_key).value_or(_fallback);
}

int UiFields::Int(std::string_view _key, int _fallback) {
    read.emplace(_key);
    return reader.OptionalInt(_key).value_or(_fallback);
}

bool UiFields::Bool(std::string_view _key, bool _fallback) {
    read.emplace(_key);
    return reader.OptionalBool(_key).value_or(_fallback);
}

std::string UiFields::String(std::string_view _key, std::string _fallback) {
    read.emplace(_key);
    return reader.OptionalString(_key).value_or(std::move(_fallback));
}

glm::vec2 UiFields::Vec2(std::string_view _key, glm::vec2 _fallback) {
    read.emplace(_key);
    if (!reader.Has(_key)) {
        return _fallback;
    }
    const JsonReader pair = reader.Array(_key);
    if (pair.Size() != 2) {
        pair.Fail({}, "expected two numbers [x, y]");
    }
    return {pair.Float("[0]"), pair.Float("[1]")};
}

// Takes an array, a "@name" or a hex string, tested in that order. Text that is neither of the
// last two ends in Fail, which does not return.
Color UiFields::Colour(std::string_view _key, Color _fallback) {
    read.emplace(_key);
    if (!reader.Has(_key)) {
        return _fallback;
    }
    const nlohmann::json& value = reader.Json().at(std::string(_key));
    if (value.is_array()) {
        const JsonReader list = reader.Array(_key);
        if (list.Size() != 3 && list.Size() != 4) {
            list.Fail({}, "expected [r, g, b] or [r, g, b, a] in 0..1");
        }
        // Starting from ones leaves alpha at 1 when the file gives only three channels.
        Color colour(1.0f);
        for (std::size_t channel = 0; channel < list.Size(); ++channel) {
            colour[static_cast<int>(channel)] = list.Float("[" + std::to_string(channel) + "]");
        }
        return colour;
    }
    const std::string text = reader.String(_key);
    // "@accent" looks up "accent" in the palette. A context without a palette fails in the same
    // way as an unknown name.
    if (!text.empty() && text[0] == '@') {
        if (context.palette != nullptr) {
            if (auto found = context.palette->find(text.substr(1)); found != context.palette->end()) {
                return found->second;
            }
        }
        Fail(_key, "no colour \"" + text.substr(1) + "\" in the theme (UI/Theme)");
    }
    // Seven characters are '#' and three pairs, nine add the alpha pair. The length is tested
    // before text[0], and the digit search starts at 1 to step over the '#'.
    const bool isHex = (text.size() == 7 || text.size() == 9) && text[0] == '#' &&
                       text.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
    if (!isHex) {
        Fail(_key, "expected \"#RRGGBB\", \"#RRGGBBAA\", [r, g, b, a] or \"@name\", got \"" + text + "\"");
    }
    Color colour(1.0f);
    // Channel n takes the two digits at 1 + 2n. "#FF8000" has size 7, so the loop runs for 0, 1
    // and 2 and gives 255/255 = 1, 128/255 = about 0.5 and 0, while alpha keeps its 1.
    for (std::size_t channel = 0; channel * 2 + 1 < text.size(); ++channel) {
        const std::string digits = text.substr(1 + channel * 2, 2);
        colour[static_cast<int>(channel)] =
            static_cast<float>(std::strtol(digits.c_str(), nullptr, 16)) / 255.0f;
    }
    return colour;
}

AnimationCurve UiFields::Curve(std::string_view _key, AnimationCurve _fallback) {
    read.emplace(_key);
    if (!reader.Has(_key)) {
        return _fallback;
    }
    const JsonReader curve = reader.Object(_key);
    // A runtime error from the curve parser is raised again through Fail, so that it is reported
    // against this field. Fail does not return, hence no return after the catch.
    try {
        return AnimationCurve::FromJson(curve.Json(), curve.Path());
    } catch (const std::runtime_error& _error) {
        Fail(_key, _error.what());
    }
}

// Walks the template's descriptions, not built objects, so it works in both modes. An empty path
// finds nothing, "." is the root, and among children of the same name the first one wins.
const UiNodeDesc* UiFields::FindNode(std::string_view _path) const {
    const UiNodeDesc* node = context.templateRoot;
    if (node == nullptr || _path == ".") {
        return node;
    }
    if (_path.empty()) {
        return nullptr;
    }
    while (!_path.empty()) {
        const std::size_t slash = _path.find('/');
        const std::string_view part = _path.substr(0, slash);
        const UiNodeDesc* next = nullptr;
        for (const UiNodeDesc& child : node->children) {
            if (child.name == part) {
                next = &child;
                break;
            }
        }
        if (next == nullptr) {
            return nullptr;
        }
        node = next;
        // "Popup/Close" first matches "Popup" and leaves "Close"; that part has no slash, so the
        // rest becomes empty and the loop ends.
        _path = slash == std::string_view::npos ? std::string_view{} : _path.substr(slash + 1);
    }
    return node;
}

bool UiNodeCarries(const UiNodeDesc& _node, const std::function<bool(std::string_view)>& _isKind) {
    if (_isKind("RectTransform")) {
        return true; // every object of a template has its rectangle
    }
    for (const UiComponentDesc& component : _node.components) {
        if (_isKind(component.type)) {
            return true;
        }
    }
    return false;
}

// Checking records the name as a need for the loader and returns nullptr; building looks it up in
// the library. A caller has to accept nullptr in either mode, since the library may be unset.
const Template* UiFields::TemplateReference(std::string_view _key) {
    read.emplace(_key);
    if (!reader.Has(_key)) {
        return nullptr;
    }
    const std::string name = reader.String(_key);
    if (name.empty()) {
        Fail(_key, "expected the name of a template");
    }
    if (!IsBuilding()) {
        if (context.needs != nullptr) {
            context.needs->push_back(UiTemplateNeed{name, reader.File(), Path(_key)});
        }
        return nullptr;
    }
    return context.library ? context.library->Find(name) : nullptr;
}

// Tests each binding in full before queueing it: first its keys, then the target object, the
// component kind, whether the target carries that kind, and last the action. The order matters, as
// each step uses what the one before has found.
void UiFields::Actions(std::string_view _key, UiAction& _action) {
    read.emplace(_key);
    if (!reader.Has(_key)) {
        return;
    }
    const JsonReader list = reader.Array(_key);
    for (const JsonReader& binding : list.Elements()) {
        for (auto it = binding.Json().begin(); it != binding.Json().end(); ++it) {
            if (it.key() != "target" && it.key() != "component" && it.key() != "action") {
                binding.Fail(it.key(), "unknown field (a binding has target, component and action)");
            }
        }
        const std::string target = binding.OptionalString("target").value_or(".");
        const std::string kind = binding.String("component");
        const std::string action = binding.String("action");
        const UiNodeDesc* node = FindNode(target);
        if (node == nullptr) {
            binding.Fail("target", "no object \"" + target + "\" in this template");
        }
        const UiTypeEntry* entry = UiRegistry::Instance().Find(kind);
        if (entry == nullptr) {
            binding.Fail("component", "unknown component kind \"" + kind + "\"");
        }
        // The kind has to match by its exact name here, whereas CheckPath also accepts a kind
        // derived from the wanted type.
        if (!UiNodeCarries(*node, [&](std::string_view _kind) { return _kind == kind; })) {
            binding.Fail("component", "the object \"" + target + "\" carries no " + kind);
        }
        const auto found = entry->actions.find(action);
        if (found == entry->actions.end()) {
            binding.Fail("action", kind + " has no action \"" + action + "\"");
        }
        if (!IsBuilding()) {
            continue;
        }
        GameObject* root = context.builtRoot;
        // The queued function runs after this loop has ended, so it holds copies of the locals.
        // Only _action is captured by reference: its component must still exist at the same
        // address when the queue is run.
        const std::function<void(Component&)> call = found->second;
        const auto finder = entry->find;
        context.deferred->push_back([root, target, call, finder, &_action]() {
            GameObject* object = target == "." ? root : root->FindChild(target);
            Component* component = object ? finder(*object) : nullptr;
            if (component == nullptr) {
                return;
            }
            // The listener keeps a Ref and asks it at each call, doing nothing when it yields
            // null, rather than holding a raw pointer for as long as the action lives.
            Ref<Component> bound(*component);
            _action.AddListener([bound, call]() {
                if (Component* live = bound.Get()) {
                    call(*live);
                }
            });
        });
    }
}

} // namespace engine
