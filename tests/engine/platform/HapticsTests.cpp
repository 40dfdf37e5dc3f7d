/*
 * Plays presets and hand-made patterns through Haptics and checks what reaches its backend, which
 * patterns are refused and how amplitude is read from breakpoints. Most of the work is seen
 * through a recording backend: Haptics takes ownership of it, while the test keeps a reference
 * that is good only as long as the Haptics object lives. Two further tests drive time, one through
 * a paused scene and one through the SDL backend with no window or controller.
 */
#include "engine/core/HeadlessDriver.hpp"
#include "engine/core/Scene.hpp"
#include "engine/platform/Haptics.hpp"
#include "engine/platform/RecordingHapticsBackend.hpp"
#include "engine/platform/SdlRumbleHapticsBackend.hpp"

#include "support/LogCapture.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace engine;

namespace {

// Kept by hand: a preset added to the enum is not covered by the loops below until it is listed
// here too.
constexpr HapticPreset kAllPresets[] = {
    HapticPreset::Selection,   HapticPreset::Success,     HapticPreset::Warning,
    HapticPreset::Failure,     HapticPreset::LightImpact, HapticPreset::MediumImpact,
    HapticPreset::HeavyImpact, HapticPreset::RigidImpact, HapticPreset::SoftImpact,
};

} // namespace

TEST(Haptics, BackendReceivesPresetsWithTheirPatternsAndPatternsAsGiven) {
    auto recording = std::make_unique<RecordingHapticsBackend>();
    // Taken before the move. Moving the unique_ptr hands over the pointer and leaves the object at
    // its address, so the reference stays valid.
    RecordingHapticsBackend& backend = *recording;
    Haptics haptics(std::move(recording));

    haptics.Play(HapticPreset::Success);
    // Times come first, then amplitudes: a steady 0.2 from 0 to 0.02 seconds.
    const HapticPattern collectPiece{{0.0f, 0.02f}, {0.2f, 0.2f}};
    EXPECT_TRUE(haptics.Play(collectPiece));
    haptics.Play(HapticPreset::Selection);

    ASSERT_EQ(backend.playbacks.size(), 3u);
    EXPECT_EQ(backend.playbacks[0],
              (HapticPlayback{HapticPreset::Success, Haptics::PatternOf(HapticPreset::Success)}));
    EXPECT_EQ(backend.playbacks[1], (HapticPlayback{std::nullopt, collectPiece}));
    EXPECT_EQ(backend.playbacks[2].preset, HapticPreset::Selection);
}

TEST(Haptics, EveryPresetHasANameAndAPlayablePatternOfItsOwn) {
    std::set<std::string> names;
    for (HapticPreset preset : kAllPresets) {
        EXPECT_EQ(Haptics::PatternOf(preset).Validate(), "") << Haptics::NameOf(preset);
        EXPECT_LE(Haptics::PatternOf(preset).Duration(), 0.5f) << Haptics::NameOf(preset);
        names.insert(Haptics::NameOf(preset));
    }
    // The set drops duplicates, so the sizes match only if no two presets share a name.
    EXPECT_EQ(names.size(), std::size(kAllPresets));
    EXPECT_EQ(Haptics::NameOf(HapticPreset::RigidImpact), "RigidImpact");
    // A value outside the enum is named by its number.
    EXPECT_EQ(Haptics::NameOf(static_cast<HapticPreset>(42)), "42");
}

