/*
 * Replays the current level: the button handler adds the click sound, then Restart sends the start
 * event and opens the gameplay page. Calling Restart directly gives the same replay without the
 * sound.
 */
#include "game/ui/gameplay/RestartButton.hpp"

#include "game/core/AudioPlayer.hpp"
#include "game/core/GameManager.hpp"
#include "game/core/GameSettings.hpp"
#include "game/levels/LevelEvents.hpp"
#include "game/ui/core/MenuPage.hpp"
#include "game/ui/core/UIManager.hpp"

namespace game {

void RestartButton::OnRestartButton() {
    GameManager::Instance()->GetAudioPlayer().PlaySound(GameSettings::GetDesign().soundDesign().button);
    Restart();
}

void RestartButton::Restart() {
    LevelEvents::Instance().SendOnStartLevel(true);
    UIManager::Instance()->GameplayPage().Open();
}

} // namespace game
