/*
 * Keeps the button at zero scale until a delayed call grows it. Enabling subscribes to both level
 * endings and schedules that call; an ending or a disable cancels it, and disabling also drops the
 * subscriptions.
 */
#include "game/ui/gameplay/SkipButton.hpp"

#include "engine/core/Scene.hpp"
#include "engine/tween/TweenManager.hpp"
#include "game/core/GameSettings.hpp"
#include "game/levels/LevelEvents.hpp"

namespace game {

void SkipButton::Awake() {
    RegisterMethod("ShowButton", [this] { ShowButton(); });
}

void SkipButton::OnEnable() {
    LevelEvents::Instance().onLevelWin.Subscribe(*this, &SkipButton::OnLevelWinDie);
    LevelEvents::Instance().onLevelDie.Subscribe(*this, &SkipButton::OnLevelWinDie);
    subscribed = true;
    GetTransform().SetLocalScale(glm::vec3(0.0f, 0.0f, 1.0f));
    // A delay of 0 counts as set and asks for no wait; the default of -1 falls through to the
    // design's value.
    Invoke("ShowButton", showDelay >= 0.0f ? showDelay : GameSettings::GetDesign().skipButtonShowDelay);
}

void SkipButton::OnDisable() {
    // Without this a call still pending could grow the button after it was disabled.
    CancelInvoke();
    if (subscribed) {
        LevelEvents::Instance().onLevelWin.Unsubscribe(*this, &SkipButton::OnLevelWinDie);
        LevelEvents::Instance().onLevelDie.Unsubscribe(*this, &SkipButton::OnLevelWinDie);
        subscribed = false;
    }
}

void SkipButton::ShowButton() {
    // Stops the earlier growth first, so two tweens never set the scale against each other.
    showAnim.Kill();
    showAnim = engine::TweenManager::Of(GetScene())
                   .Scale(GetGameObject(), glm::vec3(1.0f), showTime)
                   .SetEase(engine::Ease::InOutBack);
}

void SkipButton::OnLevelWinDie() {
    CancelInvoke();
}

} // namespace game
