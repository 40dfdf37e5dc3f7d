#pragma once

namespace engine {
class Scene;
}

namespace game {

// Places the objects the game's scene holds at start, in the order the
// start-up relies on: the game manager first (it must exist before anything
// reads the design), then the level root with its loader, level and gameplay
// camera, the interface root (the canvas and the page and popup manager, which
// must exist before the first landing) and the input checker.
class GameScene {
public:
    static void Build(engine::Scene& _scene);
};

} // namespace game
