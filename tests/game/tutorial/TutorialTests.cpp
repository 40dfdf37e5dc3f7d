/*
 * Drives level tutorials with scripted touches and the tutorial-closed event, and checks which
 * step objects are in the scene afterwards. A press closes a removable step and the release over
 * the board shows the next one; for a step still on screen, the closed event does both. Steps come
 * from the design, which many tests replace before start-up. World steps stand under the board,
 * while interface steps are made by a creator function that can be installed or cleared. The
 * Tutorial component goes with its last step, so finding none marks the end.
 */
#include "support/GameHarness.hpp"

#include "engine/platform/AssetError.hpp"
#include "engine/platform/PreferencesStore.hpp"
#include "game/board/Board.hpp"
#include "game/board/BoardEvents.hpp"
#include "game/board/Cell.hpp"
#include "game/levels/LevelEvents.hpp"
#include "game/tutorial/Tutorial.hpp"
#include "game/tutorial/TutorialTrace.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace game;
using testing_support::GameHarness;
using testing_support::HarnessSettings;
using testing_support::PatchedAssets;

namespace {

// Test level 0 (displayed 1) is one column of two cells, C0_R0 and C0_R1 (the
// row nearest the exit); the test design gives it two removable world steps.
constexpr const char* kFirstStep = "TutorialDragHand";
constexpr const char* kSecondStep = "TutorialGoalText";

// Replaces the steps of the level-1 tutorial.
PatchedAssets WithFirstLevelSteps(const nlohmann::json& _steps) {
    return PatchedAssets("Settings/Design", [&_steps](nlohmann::json& _design) {
        // The whole list is replaced, so levels other than displayed level 1, which is index 0,
        // have no tutorial in this design.
        _design["tutorialInfoList"] = nlohmann::json::array({{{"level", 1}, {"tutorialPrefabs", _steps}}});
    });
}

// The defaults describe a world step that a tap removes. With _dontRemoveOnTap set, the step waits
// for the closed event.
nlohmann::json Step(const std::string& _template, bool _isUI = false, bool _dontRemoveOnTap = false) {
    return {{"isUI", _isUI}, {"dontRemoveOnTap", _dontRemoveOnTap}, {"tutorialPrefab", _template}};
}

// The settings carry just the path. Callers hold the patched assets in a variable declared before
// the harness, so they outlive the session that reads them.
HarnessSettings On(const PatchedAssets& _assets) {
    HarnessSettings settings;
    settings.assets = _assets.Path();
    return settings;
}

// One finger on the harness's scripted input; each call takes one frame.
struct Finger {
    GameHarness& harness;
    void Down(const std::string& _cell) {
        Push(engine::InputEvent::FingerDown(0, harness.ScreenPointOf(_cell)));
    }
    void MoveTo(glm::vec2 _point) { Push(engine::InputEvent::FingerMove(0, _point)); }
    void Up(const std::string& _cell) { Up(harness.ScreenPointOf(_cell)); }
    void Up(glm::vec2 _point) { Push(engine::InputEvent::FingerUp(0, _point)); }
    void Push(const engine::InputEvent& _event) {
        // The event is queued first and handled by the frame that follows, so a test can check its
        // effect as soon as the call returns.
        harness.input->Push(_event);
        harness.Step();
    }
};

bool Shows(GameHarness& _harness, const std::string& _step) {
    // A step object bears the name of its template and is destroyed on closing, so being found in
    // the scene means being shown.
    return _harness.Find(_step) != nullptr;
}

// Stands in for the screens: makes interface steps as plain objects under the
// interface root and keeps the names it was asked for.
struct InterfaceSteps {
    std::vector<std::string> asked;
    explicit InterfaceSteps(GameHarness& _harness) {
        engine::GameObject* root = _harness.Find("InterfaceRoot");
        // The creator captures this and is tied to the root object. It must be cleared in the
        // destructor, or a later step would write into a list that is gone.
        Tutorial::SetInterfaceStepCreator(*root, [this, root](const std::string& _template) {
            asked.push_back(_template);
            engine::GameObject& step = root->GetScene().CreateObject(_template, root);
            step.SetAsLastSibling();
            return &step;
        });
    }
    ~InterfaceSteps() { Tutorial::ClearInterfaceStepCreator(); }
    InterfaceSteps(const InterfaceSteps&) = delete;
    InterfaceSteps& operator=(const InterfaceSteps&) = delete;
};

// Records, at the moment of each cut, whether a step was already shown.
struct CutWatcher {
    GameHarness& harness;
    std::string step;
    std::vector<bool> shownAtCut;
    CutWatcher(GameHarness& _harness, std::string _step) : harness(_harness), step(std::move(_step)) {
        BoardEvents::Instance().onCut.Subscribe(*this, &CutWatcher::OnCut);
    }
    ~CutWatcher() { BoardEvents::Instance().onCut.Unsubscribe(*this, &CutWatcher::OnCut); }
    CutWatcher(const CutWatcher&) = delete;
    CutWatcher& operator=(const CutWatcher&) = delete;
    // The lookup has to happen inside the event. After the frame the step is there either way, and
    // the order of cut and step could no longer be told.
    void OnCut(const CharacterList& /*_characters*/) { shownAtCut.push_back(Shows(harness, step)); }
};

} // namespace

