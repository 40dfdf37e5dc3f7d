/*
 * Checks which components a frame calls, and in what order, while objects are switched on and off,
 * moved to other parents or destroyed. Small components write their label and phase into a shared
 * journal, and tests clear it before a frame to see that frame alone. Whether a component is
 * called depends on its own flag and on its whole chain of parents, so several tests change the
 * hierarchy between frames.
 */
#include "engine/core/HeadlessDriver.hpp"
#include "engine/core/Scene.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace {

using Journal = std::vector<std::string>;

// Has Update only.
class Updater : public Component {
public:
    // Keeps a reference to the journal, which must outlive the component.
    Updater(Journal& _journal, std::string _label) : journal(_journal), label(std::move(_label)) {}
    // Optional hook, run after the entry is written, so a callback that destroys its own component
    // still leaves a record of the call.
    std::function<void()> onUpdate;

protected:
    void Update() override {
        journal.push_back(label + ".Update");
        if (onUpdate) {
            onUpdate();
        }
    }

private:
    Journal& journal;
    std::string label;
};

// Has LateUpdate only.
class LateUpdater : public Component {
public:
    LateUpdater(Journal& _journal, std::string _label) : journal(_journal), label(std::move(_label)) {}

protected:
    void LateUpdate() override { journal.push_back(label + ".LateUpdate"); }

private:
    Journal& journal;
    std::string label;
};

// Has both.
class BothUpdater : public Updater {
public:
    // Keeps its own journal reference and label because those of the base class are private.
    BothUpdater(Journal& _journal, std::string _label)
        : Updater(_journal, _label), late(_journal), name(_label) {}

protected:
    void LateUpdate() override { late.push_back(name + ".LateUpdate"); }

private:
    Journal& late;
    std::string name;
};

// Overrides no phase. Placed between the others, it shows that such a component does not disturb
// the order.
class Silent : public Component {};

class FrameLoopTest : public ::testing::Test {
protected:
    // Declared before the scene, so it is destroyed after it and the components' references stay
    // good throughout.
    Journal journal;
    Scene scene;
    HeadlessDriver driver{scene};
};

} // namespace

TEST_F(FrameLoopTest, EachPhaseCallsItsImplementersInStartOrderEveryFrame) {
    GameObject& object = scene.CreateObject("A");
    object.AddComponent<Updater>(journal, "u");
    object.AddComponent<Silent>();
    object.AddComponent<BothUpdater>(journal, "b");
    object.AddComponent<LateUpdater>(journal, "l");
    for (int frame = 0; frame < 3; ++frame) {
        journal.clear();
        driver.StepFrame();
        // Update runs for the whole scene before the first LateUpdate, so "b" appears once in each
        // phase.
        EXPECT_EQ(journal, (Journal{"u.Update", "b.Update", "b.LateUpdate", "l.LateUpdate"}))
            << "frame " << frame;
    }
}

TEST_F(FrameLoopTest, AComponentDisabledAndEnabledAgainKeepsItsPlaceInTheOrder) {
    GameObject& object = scene.CreateObject("A");
    auto& first = object.AddComponent<Updater>(journal, "first");
    object.AddComponent<Updater>(journal, "second");
    driver.StepFrame();
    first.SetEnabled(false);
    journal.clear();
    driver.StepFrame();
    EXPECT_EQ(journal, (Journal{"second.Update"}));
    first.SetEnabled(true);
    journal.clear();
    driver.StepFrame();
    // Enabling again restores the original position; the component is not moved behind "second".
    EXPECT_EQ(journal, (Journal{"first.Update", "second.Update"}));
}

// The call order is killer, victim, self. In frame 2 the killer removes the victim before its
// turn, and self is recorded before it destroys itself. Frame 3 is left with the killer alone.
TEST_F(FrameLoopTest, AComponentDestroyedAtOnceDuringUpdateIsNotCalledAgain) {
    GameObject& host = scene.CreateObject("Host");
    GameObject& victim = scene.CreateObject("Victim");
    auto& killer = host.AddComponent<Updater>(journal, "killer");
    victim.AddComponent<Updater>(journal, "victim");
    auto& self = host.AddComponent<Updater>(journal, "self");
    killer.onUpdate = [&] {
        // Limits the destruction to one frame, since the reference to the victim is of no use
        // afterwards.
        if (scene.GetTime().frameCount == 2) {
            scene.DestroyImmediate(victim);
        }
    };
    self.onUpdate = [&] {
        if (scene.GetTime().frameCount == 2) {
            scene.DestroyImmediate(self);
        }
    };
    driver.StepFrame();
    journal.clear();
    driver.StepFrame();
    EXPECT_EQ(journal, (Journal{"killer.Update", "self.Update"}));
    journal.clear();
    driver.StepFrame();
    EXPECT_EQ(journal, (Journal{"killer.Update"}));
}

