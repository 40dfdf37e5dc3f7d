#pragma once

#include "engine/core/Component.hpp"

namespace game {

// Marks the root of a page template: a screen that fills the window (the
// main page, the gameplay page). At most one page is open at a time.
class MenuPage : public engine::Component {
public:
    // Closes the open page, becomes the current one and comes alive.
    void Open();
    // Destroyed at the end of the frame; never hidden and reused.
    void ClosePage();
};

} // namespace game
