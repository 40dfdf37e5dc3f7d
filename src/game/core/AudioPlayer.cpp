/*
 * Keeps one child object per sound name, made when first asked for, and listens to the level's win
 * and loss events between Awake and OnDestroy.
 */
#include "game/core/AudioPlayer.hpp"

#include "engine/core/Scene.hpp"
#include "engine/core/TemplateLibrary.hpp"
#include "game/core/GamePlatform.hpp"
#include "game/levels/LevelEvents.hpp"

namespace game {

void AudioPlayer::Awake() {
    LevelEvents::Instance().onLevelDie.Subscribe(*this, &AudioPlayer::OnLevelDie);
    LevelEvents::Instance().onLevelWin.Subscribe(*this, &AudioPlayer::OnLevelWin);
}

void AudioPlayer::OnDestroy() {
    LevelEvents::Instance().onLevelDie.Unsubscribe(*this, &AudioPlayer::OnLevelDie);
    LevelEvents::Instance().onLevelWin.Unsubscribe(*this, &AudioPlayer::OnLevelWin);
}

engine::GameObject* AudioPlayer::GetSound(const std::string& _sound) {
    auto found = soundsPool.find(_sound);
    // An entry whose object has been destroyed counts as missing; a new object is made and takes
    // its place.
    if (found != soundsPool.end() && found->second) {
        return found->second.Get();
    }
    const engine::TemplateLibrary* library = GamePlatform::Get().templates;
    const engine::Template* soundTemplate = library ? library->Find(_sound) : nullptr;
    // Without a library or a matching template, a plain object with the sound's name is made, so
    // the caller still gets one.
    engine::GameObject& source = soundTemplate ? GetScene().Instantiate(*soundTemplate, &GetGameObject())
                                               : GetScene().CreateObject(_sound, &GetGameObject());
    soundsPool[_sound] = engine::Ref<engine::GameObject>(source);
    return &source;
}

} // namespace game
