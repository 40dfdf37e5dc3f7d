#pragma once

namespace engine {
class TemplateLibrary;
}

namespace game {

// The game's visual templates, built in code and registered under the names
// the skin asset uses: the cell, top cell and dock hole, one character, piece
// and break effect per colour, and the dock warning.
class SkinTemplates {
public:
    static void Register(engine::TemplateLibrary& _library);
};

} // namespace game
