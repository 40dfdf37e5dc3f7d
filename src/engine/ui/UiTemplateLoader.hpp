#pragma once

#include "engine/ui/UiFields.hpp"

#include <glm/vec2.hpp>
#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AssetStore;
class TemplateLibrary;

struct UiComponentDesc {
    std::string type;
    std::string field; // where it stands in the file, for errors
    const nlohmann::json* json = nullptr;
};

// One object of a screen template as its file gives it.
struct UiNodeDesc {
    std::string name;
    std::string path;  // from the template's root, "." for the root
    std::string field; // where it stands in the file
    bool active = true;
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 position{0.0f};
    glm::vec2 size{100.0f};
    float scale = 1.0f;
    std::vector<UiComponentDesc> components;
    std::vector<UiNodeDesc> children;
};

struct UiTemplateDesc {
    std::string name;
    std::string file;
    std::shared_ptr<const nlohmann::json> json; // the components' fields point into it
    UiFields::Palette palette;
    UiNodeDesc root;
};

// Screen templates as data: one JSON file per template below "UI/Screens/",
// a tree of named objects with their rectangles, components and children:
//
//   { "active": false, "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0],
//     "components": [ { "type": "Image", "color": "@panel", "cornerRadius": 24 } ],
//     "children": [ { "name": "Close", "anchor": [1, 1], "position": [-60, -60],
//                     "components": [ { "type": "Button", "onClick": [
//                         { "component": "MenuPopup", "action": "ClosePopup" } ] } ] } ] }
//
// Object fields: name (not on the root, which takes the file's name), active,
// anchor (both corners) or anchorMin and anchorMax, pivot, position (the
// anchored position), size (the size delta), scale, components, children.
// Colours may name an entry of "UI/Theme" ("@panel"). Loading checks every
// field, path, kind and binding, and throws an AssetError naming the file
// and the field; the templates it names are loaded too.
class UiTemplateLoader {
public:
    static constexpr const char* kFolder = "UI/Screens/";

    // Loads the template of that name into the library, with every template
    // it names, unless the library holds it already.
    static void Load(AssetStore& _assets, TemplateLibrary& _library, std::string_view _name);

    // Reads and checks one template file; _needs receives the templates it names.
    static UiTemplateDesc Read(const nlohmann::json& _json, std::string _name, std::string _file,
                               UiFields::Palette _palette, std::vector<UiTemplateNeed>& _needs);
    // Reads "UI/Theme" when the assets have one.
    static UiFields::Palette ReadPalette(const AssetStore& _assets);
    static UiFields::Palette ReadPalette(const nlohmann::json& _json, const std::string& _file);
};

} // namespace engine
