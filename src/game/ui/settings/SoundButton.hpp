#pragma once

#include "engine/core/Component.hpp"

namespace game {

// A switch of the settings popup whose looks mirror a saved flag.
class SwitchButton : public engine::Component {
public:
    engine::Ref<engine::GameObject> onLook;
    engine::Ref<engine::GameObject> offLook;

    void SetToggles();
    void OnButton();

protected:
    void Awake() override { SetToggles(); }
    virtual bool IsOn() const = 0;
    virtual void Switch(bool _on) = 0; // the member's extra step, then the saved flag
};

// The sound switch: "SoundOn".
class SoundButton : public SwitchButton {
protected:
    bool IsOn() const override;
    void Switch(bool _on) override;
};

// The vibration switch: "HapticOn"; the haptic player reads it at every vibration.
class HapticButton : public SwitchButton {
protected:
    bool IsOn() const override;
    void Switch(bool _on) override;
};

} // namespace game
