/*
 * Builds a pose from scratch each frame and writes it to the rig and the limbs. LateUpdate picks
 * one branch from the animator's state name, then from selection, win and loss, and last from the
 * idle variant. Repeating motions run on a clock shifted per figure, while one-off motions run on
 * the time spent in the state.
 */
#include "game/character/CharacterFigure.hpp"

#include "engine/animation/Animator.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "game/board/Board.hpp"
#include "game/board/Cell.hpp"
#include "game/board/TopBoard.hpp"
#include "game/character/Character.hpp"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <string>

namespace game {
namespace {

constexpr float kTau = glm::two_pi<float>();

// The defaults are the rest pose. Each branch sets only what differs, and nothing carries over
// from the frame before.
struct Pose {
    glm::vec3 offset{0.0f};
    glm::vec3 tilt{0.0f}; // degrees about x (forward lean), y, z (sideways)
    glm::vec3 scale{1.0f};
    float legs = 0.0f;  // swing in degrees, left leg forward when positive
    float arms = 0.0f;  // swing, opposite to the legs
    float raise = 0.0f; // arms lifted sideways, degrees
};

glm::quat Euler(const glm::vec3& _degrees) {
    return glm::quat(glm::radians(_degrees));
}

void Turn(const engine::Ref<engine::GameObject>& _limb, const glm::vec3& _degrees) {
    if (engine::GameObject* limb = _limb.Get()) {
        limb->GetTransform().SetLocalRotation(Euler(_degrees));
    }
}

// Fast at first, then slowing: 0.5 gives 0.75. The clamp holds the result at 1 once the time has
// run out.
float EaseOut(float _t) {
    const float t = std::clamp(_t, 0.0f, 1.0f);
    return 1.0f - (1.0f - t) * (1.0f - t);
}

} // namespace

void CharacterFigure::Start() {
    animator = engine::Ref<engine::Animator>(GetComponentInChildren<engine::Animator>());
    character = engine::Ref<Character>(GetComponentInParent<Character>());
    cell = engine::Ref<Cell>(GetComponentInParent<Cell>());
    // Figures side by side should not breathe in step.
    const glm::vec3 position = GetTransform().GetPosition();
    // At x 2 and z 1 the sum is 3.4 + 2.3 = 5.7, so the clock starts at 0.7 s.
    clock = std::fmod(std::fabs(position.x * 1.7f + position.z * 2.3f), 5.0f);
}

// Selection is read from the cell's highlight object; without a cell or a highlight the answer is
// false.
bool CharacterFigure::IsSelected() const {
    const Cell* standing = cell.Get();
    const engine::GameObject* highlight = standing != nullptr ? standing->highlightVisual.Get() : nullptr;
    return highlight != nullptr && highlight->IsActiveSelf();
}

void CharacterFigure::LateUpdate() {
    engine::GameObject* body = rig.Get();
    const engine::Animator* controller = animator.Get();
    if (body == nullptr || controller == nullptr) {
        return;
    }
    clock += GetScene().GetTime().deltaTime;
    const std::string& state = controller->CurrentState();
    const float t = controller->StateTime();
    Pose pose;
    const Character* owner = character.Get();
    const Board* board = owner != nullptr ? owner->board.Get() : nullptr;
    const TopBoard* topBoard = board != nullptr ? board->topBoard.Get() : nullptr;
    const bool won = topBoard != nullptr && topBoard->willWin;
    const bool lost = owner != nullptr && owner->waitingForLevelDie;

    // The four action states come first, so a running or falling figure is not cut short by a
    // cheer or a slump.
    if (state == "Run") {
        const float swing = std::sin(kTau * 2.6f * clock);
        // The absolute value gives two bobs per swing cycle, one for each step: 2.6 cycles make
        // 5.2 bobs a second.
        pose.offset.y = 0.07f * std::fabs(swing);
        pose.tilt.x = 14.0f;
        pose.tilt.z = 3.0f * swing;
        pose.legs = 38.0f * swing;
        pose.arms = 32.0f * swing;
    } else if (state == "Jump") {
        // Half a sine wave over 0.3 s: the peak of 0.35 comes at 0.15 s, and from 0.3 s on the
        // height is back at about zero while the arms stay up.
        const float rise = std::sin(glm::pi<float>() * std::min(t / 0.3f, 1.0f));
        pose.offset.y = 0.35f * rise;
        pose.scale = glm::vec3(0.92f, 1.12f, 0.92f);
        pose.raise = 150.0f;
        pose.legs = 25.0f;
        pose.arms = 0.0f;
    } else if (state == "Fall") {
        pose.scale = glm::vec3(0.9f, 1.15f, 0.9f);
        pose.raise = 165.0f;
        // Through the hole's floor it is out of sight: its seat shows it now.
        if (GetTransform().GetPosition().y < 0.0f) {
            pose.scale = glm::vec3(0.0f);
        }
    } else if (state == "Die") {
        // After 0.2 s the ease gives 0.75, a tilt of 60 degrees; from 0.4 s on the figure lies
        // still at 80.
        const float topple = EaseOut(t / 0.4f);
        pose.tilt.z = 80.0f * topple;
        pose.offset.y = -0.05f * topple;
        pose.raise = 70.0f * topple;
        pose.legs = 20.0f * topple;
    } else if (IsSelected()) {
        pose.offset.y = 0.06f + 0.03f * std::sin(kTau * 3.0f * clock);
        pose.raise = 150.0f;
    } else if (won) {
        // 1.4 cycles with the sign dropped make 2.8 hops a second, the same rate as the arm wave
        // below. The body stretches as it rises.
        const float hop = std::fabs(std::sin(kTau * 1.4f * clock));
        pose.offset.y = 0.22f * hop;
        pose.scale = glm::vec3(1.0f - 0.05f * hop, 1.0f + 0.08f * hop, 1.0f - 0.05f * hop);
        pose.raise = 140.0f + 20.0f * std::sin(kTau * 2.8f * clock);
    } else if (lost) {
        pose.tilt.x = 18.0f;
        pose.scale = glm::vec3(1.04f, 0.9f, 1.04f);
        pose.raise = 8.0f;
    } else {
        // Character::Start sets this variant; any value other than 1 or 2 falls to breathing.
        switch (static_cast<int>(controller->GetFloat("Idle"))) {
        case 1: // sways from foot to foot
            // Here the clock is divided, so 2.2 is a period in seconds, not a rate.
            pose.tilt.z = 6.0f * std::sin(kTau * clock / 2.2f);
            pose.arms = 8.0f * std::sin(kTau * clock / 2.2f);
            break;
        case 2: // looks about
            pose.tilt.y = 28.0f * std::sin(kTau * clock / 3.4f);
            pose.raise = 10.0f + 10.0f * std::sin(kTau * clock / 1.7f);
            break;
        default: { // breathes
            const float breath = std::sin(kTau * clock / 1.6f);
            pose.scale = glm::vec3(1.0f - 0.02f * breath, 1.0f + 0.04f * breath, 1.0f - 0.02f * breath);
            break;
        }
        }
    }

    engine::Transform& transform = body->GetTransform();
    transform.SetLocalPosition(pose.offset);
    transform.SetLocalRotation(Euler(pose.tilt));
    transform.SetLocalScale(pose.scale);
    // Both looks are posed, whichever one is showing, so a switch between them keeps the pose.
    // Arms swing against the leg on their side, and the raise is mirrored by its sign.
    for (const Limbs& limbs : looks) {
        Turn(limbs.leftLeg, {pose.legs, 0.0f, 0.0f});
        Turn(limbs.rightLeg, {-pose.legs, 0.0f, 0.0f});
        Turn(limbs.leftArm, {-pose.arms, 0.0f, -pose.raise});
        Turn(limbs.rightArm, {pose.arms, 0.0f, pose.raise});
    }
}

} // namespace game
