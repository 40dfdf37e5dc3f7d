#pragma once

#include "engine/core/Component.hpp"

#include <glm/vec3.hpp>

namespace game {

// Where on the board a tutorial text stands.
enum class TutorialSpot {
    BelowCells, // centred under the row nearest the player
    BesideDock, // just right of the last dock hole
};

// Places its object, when it starts, next to a part of the board it stands
// under, so one step template fits every layout.
class TutorialAnchor : public engine::Component {
public:
    TutorialSpot spot = TutorialSpot::BelowCells;
    glm::vec3 offset{0.0f}; // world units from the spot

protected:
    void Start() override;
};

} // namespace game
