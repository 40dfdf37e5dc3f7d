#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

#include <glm/vec3.hpp>

#include <vector>

namespace engine {
class GameObject;
class MeshRenderer;
} // namespace engine

namespace game {

// Sizes a template's look, made for a tile one unit across, to the tile size of
// the level it lands in (the board's cellSize or topCellSize), so neighbours
// keep the level's spacing between them whatever its step. Only the looks are
// sized across (x and z): meshes, and the places of child objects such as
// borders; the object's own transform, and so its children's scale, stays.
class TileFit : public engine::Component {
public:
    enum class Grid { Board, Top };
    Grid grid = Grid::Board;
    std::vector<engine::Ref<engine::MeshRenderer>> meshes;
    std::vector<engine::Ref<engine::GameObject>> placed; // moved out with the size

    // The tile size it fitted to, 1 until it has started.
    float GetSize() const { return size; }

protected:
    void Start() override;

private:
    float size = 1.0f;
};

} // namespace game
