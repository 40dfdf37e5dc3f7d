#pragma once

#include "engine/core/Component.hpp"

namespace game {

class MenuPopup;

// Leaving a level through the settings costs a life: quit to the main page,
// or (with the retry payload) play the level again.
class HeartWarningPopup : public engine::Component {
public:
    engine::Ref<engine::GameObject> retryButton;
    engine::Ref<engine::GameObject> quitButton;
    MenuPopup* menuPopup = nullptr;
    bool isRetry = false;

    void OnCloseButton();
    void OnRetryButton();
    void OnQuitButton();
    void StopGameplay();

protected:
    void Awake() override;
    void Start() override;
};

} // namespace game
