/*
 * Steps single tweens through frames of 1/60 s and checks when they start, which values they write
 * and when they complete. The fixture holds the scene, its driver, its tween manager and one
 * target object; tests add further objects or plain variables where several tweens must not
 * disturb each other. Most expectations come from counting frames: a tween of 0.5 s takes 30
 * steps, and checks one frame before and at the end pin the exact frame. End values are mostly
 * compared exactly, values on the way with a tolerance.
 */
#include "engine/core/HeadlessDriver.hpp"
#include "engine/core/Scene.hpp"
#include "engine/tween/AnimationCurve.hpp"
#include "engine/tween/TweenManager.hpp"

#include <glm/gtc/epsilon.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

using namespace engine;

namespace {

// True only if every component differs by less than the tolerance; it is not a test of the
// distance between the two points.
bool Near(const glm::vec3& _a, const glm::vec3& _b, float _epsilon = 1e-4f) {
    return glm::all(glm::epsilonEqual(_a, _b, _epsilon));
}
bool Near(const glm::vec4& _a, const glm::vec4& _b, float _epsilon = 1e-4f) {
    return glm::all(glm::epsilonEqual(_a, _b, _epsilon));
}

class TweenTest : public ::testing::Test {
protected:
    // The first step is frame 1, so after n steps from a new scene this returns n.
    std::int64_t Frame() const { return scene.GetTime().frameCount; }
    glm::vec3 Position() const { return object.GetTransform().GetPosition(); }

    // Comes before the members below because they are initialised from it in declaration order.
    Scene scene;
    HeadlessDriver driver{scene}; // 1/60 s per frame
    TweenManager& tweens = TweenManager::Of(scene);
    GameObject& object = scene.CreateObject("Target");
};

// Starts a half-second move in the Update of a chosen frame.
struct Mover : Component {
    std::int64_t startFrame = 0;
    std::vector<std::int64_t> completions;
    void Update() override {
        // Equality, not "at least", so the move starts in one frame only and not again in each
        // later one.
        if (GetTime().frameCount == startFrame) {
            // The callback uses this component through its captured pointer. The move belongs to
            // the same object, so it stops when that object is destroyed and the callback cannot
            // outlive the component that way.
            TweenManager::Of(GetScene()).Move(GetGameObject(), {1.0f, 0.0f, 0.0f}, 0.5f).OnComplete([this] {
                completions.push_back(GetTime().frameCount);
            });
        }
    }
};

// Stands in for a camera or a text: plain fields reached through a getter and a setter.
struct Lens : Component {
    float orthographicSize = 10.0f;
    glm::vec4 colour{1.0f};
};

} // namespace

TEST_F(TweenTest, TheManagerIsTheScenesOneTweenService) {
    // Addresses are compared: a second call to Of has to return the same instance, not an equal
    // one.
    EXPECT_EQ(&TweenManager::Of(scene), &tweens);
    EXPECT_EQ(scene.GetService<TweenManager>(), &tweens);
}

TEST_F(TweenTest, AHalfSecondTweenEndsInFrameThirtyAndCompletesOnceAfterItsFinalValue) {
    const glm::vec3 target(4.0f, 0.0f, -2.0f);
    std::vector<std::int64_t> completions;
    glm::vec3 seenAtCompletion(0.0f);
    const Tween move = tweens.Move(object, target, 0.5f).OnComplete([&] {
        completions.push_back(Frame());
        // Recorded inside the callback to prove the order: the final value is written first, and
        // the completion runs after it.
        seenAtCompletion = Position();
    });

    driver.StepFrames(29);
    EXPECT_TRUE(move.IsActive());
    // One frame short, the default ease has covered 1 - (1/30)^2, about 0.9989 of the way, so the
    // position is close to the target but not equal to it.
    EXPECT_NE(Position(), target);
    driver.StepFrame();
    EXPECT_EQ(completions, std::vector<std::int64_t>{30});
    EXPECT_EQ(seenAtCompletion, target);
    EXPECT_FALSE(move.IsActive());
    driver.StepFrames(30);
    EXPECT_EQ(completions.size(), 1u);
}

TEST_F(TweenTest, ATweenStartedDuringAFrameEndsThirtyFramesLater) {
    Mover& mover = object.AddComponent<Mover>();
    // The frame in which Update starts the move adds no time to it: started in frame 5, it takes
    // its 30 frames from 6 to 35.
    mover.startFrame = 5;
    driver.StepFrames(34);
    EXPECT_TRUE(mover.completions.empty());
    driver.StepFrame();
    EXPECT_EQ(mover.completions, std::vector<std::int64_t>{35});
}

