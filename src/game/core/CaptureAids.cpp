#include "game/core/CaptureAids.hpp"

#include "engine/core/Scene.hpp"
#include "game/core/AdCamera.hpp"
#include "game/core/CursorManager.hpp"
#include "game/core/FPSCounter.hpp"

namespace game {

void CaptureAids::Place(engine::Scene& _scene) {
    engine::GameObject& aids = _scene.CreateObject("CaptureAids");
    aids.AddComponent<AdCamera>();
    CursorManager& cursor = aids.AddComponent<CursorManager>();
    cursor.handCursorTexture = kHandCursorTexture;
    cursor.hotSpot = {11.0f, 1.0f}; // the tip of the index finger in the image
    aids.AddComponent<FPSCounter>();
}

} // namespace game