TEST_F(FrameLoopTest, ActiveInHierarchyFollowsActivationAndReparenting) {
    GameObject& top = scene.CreateObject("Top");
    GameObject& middle = scene.CreateObject("Middle", &top);
    GameObject& leaf = scene.CreateObject("Leaf", &middle);
    GameObject& other = scene.CreateObject("Other");
    auto& updater = leaf.AddComponent<Updater>(journal, "leaf");

    top.SetActive(false);
    EXPECT_FALSE(leaf.IsActiveInHierarchy());
    EXPECT_FALSE(updater.IsActiveAndEnabled());
    // Switching the middle object off before the top comes back on shows that one inactive
    // ancestor is enough to keep the leaf inactive.
    middle.SetActive(false);
    top.SetActive(true);
    EXPECT_FALSE(leaf.IsActiveInHierarchy()); // middle is still off
    // Moving under an active parent activates the leaf at once, without waiting for a frame.
    leaf.SetParent(&other);
    EXPECT_TRUE(leaf.IsActiveInHierarchy());
    driver.StepFrame();
    EXPECT_EQ(journal, (Journal{"leaf.Update"}));

    leaf.SetParent(&middle);
    EXPECT_FALSE(leaf.IsActiveInHierarchy());
    // A new object takes its state from its ancestors from the start, here through an active leaf
    // under an inactive middle.
    GameObject& created = scene.CreateObject("Created", &leaf);
    EXPECT_FALSE(created.IsActiveInHierarchy());
    middle.SetActive(true);
    EXPECT_TRUE(created.IsActiveInHierarchy());
}

TEST_F(FrameLoopTest, DestroyPendingFollowsTheHierarchyUntilTheFlush) {
    GameObject& doomed = scene.CreateObject("Doomed");
    GameObject& child = scene.CreateObject("Child", &doomed);
    GameObject& rescued = scene.CreateObject("Rescued", &child);
    GameObject& safe = scene.CreateObject("Safe");
    auto& component = rescued.AddComponent<Updater>(journal, "rescued");
    driver.StepFrame();

    scene.Destroy(doomed);
    EXPECT_TRUE(child.IsDestroyPending());
    EXPECT_TRUE(component.IsDestroyPending());
    // Even an object created after the Destroy call counts as pending when it is placed under a
    // doomed parent.
    GameObject& late = scene.CreateObject("Late", &child);
    EXPECT_TRUE(late.IsDestroyPending());

    // Pending is derived from the current parents, not stamped on each descendant. Moving out
    // before the flush therefore saves the object and its component.
    rescued.SetParent(&safe);
    EXPECT_FALSE(rescued.IsDestroyPending());
    Ref<GameObject> rescuedRef(rescued);
    journal.clear();
    driver.StepFrame();
    EXPECT_TRUE(rescuedRef.IsAlive());
    EXPECT_EQ(scene.FindObject("Doomed"), nullptr);
    // Only one entry: the rescued component keeps getting its updates while its former ancestors
    // are gone.
    EXPECT_EQ(journal, (Journal{"rescued.Update"}));
}

TEST_F(FrameLoopTest, AComponentOnAnInactiveObjectStartsInTheFrameAfterItsActivation) {
    GameObject& object = scene.CreateObject("A");
    object.SetActive(false);
    object.AddComponent<Updater>(journal, "a");
    driver.StepFrames(5);
    EXPECT_TRUE(journal.empty());
    GameObject& parent = scene.CreateObject("Parent");
    parent.SetActive(false);
    object.SetParent(&parent);
    // The object itself is now active but its parent is not, so it still must not start. It takes
    // both before the next frame calls it.
    object.SetActive(true);
    driver.StepFrames(2);
    EXPECT_TRUE(journal.empty());
    parent.SetActive(true);
    driver.StepFrame();
    EXPECT_EQ(journal, (Journal{"a.Update"}));
}