TEST_F(TweenTest, TweensStartedFromCallbacksRunFromTheNextFrame) {
    std::vector<std::int64_t> completions;
    // The second move is created while frame 30 is being processed and gets its first time in
    // frame 31. It ends in frame 60, so no frame is lost or counted twice between the two.
    tweens.Move(object, {1.0f, 0.0f, 0.0f}, 0.5f).OnComplete([&] {
        completions.push_back(Frame());
        tweens.Move(object, {2.0f, 0.0f, 0.0f}, 0.5f).OnComplete([&] { completions.push_back(Frame()); });
    });
    driver.StepFrames(31);
    // One frame into the second move, x has already left 1, the value at which the first move
    // ended and the second began.
    EXPECT_GT(Position().x, 1.0f);
    driver.StepFrames(29);
    EXPECT_EQ(completions, (std::vector<std::int64_t>{30, 60}));
    EXPECT_EQ(Position(), glm::vec3(2.0f, 0.0f, 0.0f));
}

TEST_F(TweenTest, AnEaseShapesTheWayButNotTheEnd) {
    // At half time the default ease gives 1 - 0.5^2 = 0.75 and InQuad gives 0.5^2 = 0.25, while
    // Linear and InOutBack are both at 0.5. The empty option leaves the ease unset, which checks
    // the default.
    const struct {
        std::optional<Ease> ease;
        float atHalfTime;
    } cases[] = {{std::nullopt, 0.75f}, {Ease::Linear, 0.5f}, {Ease::InQuad, 0.25f}, {Ease::InOutBack, 0.5f}};
    std::vector<GameObject*> movers;
    for (const auto& item : cases) {
        GameObject& mover = scene.CreateObject("Mover");
        const Tween move = tweens.Move(mover, {1.0f, 0.0f, 0.0f}, 0.5f);
        if (item.ease) {
            move.SetEase(*item.ease);
        }
        movers.push_back(&mover);
    }
    driver.StepFrames(15);
    for (std::size_t index = 0; index < movers.size(); ++index) {
        EXPECT_NEAR(movers[index]->GetTransform().GetPosition().x, cases[index].atHalfTime, 1e-4f) << index;
    }
    driver.StepFrames(15);
    // Whatever the ease, the last frame lands on the target itself, hence the exact comparison.
    for (GameObject* mover : movers) {
        EXPECT_EQ(mover->GetTransform().GetPosition().x, 1.0f);
    }
}

TEST_F(TweenTest, AnEditorCurveEasesATween) {
    // Out and back: the value reaches the target halfway and returns to its start.
    const AnimationCurve thereAndBack(
        {{0.0f, 0.0f, 0.0f, 2.0f}, {0.5f, 1.0f, 2.0f, -2.0f}, {1.0f, 0.0f, -2.0f, 0.0f}});
    // The curve scales the difference between start and target: at 1 the value is 3 + 10 * 1 = 13,
    // and at 0 it is 3 again. A tween with such a curve therefore ends where the curve ends, not
    // on the target.
    float value = 3.0f;
    tweens.To([&] { return value; }, [&](const float& _value) { value = _value; }, 13.0f, 0.5f)
        .SetEase(thereAndBack);
    driver.StepFrames(15);
    EXPECT_NEAR(value, 13.0f, 1e-3f);
    driver.StepFrames(15);
    EXPECT_EQ(value, 3.0f);
}

TEST_F(TweenTest, ADelayedTweenReadsItsStartValueWhenItStarts) {
    int starts = 0;
    // The delay takes 15 frames, so OnStart has to wait until frame 15 and the move runs from
    // there.
    tweens.Move(object, {0.0f, 0.0f, 10.0f}, 0.5f).SetDelay(0.25f).SetEase(Ease::Linear).OnStart([&] {
        ++starts;
    });
    driver.StepFrames(10);
    // Moved during the delay so that the two possible start values differ. Read at the start,
    // halfway is 5 + (10 - 5) / 2 = 7.5; read at creation, it would be 5.
    object.GetTransform().SetPosition({0.0f, 0.0f, 5.0f});
    driver.StepFrames(4);
    EXPECT_EQ(starts, 0);
    driver.StepFrame();
    EXPECT_EQ(starts, 1);
    driver.StepFrames(15);
    EXPECT_NEAR(Position().z, 7.5f, 1e-4f);
}