TEST(Tutorial, ALevelWithoutOneStoresItsEntryAndLaterStartsSkipTheLookup) {
    // Declared outside both sessions so that the second one reads what the first one stored. The
    // inner block ends the first session before the next opens the same directory.
    testing_support::TemporaryDirectory save;
    {
        HarnessSettings settings;
        settings.saveDirectory = save.Path();
        auto harness = GameHarness::ForLevel(1, settings); // displayed level 2: no tutorial
        // The key uses the displayed number, so index 1 is stored as Tutorial_2. The entry records
        // that the level has no tutorial.
        EXPECT_EQ(harness->Session().GetPreferences().GetString("Tutorial_2"), "True");
        EXPECT_EQ(harness->FindComponent<Tutorial>(), nullptr);
        EXPECT_FALSE(harness->Session().GetPreferences().HasKey("Tutorial_1"));
    }
    // A later design gives level 2 a tutorial: the stored entry wins.
    PatchedAssets assets("Settings/Design", [](nlohmann::json& _design) {
        _design["tutorialInfoList"] =
            nlohmann::json::array({{{"level", 2}, {"tutorialPrefabs", {Step(kFirstStep)}}}});
    });
    HarnessSettings settings = On(assets);
    settings.saveDirectory = save.Path();
    auto harness = GameHarness::ForLevel(1, settings);
    EXPECT_FALSE(Shows(*harness, kFirstStep));
    EXPECT_EQ(harness->FindComponent<Tutorial>(), nullptr);
}

TEST(Tutorial, ALevelWithOneStoresNothingAndReplaysFromTheFirstStepOnRestart) {
    auto harness = GameHarness::ForLevel(0);
    Finger finger{*harness};
    ASSERT_TRUE(Shows(*harness, kFirstStep));
    // The step stands under the board.
    EXPECT_NE(harness->Find(kFirstStep)->GetParent()->GetComponent<Board>(), nullptr);
    // One touch moves the tutorial on to its second step, so that the restart has progress to
    // throw away.
    finger.Down("C0_R0");
    finger.Up("C0_R0");
    ASSERT_TRUE(Shows(*harness, kSecondStep));

    LevelEvents::Instance().SendOnStartLevel(true);
    harness->StepUntil([&] { return harness->Find("C0_R0") != nullptr; }, 30);
    // The cells are there now; one more frame lets the tutorial put up its first step.
    harness->Step();
    EXPECT_TRUE(Shows(*harness, kFirstStep));
    EXPECT_FALSE(Shows(*harness, kSecondStep));
    // Even a tutorial left halfway writes no entry, which is why a restart runs it again.
    EXPECT_FALSE(harness->Session().GetPreferences().HasKey("Tutorial_1"));
}

TEST(Tutorial, ATapClosesARemovableStepAfterTheSelectionAndTheReleaseShowsTheNextAfterTheCut) {
    auto harness = GameHarness::ForLevel(0);
    Finger finger{*harness};
    // Watches for the second step, which the release below must show after the cut and not before
    // it.
    CutWatcher watcher(*harness, kSecondStep);

    finger.Down("C0_R1");
    EXPECT_FALSE(Shows(*harness, kFirstStep));
    EXPECT_FALSE(Shows(*harness, kSecondStep)); // not before the release
    // The same tap started the selection.
    EXPECT_TRUE(harness->Find("C0_R1")->FindChild("Highlight")->IsActiveSelf());

    harness->Step(3); // holding changes nothing
    EXPECT_FALSE(Shows(*harness, kSecondStep));

    finger.Up("C0_R1");
    // The comparison also checks the number of cuts: exactly one, with the step not yet shown.
    ASSERT_EQ(watcher.shownAtCut, std::vector<bool>{false}); // the cut came first
    EXPECT_TRUE(Shows(*harness, kSecondStep));

    // The press closes the second step and the release finds no further one, so the tutorial
    // component is removed.
    finger.Down("C0_R0");
    finger.Up("C0_R0");
    EXPECT_FALSE(Shows(*harness, kSecondStep));
    EXPECT_EQ(harness->FindComponent<Tutorial>(), nullptr); // the last step ends it
}

