/*
 * Polls the board's win flag each frame and fires one confetti burst the first time it is set. The
 * board is looked up once in Start; without one there is no burst.
 */
#include "game/core/WinBurst.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "engine/effects/ParticleEffect.hpp"
#include "game/board/TopBoard.hpp"
#include "game/core/SkinTemplates.hpp"

#include <cmath>

namespace game {

void WinBurst::Start() {
    board = engine::Ref<TopBoard>(GetComponentInParent<TopBoard>());
}

void WinBurst::LateUpdate() {
    const TopBoard* topBoard = board.Get();
    if (hasBurst || topBoard == nullptr || !topBoard->willWin) {
        return;
    }
    hasBurst = true;
    // Neighbouring cells in different colours.
    const glm::vec3 position = GetTransform().GetPosition();
    // The absolute value keeps the index from being negative. At x 1, z 2 the sum is 3 + 14 = 17,
    // and 17 % 6 = 5; at x 2 it is 20, which gives 2.
    const int index = static_cast<int>(std::lround(std::fabs(position.x * 3.0f + position.z * 7.0f)));
    // The 6 must match the number of colours, or some cells would burst in grey.
    const glm::vec4 colour = SkinTemplates::ColourOf(static_cast<MatchType>(index % 6));
    engine::ParticleSettings settings;
    settings.count = 10;
    settings.minLifetime = 0.7f;
    settings.maxLifetime = 1.2f;
    settings.minSpeed = 2.5f;
    settings.maxSpeed = 5.0f;
    settings.startSize = 0.3f;
    settings.endSize = 0.14f;
    settings.startColor = colour;
    settings.endColor = glm::vec4(glm::vec3(colour), 0.0f);
    settings.spreadAngle = 35.0f;
    engine::GameObject& burst = GetScene().CreateObject("WinBurst", &GetGameObject());
    burst.GetTransform().SetPosition(position + glm::vec3(0.0f, height, 0.0f));
    burst.AddComponent<engine::ParticleEffect>(settings);
}

} // namespace game
