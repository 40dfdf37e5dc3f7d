/*
 * Works out a world position once, from the board as it is at Start, so later changes to the cells
 * don't move the object. Without a board, its data, a dock or a live cell to measure from, it
 * returns early and the object stays where it was.
 */
#include "game/tutorial/TutorialAnchor.hpp"

#include "engine/core/GameObject.hpp"
#include "game/board/Board.hpp"
#include "game/board/BoardData.hpp"
#include "game/board/Cell.hpp"

#include <algorithm>
#include <limits>

namespace game {

void TutorialAnchor::Start() {
    const Board* board = GetComponentInParent<Board>();
    if (board == nullptr || board->boardData == nullptr) {
        return;
    }
    const BoardData& data = *board->boardData;
    glm::vec3 spotPosition(0.0f);
    if (spot == TutorialSpot::BesideDock) {
        const engine::GameObject* dock = data.dockContainer.Get();
        if (dock == nullptr) {
            return;
        }
        // The holes are centred on the container, dockCellDistance apart.
        const float halfRow =
            data.dockCellDistance * static_cast<float>(std::max(0, data.dockCellsNb - 1)) * 0.5f;
        // Half the row plus half a cell reaches the last hole's right edge: 4 holes 1.2 apart with
        // cells of size 1 give 1.8 + 0.5 = 2.3 to the right of the container.
        spotPosition =
            dock->GetTransform().GetPosition() + glm::vec3(halfRow + data.cellSize * 0.5f, 0.0f, 0.0f);
    } else {
        // The limits start reversed so the first live cell replaces them all; if none is live,
        // leftX stays above rightX.
        float lowestZ = std::numeric_limits<float>::max();
        float leftX = std::numeric_limits<float>::max();
        float rightX = std::numeric_limits<float>::lowest();
        for (const engine::Ref<Cell>& cell : board->cellList) {
            if (const Cell* live = cell.Get()) {
                const glm::vec3 position = live->GetTransform().GetPosition();
                lowestZ = std::min(lowestZ, position.z);
                leftX = std::min(leftX, position.x);
                rightX = std::max(rightX, position.x);
            }
        }
        if (leftX > rightX) {
            return; // no cell left to stand under
        }
        // Cells from x -2 to 3 with the lowest z at -4 and a grid step of 1 give (0.5, 0, -4.5).
        spotPosition = {(leftX + rightX) * 0.5f, 0.0f, lowestZ - data.GridStep() * 0.5f};
    }
    GetTransform().SetPosition(spotPosition + offset);
}

} // namespace game
