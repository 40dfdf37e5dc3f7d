/*
 * Draws small scenes with the real Renderer into an offscreen window and judges the result by the
 * pixels read back and by the renderer's own counts. RenderedScene ties together the scene, a
 * camera looking down, the window and the renderer. A test adds objects, calls Draw, then samples
 * the picture by world point or by pixel; sampling needs a Draw first, because that fills the
 * pixels and their size. Most colour checks are loose limits, since lighting and blending change
 * the exact values.
 */
#include <epoxy/gl.h>

#include "engine/camera/Camera.hpp"
#include "engine/core/Scene.hpp"
#include "engine/platform/sdl/SdlWindow.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/ScreenLabels.hpp"
#include "engine/render/WorldText.hpp"
#include "engine/render/gl/Renderer.hpp"
#include "support/OffscreenWindow.hpp"

#include <gtest/gtest.h>

#include <memory>

using namespace engine;

namespace {

struct Rgb {
    int r;
    int g;
    int b;
};

// A scene drawn off screen at 200 by 200 pixels and read back.
class RenderedScene {
public:
    RenderedScene() {
        // GL calls need a current context, so the window is made before the renderer.
        window = testing_support::MakeOffscreenWindow(200, 200);
        renderer = std::make_unique<Renderer>();
        const glm::ivec2 drawable = window->GetDrawableSize();
        // The drawable size is taken instead of the 200 asked for, since the two can differ on a
        // high-density display.
        scene.GetScreen().width = drawable.x;
        scene.GetScreen().height = drawable.y;

        // As the game places its camera: straight down, +z up the screen.
        GameObject& cameraObject = scene.CreateObject("Camera");
        cameraObject.GetTransform().SetPosition({0.0f, 10.0f, 0.0f});
        // The up direction cannot be +y here: it would be parallel to the view and leave the roll
        // undefined.
        cameraObject.GetTransform().SetRotation(LookRotation({0.0f, -1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}));
        camera = &cameraObject.AddComponent<Camera>();
        // Half the height of the view: 10 units over 200 pixels, so one unit is 20 pixels.
        camera->orthographicSize = 5.0f;
        camera->backgroundColor = Color(0.0f, 0.0f, 0.0f, 1.0f);
    }

    // Each object gets a Material of its own, so the counting tests also show that different
    // materials do not split a batch.
    MeshRenderer& Add(PrimitiveShape _shape, const glm::vec3& _position, const Color& _color,
                      float _scale = 1.0f) {
        GameObject& object = scene.CreateObject("Thing");
        object.GetTransform().SetPosition(_position);
        object.GetTransform().SetLocalScale(glm::vec3(_scale));
        return object.AddComponent<MeshRenderer>(_shape,
                                                 std::make_shared<Material>(Material{"Thing", _color}));
    }

    // Replaces the previous picture, so later samples show the scene as it was at the latest call.
    void Draw(const std::vector<glm::vec4>& _occluders = {}) {
        renderer->Render(scene, _occluders);
        pixels = window->ReadPixels(width, height);
    }