TEST(Tutorial, AStepThatStaysOnTapClosesOnlyThroughTheTutorialClosedEvent) {
    PatchedAssets assets = WithFirstLevelSteps({Step(kFirstStep, false, true), Step(kSecondStep)});
    auto harness = GameHarness::ForLevel(0, On(assets));
    Finger finger{*harness};
    // Two full touches show that neither a press nor a release moves such a step on, not even when
    // repeated.
    for (int touch = 0; touch < 2; ++touch) {
        finger.Down("C0_R0");
        finger.Up("C0_R0");
    }
    EXPECT_TRUE(Shows(*harness, kFirstStep));
    EXPECT_FALSE(Shows(*harness, kSecondStep));

    // The OK button and the powerup button both raise this.
    BoardEvents::Instance().SendOnTutorialUIClosed();
    EXPECT_TRUE(Shows(*harness, kSecondStep)); // at once
    // The next step is there within the call, but the old one is looked for only after a frame, by
    // which time its removal is complete.
    harness->Step();
    EXPECT_FALSE(Shows(*harness, kFirstStep));
    EXPECT_TRUE(Shows(*harness, kSecondStep));
}

TEST(Tutorial, TheClosedEventAfterATapHasClosedTheStepWaitsForTheRelease) {
    auto harness = GameHarness::ForLevel(0);
    Finger finger{*harness};
    finger.Down("C0_R0");
    ASSERT_FALSE(Shows(*harness, kFirstStep));
    // The press has already closed the first step, so the event has nothing left to close and must
    // not bring the next step early. The release still does that.
    BoardEvents::Instance().SendOnTutorialUIClosed();
    harness->Step();
    EXPECT_FALSE(Shows(*harness, kSecondStep));
    finger.Up("C0_R0");
    EXPECT_TRUE(Shows(*harness, kSecondStep));
}

TEST(Tutorial, AReleaseOverTheInterfaceShowsNoNextStep) {
    auto harness = GameHarness::ForLevel(0);
    // The top strip of the screen stands for an interface element.
    harness->Session().GetInput().SetPointerOverInterfaceHook(
        [](glm::vec2 _position) { return _position.y > 1800.0f; });
    Finger finger{*harness};
    finger.Down("C0_R0");
    ASSERT_FALSE(Shows(*harness, kFirstStep));
    finger.MoveTo({540.0f, 1850.0f});
    // The type is spelled out because Up also has an overload that takes a cell name.
    finger.Up(glm::vec2(540.0f, 1850.0f));
    harness->Step(2);
    EXPECT_FALSE(Shows(*harness, kSecondStep));

    // The next step is still owed from the first touch. This press finds no step to close, and its
    // release over the board shows the owed one.
    finger.Down("C0_R0");
    finger.Up("C0_R0");
    EXPECT_TRUE(Shows(*harness, kSecondStep)); // the next release on the board
}

TEST(Tutorial, InterfaceStepsAreMadeByTheScreensAndStayUntilClosed) {
    PatchedAssets assets = WithFirstLevelSteps({Step(kFirstStep), Step("TutorialPowerupStep", true, true)});
    auto harness = GameHarness::ForLevel(0, On(assets));
    // Installed once the level is up, in place of the creator the screens had set. That is early
    // enough, as the interface step comes second.
    InterfaceSteps screens(*harness);
    Finger finger{*harness};
    finger.Down("C0_R0");
    finger.Up("C0_R0");
    // Comparing the whole list shows that the creator was asked once, and not for the world step
    // before it.
    ASSERT_EQ(screens.asked, std::vector<std::string>{"TutorialPowerupStep"});
    engine::GameObject* root = harness->Find("InterfaceRoot");
    ASSERT_TRUE(Shows(*harness, "TutorialPowerupStep"));
    EXPECT_EQ(harness->Find("TutorialPowerupStep")->GetParent(), root);

    // A full touch leaves this step alone because its second flag is set; the closed event then
    // removes it and ends the tutorial.
    finger.Down("C0_R0");
    finger.Up("C0_R0");
    EXPECT_TRUE(Shows(*harness, "TutorialPowerupStep"));
    BoardEvents::Instance().SendOnTutorialUIClosed();
    harness->Step();
    EXPECT_FALSE(Shows(*harness, "TutorialPowerupStep"));
    EXPECT_EQ(harness->FindComponent<Tutorial>(), nullptr);
}

