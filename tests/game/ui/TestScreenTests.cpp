/*
 * Checks the UI layer itself on a small overlay screen opened above a running level: layout at
 * several screen sizes, a button click, touches let through or blocked by the overlay, and typing
 * into a field. Input is pushed as raw finger and key events, with steps between press and release
 * so that the game sees them in different frames. A step also follows the opening of the screen,
 * before positions are read from it.
 */
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/InputField.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/ToggleLook.hpp"
#include "engine/ui/UiQuery.hpp"
#include "support/GameHarness.hpp"

#include <gtest/gtest.h>

using testing_support::GameHarness;
using testing_support::HarnessSettings;

namespace {

constexpr int kTwoColumnLevel = 4; // TwoRows: columns 0 and 1

// Packs two opposite corners as left, bottom, right, top in screen pixels. Y grows upwards, so a
// panel near the top edge has large y values.
glm::vec4 Bounds(engine::GameObject& _object) {
    glm::vec2 corners[4];
    _object.GetComponent<engine::RectTransform>()->GetScreenCorners(corners);
    return {corners[0].x, corners[0].y, corners[2].x, corners[2].y};
}

} // namespace

TEST(TestScreen, IsLaidOutOnPortraitPhonesAndALandscapeWindow) {
    struct Case {
        int width, height;
        glm::vec4 panel; // 900x560, 80 below the top edge, centred
        glm::vec4 hole;  // x 40..60 % of the screen, y 0..60 %
    };
    // The scale is the smaller of width / 1080 and height / 1920. At 540x960 it is 0.5, so the
    // panel is 450x280 with its top at 960 - 40 = 920. At 1280x720 the height decides: 720 / 1920
    // = 0.375 gives 337.5x210. The hole follows the screen's proportions instead, for example 0.4
    // * 540 = 216 to 0.6 * 540 = 324.
    const Case cases[] = {
        {540, 960, {45, 640, 495, 920}, {216, 0, 324, 576}},
        {1080, 2340, {90, 1700, 990, 2260}, {432, 0, 648, 1404}},
        {1280, 720, {471.25f, 480, 808.75f, 690}, {512, 0, 768, 432}},
    };
    for (const Case& item : cases) {
        HarnessSettings settings;
        settings.screenWidth = item.width;
        settings.screenHeight = item.height;
        auto harness = GameHarness::ForLevel(kTwoColumnLevel, std::move(settings));
        engine::GameObject& screen = harness->Session().OpenOverlayScreen("TestScreen");
        harness->Step();
        const glm::vec4 panel = Bounds(*screen.FindChild("Panel"));
        const glm::vec4 hole = Bounds(*screen.FindChild("Overlay/Hole"));
        for (int axis = 0; axis < 4; ++axis) {
            // The axis in the message tells which edge is off: 0 left, 1 bottom, 2 right, 3 top.
            EXPECT_NEAR(panel[axis], item.panel[axis], 0.05f)
                << item.width << "x" << item.height << " " << axis;
            EXPECT_NEAR(hole[axis], item.hole[axis], 0.05f)
                << item.width << "x" << item.height << " " << axis;
        }
    }
}

TEST(TestScreen, AClickRunsTheButtonsActionAndTheLabelsShowIt) {
    auto harness = GameHarness::ForLevel(kTwoColumnLevel);
    engine::GameObject& screen = harness->Session().OpenOverlayScreen("TestScreen");
    harness->Step();
    engine::ToggleLook& state = *screen.FindChild("Panel/State")->GetComponent<engine::ToggleLook>();
    ASSERT_TRUE(state.IsOn());
    // Taken before the press, so that finger down and finger up use the same point although the
    // button shrinks in between.
    const glm::vec2 button =
        screen.FindChild("Panel/Toggle")->GetComponent<engine::RectTransform>()->GetScreenCentre();
    harness->input->Push(engine::InputEvent::FingerDown(0, button));
    harness->Step(3);
    EXPECT_LT(screen.FindChild("Panel/Toggle")->GetTransform().GetLocalScale().x, 0.95f); // pressed feedback
    harness->input->Push(engine::InputEvent::FingerUp(0, button));
    harness->Step(10);
    EXPECT_FALSE(state.IsOn());
    // An exact comparison: the press animation has to end at full size, not merely close to it.
    EXPECT_EQ(screen.FindChild("Panel/Toggle")->GetTransform().GetLocalScale().x, 1.0f);

    engine::EventSystem& events = engine::EventSystem::Of(harness->Scene());
    const auto labels = engine::UiQuery::VisibleLabels(events);
    std::vector<std::string> texts;
    for (const auto& [path, text] : labels) {
        // rfind with position 0 can match only at the start, so this is a prefix test that leaves
        // out the labels of the level's own page.
        if (path.rfind("OverlayCanvas/", 0) == 0) {
            texts.push_back(path + "=" + text);
        }
    }
    // Comparing whole vectors also checks the order and that no other label of the overlay is
    // visible. Under State there is just the OFF text, and the empty number field shows its hint.
    EXPECT_EQ(texts, (std::vector<std::string>{"OverlayCanvas/TestScreen/Panel/Title=Canvas check",
                                               "OverlayCanvas/TestScreen/Panel/State/Off=OFF",
                                               "OverlayCanvas/TestScreen/Panel/Number/Hint=level",
                                               "OverlayCanvas/TestScreen/Panel/Toggle/Text=Switch"}));
}

