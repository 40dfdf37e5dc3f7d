#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "game/core/DesignTypes.hpp"

namespace engine {
class WorldText;
}

namespace game {

// A floating warning text that rises and fades, then removes itself.
class DockWarning : public engine::Component {
public:
    float distance = 0.0f;
    CurveAnim moveAnim;
    engine::Ref<engine::WorldText> warning;

protected:
    void Start() override;
};

} // namespace game
