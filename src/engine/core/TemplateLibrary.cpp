/*
 * Keeps each template in its own heap allocation under its name, so a returned reference holds
 * until that name is added again.
 */
#include "engine/core/TemplateLibrary.hpp"

namespace engine {

const Template& TemplateLibrary::Add(Template _template) {
    // Copied before the move below takes the template's contents.
    std::string name = _template.GetName();
    auto& slot = templates[name];
    slot = std::make_unique<Template>(std::move(_template));
    return *slot;
}

const Template* TemplateLibrary::Find(std::string_view _name) const {
    if (_name.empty()) {
        return nullptr;
    }
    auto found = templates.find(_name);
    return found == templates.end() ? nullptr : found->second.get();
}

} // namespace engine