TEST(TestScreen, ATouchInTheOverlaysHoleCutsACellAndOneElsewhereReachesNothing) {
    auto harness = GameHarness::ForLevel(kTwoColumnLevel);
    engine::GameObject& screen = harness->Session().OpenOverlayScreen("TestScreen");
    harness->Step();
    // The hole moved over column 0 only.
    engine::RectTransform& hole = *screen.FindChild("Overlay/Hole")->GetComponent<engine::RectTransform>();
    const glm::vec2 left = harness->ScreenPointOf("C0_R0");
    const glm::vec2 right = harness->ScreenPointOf("C1_R0");
    // With both anchors on the lower left corner, the size delta is the plain size and the
    // position counts from that corner.
    hole.SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
    // Dividing by the canvas scale turns screen pixels into canvas units. With columns 100 pixels
    // apart the hole is 80 wide, reaching 40 to either side of column 0 and so staying clear of
    // column 1.
    hole.SetSizeDelta(glm::vec2(std::abs(right.x - left.x) * 0.8f, 4000.0f) /
                      screen.GetTransform().GetLossyScale().x);
    hole.SetAnchoredPosition(left / screen.GetTransform().GetLossyScale().x);
    harness->Step();

    // The blocked drag comes first, while both columns are intact. The same wait of 30 frames is
    // used for the drag that works, which shows it is long enough for a cut to finish.
    harness->Drag({"C1_R0", "C1_R1"});
    harness->Step(30);
    EXPECT_NE(harness->Find("C1_R0"), nullptr);
    EXPECT_NE(harness->Find("C1_R1"), nullptr);

    harness->Drag({"C0_R0", "C0_R1"});
    harness->Step(30);
    EXPECT_EQ(harness->Find("C0_R0"), nullptr);
    EXPECT_EQ(harness->Find("C0_R1"), nullptr);
}

TEST(TestScreen, TypedDigitsReachTheInputField) {
    auto harness = GameHarness::ForLevel(kTwoColumnLevel);
    engine::GameObject& screen = harness->Session().OpenOverlayScreen("TestScreen");
    harness->Step();
    engine::InputField& field = *screen.FindChild("Panel/Number")->GetComponent<engine::InputField>();
    int ended = 0;
    // Counts the ends of editing, so that a second notification for the same edit would be
    // noticed.
    field.onEndEdit.AddListener([&] { ++ended; });
    const glm::vec2 centre =
        screen.FindChild("Panel/Number")->GetComponent<engine::RectTransform>()->GetScreenCentre();
    harness->input->Push(engine::InputEvent::FingerDown(0, centre));
    harness->Step(2);
    harness->input->Push(engine::InputEvent::FingerUp(0, centre));
    harness->Step(2);
    // The hint goes as soon as the field is tapped, before anything has been typed.
    EXPECT_FALSE(screen.FindChild("Panel/Number/Hint")->IsActiveSelf());
    // Return ends the edit and adds no character, so two digits give "42" and one end of editing.
    for (engine::Key key : {engine::Key::Digit4, engine::Key::Digit2, engine::Key::Return}) {
        harness->input->Push(engine::InputEvent::KeyDown(key));
        harness->Step();
        harness->input->Push(engine::InputEvent::KeyUp(key));
        harness->Step();
    }
    EXPECT_EQ(field.GetText(), "42");
    EXPECT_EQ(ended, 1);
    // The label on screen has to match the field's own text.
    EXPECT_EQ(screen.FindChild("Panel/Number/Text")->GetComponent<engine::Label>()->text, "42");
}
