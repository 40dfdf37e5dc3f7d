#pragma once

#include "engine/core/Component.hpp"
#include "engine/render/Color.hpp"

#include <glm/vec3.hpp>

#include <vector>

namespace engine {

struct ParticleSettings {
    int count = 12;           // particles per burst
    float minLifetime = 0.4f; // seconds
    float maxLifetime = 0.8f;
    float minSpeed = 1.0f; // world units per second
    float maxSpeed = 3.0f;
    float startSize = 0.15f; // world units, across
    float endSize = 0.15f;   // at the end of a particle's life
    Color startColor{1.0f};
    Color endColor{1.0f};
    glm::vec3 gravity{0.0f, -9.81f, 0.0f}; // world units per second squared
    glm::vec3 direction{0.0f, 1.0f, 0.0f}; // centre of the spray
    float spreadAngle = 180.0f;            // degrees off the direction; 180 sprays every way
};

// One live particle, in world space.
struct Particle {
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    float size = 0.0f;
    Color color{1.0f};
    float age = 0.0f;      // seconds since its burst
    float lifetime = 0.0f; // it dies when its age reaches this
};

// A burst of particles: one plays when the effect is created (so a copy of an
// effect template plays where it is placed), from its object's world position
// in that frame's Animate phase. Particles move in world space in game time,
// under gravity, and size and colour run from start to end over each one's
// life; speeds, lifetimes and directions come from the scene's Random. When
// the last particle of a burst dies, the effect destroys its own object unless
// told not to.
class ParticleEffect : public Component {
public:
    ParticleEffect() = default;
    explicit ParticleEffect(const ParticleSettings& _settings) : settings(_settings) {}

    ParticleSettings settings;
    bool destroyWhenDone = true;

    // A fresh burst in the next Animate phase; live particles are dropped then.
    void Play() { isBurstPending = true; }
    bool IsPlaying() const { return isBurstPending || !particles.empty(); }
    const std::vector<Particle>& GetParticles() const { return particles; }

    // One simulation step; the effect system calls it every frame.
    void Advance(float _deltaTime);

protected:
    void Awake() override;

private:
    void Emit();

    std::vector<Particle> particles;
    bool isBurstPending = false;
    bool hasPlayed = false;
};

} // namespace engine
