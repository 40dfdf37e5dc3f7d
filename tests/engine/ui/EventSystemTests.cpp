/*
 * Feeds scripted touches and keys to a scene of a few boxes and checks which element is hit and
 * which events reach it. The points are worked out from UiTestScene's default screen of 1080 by
 * 1920, with y growing upwards. The first two tests ask Raycast directly; the others push input
 * that takes effect when the scene is stepped, so they read results after Tap or Step. PointerLog
 * writes into a list owned by the test, and its pointer has to be set before the first touch.
 */
#include "UiTestScene.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/InputField.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/PointerHandlers.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using testing_support::UiTestScene;

namespace {

// Records the pointer events it gets, in order.
class PointerLog : public engine::Component,
                   public engine::PointerDownHandler,
                   public engine::PointerUpHandler,
                   public engine::PointerClickHandler {
public:
    std::vector<std::string>* log = nullptr;
    void OnPointerDown(const engine::PointerEvent&) override {
        log->push_back(GetGameObject().GetName() + " down");
    }
    void OnPointerUp(const engine::PointerEvent&) override {
        log->push_back(GetGameObject().GetName() + " up");
    }
    void OnPointerClick(const engine::PointerEvent&) override {
        log->push_back(GetGameObject().GetName() + " click");
    }
};

// Lets touches through on the left half of the screen.
class LeftHalfHole : public engine::Component, public engine::RaycastFilter {
public:
    // The limit of 540 is half the default width of 1080, so it fits that screen only. A point at
    // exactly 540 counts as the right half and is taken.
    bool IsRaycastLocationValid(const glm::vec2& _point, const engine::Camera*) const override {
        return _point.x >= 540.0f;
    }
};

} // namespace

TEST(EventSystem, TheLastSiblingDrawnIsHitFirstAndNonTargetsLetTouchesThrough) {
    UiTestScene ui;
    ui.Box("Back", nullptr, {0.5f, 0.5f}, {0.0f, 0.0f}, {400.0f, 400.0f});
    ui.Box("Front", nullptr, {0.5f, 0.5f}, {100.0f, 0.0f}, {400.0f, 400.0f});
    // Back covers x 340 to 740 and Front, shifted by 100, covers 440 to 840, so x 600 lies in both
    // and x 400 in Back alone.
    const glm::vec2 both(600.0f, 960.0f);
    const glm::vec2 backOnly(400.0f, 960.0f);
    EXPECT_EQ(ui.events->Raycast(both)->GetName(), "Front");
    EXPECT_EQ(ui.events->Raycast(backOnly)->GetName(), "Back");

    ui.scene.FindObject("Front")->GetComponent<engine::Image>()->raycastTarget = false;
    EXPECT_EQ(ui.events->Raycast(both)->GetName(), "Back");
    // Back's image is still a raycast target; the group alone makes the touch pass, and with Front
    // already out nothing is left to hit.
    ui.scene.FindObject("Back")->AddComponent<engine::CanvasGroup>().blocksRaycasts = false;
    EXPECT_EQ(ui.events->Raycast(both), nullptr);
    ui.scene.FindObject("Back")->SetActive(false);
    EXPECT_EQ(ui.events->Raycast(backOnly), nullptr);
}

TEST(EventSystem, AHitFilterDecidesWhereItsElementTakesTouches) {
    UiTestScene ui;
    ui.Box("Under", nullptr, {0.5f, 0.5f}, {0.0f, 0.0f}, {1080.0f, 1920.0f});
    engine::Image& overlay = ui.Box("Overlay", nullptr, {0.5f, 0.5f}, {0.0f, 0.0f}, {1080.0f, 1920.0f});
    // At x 800 the filter accepts and the overlay, drawn last, wins; at x 200 it refuses and the
    // search goes on to the box below.
    overlay.GetGameObject().AddComponent<LeftHalfHole>();
    EXPECT_EQ(ui.events->Raycast({800.0f, 900.0f})->GetName(), "Overlay");
    EXPECT_EQ(ui.events->Raycast({200.0f, 900.0f})->GetName(), "Under");
}

TEST(EventSystem, AClickNeedsThePressAndTheReleaseOnTheSameElement) {
    UiTestScene ui;
    std::vector<std::string> log;
    for (const char* name : {"Left", "Right"}) {
        engine::Image& box = ui.Box(name, nullptr, {0.5f, 0.5f},
                                    {std::string(name) == "Left" ? -300.0f : 300.0f, 0.0f}, {200.0f, 200.0f});
        // Both boxes write to one list, so the comparisons also show the order of events and that
        // the other box got none.
        box.GetGameObject().AddComponent<PointerLog>().log = &log;
    }
    const glm::vec2 left(240.0f, 960.0f);
    const glm::vec2 right(840.0f, 960.0f);
    ui.Tap(left);
    EXPECT_EQ(log, (std::vector<std::string>{"Left down", "Left up", "Left click"}));

    log.clear();
    ui.touches->Push(engine::InputEvent::FingerDown(0, left));
    ui.Step(2);
    // The finger leaves Left while still down. The release is still reported to Left, where the
    // press began, and Right gets neither an up nor a click.
    ui.touches->Push(engine::InputEvent::FingerMove(0, right));
    ui.Step(2);
    ui.touches->Push(engine::InputEvent::FingerUp(0, right));
    ui.Step(2);
    EXPECT_EQ(log, (std::vector<std::string>{"Left down", "Left up"})); // released elsewhere: no click

    log.clear();
    ui.touches->Push(engine::InputEvent::FingerDown(0, left));
    ui.Step(2);
    ui.touches->Push(engine::InputEvent::FingerCancel(0, left));
    ui.Step(2);
    EXPECT_EQ(log, (std::vector<std::string>{"Left down", "Left up"})); // cancelled: no click
}

