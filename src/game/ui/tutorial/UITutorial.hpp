#pragma once

#include "engine/core/Component.hpp"

namespace game {

// On an interface tutorial step: its OK button closes the step (and the
// tutorial shows the next one).
class UITutorial : public engine::Component {
public:
    void OnOkButton();
};

} // namespace game
