#pragma once

#include "engine/core/Component.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/core/DesignTypes.hpp"

#include <functional>

namespace game {

// One flying coin of the level-won popup: bursts out of its parent, then
// flies into the coin icon and is gone.
class LevelWinCoin : public engine::Component {
public:
    engine::Ref<engine::RectTransform> endIcon;

    // _endOffset in the local space of the coin's parent.
    void PlayCoinAnim(const glm::vec3& _endOffset, engine::RectTransform& _endIcon,
                      std::function<void()> _onComplete);

private:
    CoinsInfo coinsInfo() const;
};

} // namespace game