TEST(EventSystem, AButtonThatIsNotInteractableReportsPressesButNotClicks) {
    UiTestScene ui;
    engine::Image& image = ui.Box("Play", nullptr, {0.5f, 0.5f}, {0.0f, 0.0f}, {300.0f, 120.0f});
    engine::Button& button = image.GetGameObject().AddComponent<engine::Button>();
    int clicks = 0;
    int presses = 0;
    int releases = 0;
    button.onClick.AddListener([&] { ++clicks; });
    button.onPointerDown.AddListener([&] { ++presses; });
    button.onPointerUp.AddListener([&] { ++releases; });
    const glm::vec2 centre(540.0f, 960.0f);
    ui.Tap(centre);
    EXPECT_EQ(clicks, 1);

    struct Case {
        const char* what;
        bool buttonInteractable;
        bool groupInteractable;
    };
    // Each case switches off one side only, the button itself or a group on its parent canvas, so
    // either one has to be enough to stop the click.
    for (const Case& item : {Case{"button off", false, true}, Case{"group off", true, false}}) {
        button.SetInteractable(item.buttonInteractable);
        ui.scene.FindObject("Canvas")->AddComponent<engine::CanvasGroup>().interactable =
            item.groupInteractable;
        ui.Tap(centre);
        EXPECT_EQ(clicks, 1) << item.what;
        EXPECT_FALSE(button.IsEffectivelyInteractable()) << item.what;
        std::vector<engine::UiNode> nodes;
        ui.canvas->Layout(nodes);
        // Play is the only element under the canvas, so its image is the last node of the layout.
        EXPECT_TRUE(nodes.back().isDisabledLook) << item.what;
        // The group goes at once, or the next round would put a second one on the canvas beside
        // it.
        ui.scene.DestroyImmediate(*ui.scene.FindObject("Canvas")->GetComponent<engine::CanvasGroup>());
    }
    // One tap before the loop and one in each of the two cases make three.
    EXPECT_EQ(presses, 3);
    EXPECT_EQ(releases, 3);
}

TEST(EventSystem, TheInputSystemKnowsWhenAFingerIsOverTheInterface) {
    UiTestScene ui;
    ui.Box("Bar", nullptr, {0.5f, 1.0f}, {0.0f, -100.0f}, {1080.0f, 200.0f});
    engine::InputSystem& input = *ui.scene.GetService<engine::InputSystem>();
    // The bar's centre lies 100 below the top edge and it is 200 high, so it covers y 1720 to
    // 1920: 1850 is on it, 900 is not.
    ui.touches->Push(engine::InputEvent::FingerDown(0, {540.0f, 1850.0f}));
    ui.Step();
    EXPECT_TRUE(input.IsPointerOverInterface(0));
    EXPECT_TRUE(ui.events->IsPointerOverGameObject(0));
    ui.touches->Push(engine::InputEvent::FingerMove(0, {540.0f, 900.0f}));
    ui.Step();
    EXPECT_FALSE(input.IsPointerOverInterface(0));
    EXPECT_FALSE(ui.events->IsPointerOverGameObject(0));
}

TEST(EventSystem, AnInputFieldTakesKeysWhileFocusedAndEndsItsEditOnReturnOrATouchElsewhere) {
    UiTestScene ui;
    engine::Image& box = ui.Box("Field", nullptr, {0.5f, 0.5f}, {0.0f, 0.0f}, {300.0f, 100.0f});
    engine::Label& text = ui.Rect("Text", &box.GetGameObject(), {0.5f, 0.5f}, {0.0f, 0.0f}, {300.0f, 100.0f})
                              .GetGameObject()
                              .AddComponent<engine::Label>();
    engine::InputField& field = box.GetGameObject().AddComponent<engine::InputField>();
    field.textComponent = engine::Ref<engine::Label>(text);
    field.contentType = engine::ContentType::IntegerNumber;
    std::vector<std::string> ended;
    field.onEndEdit.AddListener([&] { ended.push_back(field.GetText()); });

    ui.Tap({540.0f, 960.0f});
    ASSERT_TRUE(field.IsFocused());
    for (engine::Key key : {engine::Key::Digit1, engine::Key::A, engine::Key::Digit2}) {
        ui.touches->Push(engine::InputEvent::KeyDown(key));
        ui.Step();
        ui.touches->Push(engine::InputEvent::KeyUp(key));
        ui.Step();
    }
    EXPECT_EQ(field.GetText(), "12"); // a letter is refused by a number field
    // While focused, the label shows a caret mark behind the text; GetText leaves the mark out,
    // and it goes when the edit ends.
    EXPECT_EQ(text.text, "12|");
    ui.touches->Push(engine::InputEvent::KeyDown(engine::Key::Return));
    ui.Step();
    EXPECT_FALSE(field.IsFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"12"}));
    EXPECT_EQ(text.text, "12");

    // The first tap brings the focus back; the second misses the field, which covers x 390 to 690
    // and y 910 to 1010, and ends the edit. The event comes again although the text did not
    // change.
    ui.Tap({540.0f, 960.0f});
    ui.Tap({100.0f, 100.0f});
    EXPECT_EQ(ended, (std::vector<std::string>{"12", "12"}));
}
