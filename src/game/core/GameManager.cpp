/*
 * Keeps a single manager, adds the long-lived services to its object and runs the landing
 * decision. The services are null until Start, so a landing requested earlier waits in
 * MoveToScreen until the hearts exist and are loaded.
 */
#include "game/core/GameManager.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Scene.hpp"
#include "game/core/AudioPlayer.hpp"
#include "game/core/GameSettings.hpp"
#include "game/core/HapticPlayer.hpp"
#include "game/core/Hearts.hpp"
#include "game/core/SavedData.hpp"
#include "game/levels/LevelEvents.hpp"
#include "game/powerups/PowerupManager.hpp"
#include "game/ui/core/MenuPage.hpp"
#include "game/ui/core/UIManager.hpp"

#include <cstdint>

namespace game {
namespace {
engine::Ref<GameManager>& Held() {
    static engine::Ref<GameManager> instance;
    return instance;
}
} // namespace

GameManager* GameManager::Instance() { return Held().Get(); }

void GameManager::Awake() {
    // A later duplicate destroys its own object and leaves the first instance registered.
    if (Held()) {
        GetScene().Destroy(GetGameObject());
        return;
    }
    Held() = engine::Ref<GameManager>(*this);
}

void GameManager::Start() {
    GetScene().GetTime().targetFrameRate = 60;
    engine::Log::SetEnabled(false);
    hearts = &GetGameObject().AddComponent<Hearts>();
    hapticPlayer = &GetGameObject().AddComponent<HapticPlayer>();
    audioPlayer = &GetGameObject().AddComponent<AudioPlayer>();
    powerupManager = &GetGameObject().AddComponent<PowerupManager>();
}

void GameManager::LoadLandingScreen() {
    LevelEvents::Instance().SendOnUnloadLevel(false);
    LevelEvents::Instance().SendOnLoadLevel();
    // Ends a landing decision that is still waiting, so that two quick calls do not open a page or
    // start a level twice.
    StopAllRoutines();
    StartRoutine(MoveToScreen());
}

engine::Routine GameManager::MoveToScreen() {
    co_await engine::WaitUntil{[this] { return hearts != nullptr && hearts->IsLoaded(); }};
    const int currentLevel = SavedData::Instance().GetCurrentLevel();
    const int returnToMainMenuLevel = GameSettings::GetDesign().uiDesign().returnToMainMenuLevel;
    // In 64 bits: the largest saved level has no displayed number in an int.
    if (static_cast<std::int64_t>(currentLevel) + 1 > returnToMainMenuLevel) {
        OpenMainPage();
        co_return;
    }
    // Read only after the wait, since the count means nothing before loading.
    if (hearts->currentHearts == 0) {
        OpenMainPage();
        co_return;
    }
    LevelEvents::Instance().SendOnStartLevel(false);
}

// The UIManager must already exist.
void GameManager::OpenMainPage() { UIManager::Instance()->MainPage().Open(); }

} // namespace game
