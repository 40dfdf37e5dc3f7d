#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

#include <map>
#include <string>

namespace engine {
class GameObject;
}

namespace game {

// The sound service the screens call; this game makes no sound.
class AudioPlayer : public engine::Component {
public:
    void PlaySound(const std::string& /*_sound*/) {}
    void SetMusicMute(bool /*_mute*/) {}
    void SetAudioOn(bool /*_isOn*/) {}
    void OnLevelWin() {}
    void OnLevelDie() {}
    // The pooled sound source of a sound template, made on first request.
    engine::GameObject* GetSound(const std::string& _sound);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::map<std::string, engine::Ref<engine::GameObject>> soundsPool;
};

} // namespace game