TEST_F(TweenTest, AKilledTweenLeavesTheValueWhereItStood) {
    bool completed = false;
    const Tween move = tweens.Move(object, {10.0f, 0.0f, 0.0f}, 1.0f).SetEase(Ease::Linear).OnComplete([&] {
        completed = true;
    });
    driver.StepFrames(15);
    const glm::vec3 stood = Position();
    move.Kill();
    EXPECT_FALSE(move.IsActive());
    driver.StepFrames(60);
    EXPECT_EQ(Position(), stood);
    // 15 of 60 frames at a linear pace make a quarter of 10.
    EXPECT_NEAR(stood.x, 2.5f, 1e-4f);
    EXPECT_FALSE(completed);
    move.Kill(Complete::Yes); // an ended tween stays ended
    EXPECT_FALSE(completed);
}

TEST_F(TweenTest, KillingWithCompletionJumpsToTheEndAndCompletesAtOnce) {
    const glm::vec3 target(10.0f, 0.0f, 0.0f);
    std::vector<glm::vec3> seenAtCompletion;
    const Tween move =
        tweens.Move(object, target, 1.0f).OnComplete([&] { seenAtCompletion.push_back(Position()); });
    driver.StepFrames(15);
    // The completion runs inside this call, after the jump to the target; no further step is
    // needed before the checks below.
    move.Kill(Complete::Yes);
    EXPECT_EQ(seenAtCompletion, std::vector<glm::vec3>{target});
    EXPECT_FALSE(move.IsActive());
    driver.StepFrames(60);
    EXPECT_EQ(seenAtCompletion.size(), 1u);
}

TEST_F(TweenTest, NothingMovesWhileTheTimeScaleIsZero) {
    int starts = 0;
    std::vector<std::int64_t> completions;
    // Delay and move together need 15 + 30 = 45 frames of game time, which the steps below deliver
    // as 10, 10, 24 and 1.
    tweens.Move(object, {1.0f, 0.0f, 0.0f}, 0.5f).SetDelay(0.25f).OnStart([&] { ++starts; }).OnComplete([&] {
        completions.push_back(Frame());
    });
    driver.StepFrames(10);
    scene.GetTime().timeScale = 0.0f;
    // Frames keep being counted while the scale is zero, but they bring no game time. 120 of them
    // are far more than the 45 the tween needs, so any time leaking through would show.
    driver.StepFrames(120);
    EXPECT_EQ(starts, 0);

    scene.GetTime().timeScale = 1.0f;
    driver.StepFrames(10); // 20 frames of game time: under way
    EXPECT_EQ(starts, 1);
    const glm::vec3 frozenAt = Position();
    scene.GetTime().timeScale = 0.0f;
    driver.StepFrames(120);
    // The first freeze fell into the delay, this one falls into the move itself; both have to
    // hold.
    EXPECT_EQ(Position(), frozenAt);

    scene.GetTime().timeScale = 1.0f;
    driver.StepFrames(24);
    EXPECT_TRUE(completions.empty());
    driver.StepFrame(); // 45 frames of game time: the delay and the move
    EXPECT_EQ(completions.size(), 1u);
}

TEST_F(TweenTest, ATweenWhoseObjectIsDestroyedStopsSilently) {
    int updates = 0;
    int completions = 0;
    const Tween move =
        tweens.Move(object, {5.0f, 0.0f, 0.0f}, 0.5f).OnUpdate([&] { ++updates; }).OnComplete([&] {
            ++completions;
        });
    driver.StepFrames(10);
    scene.Destroy(object); // takes effect at the end of the next frame
    driver.StepFrame();
    // The object still exists while frame 11 is processed, so the tween updates once more before
    // it is dropped at the end of that frame.
    EXPECT_EQ(updates, 11);
    EXPECT_FALSE(move.IsActive());
    driver.StepFrames(40);
    EXPECT_EQ(updates, 11);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(tweens.GetActiveCount(), 0u);
}

