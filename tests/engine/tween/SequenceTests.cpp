/*
 * Plays sequences of tweens in a headless scene, a fixed-length frame at a time, and checks what
 * runs in which frame and where the objects end up. The fixture shares one scene, its tween
 * manager, a target object and a journal; callbacks built by Note write into that journal, so
 * order and timing can be compared together. A test builds its sequence, steps the driver by a
 * counted number of frames, then reads the journal, the handles or the transforms. Durations
 * convert at 60 frames a second, so 0.25 s is 15 frames.
 */
#include "engine/core/HeadlessDriver.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Scene.hpp"
#include "engine/tween/TweenManager.hpp"

#include <glm/gtc/epsilon.hpp>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

bool Near(const glm::vec3& _a, const glm::vec3& _b, float _epsilon = 1e-4f) {
    return glm::all(glm::epsilonEqual(_a, _b, _epsilon));
}

class SequenceTest : public ::testing::Test {
protected:
    // Records what happened in which frame: "name@frame".
    std::function<void()> Note(std::string _what) {
        // The name is copied into the closure, but the frame number is read when the callback
        // runs, not when Note is called.
        return [this, _what] { journal.push_back(_what + "@" + std::to_string(scene.GetTime().frameCount)); };
    }

    // Has to stay the first member: driver, tweens and object are initialised from it, in
    // declaration order.
    Scene scene;
    HeadlessDriver driver{scene}; // 1/60 s per frame
    TweenManager& tweens = TweenManager::Of(scene);
    GameObject& object = scene.CreateObject("Target");
    std::vector<std::string> journal;
};

} // namespace

TEST_F(SequenceTest, PlaysAppendedItemsInTurnAndJoinedOnesTogether) {
    GameObject& other = scene.CreateObject("Other");
    // An Append after a Join waits for the longer of the joined items. The interval therefore
    // begins at frame 30, where b ends, not at 15, where a ends; that puts the callback at frame
    // 45 and c from 45 to 60.
    tweens.CreateSequence()
        .Append(
            tweens.Move(object, {1.0f, 0.0f, 0.0f}, 0.25f).OnStart(Note("a.start")).OnComplete(Note("a.end")))
        .Join(tweens.Scale(other, 2.0f, 0.5f).OnStart(Note("b.start")).OnComplete(Note("b.end")))
        .AppendInterval(0.25f)
        .AppendCallback(Note("callback"))
        .Append(
            tweens.Move(object, {2.0f, 0.0f, 0.0f}, 0.25f).OnStart(Note("c.start")).OnComplete(Note("c.end")))
        .InsertCallback(0.2f, Note("inserted"))
        .OnStart(Note("sequence.start"))
        .OnComplete(Note("sequence.end"));
    driver.StepFrames(90);
    // Order within a frame counts too: the sequence starts before its first items, the callback
    // runs before the item appended after it, and the sequence ends after its last item.
    EXPECT_EQ(journal, (std::vector<std::string>{"sequence.start@1", "a.start@1", "b.start@1", "inserted@12",
                                                 "a.end@15", "b.end@30", "callback@45", "c.start@45",
                                                 "c.end@60", "sequence.end@60"}));
    EXPECT_EQ(object.GetTransform().GetPosition(), glm::vec3(2.0f, 0.0f, 0.0f));
    EXPECT_EQ(other.GetTransform().GetLocalScale(), glm::vec3(2.0f));
}

TEST_F(SequenceTest, StartsEachMoveFromWhereTheObjectStandsWhenItsTurnComes) {
    // A coin bursts out of a button, changes parent, then flies to an icon's pivot.
    GameObject& button = scene.CreateObject("Button");
    GameObject& icon = scene.CreateObject("Icon");
    icon.GetTransform().SetPosition({-5.0f, 8.0f, 0.0f});
    GameObject& coin = scene.CreateObject("Coin", &button);
    const glm::vec3 burst(1.0f, 1.0f, 0.0f);
    // In frames: 6 of waiting, 15 of burst, the new parent at 21, then 15 of flight up to 36. The
    // flight has to read its start at 21, because only then does the local position refer to the
    // icon.
    tweens.CreateSequence()
        .AppendInterval(0.1f)
        .Append(tweens.MoveLocal(coin, burst, 0.25f))
        .AppendCallback([&] { coin.SetParent(&icon, KeepWorld::Yes); })
        .Append(tweens.MoveLocal(coin, glm::vec3(0.0f), 0.25f).SetEase(Ease::Linear));
    driver.StepFrames(21); // the burst has ended, the flight just begun
    EXPECT_EQ(coin.GetParent(), &icon);
    // The flight covers about 9.2 units in 15 frames, or 0.61 a frame, so less than 0.5 means that
    // not even one frame of it has been travelled.
    EXPECT_LT(glm::distance(coin.GetTransform().GetPosition(), burst), 0.5f);
    driver.StepFrames(5); // a third of the flight, from where the burst left it
    const glm::vec3 pivot = icon.GetTransform().GetPosition();
    EXPECT_TRUE(Near(coin.GetTransform().GetPosition(), burst + (pivot - burst) / 3.0f, 1e-3f));
    driver.StepFrames(10);
    EXPECT_EQ(coin.GetTransform().GetLocalPosition(), glm::vec3(0.0f));
}

