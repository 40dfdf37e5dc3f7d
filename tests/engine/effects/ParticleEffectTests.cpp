/*
 * Checks a one-shot particle burst from its first frame to the removal of its object. Creating the
 * component only makes it ready: the first driver step emits the particles, and later steps age,
 * move and fade them in game time. Speeds, angles and lifetimes are random, so the tests check
 * ranges or work out the expected values from a particle's own lifetime. When the last particle
 * dies the object goes too, unless destroyWhenDone is off.
 */
#include "engine/core/HeadlessDriver.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Template.hpp"
#include "engine/effects/ParticleEffect.hpp"

#include <glm/gtc/epsilon.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Size runs from 0.2 to 0 and alpha from 1 to 0, so both shrink with the same factor, one minus
// the share of life used up.
ParticleSettings BreakSettings() {
    ParticleSettings settings;
    settings.count = 8;
    settings.minLifetime = 0.3f;
    settings.maxLifetime = 0.5f;
    settings.minSpeed = 2.0f;
    settings.maxSpeed = 4.0f;
    settings.startSize = 0.2f;
    settings.endSize = 0.0f;
    settings.startColor = Color(1.0f, 0.0f, 0.0f, 1.0f);
    settings.endColor = Color(1.0f, 0.0f, 0.0f, 0.0f);
    settings.direction = glm::vec3(0.0f, 1.0f, 0.0f);
    settings.spreadAngle = 30.0f;
    return settings;
}

const Template kBreakEffect("BreakEffect",
                            [](GameObject& _root) { _root.AddComponent<ParticleEffect>(BreakSettings()); });

} // namespace

TEST(ParticleEffect, ACopyBurstsWhereItIsPlacedAndRemovesItselfWhenTheLastParticleDies) {
    Scene scene;
    HeadlessDriver driver(scene, 0.1f);
    const glm::vec3 where(2.0f, 1.0f, 7.0f);
    // The Ref turns false once the object is gone, while the plain effect reference would dangle,
    // so removal is checked through the Ref.
    Ref<GameObject> copy = scene.Instantiate(kBreakEffect, nullptr, where);
    ParticleEffect& effect = *copy->GetComponent<ParticleEffect>();
    EXPECT_TRUE(effect.IsPlaying());

    driver.StepFrame();
    ASSERT_EQ(effect.GetParticles().size(), 8u);
    for (const Particle& particle : effect.GetParticles()) {
        // In the burst frame the particles are neither moved nor aged, so position and age match
        // exactly.
        EXPECT_EQ(particle.position, where);
        EXPECT_FLOAT_EQ(particle.size, 0.2f);
        EXPECT_FLOAT_EQ(particle.age, 0.0f);
        EXPECT_GE(particle.lifetime, 0.3f);
        EXPECT_LE(particle.lifetime, 0.5f);
        const float speed = glm::length(particle.velocity);
        EXPECT_GE(speed, 2.0f - 1e-4f);
        EXPECT_LE(speed, 4.0f + 1e-4f);
        // The burst points along +y, so the angle off its axis is acos(vy / speed): speed 2 with
        // vy 1.8 gives about 26 degrees. The spread of 30 is measured from the axis, not across
        // the whole cone.
        const float offAxis = glm::degrees(std::acos(particle.velocity.y / speed));
        EXPECT_LE(offAxis, 30.0f + 1e-2f);
    }
    // A copy, because the next step changes the particles in place. No lifetime is under 0.3 s, so
    // none has died by then and the front is still the same particle.
    const Particle first = effect.GetParticles().front();

    driver.StepFrame();
    const Particle& moved = effect.GetParticles().front();
    EXPECT_FLOAT_EQ(moved.age, 0.1f);
    EXPECT_LT(moved.velocity.y, first.velocity.y); // gravity pulls
    // The velocity is changed first and the position then moves by the new velocity.
    EXPECT_TRUE(glm::all(glm::epsilonEqual(moved.position, where + moved.velocity * 0.1f, 1e-5f)));
    // A lifetime of 0.4 s gives 0.25 here, so a size of 0.15 and an alpha of 0.75.
    const float life = 0.1f / moved.lifetime;
    EXPECT_NEAR(moved.size, 0.2f * (1.0f - life), 1e-5f);
    EXPECT_NEAR(moved.color.w, 1.0f - life, 1e-5f);

    // Particles die one by one; the object stays while any is left.
    float longest = 0.0f;
    for (const Particle& particle : effect.GetParticles()) {
        longest = std::max(longest, particle.lifetime);
    }
    // Age is 0 after the first step, so a particle dies in step framesToLive + 1. With a longest
    // life of 0.45 s that is ceil(4.5) = 5: two steps are done, three more bring the age to 0.4,
    // and the next one reaches 0.5 and ends it. Subtracting 1e-4 keeps rounding from lifting a
    // life of exactly 0.3 s to four frames.
    const int framesToLive = static_cast<int>(std::ceil(longest / 0.1f - 1e-4f));
    driver.StepFrames(framesToLive - 2);
    // Stops the test here if the object went early, before the effect reference is used again.
    ASSERT_TRUE(copy);
    EXPECT_FALSE(effect.GetParticles().empty());
    driver.StepFrame();
    EXPECT_FALSE(copy);
}