TEST_F(TweenTest, AValueTweenReachesAnyPropertyAndStopsWithTheObjectItIsBoundTo) {
    Lens& camera = object.AddComponent<Lens>();
    Lens& text = scene.CreateObject("Text").AddComponent<Lens>();
    int textWrites = 0;
    float unbound = 0.0f;
    // Passing a component first binds the tween to that component's object. The getter and setter
    // hold references into the component, so the tween must not run them once the object is gone.
    tweens.To(
        camera, [&] { return camera.orthographicSize; },
        [&](const float& _size) { camera.orthographicSize = _size; }, 5.0f, 1.0f);
    // The value type is named because a braced target gives the compiler nothing to deduce it
    // from.
    tweens.To<glm::vec4>(
        text, [&] { return text.colour; },
        [&](const glm::vec4& _colour) {
            ++textWrites;
            text.colour = _colour;
        },
        {1.0f, 0.0f, 0.0f, 0.0f}, 1.0f);
    tweens.To([&] { return unbound; }, [&](const float& _value) { unbound = _value; }, 3.0f, 1.0f);

    driver.StepFrames(30);
    scene.DestroyImmediate(text.GetGameObject()); // its setter must never run again
    // Counted after the object has gone; one more write would go through a dangling reference and
    // raise the count.
    const int writesBefore = textWrites;
    scene.DestroyImmediate(object);
    // Together with the 30 frames before, this fills the full second of the unbound tween, which
    // leaves no tween active.
    driver.StepFrames(30);
    EXPECT_EQ(textWrites, writesBefore);
    EXPECT_EQ(unbound, 3.0f); // bound to nothing, it lives until done
    EXPECT_EQ(tweens.GetActiveCount(), 0u);
}

TEST_F(TweenTest, PingPongReturnsToTheStartEveryCycleUntilKilled) {
    const glm::vec4 start(0.2f, 0.2f, 0.2f, 1.0f);
    const glm::vec4 warning(1.0f, 0.0f, 0.0f, 1.0f);
    glm::vec4 colour = start;
    // A count of -1 repeats without end. Each loop is one way, so a whole cycle there and back
    // takes two loops, or 60 frames.
    const Tween flash = tweens
                            .To(
                                object, [&] { return colour; },
                                [&](const glm::vec4& _colour) { colour = _colour; }, warning, 0.5f)
                            .SetLoops(-1, LoopType::Yoyo)
                            .SetEase(Ease::InOutSine);
    for (int cycle = 0; cycle < 4; ++cycle) {
        driver.StepFrames(30);
        EXPECT_TRUE(Near(colour, warning)) << cycle;
        driver.StepFrames(30);
        EXPECT_TRUE(Near(colour, start)) << cycle;
    }
    EXPECT_TRUE(flash.IsActive());
    // Stops 10 frames into a loop, so the colour stands between its two ends when the tween is
    // killed and a later write would be noticed.
    driver.StepFrames(10);
    flash.Kill();
    const glm::vec4 stood = colour;
    driver.StepFrames(30);
    EXPECT_EQ(colour, stood);
}

TEST_F(TweenTest, AFiniteNumberOfLoopsEndsOnTheLastLoopsEnd) {
    // Under Yoyo the parity of the loop count decides the end: two loops finish back at 0, three
    // at 1. Restart ends at 1 with any count. At frame 31 a yoyo has come back by 1/30 to 29/30,
    // while a restart has just reached 1/30.
    const struct {
        int loops;
        LoopType type;
        std::int64_t endFrame;
        float endValue;
        float afterFirstLoop; // one frame into the second loop
    } cases[] = {
        {2, LoopType::Yoyo, 60, 0.0f, 29.0f / 30.0f},
        {3, LoopType::Yoyo, 90, 1.0f, 29.0f / 30.0f},
        {3, LoopType::Restart, 90, 1.0f, 1.0f / 30.0f},
    };
    std::vector<float> values(std::size(cases), 0.0f);
    std::vector<std::int64_t> ends(std::size(cases), 0);
    for (std::size_t index = 0; index < std::size(cases); ++index) {
        // The index is captured by copy because the loop variable changes and is gone by the time
        // the callbacks run; the vectors outlive the stepping and are captured by reference.
        tweens
            .To([&values, index] { return values[index]; },
                [&values, index](const float& _value) { values[index] = _value; }, 1.0f, 0.5f)
            .SetEase(Ease::Linear)
            .SetLoops(cases[index].loops, cases[index].type)
            .OnComplete([this, &ends, index] { ends[index] = Frame(); });
    }
    driver.StepFrames(31);
    for (std::size_t index = 0; index < std::size(cases); ++index) {
        EXPECT_NEAR(values[index], cases[index].afterFirstLoop, 1e-4f) << index;
    }
    // Brings the total to 101 frames, past the longest case at 90, so that an end coming too late,
    // or a write after the end, would be seen.
    driver.StepFrames(70);
    for (std::size_t index = 0; index < std::size(cases); ++index) {
        EXPECT_EQ(ends[index], cases[index].endFrame) << index;
        EXPECT_EQ(values[index], cases[index].endValue) << index;
    }
}

