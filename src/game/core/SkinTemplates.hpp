#pragma once

#include "game/core/GameTypes.hpp"

#include <glm/vec4.hpp>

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
    // The colour the looks give a match type; a neutral grey for Default.
    static glm::vec4 ColourOf(MatchType _matchType);
};

} // namespace game
