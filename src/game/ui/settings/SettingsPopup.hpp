#pragma once

#include "engine/core/Component.hpp"

namespace game {

class MenuPopup;

// Sound and vibration switches, the pause, and (over the gameplay page only)
// the way home, which costs a life through the heart warning.
class SettingsPopup : public engine::Component {
public:
    engine::Ref<engine::GameObject> returnHomeButton;
    MenuPopup* menuPopup = nullptr;

    void ClosePopup();
    void StopGameplay();
    void ReturnHome();

protected:
    void Start() override;
    void OnEnable() override;
};

} // namespace game
