/*
 * Simulates bursts of particles. Awake signs the effect up with the scene's effect system and
 * marks a burst as pending; each Advance then either emits the pending burst or ages and moves the
 * live particles, never both. Once a burst has been emitted and no particles remain, Advance asks
 * the scene to destroy the object if destroyWhenDone is set.
 */
#include "engine/effects/ParticleEffect.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Scene.hpp"
#include "engine/effects/ParticleEffectSystem.hpp"

#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>
#include <string>

namespace engine {

namespace {
// A unit vector within _spreadDegrees of _axis, spread evenly over that cap.
glm::vec3 RandomDirection(Random& _random, const glm::vec3& _axis, float _spreadDegrees) {
    // A zero axis cannot be normalized, so it falls back to straight up.
    const glm::vec3 axis = glm::length(_axis) > 0.0f ? glm::normalize(_axis) : glm::vec3(0.0f, 1.0f, 0.0f);
    const float spread = glm::radians(std::clamp(_spreadDegrees, 0.0f, 180.0f));
    // The area of a cap grows evenly with the cosine, not with the angle, so picking the cosine
    // evenly avoids crowding at the axis. At 180 degrees a random value of 0.5 gives 1 - 0.5 * 2 =
    // 0, which is straight sideways.
    const float cosTheta = 1.0f - _random.Value() * (1.0f - std::cos(spread));
    // Rounding can push the difference slightly below zero, where the square root would be NaN.
    const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
    const float phi = _random.Value() * 2.0f * glm::pi<float>();
    // Picks a helper well away from the axis, so the cross product below cannot shrink to nothing.
    const glm::vec3 helper =
        std::abs(axis.x) < 0.9f ? glm::vec3(1.0f, 0.0f, 0.0f) : glm::vec3(0.0f, 0.0f, 1.0f);
    const glm::vec3 side = glm::normalize(glm::cross(axis, helper));
    const glm::vec3 other = glm::cross(axis, side);
    return axis * cosTheta + (side * std::cos(phi) + other * std::sin(phi)) * sinTheta;
}
} // namespace

void ParticleEffect::Awake() {
    ParticleEffectSystem::Of(GetScene()).Register(*this);
    isBurstPending = true;
}

void ParticleEffect::Emit() {
    particles.clear();
    // Set before the count is checked, so a burst with a zero or negative count also counts as
    // played and Advance can end the effect in the same call.
    hasPlayed = true;
    if (settings.count < 0) {
        Log::Error("ParticleEffect on '" + GetGameObject().GetName() + "': count " +
                   std::to_string(settings.count) + " is negative; no particles");
        return;
    }
    Random& random = GetScene().GetRandom();
    const glm::vec3 origin = GetTransform().GetPosition();
    particles.reserve(static_cast<std::size_t>(settings.count));
    for (int index = 0; index < settings.count; ++index) {
        Particle particle;
        particle.position = origin;
        const float speed = random.Range(settings.minSpeed, settings.maxSpeed);
        particle.velocity = RandomDirection(random, settings.direction, settings.spreadAngle) * speed;
        particle.lifetime = random.Range(settings.minLifetime, settings.maxLifetime);
        particle.size = settings.startSize;
        particle.color = settings.startColor;
        particles.push_back(particle);
    }
}

void ParticleEffect::Advance(float _deltaTime) {
    if (isBurstPending) {
        isBurstPending = false;
        Emit(); // born this frame: they first move in the next
    } else {
        for (Particle& particle : particles) {
            particle.age += _deltaTime;
            // Velocity changes before position, so gravity already acts in this step: from rest,
            // with gravity -10 and a step of 0.1, velocity becomes -1 and the particle moves -0.1.
            particle.velocity += settings.gravity * _deltaTime;
            particle.position += particle.velocity * _deltaTime;
            // A lifetime of zero counts as fully lived, which avoids dividing by it.
            const float life =
                particle.lifetime > 0.0f ? std::min(1.0f, particle.age / particle.lifetime) : 1.0f;
            particle.size = glm::mix(settings.startSize, settings.endSize, life);
            particle.color = glm::mix(settings.startColor, settings.endColor, life);
        }
        std::erase_if(particles,
                      [](const Particle& _particle) { return _particle.age >= _particle.lifetime; });
    }
    if (hasPlayed && particles.empty() && destroyWhenDone) {
        GetScene().Destroy(GetGameObject());
    }
}

} // namespace engine
