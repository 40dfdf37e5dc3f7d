#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace game {

class Board;
class GameplayCamera;

// Beside the level loader on the level root: finds the gameplay camera below
// the root and the board of each new level instance.
class Level : public engine::Component {
public:
    engine::Ref<GameplayCamera> gameplayCamera;
    engine::Ref<Board> board;

    void OnLevelCreated();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};

} // namespace game