TEST(Tutorial, WithNoStepMakerAnInterfaceStepIsPassedAtTheNextRelease) {
    PatchedAssets assets = WithFirstLevelSteps({Step("TutorialPowerupStep", true, true), Step(kSecondStep)});
    // Built directly and not through ForLevel, which would return with the level up and the first
    // step already made by the screens' creator.
    auto harness = std::make_unique<GameHarness>(On(assets));
    Tutorial::ClearInterfaceStepCreator(); // the screens installed theirs when the scene was made
    harness->StepUntil([&] { return harness->Find("C0_R0") != nullptr; }, 30);
    harness->Step();
    // The tutorial is running although its first step produced no object.
    ASSERT_NE(harness->FindComponent<Tutorial>(), nullptr);
    Finger finger{*harness};
    finger.Down("C0_R0");
    finger.Up("C0_R0");
    // With no object on screen there is nothing to close, so one touch is enough to reach the
    // second step.
    EXPECT_TRUE(Shows(*harness, kSecondStep));
}

TEST(Tutorial, BrokenStepListsAreRefusedAtStartUpNamingFileAndField) {
    struct Case {
        nlohmann::json steps;
        std::string field;
    };
    // The field path points at the faulty part: the list itself when it is empty, or the template
    // of one step, as with index 1 for the second of two. The last case names a real file outside
    // the place where templates belong, and it is refused like a missing one.
    const std::vector<Case> cases{
        {nlohmann::json::array(), "tutorialInfoList[0].tutorialPrefabs"},
        {{Step(kFirstStep), Step("NoSuchStep")}, "tutorialInfoList[0].tutorialPrefabs[1].tutorialPrefab"},
        {{Step("NoSuchScreen", true)}, "tutorialInfoList[0].tutorialPrefabs[0].tutorialPrefab"},
        {{Step("../Settings/Design", true)}, "tutorialInfoList[0].tutorialPrefabs[0].tutorialPrefab"},
    };
    for (const Case& entry : cases) {
        PatchedAssets assets = WithFirstLevelSteps(entry.steps);
        GameHarness harness(On(assets));
        try {
            harness.Step();
            // ADD_FAILURE records the failure and goes on, so the remaining cases still run; FAIL
            // would leave the test.
            ADD_FAILURE() << entry.field << ": start-up must stop";
        } catch (const engine::AssetError& error) {
            EXPECT_EQ(error.Field(), entry.field);
            EXPECT_NE(std::string(error.what()).find("Design.json"), std::string::npos) << error.what();
        }
    }
}

TEST(TutorialTemplates, TheDragTraceRunsOverTheRowNearestTheExit) {
    PatchedAssets assets("Settings/Design", [](nlohmann::json& _design) {
        _design["tutorialInfoList"] =
            nlohmann::json::array({{{"level", 6}, {"tutorialPrefabs", {Step(kFirstStep)}}}});
    });
    auto harness = GameHarness::ForLevel(5, On(assets)); // a board three cells wide
    const TutorialTrace* trace = harness->FindComponent<TutorialTrace>();
    ASSERT_NE(trace, nullptr);
    const Board* board = harness->FindComponent<Board>();
    // Rows are numbered towards the exit, so the nearest one has the highest index.
    const int farRow = static_cast<int>(board->grid.front().size()) - 1;
    std::vector<float> expected;
    for (int column = 0; column < static_cast<int>(board->grid.size()); ++column) {
        // GetCell may give null for a gap in the row. Such a column adds no point, so the trace is
        // compared with existing cells only.
        if (const Cell* cell = board->GetCell(column, farRow)) {
            expected.push_back(cell->GetTransform().GetPosition().x);
        }
    }
    ASSERT_EQ(trace->Points().size(), expected.size());
    for (std::size_t index = 0; index < expected.size(); ++index) {
        EXPECT_FLOAT_EQ(trace->Points()[index].x, expected[index]);
    }
    // The fingertip slides from cell to cell, holds on the last, and starts again.
    const engine::GameObject& finger = *trace->finger;
    const auto fingerX = [&] { return finger.GetTransform().GetPosition().x; };
    const float start = fingerX();
    // The finger may already have moved in the frames since the trace began, hence the tolerance.
    EXPECT_NEAR(start, expected.front(), 0.15f);
    harness->StepSeconds(trace->stepTime);
    EXPECT_NEAR(fingerX(), expected[1], 0.15f);
    // With three cells, this second stepTime brings the finger to the last one, and half the rest
    // passes there. It stands still at that moment, so the position can be compared without the
    // wide tolerance.
    harness->StepSeconds(trace->stepTime + trace->restTime * 0.5f);
    EXPECT_FLOAT_EQ(fingerX(), expected.back());
    // The other half of the rest ends the round, and the finger is back near the first cell.
    harness->StepSeconds(trace->restTime * 0.5f);
    EXPECT_NEAR(fingerX(), expected.front(), 0.15f);
}
