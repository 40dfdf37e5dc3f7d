// The game's platform for the fuzz targets: nothing installed (no assets, no
// templates), without the saved data and design the real one resets.
#include "game/core/GamePlatform.hpp"

namespace game {
namespace {
GamePlatform& Current() {
    static GamePlatform platform;
    return platform;
}
} // namespace

void GamePlatform::Install(const GamePlatform& _platform) {
    Current() = _platform;
}

const GamePlatform& GamePlatform::Get() {
    return Current();
}

} // namespace game
