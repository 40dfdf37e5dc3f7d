#pragma once

#include "engine/core/Component.hpp"
#include "engine/ui/Label.hpp"

namespace game {

// One node of the main page's level path, in its reached or locked look.
class UILevel : public engine::Component {
public:
    engine::Ref<engine::Label> unlockedLevel;
    engine::Ref<engine::Label> lockedLevel;
    engine::Ref<engine::GameObject> locked;
    engine::Ref<engine::GameObject> unlocked;

    void SetLevel(int _level);
};

} // namespace game
