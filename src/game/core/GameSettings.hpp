#pragma once

#include "game/core/Design.hpp"

namespace game {

// The only way to the design settings. The first read loads "Settings/Design"
// and its sub-assets (then starts the landing); every read returns the same
// runtime copy. A missing or malformed design file stops start-up with a
// DesignError naming the file and the field.
class GameSettings {
public:
    static const Design& GetDesign();
    // Drops the copy so the next read loads it again (a new process).
    static void Forget();
};

} // namespace game
