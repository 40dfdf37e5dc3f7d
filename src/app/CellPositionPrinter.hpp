#pragma once

#include "engine/core/Object.hpp"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {
class Scene;
}

namespace app {

// Debug aid for window tests: once the board has cells and neither they nor
// the main camera have moved for a moment, prints one line per board cell and
// dock hole, "<name> <x> <y>", with the window coordinates (origin top-left)
// of its centre, then "ready", to standard output. It prints once per board:
// a new level's board is printed again when it stands still.
class CellPositionPrinter {
public:
    // Call after each step; true once the lines are out.
    bool Check(const engine::Scene& _scene, glm::ivec2 _windowSize, glm::ivec2 _drawableSize);

    static bool HasBoard(const engine::Scene& _scene);

private:
    static constexpr int kStillFrames = 20;

    bool isDone = false;
    engine::Handle printedBoard; // the first cell of the board printed last
    int stillFrames = 0;
    glm::vec3 lastSignature{0.0f};
};

} // namespace app
