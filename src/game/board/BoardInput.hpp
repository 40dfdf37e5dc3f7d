#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "game/board/BoardEvents.hpp"
#include "game/core/GameTypes.hpp"

#include <glm/vec3.hpp>

#include <optional>

namespace game {

class Board;
class BoardData;
class Cell;
class GameplayCamera;

// Turns the one-finger gesture into a chain of orthogonally adjacent cells
// and, when the finger lifts near the chain, asks for the chain to be cut.
class BoardInput : public engine::Component {
public:
    CellList selectedCells; // the chain in selection order; the same list for the component's life

    void OnTap();
    void OnHold();
    void OnRelease();
    void OnLevelWin();
    void OnLevelDie();
    bool IsInRange() const;
    float checkDistance() const;
    static Direction GetTappedSide(const glm::vec3& _direction);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    std::optional<glm::vec3> FingerPoint() const;
    bool IsWithinOneStep(float _distance) const;

    BoardData* boardData = nullptr;
    Board* loader = nullptr;
    engine::Ref<GameplayCamera> cam;
};

} // namespace game