TEST_F(SequenceTest, KillingStopsItsItemsWhereTheyStandOrFinishesThemAll) {
    const struct {
        Complete complete;
        std::vector<std::string> journal;
        float x;
    } cases[] = {
        {Complete::No, {}, 0.5f},
        {Complete::Yes, {"callback", "c.end", "sequence.end"}, 2.0f},
    };
    for (const auto& item : cases) {
        journal.clear();
        object.GetTransform().SetPosition(glm::vec3(0.0f));
        // The kill comes after 15 of the first move's 30 frames, which leaves x at 0.5 unless the
        // rest is completed.
        const Sequence sequence =
            tweens.CreateSequence()
                .Append(tweens.Move(object, {1.0f, 0.0f, 0.0f}, 0.5f).SetEase(Ease::Linear))
                .AppendCallback(Note("callback"))
                .Append(tweens.Move(object, {2.0f, 0.0f, 0.0f}, 0.5f).OnComplete(Note("c.end")));
        sequence.OnComplete(Note("sequence.end"));
        driver.StepFrames(15);
        sequence.Kill(item.complete);
        EXPECT_FALSE(sequence.IsActive());
        driver.StepFrames(60);
        std::vector<std::string> expected; // everything runs at once, in the frame of the kill
        for (const std::string& entry : item.journal) {
            // The frame count runs on from case to case, so the frame of the kill is found by
            // taking off the 60 frames stepped since.
            expected.push_back(entry + "@" + std::to_string(scene.GetTime().frameCount - 60));
        }
        EXPECT_EQ(journal, expected);
        EXPECT_NEAR(object.GetTransform().GetPosition().x, item.x, 1e-4f);
    }
}

TEST_F(SequenceTest, LoopsReplayTheTimelineFromItsStart) {
    const struct {
        LoopType type;
        float xAfterFirstLoop; // one frame into the second loop
        float endX;
        int callbacks;
    } cases[] = {
        {LoopType::Restart, 0.0f, 2.0f, 2},
        {LoopType::Yoyo, 2.0f, 0.0f, 2}, // the callback at the end runs going out and coming back
    };
    for (const auto& item : cases) {
        object.GetTransform().SetPosition(glm::vec3(0.0f));
        int callbacks = 0;
        int completions = 0;
        // A loop lasts 30 frames and x changes by 1/15 a frame. At frame 31 x is thus about 0.067
        // after a restart and 1.933 on the way back, both within the tolerance of 0.1.
        tweens.CreateSequence()
            .Append(tweens.Move(object, {1.0f, 0.0f, 0.0f}, 0.25f).SetEase(Ease::Linear))
            .Append(tweens.Move(object, {2.0f, 0.0f, 0.0f}, 0.25f).SetEase(Ease::Linear))
            .AppendCallback([&] { ++callbacks; })
            .SetLoops(2, item.type)
            .OnComplete([&] { ++completions; });
        driver.StepFrames(31);
        EXPECT_NEAR(object.GetTransform().GetPosition().x, item.xAfterFirstLoop, 0.1f);
        driver.StepFrames(29);
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(object.GetTransform().GetPosition().x, item.endX);
        EXPECT_EQ(callbacks, item.callbacks);
    }
}

TEST_F(SequenceTest, StopsSilentlyOnceTheObjectOfOneOfItsTweensIsGone) {
    GameObject& other = scene.CreateObject("Other");
    const Sequence sequence = tweens.CreateSequence()
                                  .Append(tweens.Move(object, {1.0f, 0.0f, 0.0f}, 0.25f))
                                  .Append(tweens.Move(other, {1.0f, 0.0f, 0.0f}, 0.25f))
                                  .AppendCallback(Note("callback"));
    sequence.OnComplete(Note("sequence.end"));
    driver.StepFrames(5);
    // The move of this object would only begin at frame 15, yet losing it at frame 5 ends the
    // whole sequence at once, without another step.
    scene.DestroyImmediate(other);
    EXPECT_FALSE(sequence.IsActive());
    driver.StepFrames(60);
    EXPECT_TRUE(journal.empty());
}

TEST_F(SequenceTest, TakesOnlyTweensThatHaveNotStartedAndControlsThemItself) {
    std::vector<std::string> logged;
    const bool wasLogging = Log::IsEnabled();
    Log::SetEnabled(false);
    // The observer receives lines even while logging is off. It holds a reference to the local
    // vector, so it is removed again before the test ends.
    Log::SetObserver([&](std::string_view _line) { logged.emplace_back(_line); });
    const Tween running = tweens.Move(object, {1.0f, 0.0f, 0.0f}, 1.0f);
    driver.StepFrame();
    const Tween inner = tweens.Move(object, {0.0f, 5.0f, 0.0f}, 0.5f);
    // The refused tween takes up no time, so inner sits at the start of the sequence and ends 30
    // frames later.
    const Sequence sequence = tweens.CreateSequence().Append(running).Append(inner);
    tweens.CreateSequence().Append(inner); // taken already
    inner.Kill();
    Log::SetObserver({});
    Log::SetEnabled(wasLogging);

    EXPECT_EQ(logged.size(), 3u); // the started tween, the taken tween, the kill
    EXPECT_TRUE(running.IsActive());
    EXPECT_TRUE(inner.IsActive());
    running.Kill();
    driver.StepFrames(30);
    EXPECT_EQ(object.GetTransform().GetPosition().y, 5.0f);
    EXPECT_FALSE(inner.IsActive());
    EXPECT_FALSE(sequence.IsActive());
}
