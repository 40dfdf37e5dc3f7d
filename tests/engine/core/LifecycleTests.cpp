/*
 * Pins down when each life-cycle call reaches a component, from its creation to the teardown of
 * the scene. A recording component writes its calls into a journal and can run a hook from some of
 * them, which lets tests add or destroy things in the middle of a phase. Awake and OnEnable come
 * at once when a component is added to an active object, whereas Start waits for a frame. Ordinary
 * destruction is carried out at the end of a frame, and references then test as absent.
 */
#include "engine/core/HeadlessDriver.hpp"
#include "engine/core/Scene.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

// Records every life-cycle call it receives, in order, into a shared journal.
class Recorder : public Component {
public:
    // Holds the journal by reference, so it must outlive the component, including the calls made
    // during teardown.
    explicit Recorder(std::vector<std::string>& _journal, std::string _label = "r")
        : journal(_journal), label(std::move(_label)) {}

    // Hooks receive the component itself, so a lambda need not capture a reference to it.
    std::function<void(Recorder&)> onAwake;
    std::function<void(Recorder&)> onStart;
    std::function<void(Recorder&)> onUpdate;

protected:
    void Awake() override {
        // The note comes before the hook. Calls that the hook causes on other components therefore
        // appear after this one, as when a component is added during Start.
        Note("Awake");
        if (onAwake) {
            onAwake(*this);
        }
    }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override {
        Note("Start");
        if (onStart) {
            onStart(*this);
        }
    }
    void Update() override {
        Note("Update");
        if (onUpdate) {
            onUpdate(*this);
        }
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnApplicationPause(bool _paused) override { Note(_paused ? "Pause" : "Resume"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    // Entries have the form label.Call, for example "a.Awake".
    void Note(const std::string& _call) { journal.push_back(label + "." + _call); }
    std::vector<std::string>& journal;
    std::string label;
};

using Journal = std::vector<std::string>;

class LifecycleTest : public ::testing::Test {
protected:
    Journal journal; // outlives the scene, whose teardown still reports
    Scene scene;
    HeadlessDriver driver{scene};
};

} // namespace

TEST_F(LifecycleTest, CallsArriveInEngineOrder) {
    GameObject& object = scene.CreateObject("A");
    object.AddComponent<Recorder>(journal, "a");
    // Both calls have arrived before a single frame was stepped.
    EXPECT_EQ(journal, (Journal{"a.Awake", "a.OnEnable"}));

    driver.StepFrame();
    EXPECT_EQ(journal, (Journal{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));

    journal.clear();
    // Pause and resume are delivered directly by these calls, not with the next frame.
    scene.SendApplicationPause(true);
    scene.SendApplicationPause(false);
    object.SetActive(false);
    driver.StepFrame();
    // Active again, so OnEnable arrives, but the Destroy that follows keeps the next frame from
    // calling Update. That frame only ends with OnDisable and OnDestroy, and there is no second
    // Start.
    object.SetActive(true);
    scene.Destroy(object);
    driver.StepFrame();
    // An object waiting for its destruction gets no more frames.
    EXPECT_EQ(journal, (Journal{"a.Pause", "a.Resume", "a.OnDisable", "a.OnEnable", "a.OnDisable", "a.OnDestroy"}));
}

TEST_F(LifecycleTest, ComponentAddedDuringStartStartsAfterTheWholeStartPass) {
    GameObject& object = scene.CreateObject("A");
    auto& first = object.AddComponent<Recorder>(journal, "first");
    object.AddComponent<Recorder>(journal, "second");
    // Set after AddComponent, which is early enough because Start waits for the frame.
    first.onStart = [&](Recorder& self) { self.GetGameObject().AddComponent<Recorder>(journal, "added"); };
    journal.clear();

    driver.StepFrame();
    // "added" is subscribed at once (Awake) but starts only after "second" has started.
    EXPECT_EQ(journal, (Journal{"first.Start", "added.Awake", "added.OnEnable", "second.Start", "added.Start",
                                "first.Update", "second.Update", "added.Update", "first.LateUpdate",
                                "second.LateUpdate", "added.LateUpdate"}));
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsNextFrame) {
    GameObject& object = scene.CreateObject("A");
    auto& host = object.AddComponent<Recorder>(journal, "host");
    bool added = false;
    host.onUpdate = [&](Recorder& self) {
        if (!added) {
            added = true;
            self.GetGameObject().AddComponent<Recorder>(journal, "late");
        }
    };
    driver.StepFrame();
    // Drops the first frame's entries, among them the late component's Awake and OnEnable, so that
    // the check covers the second frame alone.
    journal.clear();
    driver.StepFrame();
    // The waiting Start comes before the first Update of the frame, even that of the older host.
    EXPECT_EQ(journal, (Journal{"late.Start", "host.Update", "late.Update", "host.LateUpdate", "late.LateUpdate"}));
}

TEST_F(LifecycleTest, StartWaitsUntilTheObjectIsActive) {
    GameObject& object = scene.CreateObject("A");
    object.SetActive(false);
    object.AddComponent<Recorder>(journal, "a");
    driver.StepFrames(3);
    // Awake does not depend on the object being active; OnEnable and Start do.
    EXPECT_EQ(journal, (Journal{"a.Awake"}));
    object.SetActive(true);
    driver.StepFrame();
    EXPECT_EQ(journal, (Journal{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, DisabledComponentGetsNoUpdateAndPairsEnableCalls) {
    auto& recorder = scene.CreateObject("A").AddComponent<Recorder>(journal, "a");
    driver.StepFrame();
    journal.clear();
    recorder.SetEnabled(false);
    // Already disabled, so the repeated call must not produce a second OnDisable.
    recorder.SetEnabled(false);
    driver.StepFrame();
    // The component is disabled at this point, so deactivating its object adds no OnDisable
    // either. OnEnable comes once, when both the component and the object are on again.
    recorder.GetGameObject().SetActive(false);
    recorder.SetEnabled(true); // object inactive: no OnEnable yet
    recorder.GetGameObject().SetActive(true);
    EXPECT_EQ(journal, (Journal{"a.OnDisable", "a.OnEnable"}));
}

TEST_F(LifecycleTest, DeactivatingAParentDisablesActiveDescendantsOnly) {
    GameObject& parent = scene.CreateObject("P");
    GameObject& child = scene.CreateObject("C", &parent);
    GameObject& hidden = scene.CreateObject("H", &parent);
    hidden.SetActive(false);
    child.AddComponent<Recorder>(journal, "c");
    hidden.AddComponent<Recorder>(journal, "h");
    // Drops the creation calls, so that the rest shows only what toggling the parent causes.
    journal.clear();
    parent.SetActive(false);
    parent.SetActive(true);
    // The hidden child was switched off by itself, so its parent's changes reach it with no calls,
    // and it stays off when the parent returns.
    EXPECT_EQ(journal, (Journal{"c.OnDisable", "c.OnEnable"}));
    EXPECT_FALSE(hidden.IsActiveInHierarchy());
}

TEST_F(LifecycleTest, DestroyedObjectIsFoundUntilTheEndOfTheFrame) {
    GameObject& root = scene.CreateObject("Root");
    GameObject& cell = scene.CreateObject("Cell", &root);
    auto& recorder = cell.AddComponent<Recorder>(journal, "cell");
    Ref<GameObject> cellRef(cell);
    Ref<Recorder> recorderRef(recorder);

    bool seenDuringFrame = false;
    bool seenAtEndOfFrame = false;
    auto& watcher = root.AddComponent<Recorder>(journal, "watcher");
    watcher.onUpdate = [&](Recorder& self) {
        // Runs in the first frame only. In later frames the cell would no longer exist.
        if (self.GetTime().frameCount == 1) {
            self.GetScene().Destroy(cell);
            seenDuringFrame = cellRef && self.GetGameObject().FindChild("Cell") != nullptr &&
                              self.GetComponentInChildren<Recorder>() != nullptr;
            EXPECT_TRUE(cell.IsDestroyPending());
        }
    };
    // Looks at the cell from a routine that resumes at the end of the frame, to show that the
    // reference still holds there, before the destruction is carried out.
    struct EndOfFrameProbe : Component {
        Ref<GameObject> target;
        bool* seen = nullptr;
        Routine Watch() {
            co_await WaitForEndOfFrame{};
            *seen = static_cast<bool>(target);
        }
    };
    auto& probe = root.AddComponent<EndOfFrameProbe>();
    // Both fields are filled before the routine starts, because it reads the target and writes
    // through the pointer.
    probe.target = cellRef;
    probe.seen = &seenAtEndOfFrame;
    probe.StartRoutine(probe.Watch());

    driver.StepFrame();
    EXPECT_TRUE(seenDuringFrame);
    EXPECT_TRUE(seenAtEndOfFrame);
    // From the next frame on the entry still exists in lists but tests absent.
    EXPECT_FALSE(cellRef);
    // The component goes with its object, so a reference to it tests absent as well.
    EXPECT_FALSE(recorderRef);
    EXPECT_EQ(root.FindChild("Cell"), nullptr);
    // A destroyed object does not remove itself from containers. Code that keeps such lists has to
    // test each entry before using it.
    std::vector<Ref<GameObject>> grid{cellRef};
    EXPECT_FALSE(grid.front().IsAlive());
}

TEST_F(LifecycleTest, DestroyImmediateRemovesAtOnceWithEverythingUnder) {
    GameObject& level = scene.CreateObject("Level");
    GameObject& board = scene.CreateObject("Board", &level);
    board.AddComponent<Recorder>(journal, "board");
    Ref<GameObject> boardRef(board);
    scene.Destroy(level);           // an end-of-frame destruction already pending
    scene.DestroyImmediate(level);  // is overtaken by the immediate one
    EXPECT_FALSE(boardRef);
    // OnDisable and OnDestroy appear once each, although destruction was requested twice for the
    // parent.
    EXPECT_EQ(journal, (Journal{"board.Awake", "board.OnEnable", "board.OnDisable", "board.OnDestroy"}));
    driver.StepFrame(); // the stale queue entry is harmless
    EXPECT_TRUE(scene.GetRootObjects().empty());
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesItsObject) {
    GameObject& object = scene.CreateObject("A");
    auto& recorder = object.AddComponent<Recorder>(journal, "a");
    Ref<Recorder> ref(recorder);
    scene.Destroy(recorder);
    // Like an object, a component can still be found until the end of the frame in which it was
    // destroyed.
    EXPECT_EQ(object.GetComponent<Recorder>(), &recorder);
    driver.StepFrame();
    EXPECT_FALSE(ref);
    EXPECT_EQ(object.GetComponent<Recorder>(), nullptr);
    EXPECT_TRUE(Ref<GameObject>(object));
}

TEST_F(LifecycleTest, SingletonDestroyingItsObjectInAwakeNeverStarts) {
    GameObject& object = scene.CreateObject("Duplicate");
    struct Duplicate : Recorder {
        using Recorder::Recorder;
        void Awake() override {
            Recorder::Awake();
            // Destroy only marks the object, so OnEnable still follows this Awake. By the time the
            // frame would call Start the object is pending, and it goes straight to OnDisable and
            // OnDestroy.
            GetScene().Destroy(GetGameObject());
        }
    };
    object.AddComponent<Duplicate>(journal, "dup");
    driver.StepFrame();
    EXPECT_EQ(journal, (Journal{"dup.Awake", "dup.OnEnable", "dup.OnDisable", "dup.OnDestroy"}));
}

TEST_F(LifecycleTest, TemplateCopiesAreCreatedAfterTheWholeCopyIsBuilt) {
    // The builder runs once for each copy, with that copy's root. Components added inside it get
    // their Awake only after it returns, so they can rely on the finished copy.
    Template cellTemplate("Cell", [&](GameObject& root) {
        const std::size_t before = journal.size();
        auto& body = root.AddComponent<Recorder>(journal, "body");
        GameObject& highlight = root.GetScene().CreateObject("Highlight", &root);
        highlight.AddComponent<Recorder>(journal, "highlight");
        // Nothing has been created yet while the copy is being built.
        EXPECT_EQ(journal.size(), before);
        (void)body;
    });
    GameObject& parent = scene.CreateObject("Cells");
    GameObject& copy = scene.Instantiate(cellTemplate, &parent, glm::vec3(2.0f, 0.0f, 3.0f));
    EXPECT_EQ(copy.GetName(), "Cell");
    EXPECT_EQ(copy.GetParent(), &parent);
    // The parent sits at the origin, so the position passed in is also the position read back.
    EXPECT_EQ(copy.GetTransform().GetPosition(), glm::vec3(2.0f, 0.0f, 3.0f));
    // The root's component is woken and enabled before the child's Awake, so the calls go object
    // by object, not phase by phase.
    EXPECT_EQ(journal, (Journal{"body.Awake", "body.OnEnable", "highlight.Awake", "highlight.OnEnable"}));

    // Copies share nothing.
    GameObject& second = scene.Instantiate(cellTemplate, &parent);
    // Each copy built its own child, so the two lookups must give different objects.
    EXPECT_NE(second.FindChild("Highlight"), copy.FindChild("Highlight"));
}

TEST_F(LifecycleTest, InactiveTemplateCopyStaysInactiveUntilActivated) {
    Template popup("Popup", [&](GameObject& root) { root.AddComponent<Recorder>(journal, "popup"); },
                   TemplateState::Inactive);
    GameObject& copy = scene.Instantiate(popup);
    driver.StepFrame();
    EXPECT_FALSE(copy.IsActiveSelf());
    // A copy of an inactive template is woken but not enabled, and stepping a frame does not start
    // it. Activation then brings OnEnable at once and the rest with the next frame.
    EXPECT_EQ(journal, (Journal{"popup.Awake"}));
    copy.SetActive(true);
    driver.StepFrame();
    EXPECT_EQ(journal, (Journal{"popup.Awake", "popup.OnEnable", "popup.Start", "popup.Update", "popup.LateUpdate"}));
}

TEST_F(LifecycleTest, LookupsWalkParentsAndActiveChildrenDepthFirst) {
    struct Marker : Component {
        int id = 0;
    };
    GameObject& root = scene.CreateObject("Root");
    GameObject& a = scene.CreateObject("A", &root);
    GameObject& a1 = scene.CreateObject("A1", &a);
    GameObject& b = scene.CreateObject("B", &root);
    a1.AddComponent<Marker>().id = 1;
    b.AddComponent<Marker>().id = 2;
    root.AddComponent<Marker>().id = 0;

    // The search starts at the object itself, so A1 finds its own marker with id 1. A has none and
    // goes up to the root's id 0.
    EXPECT_EQ(a1.GetComponentInParent<Marker>()->id, 1);
    EXPECT_EQ(a.GetComponentInParent<Marker>()->id, 0);
    EXPECT_EQ(a.GetComponentInChildren<Marker>()->id, 1);
    a.SetActive(false);
    EXPECT_EQ(b.GetComponentInParent<Marker>()->id, 2);
    // With A inactive, its child's marker is left out. The root comes first with id 0, then B with
    // id 2.
    std::vector<Marker*> active = root.GetComponentsInChildren<Marker>();
    ASSERT_EQ(active.size(), 2u);
    EXPECT_EQ(active[1]->id, 2);
    EXPECT_EQ(root.GetComponentsInChildren<Marker>(IncludeInactive::Yes).size(), 3u);
    // A slash walks down one level at a time. Both this and the search by name still find objects
    // that are inactive.
    EXPECT_EQ(root.FindChild("A/A1"), &a1);
    EXPECT_EQ(scene.FindObject("A1"), &a1);
}

TEST_F(LifecycleTest, SceneTeardownDestroysEverything) {
    // Declared outside the block, so it is still there to take the calls made while the scene is
    // destroyed, and can be read afterwards.
    Journal local;
    {
        Scene temporary;
        temporary.CreateObject("A").AddComponent<Recorder>(local, "a");
    }
    // No frame was stepped, so Start is absent, yet OnDisable and OnDestroy still arrive as a
    // pair.
    EXPECT_EQ(local, (Journal{"a.Awake", "a.OnEnable", "a.OnDisable", "a.OnDestroy"}));
}
