/*
 * Turns a chain of board cells into world points once at start, lays thin cubes between
 * neighbouring points as the trail, and then moves the finger object along the points in a loop.
 * The points list is the shared state: Start fills it, and the trail and the timing read it.
 * CycleTime and PointAt need at least one point, so Update tests for an empty list before it calls
 * them.
 */
#include "game/tutorial/TutorialTrace.hpp"

#include "engine/core/Scene.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "game/board/Board.hpp"
#include "game/board/BoardData.hpp"
#include "game/board/Cell.hpp"

#include <glm/common.hpp>

#include <algorithm>
#include <cmath>

namespace game {
namespace {

// The highest row that still has a cell, left to right.
std::vector<Cell*> RowNearestTheExit(const Board& _board) {
    // The grid is indexed by column first, so the row count comes from the first column.
    const int columns = static_cast<int>(_board.grid.size());
    const int rows = columns > 0 ? static_cast<int>(_board.grid.front().size()) : 0;
    for (int row = rows - 1; row >= 0; --row) {
        std::vector<Cell*> found;
        for (int column = 0; column < columns; ++column) {
            if (Cell* cell = _board.GetCell(column, row)) {
                found.push_back(cell);
            }
        }
        if (!found.empty()) {
            return found;
        }
    }
    return {};
}

// Keeps the order of the names and takes the first live cell for each; an unmatched name is
// dropped, so a result shorter than the list tells Start that the chain does not fit.
std::vector<Cell*> NamedCells(const Board& _board, const std::vector<std::string>& _names) {
    std::vector<Cell*> found;
    for (const std::string& name : _names) {
        for (const engine::Ref<Cell>& cell : _board.cellList) {
            if (Cell* live = cell.Get(); live != nullptr && live->GetGameObject().GetName() == name) {
                found.push_back(live);
                break;
            }
        }
    }
    return found;
}

} // namespace

void TutorialTrace::Start() {
    const Board* board = GetComponentInParent<Board>();
    if (board == nullptr || board->boardData == nullptr) {
        return;
    }
    std::vector<Cell*> chain = NamedCells(*board, cellNames);
    // An empty name list passes the size test as 0 == 0, hence the second condition.
    if (chain.size() != cellNames.size() || chain.empty()) {
        chain = RowNearestTheExit(*board); // a chain of another layout: show the row instead
    }
    const float offset = towardExit * board->boardData->GridStep();
    for (const Cell* cell : chain) {
        const glm::vec3 centre = cell->GetTransform().GetPosition();
        points.emplace_back(centre.x, height, centre.z + offset);
    }
    BuildTrail();
    if (engine::GameObject* tip = finger.Get(); tip != nullptr && !points.empty()) {
        tip->GetTransform().SetPosition(points.front());
    }
}

void TutorialTrace::BuildTrail() {
    for (std::size_t index = 1; index < points.size(); ++index) {
        const glm::vec3 from = points[index - 1];
        const glm::vec3 to = points[index];
        engine::GameObject& stretch = GetScene().CreateObject("Trail", &GetGameObject());
        // The midpoint, lowered by 0.1 so that the trail lies under the fingertip's path: at
        // height 1.2 it sits at 1.1.
        stretch.GetTransform().SetPosition((from + to) * 0.5f - glm::vec3(0.0f, 0.1f, 0.0f));
        // Chains run along the grid, so each stretch lies along x or z.
        const glm::vec3 length = glm::abs(to - from);
        engine::MeshRenderer& renderer =
            stretch.AddComponent<engine::MeshRenderer>(engine::PrimitiveShape::Cube, trailMaterial);
        // The larger value wins on each axis: a stretch of 1 along x gets 1 by 0.16, not a zero
        // depth.
        renderer.meshScale = {std::max(length.x, trailWidth), 0.02f, std::max(length.z, trailWidth)};
    }
}

// Four points at the default times give 0.4 * 3 + 0.6 = 1.8 seconds.
float TutorialTrace::CycleTime() const {
    return stepTime * static_cast<float>(points.size() - 1) + restTime;
}

glm::vec3 TutorialTrace::PointAt(float _elapsed) const {
    const float travel = stepTime * static_cast<float>(points.size() - 1);
    // Lists shorter than two points must leave here, as size() - 2 below would wrap around.
    if (points.size() < 2 || _elapsed >= travel) {
        return points.back(); // held on the last cell until the cycle starts again
    }
    const float along = _elapsed / stepTime;
    // With 0.4 per step, 0.5 seconds gives along 1.25: a quarter of the way from point 1 to point
    // 2. The cap keeps from + 1 in range if rounding lifts along to the last index.
    const std::size_t from = std::min(static_cast<std::size_t>(along), points.size() - 2);
    return glm::mix(points[from], points[from + 1], along - static_cast<float>(from));
}

void TutorialTrace::Update() {
    engine::GameObject* tip = finger.Get();
    const float cycle = points.empty() ? 0.0f : CycleTime();
    // A zero cycle would make fmod return NaN; the negated test also stops a NaN cycle.
    if (tip == nullptr || !(cycle > 0.0f)) {
        return;
    }
    elapsed = std::fmod(elapsed + GetTime().deltaTime, cycle);
    tip->GetTransform().SetPosition(PointAt(elapsed));
}

} // namespace game
