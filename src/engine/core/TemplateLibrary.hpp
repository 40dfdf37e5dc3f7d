#pragma once

#include "engine/core/Template.hpp"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

// Templates by name, as data files name them (a skin names its cell template,
// a design its popups). Templates are kept for as long as the library lives.
class TemplateLibrary {
public:
    // Adds or replaces the template of that name; returns the stored one.
    const Template& Add(Template _template);
    // The template of that name, or nullptr; an empty name finds nothing.
    const Template* Find(std::string_view _name) const;
    bool Contains(std::string_view _name) const { return Find(_name) != nullptr; }
    std::size_t Count() const { return templates.size(); }

private:
    std::map<std::string, std::unique_ptr<Template>, std::less<>> templates;
};

} // namespace engine
