#pragma once

#include "engine/core/Component.hpp"
#include "engine/ui/RectTransform.hpp"

namespace game {

class MenuPopup;

// Slides its panel in, holds it a second, slides it out and closes itself.
class GoalPopup : public engine::Component {
public:
    engine::Ref<engine::RectTransform> background;
    MenuPopup* menuPopup = nullptr;

protected:
    void Awake() override;
    void OnEnable() override;
};

} // namespace game
