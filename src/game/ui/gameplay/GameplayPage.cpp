/*
 * Drives the screen behind a running level. Enabling it writes the level number, starts a wait for
 * the board and subscribes to the win and die events; disabling it stops the wait and
 * unsubscribes. Each event gives its sound or vibration at once and leaves the popup to a delayed
 * call by name. The button actions work through the saved level, the level events and the UI
 * manager, so the board is only read here, for its hard mark.
 */
#include "game/ui/gameplay/GameplayPage.hpp"

#include "engine/core/Scene.hpp"
#include "game/board/Board.hpp"
#include "game/core/AudioPlayer.hpp"
#include "game/core/GameManager.hpp"
#include "game/core/GameSettings.hpp"
#include "game/core/HapticPlayer.hpp"
#include "game/core/SavedData.hpp"
#include "game/levels/Level.hpp"
#include "game/levels/LevelEvents.hpp"
#include "game/levels/LevelLoader.hpp"
#include "game/ui/core/MenuPage.hpp"
#include "game/ui/core/MenuPopup.hpp"
#include "game/ui/core/UIManager.hpp"

namespace game {

void GameplayPage::Awake() {
    // Invoke finds a method by its string, so these two names must stay the same as those in
    // OnLevelWin and OnLevelDie.
    RegisterMethod("ShowLevelWinPopup", [this] { ShowLevelWinPopup(); });
    RegisterMethod("ShowLevelDiePopup", [this] { ShowLevelDiePopup(); });
}

void GameplayPage::OnEnable() {
    if (engine::Label* label = level.Get()) {
        label->SetText("Lv " + std::to_string(SavedData::Instance().GetCurrentDisplayLevel()));
    }
    if (engine::GameObject* mark = hardLevelIndicator.Get()) {
        // Hidden until CheckIsHard has seen the new board; otherwise the mark of the level before
        // could show during the wait.
        mark->SetActive(false);
    }
    // Ends a wait still running, so that a single CheckIsHard decides about the mark.
    StopAllRoutines();
    StartRoutine(CheckIsHard());
    GameManager::Instance()->GetAudioPlayer().SetMusicMute(false);
    LevelEvents::Instance().onLevelWin.Subscribe(*this, &GameplayPage::OnLevelWin);
    LevelEvents::Instance().onLevelDie.Subscribe(*this, &GameplayPage::OnLevelDie);
    subscribed = true;
}

void GameplayPage::OnDisable() {
    StopAllRoutines();
    // The flag pairs each Unsubscribe with a Subscribe made in OnEnable; a disable without one
    // does nothing.
    if (subscribed) {
        LevelEvents::Instance().onLevelWin.Unsubscribe(*this, &GameplayPage::OnLevelWin);
        LevelEvents::Instance().onLevelDie.Unsubscribe(*this, &GameplayPage::OnLevelDie);
        subscribed = false;
    }
}

engine::Routine GameplayPage::CheckIsHard() {
    // The loader, its level and the level's board may each be absent at first. The wait ends once
    // all three exist, which is why the chained access below has no null checks.
    co_await engine::WaitUntil{[] {
        const LevelLoader* loader = LevelLoader::Instance();
        const Level* level = loader ? loader->GetLevel() : nullptr;
        return level != nullptr && level->board.IsAlive();
    }};
    if (engine::GameObject* mark = hardLevelIndicator.Get()) {
        mark->SetActive(LevelLoader::Instance()->GetLevel()->board->IsHard());
    }
}

void GameplayPage::OnLevelWin() {
    for (const engine::Ref<engine::GameObject>& effect : confetti) {
        if (engine::GameObject* live = effect.Get()) {
            live->SetActive(true);
        }
    }
    GameManager::Instance()->GetHapticPlayer().PlayVibration(
        GameSettings::GetDesign().vibrationDesign().levelWin);
    Invoke("ShowLevelWinPopup", GameSettings::GetDesign().gameplay.showLevelWinDelay);
}

void GameplayPage::ShowLevelWinPopup() {
    UIManager::Instance()->LevelWinPopup().Open();
    GameManager::Instance()->GetAudioPlayer().PlaySound(GameSettings::GetDesign().soundDesign().levelWin);
}

void GameplayPage::OnLevelDie() {
    GameManager::Instance()->GetAudioPlayer().PlaySound(GameSettings::GetDesign().soundDesign().levelDie);
    GameManager::Instance()->GetHapticPlayer().PlayVibration(
        GameSettings::GetDesign().vibrationDesign().levelDie);
    Invoke("ShowLevelDiePopup", GameSettings::GetDesign().gameplay.showLevelDieDelay);
}

void GameplayPage::ShowLevelDiePopup() {
    UIManager::Instance()->LevelDiePopup().Open();
}

void GameplayPage::OnSettingsButton() {
    UIManager::Instance()->SettingsPopup().Open();
}

void GameplayPage::OnSkipButton() {
    // Skipping stores the next level before leaving, so a saved 4 becomes 5, and sends no win
    // event from here.
    SavedData::Instance().SetCurrentLevel(SavedData::Instance().GetCurrentLevel() + 1);
    GameManager::Instance()->LoadLandingScreen();
}

void GameplayPage::ResetProgress() {
    SavedData::Instance().SetCurrentLevel(0);
    // The first level's template may not be cached: ask for it, as the typed
    // level does, so the start never waits on a load nobody requested.
    LevelEvents::Instance().SendOnLoadLevel();
    // RestartButton sends true to replay the same level; this fresh start from level 0 sends
    // false.
    LevelEvents::Instance().SendOnStartLevel(false);
    UIManager::Instance()->GameplayPage().Open();
}

} // namespace game
