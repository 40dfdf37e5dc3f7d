#pragma once

#include "engine/core/Component.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Label.hpp"

namespace game {

class MenuPopup;

// Shown whenever a level is to be played with no life left: a full refill
// for coins, lives for free through the reward button, then the level.
class OutOfLivesPopup : public engine::Component {
public:
    engine::Ref<engine::Label> heartsTimer;
    engine::Ref<engine::Label> heartsCount; // a text of the template the popup never writes
    engine::Ref<engine::Label> refillCost;
    engine::Ref<engine::Button> coinsButton;
    engine::Ref<engine::Button> rvButton;
    MenuPopup* menuPopup = nullptr;
    bool returnToMainMenu = false;

    void OnClose();
    void Refill();
    void RVButton();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
};

} // namespace game
