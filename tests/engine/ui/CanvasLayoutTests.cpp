/*
 * Checks how a canvas scales and places rectangles on screens of different shapes, and how tweens
 * and reparenting act on them. Each test builds a UiTestScene with a given screen size, adds
 * rectangles or boxes and compares the results in screen pixels, with y growing upwards. The
 * expected numbers follow from a reference size of 1080 x 1920: design units times the scale
 * factor give pixels.
 */
#include "UiTestScene.hpp"
#include "engine/tween/TweenManager.hpp"
#include "engine/ui/UiQuery.hpp"
#include "engine/ui/UiTweens.hpp"

#include <gtest/gtest.h>

using testing_support::UiTestScene;

namespace {

// Packs the lower left and upper right corners as left, bottom, right, top. Two opposite corners
// describe the rectangle only as long as it is not rotated.
glm::vec4 ScreenBounds(const engine::RectTransform& _rect) {
    glm::vec2 corners[4];
    _rect.GetScreenCorners(corners);
    return {corners[0].x, corners[0].y, corners[2].x, corners[2].y};
}

void ExpectBounds(const glm::vec4& _actual, const glm::vec4& _expected) {
    for (int axis = 0; axis < 4; ++axis) {
        EXPECT_NEAR(_actual[axis], _expected[axis], 0.01f) << "component " << axis;
    }
}

} // namespace

TEST(CanvasLayout, TheScaleFitsTheReferenceRectangleOrMatchesAnAxis) {
    struct Case {
        int width, height;
        engine::ScreenMatchMode mode;
        float match;
        float scale;
    };
    // Expand takes the smaller of width / 1080 and height / 1920: for 1280 x 720 that is 0.375,
    // not 1.185. Matching with 1 uses the height alone. With 0.5 the ratios 2 and 1 give their
    // geometric mean, the root of 2, and not 1.5.
    const Case cases[] = {
        {540, 960, engine::ScreenMatchMode::Expand, 0.0f, 0.5f},
        {1080, 2340, engine::ScreenMatchMode::Expand, 0.0f, 1.0f},
        {1280, 720, engine::ScreenMatchMode::Expand, 0.0f, 0.375f},
        {1080, 2340, engine::ScreenMatchMode::MatchWidthOrHeight, 1.0f, 2340.0f / 1920.0f},
        {2160, 1920, engine::ScreenMatchMode::MatchWidthOrHeight, 0.5f, std::sqrt(2.0f)},
    };
    for (const Case& item : cases) {
        UiTestScene ui(item.width, item.height);
        ui.canvas->screenMatchMode = item.mode;
        ui.canvas->matchWidthOrHeight = item.match;
        EXPECT_NEAR(ui.canvas->GetScaleFactor(), item.scale, 1e-5f) << item.width << "x" << item.height;
    }
}

TEST(CanvasLayout, AnchorsPlaceRectanglesOnEveryScreenShape) {
    struct Case {
        int width, height;
        glm::vec4 topBar;     // stretched along the top edge, 150 high
        glm::vec4 cornerIcon; // 100x100, 20 in from the lower right corner
    };
    // At 1280 x 720 the scale is 0.375, so the bar is 150 * 0.375 = 56.25 high and starts at
    // 663.75. The icon measures 37.5 with a margin of 7.5 and spans 1235 to 1272.5.
    const Case cases[] = {
        {540, 960, {0, 885, 540, 960}, {480, 10, 530, 60}},
        {1080, 2340, {0, 2190, 1080, 2340}, {960, 20, 1060, 120}},
        {1280, 720, {0, 663.75f, 1280, 720}, {1235, 7.5f, 1272.5f, 45}},
    };
    for (const Case& item : cases) {
        UiTestScene ui(item.width, item.height);
        engine::RectTransform& bar = ui.Rect("Bar", nullptr, {0.5f, 1.0f}, {0.0f, 0.0f}, {0.0f, 150.0f});
        // With anchors at both side edges, the width of 0 given above is added to the canvas
        // width, so the bar spans the screen.
        bar.SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
        bar.SetPivot({0.5f, 1.0f});
        bar.SetAnchoredPosition({0.0f, 0.0f});
        engine::RectTransform& icon =
            ui.Rect("Icon", nullptr, {1.0f, 0.0f}, {-20.0f, 20.0f}, {100.0f, 100.0f});
        // The pivot sits in the same corner as the anchor, so the offset of 20 runs from corner to
        // corner.
        icon.SetPivot({1.0f, 0.0f});
        std::vector<engine::UiNode> nodes;
        ui.canvas->Layout(nodes);
        ExpectBounds(ScreenBounds(bar), item.topBar);
        ExpectBounds(ScreenBounds(icon), item.cornerIcon);
    }
}

