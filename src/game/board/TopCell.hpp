#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/tween/Tween.hpp"

#include <glm/vec4.hpp>

namespace engine {
class MeshRenderer;
}

namespace game {

class TopBoard;

// One slot of the top board; flashes a warning colour when the formation is
// one row from the deadline.
class TopCell : public engine::Component {
public:
    engine::Ref<engine::MeshRenderer> visual;
    engine::Ref<TopBoard> board;   // found among the parents when the cell starts
    int column = 0;
    int row = 0;
    glm::vec4 originalColor{1.0f};

    void SetGridPosition(int _column, int _row);
    TopCell* UpCell() const;
    TopCell* DownCell() const;
    bool IsEmpty() const;
    bool IsWarning() const { return warningTween.IsActive(); }

    void PlayWarning();
    void StopWarning();
    void OnLevelWin() { StopWarning(); }
    void OnLevelDie() { StopWarning(); }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Tween warningTween;
};

} // namespace game
