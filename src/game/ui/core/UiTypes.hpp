#pragma once

namespace game {

// Registers the game's interface components with the screen templates'
// registry: kinds, fields and bindable actions. Safe to call again.
class UiTypes {
public:
    static void Register();
};

} // namespace game