TEST(CanvasLayout, AnAnchoredPositionSurvivesAScreenResizeAndAnchorOrPivotChanges) {
    UiTestScene ui(1080, 1920);
    engine::RectTransform& node = ui.Rect("Node", nullptr, {0.5f, 0.5f}, {30.0f, 40.0f}, {100.0f, 100.0f});
    std::vector<engine::UiNode> nodes;
    ui.canvas->Layout(nodes);
    ui.scene.GetScreen() = {1080, 2340};
    ui.canvas->Layout(nodes);
    EXPECT_EQ(node.GetAnchoredPosition(), glm::vec2(30.0f, 40.0f));
    // The anchor moves with the new screen centre to 1170, and the offset of 40 stays as it was.
    EXPECT_NEAR(node.GetScreenCentre().y, 2340.0f / 2.0f + 40.0f, 0.01f);

    // The level path's order of steps: position, anchors, pivot.
    node.SetAnchoredPosition({0.0f, 250.0f});
    node.SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
    node.SetPivot({0.5f, 0.0f});
    // Changing anchors and pivot keeps the number and moves the rectangle: its lower edge now lies
    // 250 above the bottom of the screen, with no Layout call in between.
    EXPECT_EQ(node.GetAnchoredPosition(), glm::vec2(0.0f, 250.0f));
    ExpectBounds(ScreenBounds(node), {490.0f, 250.0f, 590.0f, 350.0f});
}

TEST(CanvasLayout, ReparentingKeepsTheScreenPlaceAndLocalMovesEndOnThePivot) {
    UiTestScene ui(1080, 1920);
    engine::RectTransform& from = ui.Rect("From", nullptr, {0.5f, 0.0f}, {0.0f, 200.0f}, {300.0f, 100.0f});
    engine::RectTransform& to = ui.Rect("To", nullptr, {1.0f, 1.0f}, {-100.0f, -100.0f}, {80.0f, 80.0f});
    engine::RectTransform& coin =
        ui.Rect("Coin", &from.GetGameObject(), {0.5f, 0.5f}, {50.0f, 0.0f}, {40.0f, 40.0f});
    const glm::vec2 before = coin.GetScreenCentre();
    coin.GetGameObject().SetParent(&to.GetGameObject(), engine::KeepWorld::Yes);
    EXPECT_NEAR(glm::distance(coin.GetScreenCentre(), before), 0.0f, 0.01f);

    // Under the new parent a local position of zero is that parent's pivot, here its centre. 40
    // steps leave room beyond the 30 that the move needs.
    engine::TweenManager::Of(ui.scene).MoveLocal(coin.GetGameObject(), glm::vec3(0.0f), 0.5f);
    ui.Step(40);
    EXPECT_NEAR(glm::distance(coin.GetScreenCentre(), to.GetScreenCentre()), 0.0f, 0.01f);
}

TEST(CanvasLayout, InterfaceTweensMoveAnchoredPositionsAndFadeColours) {
    UiTestScene ui(1080, 1920);
    engine::Image& box = ui.Box("Box", nullptr, {0.5f, 0.5f}, {0.0f, 0.0f}, {100.0f, 100.0f});
    engine::RectTransform& rect = *box.GetComponent<engine::RectTransform>();
    engine::UiTweens::AnchorPos(rect, {0.0f, -4000.0f}, 0.5f).SetEase(engine::Ease::Linear);
    engine::UiTweens::Fade(box, 0.0f, 0.5f);
    ui.Step(15);
    // Half of the way, give or take one frame: a frame covers 4000 / 30, about 133 units.
    EXPECT_NEAR(rect.GetAnchoredPosition().y, -2000.0f, 140.0f);
    ui.Step(20);
    EXPECT_EQ(rect.GetAnchoredPosition(), glm::vec2(0.0f, -4000.0f));
    EXPECT_EQ(box.color.w, 0.0f);
    EXPECT_TRUE(engine::UiQuery::VisibleLabels(*ui.events).empty());
}
