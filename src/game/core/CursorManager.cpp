/*
 * Passes an image name, hot spot and drawing mode to the input service; without that service the
 * calls do nothing.
 */
#include "game/core/CursorManager.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Scene.hpp"
#include "engine/input/InputSystem.hpp"

namespace game {
namespace {

void SetCursor(engine::Scene& _scene, const std::string& _texture, const glm::vec2& _hotSpot,
               engine::CursorMode _mode) {
    if (engine::InputSystem* input = _scene.GetService<engine::InputSystem>()) {
        input->SetCursor(engine::CursorImage{_texture, _hotSpot, _mode});
    }
}

} // namespace

// The texture and hot spot must be set before this runs.
void CursorManager::Start() {
    SetCursor(GetScene(), handCursorTexture, hotSpot, engine::CursorMode::ForceSoftware);
    engine::Log::Error("HERE");
}

// The hot spot is shared, so a new image needs its tip at the same pixel.
void CursorManager::ChangeCursor(const std::string& _cursorTexture) {
    SetCursor(GetScene(), _cursorTexture, hotSpot, engine::CursorMode::Auto);
}

void CursorManager::ResetCursor() {
    SetCursor(GetScene(), handCursorTexture, hotSpot, engine::CursorMode::Auto);
}

} // namespace game
