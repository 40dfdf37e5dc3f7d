#pragma once

#include "engine/core/Component.hpp"

#include <glm/vec3.hpp>

#include <string>

namespace game {

class Cell;

// On the parent object of the cells.
class CellsContainer : public engine::Component {
public:
    std::string loadInSkin; // nothing reads it
    // Nearest active cell under the container; the first in hierarchy order of equals.
    Cell* GetClosestCell(const glm::vec3& _objectPosition) const;
};

} // namespace game