TEST_F(TweenTest, APunchSwingsAboutTheScaleAndEndsExactlyOnIt) {
    const struct {
        float elasticity;
        bool swingsBelow;
    } cases[] = {{1.0f, true}, {0.0f, false}};
    for (const auto& item : cases) {
        GameObject& entry = scene.CreateObject("Entry");
        // A base other than 1 shows that the punch is added to the scale and does not multiply it:
        // the peak may reach 2 + 0.2 = 2.2, not 2 * 1.2 = 2.4.
        entry.GetTransform().SetLocalScale(glm::vec3(2.0f));
        tweens.PunchScale(entry, glm::vec3(0.2f), 0.2f, 5, item.elasticity);
        float lowest = 2.0f;
        float highest = 2.0f;
        // 12 frames are exactly the 0.2 s of the punch, so the scale has to be back on its base
        // after the last one.
        for (int frame = 0; frame < 12; ++frame) {
            driver.StepFrame();
            lowest = std::min(lowest, entry.GetTransform().GetLocalScale().x);
            highest = std::max(highest, entry.GetTransform().GetLocalScale().x);
        }
        EXPECT_GT(highest, 2.1f);
        EXPECT_LE(highest, 2.2f + 1e-5f);
        // Compares two truth values, so the case without elasticity also fails if the scale does
        // swing below the base.
        EXPECT_EQ(lowest < 1.95f, item.swingsBelow);
        EXPECT_GE(lowest, 1.8f - 1e-5f);
        EXPECT_EQ(entry.GetTransform().GetLocalScale(), glm::vec3(2.0f));
    }
}

TEST_F(TweenTest, AShakeStaysWithinItsStrengthAndEndsExactlyOnItsOrigin) {
    const glm::vec3 origin(0.0f, 10.0f, -10.0f);
    // Runs one whole shake of 30 frames in the given scene and returns the camera's local position
    // after each frame. The scene's random source is seeded before the shake is created, so the
    // track depends on the seed.
    auto shake = [&](Scene& _scene, std::uint32_t _seed) {
        _scene.GetRandom().Seed(_seed);
        GameObject& camera = _scene.CreateObject("Camera");
        camera.GetTransform().SetLocalPosition(origin);
        TweenManager::Of(_scene).ShakePosition(camera, 0.5f, 1.0f, 10, 90.0f);
        // Built on the scene passed in, because the fixture's driver steps only the fixture's
        // scene.
        HeadlessDriver stepper(_scene);
        std::vector<glm::vec3> track;
        for (int frame = 0; frame < 30; ++frame) {
            stepper.StepFrame();
            track.push_back(camera.GetTransform().GetLocalPosition());
        }
        return track;
    };
    const std::vector<glm::vec3> track = shake(scene, 7);
    float farthest = 0.0f;
    for (const glm::vec3& position : track) {
        farthest = std::max(farthest, glm::distance(position, origin));
    }
    // The lower bound guards against a shake that hardly moves, which would pass the upper bound
    // and the return to the origin.
    EXPECT_GT(farthest, 0.5f);
    EXPECT_LE(farthest, 1.0f + 1e-5f);
    EXPECT_EQ(track.back(), origin);

    Scene sameSeed;
    // Exact equality of all 30 positions: the same seed must reproduce the shake, in a fresh scene
    // as well.
    EXPECT_EQ(shake(sameSeed, 7), track);
    Scene otherSeed;
    EXPECT_NE(shake(otherSeed, 8), track);
}

TEST_F(TweenTest, LookAtTurnsTheObjectToFaceThePointKeepingYUp) {
    // The turners stand at the origin, so the expected facing is simply the direction of the
    // point, scaled to length 1.
    const struct {
        glm::vec3 point;
        glm::vec3 facing;
    } cases[] = {
        {{5.0f, 0.0f, 5.0f}, glm::normalize(glm::vec3(1.0f, 0.0f, 1.0f))},
        {{0.0f, 5.0f, 5.0f}, glm::normalize(glm::vec3(0.0f, 1.0f, 1.0f))}, // no axis locked
        {{0.0f, 0.0f, -3.0f}, {0.0f, 0.0f, -1.0f}},
    };
    std::vector<GameObject*> turners;
    for (const auto& item : cases) {
        GameObject& turner = scene.CreateObject("Turner");
        tweens.LookAt(turner, item.point, 0.25f);
        turners.push_back(&turner);
    }
    driver.StepFrames(15);
    for (std::size_t index = 0; index < turners.size(); ++index) {
        const Transform& transform = turners[index]->GetTransform();
        EXPECT_TRUE(Near(transform.Forward(), cases[index].facing)) << index;
        // A level right axis alone would also hold for an object turned upside down, so the up
        // axis is checked as well.
        EXPECT_NEAR(transform.Right().y, 0.0f, 1e-5f) << index; // no roll
        EXPECT_GT(transform.Up().y, 0.0f) << index;
    }
}

