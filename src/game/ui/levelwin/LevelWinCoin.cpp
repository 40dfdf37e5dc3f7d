/*
 * Animates one reward coin as a single sequence: a random wait, a burst to an offset, a change of
 * parent to the icon, and a flight to the icon's origin. The caller's callback then runs and the
 * coin destroys itself. The steps hold references, since the coin or the icon may vanish in
 * between.
 */
#include "game/ui/levelwin/LevelWinCoin.hpp"

#include "engine/core/Scene.hpp"
#include "engine/tween/TweenManager.hpp"
#include "game/core/GameSettings.hpp"

namespace game {

CoinsInfo LevelWinCoin::coinsInfo() const {
    return GameSettings::GetDesign().coinsInfo;
}

void LevelWinCoin::PlayCoinAnim(const glm::vec3& _endOffset, engine::RectTransform& _endIcon,
                                std::function<void()> _onComplete) {
    endIcon = engine::Ref<engine::RectTransform>(_endIcon);
    const CoinsInfo info = coinsInfo();
    // A separate random wait for each coin spreads out a group that was created in the same loop.
    const float delay = GetScene().GetRandom().Range(0.0f, info.uiCoinsMoveToEndMaxDelay);
    engine::TweenManager& tweens = engine::TweenManager::Of(GetScene());
    engine::GameObject& coin = GetGameObject();
    engine::Ref<engine::GameObject> self(coin);
    engine::Ref<engine::RectTransform> icon = endIcon;
    tweens.CreateSequence()
        .AppendInterval(delay)
        .Append(tweens.MoveLocal(coin, _endOffset, info.uiCoinsSplitAnim.time)
                    .SetEase(info.uiCoinsSplitAnim.curve))
        .AppendCallback([self, icon] {
            engine::GameObject* live = self.Get();
            engine::RectTransform* target = icon.Get();
            if (live != nullptr && target != nullptr) {
                // Under the icon, local zero is the icon's own position, so the next move ends
                // there; KeepWorld avoids a visible jump at the switch. If the icon is gone the
                // coin keeps its parent and flies back to that parent's origin.
                live->SetParent(&target->GetGameObject(), engine::KeepWorld::Yes);
            }
        })
        .Append(tweens.MoveLocal(coin, glm::vec3(0.0f), info.uiCoinsMoveToEndAnim.time)
                    .SetEase(info.uiCoinsMoveToEndAnim.curve))
        .OnComplete([self, onComplete = std::move(_onComplete)] {
            // The callback comes before the coin is destroyed, and an empty function is skipped.
            if (onComplete) {
                onComplete();
            }
            if (engine::GameObject* live = self.Get()) {
                live->GetScene().Destroy(*live);
            }
        });
}

} // namespace game
