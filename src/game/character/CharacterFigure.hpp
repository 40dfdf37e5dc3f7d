#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

#include <array>

namespace engine {
class Animator;
class GameObject;
} // namespace engine

namespace game {

class Cell;
class Character;

// Poses a character's low-poly figure from its animator's state each frame:
// breathing, swaying or looking about when idle (by the "Idle" variant), a
// bobbing, leaning run with swinging limbs, a hop with raised arms for a jump,
// arms up in a fall, a topple when it dies; a cheer when the level is won and
// a slump when it is lost; arms up while its cell is in the chain being drawn. Only the look moves: the
// character's own object, which the game moves and turns, is left alone.
class CharacterFigure : public engine::Component {
public:
    // The parts it moves; the template sets them. Limbs turn about their
    // object's origin (hip or shoulder); both looks have their own.
    engine::Ref<engine::GameObject> rig;
    struct Limbs {
        engine::Ref<engine::GameObject> leftLeg;
        engine::Ref<engine::GameObject> rightLeg;
        engine::Ref<engine::GameObject> leftArm;
        engine::Ref<engine::GameObject> rightArm;
    };
    std::array<Limbs, 2> looks; // normal, hidden

protected:
    void Start() override;
    void LateUpdate() override;

private:
    bool IsSelected() const;

    engine::Ref<engine::Animator> animator;
    engine::Ref<Character> character;
    engine::Ref<Cell> cell; // the one it stands on until freed
    float clock = 0.0f;     // seconds of game time, offset per figure
};

} // namespace game