TEST_F(TweenTest, TransformTweensEndExactlyOnTheirTargets) {
    GameObject& parent = scene.CreateObject("Parent");
    // The offset makes world and local positions differ: a world target of x = 1 means a local x
    // of -9 under this parent.
    parent.GetTransform().SetPosition({10.0f, 0.0f, 0.0f});
    auto child = [&] { return &scene.CreateObject("Child", &parent); };
    GameObject* moved = child();
    GameObject* movedLocally = child();
    GameObject* scaled = child();
    GameObject* flattened = child();
    tweens.Move(*moved, {1.0f, 2.0f, 3.0f}, 0.5f);
    tweens.MoveLocal(*movedLocally, {1.0f, 2.0f, 3.0f}, 0.5f);
    tweens.Scale(*scaled, 0.5f, 0.5f);
    tweens.Scale(*flattened, {0.9f, 0.9f, 0.0f}, 0.5f);
    driver.StepFrames(30);
    // Compared with a tolerance because the world position is worked out through the parent; the
    // local values below are stored directly and must match exactly.
    EXPECT_TRUE(Near(moved->GetTransform().GetPosition(), {1.0f, 2.0f, 3.0f}));
    EXPECT_EQ(movedLocally->GetTransform().GetLocalPosition(), glm::vec3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(scaled->GetTransform().GetLocalScale(), glm::vec3(0.5f));
    EXPECT_EQ(flattened->GetTransform().GetLocalScale(), glm::vec3(0.9f, 0.9f, 0.0f));
}

TEST_F(TweenTest, CallbacksMayKillTweensAndStartNewOnes) {
    GameObject& other = scene.CreateObject("Other");
    int firstUpdates = 0;
    bool firstCompleted = false;
    // Declared before the tween is made so that the callback can capture the handle. The
    // assignment is done by the time a frame runs the callback.
    Tween first;
    first = tweens.Move(object, {1.0f, 0.0f, 0.0f}, 0.5f)
                .OnUpdate([&] {
                    if (++firstUpdates == 5) {
                        first.Kill();
                    }
                })
                .OnComplete([&] { firstCompleted = true; });

    std::vector<std::int64_t> secondCompletions;
    Tween second;
    second = tweens.Move(other, {0.0f, 0.0f, 8.0f}, 0.5f)
                 .OnUpdate([&] {
                     if (Frame() == 10) {
                         second.Kill(Complete::Yes);
                     }
                 })
                 .OnComplete([&] { secondCompletions.push_back(Frame()); });

    // The fifth update kills the tween from within, so the position noted next has to be its last.
    driver.StepFrames(5);
    const glm::vec3 stood = Position();
    driver.StepFrames(40);
    EXPECT_EQ(firstUpdates, 5);
    EXPECT_FALSE(firstCompleted);
    EXPECT_EQ(Position(), stood);
    // Exactly one entry: completing from inside an update runs the completion in that same frame,
    // and the natural end at frame 30 adds no second one.
    EXPECT_EQ(secondCompletions, std::vector<std::int64_t>{10});
    EXPECT_EQ(other.GetTransform().GetPosition(), glm::vec3(0.0f, 0.0f, 8.0f));
}

TEST(TweenHandle, IsSafeToKeepAfterItsSceneIsGone) {
    Tween kept;
    // A handle that was never given a tween reports inactive and accepts calls without effect.
    EXPECT_FALSE(kept.IsActive());
    kept.Kill(Complete::Yes);
    {
        Scene scene;
        kept = TweenManager::Of(scene).Move(scene.CreateObject("Target"), {1.0f, 0.0f, 0.0f}, 1.0f);
        EXPECT_TRUE(kept.IsActive());
    }
    // The scene and its manager were destroyed with the block, yet the handle can still tell that
    // its tween has ended.
    EXPECT_FALSE(kept.IsActive());
    kept.SetEase(Ease::Linear).OnComplete([] {}).Kill(Complete::Yes);
}