TEST(ParticleEffect, DrawsFromTheScenesRandomSoASeedRepeatsTheBurst) {
    auto burst = [](std::uint32_t _seed) {
        Scene scene;
        // Seeded before the copy exists, so the burst's draws all come after it. Each call has a
        // scene of its own and shares no random state with another.
        scene.GetRandom().Seed(_seed);
        HeadlessDriver driver(scene, 0.1f);
        GameObject& copy = scene.Instantiate(kBreakEffect, nullptr, glm::vec3(0.0f));
        driver.StepFrame();
        std::vector<glm::vec3> velocities;
        for (const Particle& particle : copy.GetComponent<ParticleEffect>()->GetParticles()) {
            velocities.push_back(particle.velocity);
        }
        return velocities;
    };
    EXPECT_EQ(burst(7), burst(7));
    EXPECT_NE(burst(7), burst(8));
}

TEST(ParticleEffect, RunsInGameTimeAndCanBeKeptAndReplayed) {
    Scene scene;
    HeadlessDriver driver(scene, 0.1f);
    GameObject& object = scene.CreateObject("Sparkle");
    auto& effect = object.AddComponent<ParticleEffect>(BreakSettings());
    // Without this the object would be removed after its burst and the checks and replay below
    // would use a dangling reference.
    effect.destroyWhenDone = false;
    object.GetTransform().SetPosition({0.0f, 3.0f, 0.0f}); // placed after creation, before its burst
    driver.StepFrame();
    ASSERT_EQ(effect.GetParticles().size(), 8u);
    EXPECT_EQ(effect.GetParticles().front().position, glm::vec3(0.0f, 3.0f, 0.0f));

    scene.GetTime().timeScale = 0.0f;
    // Two seconds of unscaled time, four times the longest life, yet no particle may age.
    driver.StepFrames(20);
    EXPECT_FLOAT_EQ(effect.GetParticles().front().age, 0.0f);
    scene.GetTime().timeScale = 1.0f;

    // 0.6 s of game time outlasts the longest life of 0.5 s.
    driver.StepFrames(6);
    EXPECT_TRUE(effect.GetParticles().empty());
    EXPECT_FALSE(effect.IsPlaying());
    EXPECT_FALSE(object.IsDestroyPending());

    effect.Play();
    driver.StepFrame();
    EXPECT_EQ(effect.GetParticles().size(), 8u);
}

TEST(ParticleEffect, AnEmptyOrNegativeBurstRemovesItsObjectAtOnceAndANegativeCountIsReported) {
    for (const int count : {0, -3}) {
        Scene scene;
        HeadlessDriver driver(scene, 0.1f);
        GameObject& object = scene.CreateObject("Nothing");
        ParticleSettings settings;
        settings.count = count;
        object.AddComponent<ParticleEffect>(settings);
        Ref<GameObject> ref(object);
        std::vector<std::string> lines;
        // Keeps the expected error out of the test output; the observer still receives it.
        Log::SetEnabled(false);
        Log::SetObserver([&](std::string_view _line) { lines.emplace_back(_line); });
        driver.StepFrame();
        Log::SetObserver(nullptr);
        Log::SetEnabled(true);
        EXPECT_FALSE(ref) << count;
        if (count < 0) {
            EXPECT_EQ(lines, std::vector<std::string>{
                                 "ParticleEffect on 'Nothing': count -3 is negative; no particles"});
        } else {
            EXPECT_TRUE(lines.empty());
        }
    }
}
