#pragma once

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string>

namespace engine {
class Template;
}

namespace game {

// Makes the template of a level instance from its level asset: the level
// object with its board (layout, containers, ground collider). The layout is
// read and checked first; a broken one throws a LayoutError naming the file,
// the record and the broken rule.
class LevelTemplate {
public:
    static std::shared_ptr<engine::Template> FromAsset(const std::string& _reference,
                                                       std::shared_ptr<const nlohmann::json> _asset,
                                                       const std::string& _displayPath);
};

} // namespace game
