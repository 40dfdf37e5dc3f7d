/*
 * Turns the OK press into the board's tutorial-closed event.
 */
#include "game/ui/tutorial/UITutorial.hpp"

#include "game/board/BoardEvents.hpp"

namespace game {

void UITutorial::OnOkButton() {
    BoardEvents::Instance().SendOnTutorialUIClosed();
}

} // namespace game
