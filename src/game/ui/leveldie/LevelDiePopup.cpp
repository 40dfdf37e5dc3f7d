/*
 * Routes the player onward after a loss, closing this popup before another page or popup opens. No
 * life is taken here; the count is only read.
 */
#include "game/ui/leveldie/LevelDiePopup.hpp"

#include "game/core/GameManager.hpp"
#include "game/core/Hearts.hpp"
#include "game/levels/LevelEvents.hpp"
#include "game/ui/core/MenuPage.hpp"
#include "game/ui/core/MenuPopup.hpp"
#include "game/ui/core/UIManager.hpp"

namespace game {

void LevelDiePopup::Start() {
    menuPopup = GetComponent<MenuPopup>();
}

void LevelDiePopup::OnTryAgain() {
    GetComponent<MenuPopup>()->ClosePopup();
    if (GameManager::Instance()->GetHearts().currentHearts >= 1) {
        LevelEvents::Instance().SendOnStartLevel(true);
        UIManager::Instance()->GameplayPage().Open();
        return;
    }
    // The true payload makes the out-of-lives popup open the main page when it is closed.
    UIManager::Instance()->OutOfLivesPopup().Open(true);
}

void LevelDiePopup::OnCloseButton() {
    GetComponent<MenuPopup>()->ClosePopup();
    UIManager::Instance()->MainPage().Open();
}

} // namespace game
