/*
 * Stretches the listed meshes and moves the listed children by the tile size of the BoardData
 * found among its parents. The values are multiplied in place, so a second run would scale them
 * again.
 */
#include "game/core/TileFit.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "game/board/BoardData.hpp"

namespace game {

void TileFit::Start() {
    const BoardData* data = GetComponentInParent<BoardData>();
    if (data == nullptr) {
        return;
    }
    const float tile = grid == Grid::Board ? data->cellSize : data->topCellSize;
    // Written as a negated test so that NaN is refused along with zero and negative sizes; the
    // look then stays one unit wide.
    if (!(tile > 0.0f)) {
        return;
    }
    size = tile;
    for (const engine::Ref<engine::MeshRenderer>& reference : meshes) {
        if (engine::MeshRenderer* mesh = reference.Get()) {
            mesh->meshScale.x *= tile;
            mesh->meshScale.z *= tile;
            mesh->meshOffset.x *= tile;
            mesh->meshOffset.z *= tile;
        }
    }
    for (const engine::Ref<engine::GameObject>& reference : placed) {
        if (engine::GameObject* object = reference.Get()) {
            glm::vec3 position = object->GetTransform().GetLocalPosition();
            position.x *= tile;
            position.z *= tile;
            object->GetTransform().SetLocalPosition(position);
        }
    }
}

} // namespace game
