/*
 * Turns screen files into templates the library can build from. Load works through a stack of
 * wanted names; for each, Read parses the JSON into a tree of node descriptions and then
 * configures throwaway components, which checks their fields and collects the names of further
 * templates. The builder stored in the library later walks the same descriptions over a real
 * object and runs the deferred steps once the whole tree stands. Component descriptions point into
 * the JSON document, so the two must be kept alive together.
 */
#include "engine/ui/UiTemplateLoader.hpp"

#include "engine/core/Scene.hpp"
#include "engine/core/TemplateLibrary.hpp"
#include "engine/platform/AssetStore.hpp"
#include "engine/ui/RectTransform.hpp"

#include <filesystem>

namespace engine {
namespace {

// The fallback covers only a missing key. A key that is present must hold exactly two entries, so
// [1] or [1, 2, 3] is an error and not a partly filled vector.
glm::vec2 ReadVec2(const JsonReader& _node, std::string_view _key, glm::vec2 _fallback) {
    if (!_node.Has(_key)) {
        return _fallback;
    }
    const JsonReader pair = _node.Array(_key);
    if (pair.Size() != 2) {
        pair.Fail({}, "expected two numbers [x, y]");
    }
    return {pair.Float("[0]"), pair.Float("[1]")};
}

void ReadNode(const JsonReader& _node, UiNodeDesc& _desc, const std::string& _path, bool _isRoot) {
    // Every key is compared with this list first, so a misspelt field is reported instead of
    // silently leaving its default. A new object field has to be added here as well as read below.
    static const char* const kKeys[] = {"name",     "active", "anchor", "anchorMin",  "anchorMax", "pivot",
                                        "position", "size",   "scale",  "components", "children"};
    for (auto it = _node.Json().begin(); it != _node.Json().end(); ++it) {
        bool known = false;
        for (const char* key : kKeys) {
            known = known || it.key() == key;
        }
        if (!known) {
            _node.Fail(it.key(), "unknown field");
        }
    }
    _desc.field = _node.Path();
    _desc.path = _path;
    if (!_isRoot) {
        _desc.name = _node.String("name");
        // A slash separates the steps of a path and "." stands for the root, so either one in a
        // name would make paths ambiguous.
        if (_desc.name.empty() || _desc.name.find('/') != std::string::npos || _desc.name == ".") {
            _node.Fail("name", "expected a name without '/'");
        }
    } else if (_node.Has("name")) {
        _node.Fail("name", "the root takes the file's name; leave it out");
    }
    _desc.active = _node.OptionalBool("active").value_or(true);
    if (_node.Has("anchor") && (_node.Has("anchorMin") || _node.Has("anchorMax"))) {
        _node.Fail("anchor", "give either anchor or anchorMin and anchorMax");
    }
    // The single anchor is the fallback for both corners: "anchor": [1, 1] gives a minimum and
    // maximum of (1, 1), while "anchorMin": [0, 0] alone leaves the maximum at (0.5, 0.5).
    const glm::vec2 anchor = ReadVec2(_node, "anchor", glm::vec2(0.5f));
    _desc.anchorMin = ReadVec2(_node, "anchorMin", anchor);
    _desc.anchorMax = ReadVec2(_node, "anchorMax", anchor);
    // The range check reads the three keys again so that the error names the key written in the
    // file. An absent key yields 0.5 and passes.
    for (const char* key : {"anchor", "anchorMin", "anchorMax"}) {
        const glm::vec2 value = ReadVec2(_node, key, glm::vec2(0.5f));
        if (value.x < 0.0f || value.x > 1.0f || value.y < 0.0f || value.y > 1.0f) {
            _node.Fail(key, "anchors lie in 0..1");
        }
    }
    _desc.pivot = ReadVec2(_node, "pivot", glm::vec2(0.5f));
    _desc.position = ReadVec2(_node, "position", glm::vec2(0.0f));
    _desc.size = ReadVec2(_node, "size", glm::vec2(100.0f));
    _desc.scale = _node.OptionalFloat("scale").value_or(1.0f);
    if (auto components = _node.OptionalArray("components")) {
        for (const JsonReader& component : components->Elements()) {
            UiComponentDesc entry;
            entry.type = component.String("type");
            entry.field = component.Path();
            // Points into the parsed document and does not copy it, so the entry is valid only as
            // long as the document that UiTemplateDesc::json holds.
            entry.json = &component.Json();
            // Refusing unknown kinds here is what lets CheckComponents and BuildNode use the
            // registry entry without testing it for null.
            if (UiRegistry::Instance().Find(entry.type) == nullptr) {
                component.Fail("type", "unknown component kind \"" + entry.type + "\"");
            }
            _desc.components.push_back(entry);
        }
    }
    if (auto children = _node.OptionalArray("children")) {
        for (const JsonReader& child : children->Elements()) {
            UiNodeDesc childDesc;
            const std::string name = child.String("name");
            // The path is needed before the child is read, hence the early look at its name. Below
            // the root, "Close" gets the path "Close", and its own child "Icon" gets "Close/Icon".
            ReadNode(child, childDesc, _path == "." ? name : _path + "/" + name, false);
            for (const UiNodeDesc& sibling : _desc.children) {
                if (sibling.name == childDesc.name) {
                    child.Fail("name", "two children named \"" + childDesc.name + "\"; paths must be unique");
                }
            }
            _desc.children.push_back(std::move(childDesc));
        }
    }
}

// A dry run of what BuildNode does later: each component is created alone, without a game object,
// and configured from its JSON. It must follow the complete ReadNode pass, since the context
// offers the whole tree to the fields. Only the needs list is set here; library, built root and
// deferred steps belong to the real build.
void CheckComponents(const UiNodeDesc& _node, const UiTemplateDesc& _template,
                     std::vector<UiTemplateNeed>& _needs) {
    for (const UiComponentDesc& component : _node.components) {
        const UiTypeEntry* entry = UiRegistry::Instance().Find(component.type);
        const std::unique_ptr<Component> probe = entry->create();
        UiFields::Context context;
        context.templateRoot = &_template.root;
        context.palette = &_template.palette;
        context.needs = &_needs;
        UiFields fields(JsonReader(*component.json, _template.file, component.field), context);
        entry->configure(*probe, fields);
        // The "type" key was consumed by ReadNode and not by the component's own configuration, so
        // it has to be excused here.
        fields.RefuseUnknown({"type"});
    }
    for (const UiNodeDesc& child : _node.children) {
        CheckComponents(child, _template, _needs);
    }
}

// Builds depth first: rectangle, components, then children. When a component is configured, its
// object's children and later siblings do not exist yet, so work that needs them goes into
// _deferred, which the caller runs after the outermost call returns.
void BuildNode(const UiNodeDesc& _desc, GameObject& _object, const UiTemplateDesc& _template,
               const TemplateLibrary& _library, GameObject& _root,
               std::vector<std::function<void()>>& _deferred) {
    RectTransform& rect = _object.AddComponent<RectTransform>();
    rect.SetAnchors(_desc.anchorMin, _desc.anchorMax);
    rect.SetPivot(_desc.pivot);
    rect.SetSizeDelta(_desc.size);
    rect.SetAnchoredPosition(_desc.position);
    _object.GetTransform().SetLocalScale(glm::vec3(_desc.scale, _desc.scale, 1.0f));
    for (const UiComponentDesc& component : _desc.components) {
        const UiTypeEntry* entry = UiRegistry::Instance().Find(component.type);
        Component& added = entry->add(_object);
        UiFields::Context context;
        context.templateRoot = &_template.root;
        context.palette = &_template.palette;
        context.library = &_library;
        context.builtRoot = &_root;
        context.deferred = &_deferred;
        UiFields fields(JsonReader(*component.json, _template.file, component.field), context);
        entry->configure(added, fields);
    }
    for (const UiNodeDesc& child : _desc.children) {
        GameObject& built = _object.GetScene().CreateObject(child.name, &_object);
        // The state is set before the components are added, so an inactive object never receives
        // them while active. The root's state is not set here; Load hands it to the Template.
        built.SetActive(child.active);
        BuildNode(child, built, _template, _library, _root, _deferred);
    }
}

} // namespace

UiTemplateDesc UiTemplateLoader::Read(const nlohmann::json& _json, std::string _name, std::string _file,
                                      UiFields::Palette _palette, std::vector<UiTemplateNeed>& _needs) {
    UiTemplateDesc desc;
    desc.name = std::move(_name);
    desc.file = std::move(_file);
    // The document is copied to the heap so that its address stays fixed. Pointers taken by
    // ReadNode then survive both the end of the caller's _json and moves of desc, which is why the
    // reader below is built on this copy.
    desc.json = std::make_shared<const nlohmann::json>(_json);
    desc.palette = std::move(_palette);
    const JsonReader root(*desc.json, desc.file);
    if (!desc.json->is_object()) {
        root.Fail({}, "expected an object (the template's root)");
    }
    desc.root.name = desc.name;
    ReadNode(root, desc.root, ".", true);
    CheckComponents(desc.root, desc, _needs);
    return desc;
}

UiFields::Palette UiTemplateLoader::ReadPalette(const nlohmann::json& _json, const std::string& _file) {
    UiFields::Palette palette;
    const JsonReader reader(_json, _file);
    const JsonReader colours = reader.Object("colours");
    UiFields::Context context;
    // The context refers to the palette while it is still being filled, so only the entries stored
    // by earlier rounds of the loop are in it when a colour is read.
    context.palette = &palette;
    for (auto it = colours.Json().begin(); it != colours.Json().end(); ++it) {
        UiFields fields(colours, context);
        palette[it.key()] = fields.Colour(it.key(), Color(1.0f));
    }
    return palette;
}

UiFields::Palette UiTemplateLoader::ReadPalette(const AssetStore& _assets) {
    std::error_code ignored;
    // With an error code, the file test returns false instead of throwing, so a project without a
    // theme simply gets an empty palette. A theme that exists but cannot be read still fails in
    // LoadJson.
    if (!std::filesystem::is_regular_file(_assets.ResolvePath("UI/Theme"), ignored)) {
        return {};
    }
    return ReadPalette(_assets.LoadJson("UI/Theme"), _assets.DisplayPath("UI/Theme"));
}

void UiTemplateLoader::Load(AssetStore& _assets, TemplateLibrary& _library, std::string_view _name) {
    if (_library.Contains(_name)) {
        return;
    }
    const UiFields::Palette palette = ReadPalette(_assets);
    // The first entry has no file or field, which marks it as asked for by the caller and not by
    // another template.
    std::vector<UiTemplateNeed> pending{{std::string(_name), {}, {}}};
    while (!pending.empty()) {
        const UiTemplateNeed need = pending.back();
        pending.pop_back();
        // Several files may name the same template, and templates may name each other. Each one
        // enters the library before its needs are taken up, so if A names B and B names A, the
        // second request for A ends here.
        if (_library.Contains(need.name)) {
            continue;
        }
        const std::string asset = std::string(kFolder) + need.name;
        nlohmann::json json;
        try {
            json = _assets.LoadJson(asset);
        } catch (const AssetError& _error) {
            // A failure on the requested template passes through unchanged; one on a named
            // template is reported at the field that named it.
            if (need.file.empty()) {
                throw;
            }
            throw AssetError(need.file, need.field,
                             "names the template \"" + need.name + "\", which cannot be read (" +
                                 _error.what() + ")");
        }
        std::vector<UiTemplateNeed> needs;
        // The builder shares ownership of the description, which keeps the node tree and its JSON
        // alive for as long as the template can be instantiated.
        auto desc = std::make_shared<const UiTemplateDesc>(
            Read(json, need.name, _assets.DisplayPath(asset), palette, needs));
        const TemplateLibrary* library = &_library;
        _library.Add(Template(
            need.name,
            [desc, library](GameObject& _root) {
                std::vector<std::function<void()>> deferred;
                BuildNode(desc->root, _root, *desc, *library, _root, deferred);
                for (const auto& resolve : deferred) {
                    resolve();
                }
            },
            desc->root.active ? TemplateState::Active : TemplateState::Inactive));
        pending.insert(pending.end(), needs.begin(), needs.end());
    }
}

} // namespace engine