TEST(Haptics, PatternsThatCannotBePlayedAreRefusedWithAnError) {
    auto recording = std::make_unique<RecordingHapticsBackend>();
    RecordingHapticsBackend& backend = *recording;
    Haptics haptics(std::move(recording));
    LogCapture log;

    // Breakpoints are counted from zero in the messages: in 0.0, 0.2, 0.1 it is breakpoint 2 that
    // goes back in time.
    const struct {
        HapticPattern pattern;
        const char* problem;
    } cases[] = {
        {{{0.0f, 0.1f}, {0.5f}}, "2 times but 1 amplitudes"},
        {{{0.0f}, {0.5f}}, "at least two breakpoints"},
        {{{0.0f, -0.1f}, {0.5f, 0.5f}}, "breakpoint 1"},
        {{{0.0f, 0.2f, 0.1f}, {0.5f, 0.5f, 0.5f}}, "breakpoint 2 comes before"},
        {{{0.0f, 0.1f}, {0.5f, 1.5f}}, "amplitude 1.500000 at breakpoint 1 is outside 0..1"},
        {{{0.0f, 0.0f}, {0.5f, 0.5f}}, "lasts no time"},
    };
    for (const auto& bad : cases) {
        // Cleared each round, so the count of one below belongs to this pattern alone.
        log.lines.clear();
        EXPECT_FALSE(haptics.Play(bad.pattern));
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find(bad.problem), std::string::npos) << log.lines[0];
    }
    haptics.Play(static_cast<HapticPreset>(-1));
    EXPECT_TRUE(backend.playbacks.empty());
}

// Halfway to 0.1 s the value is 0.2 + 0.5 * 0.4 = 0.4. At 0.1 s itself the later of the two
// breakpoints counts, giving 1.0. Before the first breakpoint and after the last it is 0.
TEST(HapticPattern, AmplitudeRunsLinearlyBetweenBreakpointsAndStepsWhereTwoShareATime) {
    const HapticPattern pattern{{0.0f, 0.1f, 0.1f, 0.2f}, {0.2f, 0.6f, 1.0f, 0.0f}};
    const struct {
        float seconds;
        float amplitude;
    } samples[] = {{-0.01f, 0.0f}, {0.0f, 0.2f},  {0.05f, 0.4f}, {0.0999f, 0.5996f},
                   {0.1f, 1.0f},   {0.15f, 0.5f}, {0.2f, 0.0f},  {1.0f, 0.0f}};
    for (const auto& sample : samples) {
        EXPECT_NEAR(pattern.AmplitudeAt(sample.seconds), sample.amplitude, 1e-4f) << sample.seconds;
    }
    const HapticPattern held{{0.0f, 0.05f}, {0.3f, 0.3f}};
    EXPECT_FLOAT_EQ(held.AmplitudeAt(0.049f), 0.3f);
    EXPECT_FLOAT_EQ(held.Duration(), 0.05f);
}

TEST(Haptics, AsASceneServiceAdvancesTheBackendByRealTimeAlsoWhilePaused) {
    Scene scene;
    HeadlessDriver driver(scene, 0.25f);
    auto recording = std::make_unique<RecordingHapticsBackend>();
    RecordingHapticsBackend& backend = *recording;
    scene.AddService<Haptics>(std::move(recording));
    // A time scale of zero stops scaled time, so the three frames of 0.25 s add up to 0.75 only if
    // the service is fed unscaled time.
    scene.GetTime().timeScale = 0.0f;
    driver.StepFrames(3);
    EXPECT_FLOAT_EQ(backend.advancedSeconds, 0.75f);
}

TEST(SdlRumbleHapticsBackend, IsHarmlessWithoutAWindowOrAController) {
    LogCapture log;
    {
        // The inner scope ends the backend before the last check, which looks at what remains of
        // SDL afterwards.
        Haptics haptics(std::make_unique<SdlRumbleHapticsBackend>());
        for (HapticPreset preset : kAllPresets) {
            haptics.Play(preset);
            haptics.Advance(0.1f);
        }
        EXPECT_TRUE(haptics.Play(HapticPattern{{0.0f, 0.1f, 0.2f}, {0.0f, 1.0f, 0.0f}}));
        // Twenty frames are about 0.33 s, enough to run past the end of the 0.2 s pattern as well.
        for (int frame = 0; frame < 20; ++frame) {
            haptics.Advance(1.0f / 60.0f);
        }
        EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    }
    EXPECT_EQ(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u); // handed back when the backend goes
}
