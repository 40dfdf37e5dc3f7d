#pragma once

#include "engine/core/Component.hpp"
#include "engine/ui/Button.hpp"

namespace engine {

// Runs its actions each time its object comes alive: lets a template bind an
// action to a screen's opening (a pause, say) instead of to a button.
class ActionOnEnable : public Component {
public:
    UiAction onEnable;

protected:
    void OnEnable() override { onEnable.Invoke(); }
};

} // namespace engine
