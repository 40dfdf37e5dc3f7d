#include "game/board/CellsContainer.hpp"

#include "engine/core/GameObject.hpp"
#include "game/board/Cell.hpp"

#include <glm/geometric.hpp>

#include <cmath>
#include <limits>

namespace game {

Cell* CellsContainer::GetClosestCell(const glm::vec3& _objectPosition) const {
    Cell* closest = nullptr;
    float best = std::numeric_limits<float>::max();
    for (Cell* cell : GetComponentsInChildren<Cell>()) {
        const float distance = glm::distance(_objectPosition, cell->GetTransform().GetPosition());
        if (distance < best) {
            best = distance;
            closest = cell;
        }
    }
    return closest;
}

} // namespace game
