/*
 * Keeps one process-wide copy of the service pointers. Install replaces it before forgetting
 * cached data, so the next read uses the new services.
 */
#include "game/core/GamePlatform.hpp"

#include "game/core/GameSettings.hpp"
#include "game/core/SavedData.hpp"

namespace game {
namespace {
GamePlatform& Current() {
    static GamePlatform platform;
    return platform;
}
} // namespace

void GamePlatform::Install(const GamePlatform& _platform) {
    Current() = _platform;
    SavedData::Forget();
    GameSettings::Forget();
}

const GamePlatform& GamePlatform::Get() { return Current(); }

} // namespace game
