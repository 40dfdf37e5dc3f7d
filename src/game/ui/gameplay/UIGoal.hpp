#pragma once

#include "engine/core/Component.hpp"
#include "engine/tween/Tween.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Label.hpp"

#include <string>

namespace game {

// One goal entry: a picture, the count still to go, and a check mark once done.
class UIGoal : public engine::Component {
public:
    engine::Ref<engine::Image> goalImage;
    engine::Ref<engine::Label> remainingCount;
    engine::Ref<engine::GameObject> checkIcon;

    void UpdateGoalUI(const std::string& _sprite, int _remaining);
};

} // namespace game
