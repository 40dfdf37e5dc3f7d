#pragma once

namespace engine {
class Scene;
}

namespace game {

// Places the capture aids (camera zoom on space, the hand pointer and the
// frame-time label) on one object of their own. The game never does this by
// itself; a front end does it when asked to.
class CaptureAids {
public:
    static constexpr const char* kHandCursorTexture = "Textures/HandCursor";

    static void Place(engine::Scene& _scene);
};

} // namespace game
