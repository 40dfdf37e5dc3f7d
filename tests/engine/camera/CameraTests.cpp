/*
 * Checks that the camera's conversions between screen, world and ray agree with each other, with
 * its matrices and with physics raycasts. Most tests look straight down from a height of 10, where
 * expected values can be worked out by hand. A parameterized test repeats the comparison for a
 * tilted and a perspective camera. Screen points are in pixels from the bottom left, with the
 * distance in front of the camera as z.
 */
#include "engine/camera/Camera.hpp"
#include "engine/core/HeadlessDriver.hpp"
#include "engine/core/Scene.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/Physics.hpp"

#include <glm/gtc/epsilon.hpp>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Compares each component on its own, by default within 0.001, since rotations and matrix products
// leave small rounding errors.
bool Near(const glm::vec3& _a, const glm::vec3& _b, float _tolerance = 1e-3f) {
    return glm::all(glm::epsilonEqual(_a, _b, _tolerance));
}

std::string Show(const glm::vec3& _v) {
    std::ostringstream text;
    text << "(" << _v.x << ", " << _v.y << ", " << _v.z << ")";
    return text.str();
}

glm::quat AboutX(float _degrees) {
    return glm::angleAxis(glm::radians(_degrees), glm::vec3(1.0f, 0.0f, 0.0f));
}

class CameraTest : public ::testing::Test {
protected:
    Scene scene;
    HeadlessDriver driver{scene, 1.0f / 60.0f, 1080, 1920};

    // The scene owns the object and its camera, so the reference is good for as long as the scene
    // keeps them. The projection is left at its default, and the callers' expected values rely on
    // that being orthographic.
    Camera& MakeCamera(const glm::vec3& _position, const glm::quat& _rotation) {
        GameObject& object = scene.CreateObject("Camera");
        object.GetTransform().SetPosition(_position);
        object.GetTransform().SetRotation(_rotation);
        return object.AddComponent<Camera>();
    }
};

} // namespace

TEST_F(CameraTest, LookingDownAtTheBoardMapsTheScreenOntoTheGround) {
    // Turned 90 degrees about x: looking down -y, with +z up the screen.
    Camera& camera = MakeCamera({0.0f, 10.0f, 0.0f}, AboutX(90.0f));
    // The size is half the visible height: 5 shows z from -5 to 5. The width follows from the
    // aspect, 1080 / 1920 = 0.5625.
    camera.orthographicSize = 5.0f;
    EXPECT_FLOAT_EQ(camera.Aspect(), 0.5625f);
    EXPECT_EQ(camera.PixelWidth(), 1080);
    EXPECT_EQ(camera.PixelHeight(), 1920);

    // The middle pixel. Rays start on the near plane rather than at the camera, hence the
    // subtraction in the expected height.
    const Ray centre = camera.ScreenPointToRay({540.0f, 960.0f});
    EXPECT_TRUE(Near(centre.origin, {0.0f, 10.0f - camera.nearClipPlane, 0.0f})) << Show(centre.origin);
    EXPECT_TRUE(Near(centre.direction, {0.0f, -1.0f, 0.0f}));

    const float halfWidth = 5.0f * 0.5625f;
    const Ray topRight = camera.ScreenPointToRay({1080.0f, 1920.0f});
    EXPECT_TRUE(Near(topRight.origin, {halfWidth, 10.0f - camera.nearClipPlane, 5.0f}))
        << Show(topRight.origin);
    // The third value is the distance from the camera. A distance of 10 from a height of 10
    // reaches the ground at y = 0.
    EXPECT_TRUE(Near(camera.ScreenToWorldPoint({0.0f, 0.0f, 10.0f}), {-halfWidth, 0.0f, -5.0f}));
    EXPECT_TRUE(Near(camera.WorldToScreenPoint({halfWidth, 0.0f, 5.0f}), {1080.0f, 1920.0f, 10.0f}));
    // A point 3 above the ground is 7 below the camera, and height alone does not move it on an
    // orthographic screen looking straight down.
    EXPECT_TRUE(Near(camera.WorldToScreenPoint({0.0f, 3.0f, 0.0f}), {540.0f, 960.0f, 7.0f}));
}

TEST_F(CameraTest, AspectAndPixelSizeFollowTheScreen) {
    // The size is not set here. The expected corner relies on a default of 5: half the height is 5
    // and half the width is 5 * 0.5 = 2.5.
    Camera& camera = MakeCamera({0.0f, 10.0f, 0.0f}, AboutX(90.0f));
    scene.GetScreen().width = 1000;
    scene.GetScreen().height = 2000;
    EXPECT_FLOAT_EQ(camera.Aspect(), 0.5f);
    EXPECT_EQ(camera.PixelWidth(), 1000);
    // The visible width shrinks with the aspect; the height stays twice the size.
    EXPECT_TRUE(Near(camera.ScreenToWorldPoint({1000.0f, 2000.0f, 10.0f}), {2.5f, 0.0f, 5.0f}));
}

// One camera setup for the round trip. A tilt of 90 degrees looks straight down, and a smaller one
// looks forward along +z as well.
struct CameraCase {
    const char* name;
    bool orthographic;
    glm::vec3 position;
    float tiltDegrees;
};

class CameraRoundTrip : public ::testing::TestWithParam<CameraCase> {};

