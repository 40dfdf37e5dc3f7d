/*
 * Waits until the board's cells and the main camera have stood still over enough checks in a row,
 * then prints where each cell and dock hole lies in the window. Each check folds the positions
 * into one signature and compares it with that of the check before. The handle of the first cell
 * found tells a new board from the one already printed.
 */
#include "app/CellPositionPrinter.hpp"

#include "engine/camera/Camera.hpp"
#include "engine/core/Scene.hpp"
#include "game/board/Cell.hpp"
#include "game/board/dock/DockCell.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace app {
namespace {

void PrintPosition(const engine::Camera& _camera, const engine::GameObject& _object, glm::ivec2 _windowSize,
                   glm::ivec2 _drawableSize) {
    const glm::vec3 screen = _camera.WorldToScreenPoint(_object.GetTransform().GetPosition());
    const float scaleX = static_cast<float>(_windowSize.x) / static_cast<float>(std::max(1, _drawableSize.x));
    const float scaleY = static_cast<float>(_windowSize.y) / static_cast<float>(std::max(1, _drawableSize.y));
    // Drawable pixels become window units: with a window 800 wide and a drawable of 1600, x 400
    // prints as 200.
    const long x = std::lround(screen.x * scaleX);
    // Screen y counts up from the bottom, so it is flipped before scaling.
    const long y = std::lround((static_cast<float>(_drawableSize.y) - screen.y) * scaleY);
    std::printf("%s %ld %ld\n", _object.GetName().c_str(), x, y);
}

} // namespace

bool CellPositionPrinter::HasBoard(const engine::Scene& _scene) {
    return !_scene.FindComponents<game::Cell>().empty();
}

bool CellPositionPrinter::Check(const engine::Scene& _scene, glm::ivec2 _windowSize,
                                glm::ivec2 _drawableSize) {
    const std::vector<game::Cell*> cells = _scene.FindComponents<game::Cell>();
    if (isDone) {
        // With no cells the earlier answer stands until another board appears.
        if (cells.empty() || cells.front()->GetHandle() == printedBoard) {
            return true;
        }
        isDone = false; // another level's board
    }
    const engine::Camera* camera = engine::Camera::FindMain(_scene);
    if (camera == nullptr || cells.empty()) {
        stillFrames = 0;
        return false;
    }
    // Everything that could move the cells on screen, summed up.
    glm::vec3 signature =
        camera->GetTransform().GetPosition() + glm::vec3(camera->orthographicSize, 0.0f, 0.0f);
    for (const game::Cell* cell : cells) {
        signature += cell->GetTransform().GetPosition() * 1.618f;
    }
    signature.y += static_cast<float>(cells.size());
    // The comparison is exact, so a changed sum starts the count again from zero.
    stillFrames = signature == lastSignature ? stillFrames + 1 : 0;
    lastSignature = signature;
    if (stillFrames < kStillFrames) {
        return false;
    }
    for (const game::Cell* cell : cells) {
        PrintPosition(*camera, cell->GetGameObject(), _windowSize, _drawableSize);
    }
    for (const game::DockCell* hole : _scene.FindComponents<game::DockCell>()) {
        PrintPosition(*camera, hole->GetGameObject(), _windowSize, _drawableSize);
    }
    std::printf("ready\n");
    std::fflush(stdout);
    isDone = true;
    printedBoard = cells.front()->GetHandle();
    return true;
}

} // namespace app
