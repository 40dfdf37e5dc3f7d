#pragma once

#include "engine/core/Component.hpp"

#include <glm/vec2.hpp>

#include <string>

namespace game {

// Capture aid: shows a hand image as the pointer. The images are asset names
// (see engine::CursorImage); the hot spot is the pointer's tip in pixels from
// the image's top-left corner.
class CursorManager : public engine::Component {
public:
    std::string handCursorTexture;
    glm::vec2 hotSpot{0.0f};

    // Shows that image, with hotSpot, drawn by the system where it can.
    void ChangeCursor(const std::string& _cursorTexture);
    // Shows the hand again, drawn by the system where it can.
    void ResetCursor();

protected:
    // Shows the hand drawn by the engine, then writes "HERE" at error level.
    void Start() override;
};

} // namespace game
