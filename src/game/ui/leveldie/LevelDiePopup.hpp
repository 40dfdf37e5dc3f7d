#pragma once

#include "engine/core/Component.hpp"

namespace game {

class MenuPopup;

// After a lost level: try again (the loss has paid its life already; with
// none left, the out-of-lives popup) or close to the main page.
class LevelDiePopup : public engine::Component {
public:
    MenuPopup* menuPopup = nullptr;

    void OnTryAgain();
    void OnCloseButton();

protected:
    void Start() override;
};

} // namespace game
