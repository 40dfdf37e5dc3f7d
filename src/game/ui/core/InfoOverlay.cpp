/*
 * Tests a screen point against each hole in turn and rejects the hit at the first match; dead
 * references are skipped, so with no live hole the overlay blocks everywhere.
 */
#include "game/ui/core/InfoOverlay.hpp"

namespace game {

bool InfoOverlay::IsRaycastLocationValid(const glm::vec2& _screenPoint,
                                         const engine::Camera* /*_eventCamera*/) const {
    for (const engine::Ref<engine::RectTransform>& hole : holes) {
        if (const engine::RectTransform* rect = hole.Get(); rect && rect->ContainsScreenPoint(_screenPoint)) {
            return false;
        }
    }
    return true;
}

} // namespace game