    // The pixel where a world point shows.
    Rgb At(const glm::vec3& _world) const {
        const glm::vec3 screen = camera->WorldToScreenPoint(_world);
        const int x = static_cast<int>(screen.x);
        // Screen y counts up from the bottom while the rows count down from the top: with a height
        // of 200, y 150 becomes row 49. The point must lie inside the view.
        const int y = height - 1 - static_cast<int>(screen.y);
        return AtPixel(x, y);
    }
    Rgb AtPixel(int _x, int _y) const { // from the top-left
        // Pixels lie row by row, four bytes each, and the fourth is not used. At width 200, pixel
        // (50, 100) starts at (100 * 200 + 50) * 4 = 80200.
        const std::size_t index =
            (static_cast<std::size_t>(_y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(_x)) *
            4;
        return {pixels[index], pixels[index + 1], pixels[index + 2]};
    }

    Scene scene;
    Camera* camera = nullptr;
    // Members are destroyed in reverse order, so the renderer goes while its window still exists.
    // Swapping these two lines would break that.
    std::unique_ptr<SdlWindow> window;
    std::unique_ptr<Renderer> renderer;
    std::vector<std::uint8_t> pixels;
    int width = 0;
    int height = 0;
};

} // namespace

// The camera's view is a mirror; a renderer that culled the wrong faces would
// show the dark underside of each cube, or nothing.
TEST(Renderer, DrawsLitTopFacesWhereTheCameraSeesThemAndTheBackgroundElsewhere) {
    RenderedScene rendered;
    // The objects stay apart on screen: this cube covers x from -1 to 1, the green one 2.5 to 3.5,
    // and the sphere z from 2.25 to 3.75.
    rendered.Add(PrimitiveShape::Cube, {0.0f, 0.0f, 0.0f}, Color(1.0f, 0.0f, 0.0f, 1.0f), 2.0f);
    rendered.Add(PrimitiveShape::Cube, {3.0f, 0.0f, 0.0f}, Color(0.0f, 1.0f, 0.0f, 1.0f), 1.0f);
    rendered.Add(PrimitiveShape::Sphere, {0.0f, 0.0f, 3.0f}, Color(0.0f, 0.0f, 1.0f, 1.0f), 1.5f);
    // White on a black background, so a trace of it would show in the sum of the channels.
    MeshRenderer& hidden =
        rendered.Add(PrimitiveShape::Cube, {-3.0f, 0.0f, -3.0f}, Color(1.0f, 1.0f, 1.0f, 1.0f));
    hidden.visible = false;
    rendered.Draw();

    const Rgb centre = rendered.At({0.0f, 0.0f, 0.0f});
    EXPECT_GT(centre.r, 200); // lit from above, not the ambient-only underside
    EXPECT_LT(centre.g, 10);
    const Rgb right = rendered.At({3.0f, 0.0f, 0.0f});
    EXPECT_GT(right.g, 200);
    EXPECT_LT(right.r, 10);
    const Rgb up = rendered.At({0.0f, 0.0f, 3.0f});
    EXPECT_GT(up.b, 150);
    EXPECT_LT(up.r, 10);
    const Rgb hiddenSpot = rendered.At({-3.0f, 0.0f, -3.0f});
    EXPECT_EQ(hiddenSpot.r + hiddenSpot.g + hiddenSpot.b, 0);
    const Rgb corner = rendered.AtPixel(2, 2);
    EXPECT_EQ(corner.r + corner.g + corner.b, 0);
}

TEST(Renderer, BlendsTransparentMeshesOverWhatIsBehindThem) {
    RenderedScene rendered;
    rendered.Add(PrimitiveShape::Cube, {0.0f, 0.0f, 0.0f}, Color(1.0f, 0.0f, 0.0f, 1.0f), 2.0f);
    // This cube spans y 1 to 3, above the red one at -1 to 1, so the camera at y 10 sees it in
    // front. At half opacity both colours must show: drawn opaquely it would hide the red, and
    // drawn behind it would add no blue.
    rendered.Add(PrimitiveShape::Cube, {0.0f, 2.0f, 0.0f}, Color(0.0f, 0.0f, 1.0f, 0.5f), 2.0f);
    rendered.Draw();
    const Rgb centre = rendered.At({0.0f, 0.0f, 0.0f});
    EXPECT_GT(centre.r, 80);
    EXPECT_GT(centre.b, 80);
}

TEST(Renderer, DrawsWorldTextsAndScreenLabels) {
    RenderedScene rendered;
    GameObject& label = rendered.scene.CreateObject("Count");
    WorldText& text = label.AddComponent<WorldText>("8");
    text.fontSize = 3.0f;
    text.facingCamera = true;
    text.color = Color(1.0f, 1.0f, 1.0f, 1.0f);
    ScreenLabels::Of(rendered.scene)
        .Add(ScreenLabel{
            "ms", {0.0f, 0.0f}, {200.0f, 20.0f}, 20, Color(0.0f, 1.0f, 0.0f, 1.0f), TextAlignment::Left});
    rendered.Draw();

    // Pixels are counted instead of sampled, because the exact outline of a glyph depends on the
    // font and its smoothing.
    int white = 0;
    int green = 0;
    for (int y = 0; y < rendered.height; ++y) {
        for (int x = 0; x < rendered.width; ++x) {
            const Rgb pixel = rendered.AtPixel(x, y);
            // The two counts cannot mix: white needs red above 200, green needs it below 50. The
            // green count is also limited to the corner, so a label drawn elsewhere fails.
            white += pixel.r > 200 && pixel.g > 200 && pixel.b > 200 ? 1 : 0;
            green += pixel.g > 200 && pixel.r < 50 && y < 30 && x < 60 ? 1 : 0;
        }
    }
    EXPECT_GT(white, 100); // the digit, about 60 pixels tall, in the middle
    EXPECT_GT(green, 20);  // the label, in the top-left corner
}

// Meshes of one shape go out together, whatever their colours and sizes; a
// mirrored one still shows its lit top, and an inactive parent hides its
// children.
TEST(Renderer, DrawsEachShapeInOneCallAndSkipsInactiveObjects) {
    RenderedScene rendered;
    for (int index = 0; index < 40; ++index) {
        // The cubes run from x -4 to 3.8 in steps of 0.2 and are at most 0.139 wide, so they do
        // not overlap.
        const float x = -4.0f + 0.2f * static_cast<float>(index);
        rendered.Add(PrimitiveShape::Cube, {x, 0.0f, -4.0f}, Color(0.0f, 0.0f, 1.0f, 1.0f),
                     0.1f + 0.001f * index);
    }
    rendered.Add(PrimitiveShape::Sphere, {-3.0f, 0.0f, 3.0f}, Color(0.0f, 1.0f, 0.0f, 1.0f));
    rendered.Add(PrimitiveShape::Sphere, {-1.0f, 0.0f, 3.0f}, Color(0.0f, 1.0f, 1.0f, 1.0f));
    MeshRenderer& mirrored =
        rendered.Add(PrimitiveShape::Cube, {2.0f, 0.0f, 0.0f}, Color(1.0f, 0.0f, 0.0f, 1.0f));
    // One negative factor turns the winding of the triangles around, so this cube cannot share a
    // draw with the others: its front faces are wound the other way.
    mirrored.GetTransform().SetLocalScale({-1.5f, 1.5f, 1.5f});

    GameObject& parent = rendered.scene.CreateObject("Off");
    GameObject& child = rendered.scene.CreateObject("Child", &parent);
    child.GetTransform().SetPosition({-2.0f, 0.0f, 0.0f});
    child.AddComponent<MeshRenderer>(PrimitiveShape::Cube,
                                     std::make_shared<Material>(Material{"White", Color(1.0f)}));
    // Only the parent is switched off; the child must disappear through it.
    parent.SetActive(false);
    rendered.Draw();

    EXPECT_EQ(rendered.renderer->GetDrawCount(), 3); // cubes, mirrored cube, spheres
    // 40 small cubes, the mirrored one and two spheres; the child of the inactive parent is not
    // counted.
    EXPECT_EQ(rendered.renderer->GetInstanceCount(), 43);
    const Rgb mirroredTop = rendered.At({2.0f, 0.0f, 0.0f});
    EXPECT_GT(mirroredTop.r, 200);
    const Rgb hiddenSpot = rendered.At({-2.0f, 0.0f, 0.0f});
    EXPECT_EQ(hiddenSpot.r + hiddenSpot.g + hiddenSpot.b, 0);
    EXPECT_GT(rendered.At({-3.0f, 0.0f, 3.0f}).g, 150);
    EXPECT_GT(rendered.At({-1.0f, 0.0f, 3.0f}).b, 150);

    parent.SetActive(true);
    rendered.Draw();
    // The count covers the latest Render alone; one that ran on from the first picture would be 6.
    EXPECT_EQ(rendered.renderer->GetDrawCount(), 3); // the white cube joins the other cubes
    EXPECT_GT(rendered.At({-2.0f, 0.0f, 0.0f}).g, 200);
}

// Texts with the same string share a texture and a draw.
TEST(Renderer, DrawsEqualTextsTogether) {
    RenderedScene rendered;
    for (int index = 0; index < 5; ++index) {
        GameObject& object = rendered.scene.CreateObject("Mark");
        object.GetTransform().SetPosition({-4.0f + 2.0f * static_cast<float>(index), 0.0f, 0.0f});
        WorldText& text = object.AddComponent<WorldText>("?");
        text.fontSize = 1.0f;
        text.facingCamera = true;
    }
    rendered.Draw();
    // Five objects with separate WorldText components, yet one draw with five instances.
    EXPECT_EQ(rendered.renderer->GetDrawCount(), 1);
    EXPECT_EQ(rendered.renderer->GetInstanceCount(), 5);
}

// What is drawn opaquely over the scene afterwards need not be shaded: the
// scene leaves those rectangles alone and draws the rest as before.
TEST(Renderer, LeavesTheRectanglesOfOccludersUnshaded) {
    RenderedScene rendered;
    // The cube spans -4 to 4, or 160 of the 200 pixels, so both sampled points lie on it.
    rendered.Add(PrimitiveShape::Cube, {0.0f, 0.0f, 0.0f}, Color(1.0f, 0.0f, 0.0f, 1.0f), 8.0f);
    // Covers the left half over the full height. Without it the pixel at x 50 would be red like
    // the one at x 150.
    rendered.Draw({glm::vec4(0.0f, 0.0f, 100.0f, 200.0f)});
    const Rgb left = rendered.AtPixel(50, 100);
    EXPECT_EQ(left.r + left.g + left.b, 0);
    EXPECT_GT(rendered.AtPixel(150, 100).r, 200);
}
