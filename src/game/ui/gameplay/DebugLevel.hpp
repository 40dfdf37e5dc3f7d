#pragma once

#include "engine/core/Component.hpp"
#include "engine/ui/InputField.hpp"

namespace game {

// A typed level number: the end of the field's edit starts that level.
class DebugLevel : public engine::Component {
public:
    engine::Ref<engine::InputField> debugLevel;

    // A text that is not a whole number, or a number below 1 (no such level),
    // changes nothing.
    void OnInputEnd();
};

} // namespace game