TEST_P(CameraRoundTrip, ScreenRayAndWorldPointsAgreeWithEachOtherAndTheMatrices) {
    const CameraCase& setup = GetParam();
    Scene scene;
    HeadlessDriver driver(scene, 1.0f / 60.0f, 1080, 1920);
    GameObject& object = scene.CreateObject("Camera");
    object.GetTransform().SetPosition(setup.position);
    object.GetTransform().SetRotation(AboutX(setup.tiltDegrees));
    Camera& camera = object.AddComponent<Camera>();
    camera.orthographic = setup.orthographic;
    camera.orthographicSize = 6.0f;
    const glm::mat4 viewProjection = camera.ProjectionMatrix() * camera.ViewMatrix();

    // Five values of x by five of z. The steps are exact in binary, so both loops reach their
    // upper bounds of 3 and 6.
    for (float x = -3.0f; x <= 3.0f; x += 1.5f) {
        for (float z = -4.0f; z <= 6.0f; z += 2.5f) {
            const glm::vec3 world(x, 0.0f, z);
            const glm::vec3 screen = camera.WorldToScreenPoint(world);
            EXPECT_GT(screen.z, 0.0f);
            EXPECT_TRUE(Near(camera.ScreenToWorldPoint(screen), world)) << setup.name << " " << Show(world);

            // The ray through the point's pixel passes through the point.
            const Ray ray = camera.ScreenPointToRay(glm::vec2(screen));
            EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
            const glm::vec3 offset = world - ray.origin;
            // Removes the part of the offset that runs along the ray. What remains is the shortest
            // distance from the point to the ray, which holds only because the direction has
            // length 1.
            const glm::vec3 across = offset - ray.direction * glm::dot(offset, ray.direction);
            EXPECT_LT(glm::length(across), 1e-3f) << setup.name << " " << Show(world);

            // The renderer's matrices put it on the same pixel.
            const glm::vec4 clip = viewProjection * glm::vec4(world, 1.0f);
            // Dividing by w turns clip space into the range -1 to 1. The perspective camera needs
            // it; for an orthographic one w is 1.
            const glm::vec2 normalized = glm::vec2(clip) / clip.w;
            // Maps -1..1 to 0..1080 pixels, so 0 lands on 540. The next line does the same for the
            // height with 960.
            EXPECT_NEAR((normalized.x + 1.0f) * 540.0f, screen.x, 0.05f) << setup.name << " " << Show(world);
            EXPECT_NEAR((normalized.y + 1.0f) * 960.0f, screen.y, 0.05f) << setup.name << " " << Show(world);
            EXPECT_GT(clip.z / clip.w, -1.0f);
            EXPECT_LT(clip.z / clip.w, 1.0f);
        }
    }
}

// The name function makes each case readable in test output. Test names may hold only letters,
// digits and underscores, which the case names must respect.
INSTANTIATE_TEST_SUITE_P(
    Cameras, CameraRoundTrip,
    ::testing::Values(CameraCase{"TopDownOrthographic", true, {0.0f, 20.0f, 0.0f}, 90.0f},
                      CameraCase{"TiltedOrthographic", true, {0.0f, 14.0f, -10.0f}, 55.0f},
                      CameraCase{"TiltedPerspective", false, {0.0f, 14.0f, -10.0f}, 55.0f}),
    [](const ::testing::TestParamInfo<CameraCase>& _info) { return _info.param.name; });

TEST_F(CameraTest, TheMatricesShowTheScreenRightAsTheCameraRight) {
    // A point to the camera's right lands on the right half of the screen in
    // clip space too, though the view space is mirrored.
    Camera& camera = MakeCamera({0.0f, 10.0f, 0.0f}, AboutX(90.0f));
    // The matrices apply from right to left: view first, then projection. The point also lies
    // towards +z, which is up the screen, so y must be positive too.
    const glm::vec4 clip =
        camera.ProjectionMatrix() * camera.ViewMatrix() * glm::vec4(2.0f, 0.0f, 3.0f, 1.0f);
    EXPECT_GT(clip.x, 0.0f);
    EXPECT_GT(clip.y, 0.0f);
}

TEST_F(CameraTest, AFingerOnTheScreenFindsTheCellDrawnUnderIt) {
    Camera& camera = MakeCamera({0.0f, 10.0f, 0.0f}, AboutX(90.0f));
    std::vector<GameObject*> cells;
    for (int column = 0; column < 3; ++column) {
        GameObject& cell = scene.CreateObject("Cell" + std::to_string(column));
        cell.GetTransform().SetPosition({static_cast<float>(column) - 1.0f, 0.0f, 2.0f});
        // Cells stand 1 apart and their boxes are 0.9 wide, which leaves gaps of 0.1, so a ray
        // through a cell's centre can meet only that cell.
        cell.AddComponent<BoxCollider>(glm::vec3(0.0f), glm::vec3(0.9f, 0.2f, 0.9f));
        cells.push_back(&cell);
    }
    for (GameObject* cell : cells) {
        const glm::vec3 screen = camera.WorldToScreenPoint(cell->GetTransform().GetPosition());
        RaycastHit hit;
        ASSERT_TRUE(Raycast(scene, camera.ScreenPointToRay(glm::vec2(screen)), 100.0f, hit))
            << cell->GetName();
        EXPECT_EQ(hit.gameObject.Get(), cell);
        // The ray comes from above and stops at the top face, half the box height of 0.2 above the
        // cell's centre.
        EXPECT_TRUE(Near(hit.point, cell->GetTransform().GetPosition() + glm::vec3(0.0f, 0.1f, 0.0f)));
    }
}
