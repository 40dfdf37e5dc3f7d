#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"

namespace engine {

// Shows one of two objects by a flag set from code (a switch's on and off looks).
class ToggleLook : public Component {
public:
    Ref<GameObject> onLook;
    Ref<GameObject> offLook;

    bool IsOn() const { return isOn; }
    void SetOn(bool _on);
    void Toggle() { SetOn(!isOn); }

protected:
    void Awake() override { SetOn(isOn); }

private:
    bool isOn = true;
};

} // namespace engine
