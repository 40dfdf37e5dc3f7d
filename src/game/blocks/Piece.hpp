#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/tween/Tween.hpp"
#include "game/core/DesignTypes.hpp"
#include "game/core/GameTypes.hpp"

namespace engine {
class GameObject;
}

namespace game {

class TopCell;
class TopBoard;

// One coloured block of the top board: its colour and hidden look, its state
// flags, the cell it stands on and its three animations (drop, reveal pop,
// break).
class Piece : public engine::Component {
public:
    MatchType matchingType = MatchType::Default;
    engine::Ref<engine::GameObject> normalVisual;
    engine::Ref<engine::GameObject> hiddenVisual;

    bool IsHidden() const { return isHidden; }
    void SetIsHidden(bool _hidden);
    bool IsDestroying() const { return isDestroying; }
    bool WillBeCollected() const { return willBeCollected; }
    void SetWillBeCollected(bool _value) { willBeCollected = _value; }
    bool IsStable() const { return isStable; }
    TopCell* GetCurrentCell() const;
    CurveAnim moveAnim() const;

    void FlagToBeCollected() { willBeCollected = true; }
    void MoveDown(float _minZ);
    void TryShow();
    void PlayDestroyAnim();

protected:
    void Start() override;

private:
    bool isDestroying = false;
    bool willBeCollected = false;
    bool isStable = true;
    bool isHidden = false;
    engine::Ref<TopCell> currentCell;
    engine::Tween moveTween;
};

} // namespace game
