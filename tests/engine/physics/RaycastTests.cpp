/*
 * Pins down what a raycast hits and reports: the nearest active, enabled collider on an included
 * layer, with its object, point and distance in world units. Many tests place boxes along +z and
 * cast from the origin, so the expected distance is the box's position less half its depth. A
 * table of cases covers turned, scaled and offset boxes; further tests cover one-sided planes,
 * unusable rays and destroyed objects. A miss must leave the caller's hit as it was.
 */
#include "engine/core/Scene.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/physics/PlaneCollider.hpp"

#include <glm/gtc/epsilon.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace engine;

namespace {

// Compares each component on its own with a tolerance of 1e-4, since points computed through
// rotations are not exact.
bool Near(const glm::vec3& _a, const glm::vec3& _b) {
    return glm::all(glm::epsilonEqual(_a, _b, 1e-4f));
}

// The size goes into the collider and the object's scale stays untouched, so a box of depth d at z
// has its near face at z - d / 2. The reference returned is to an object that belongs to the
// scene.
GameObject& MakeBox(Scene& _scene, std::string _name, const glm::vec3& _position,
                    const glm::vec3& _size = glm::vec3(1.0f)) {
    GameObject& object = _scene.CreateObject(std::move(_name));
    object.GetTransform().SetPosition(_position);
    object.AddComponent<BoxCollider>(glm::vec3(0.0f), _size);
    return object;
}

const Ray kAlongZ{{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}};

} // namespace

TEST(Raycast, ReportsTheNearestBoxWithItsPointDistanceColliderAndObject) {
    Scene scene;
    MakeBox(scene, "Far", {0.0f, 0.0f, 20.0f});
    GameObject& near = MakeBox(scene, "Near", {0.0f, 0.0f, 5.0f});
    // Closer along z than the others, but it spans x from 2.5 to 3.5, so the ray at x = 0 passes
    // it by.
    MakeBox(scene, "Aside", {3.0f, 0.0f, 2.0f});

    RaycastHit hit;
    ASSERT_TRUE(Raycast(scene, kAlongZ, 100.0f, hit));
    EXPECT_EQ(hit.gameObject.Get(), &near);
    EXPECT_EQ(hit.collider.Get(), near.GetComponent<BoxCollider>());
    EXPECT_NEAR(hit.distance, 4.5f, 1e-5f);
    EXPECT_TRUE(Near(hit.point, {0.0f, 0.0f, 4.5f}));
}

struct BoxCase {
    const char* name;
    glm::vec3 position;
    glm::quat rotation;
    glm::vec3 scale;
    glm::vec3 center;
    // Measured from the ray's start at z = -10, so a unit box at the origin is met at 10 - 0.5 =
    // 9.5.
    float expectedDistance; // negative: a miss
};

class RaycastBox : public ::testing::TestWithParam<BoxCase> {};

TEST_P(RaycastBox, FollowsTheObjectsRotationScaleAndCenter) {
    const BoxCase& box = GetParam();
    Scene scene;
    GameObject& object = scene.CreateObject("Box");
    object.GetTransform().SetPosition(box.position);
    object.GetTransform().SetRotation(box.rotation);
    object.GetTransform().SetLocalScale(box.scale);
    object.AddComponent<BoxCollider>(box.center, glm::vec3(1.0f));

    // From 10 units before the origin along +z.
    const Ray ray{{0.0f, 0.0f, -10.0f}, {0.0f, 0.0f, 1.0f}};
    RaycastHit hit;
    const bool isHit = Raycast(scene, ray, 100.0f, hit);
    // A case that expects a miss ends here, because the hit holds no result to compare.
    if (box.expectedDistance < 0.0f) {
        EXPECT_FALSE(isHit) << box.name;
        return;
    }
    ASSERT_TRUE(isHit) << box.name;
    EXPECT_NEAR(hit.distance, box.expectedDistance, 1e-4f) << box.name;
    EXPECT_TRUE(Near(hit.point, ray.GetPoint(box.expectedDistance))) << box.name;
}

// The glm constructor takes w first, so this is the rotation by nothing.
const glm::quat kIdentity(1.0f, 0.0f, 0.0f, 0.0f);
const glm::quat kQuarterAboutY = glm::angleAxis(glm::radians(90.0f), glm::vec3(0.0f, 1.0f, 0.0f));
const glm::quat kEighthAboutY = glm::angleAxis(glm::radians(45.0f), glm::vec3(0.0f, 1.0f, 0.0f));

// The distances follow from the shape: turned 45 degrees, a unit box reaches sqrt(0.5), about
// 0.707, towards the ray, which gives 9.293. The collider's center is scaled with the object, so
// an offset of 2 at scale 2 lies at 4, and the doubled half depth of 1 gives 10 + 4 - 1 = 13. At x
// = 0.6 an unturned box starts at x = 0.1 and is missed; turned, it still has 0.707 - 0.6 of depth
// at x = 0. The case names become test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Boxes, RaycastBox,
    ::testing::Values(
        BoxCase{"Plain", {0, 0, 0}, kIdentity, {1, 1, 1}, {0, 0, 0}, 9.5f},
        BoxCase{"ScaledAlongX", {0, 0, 0}, kIdentity, {4, 1, 1}, {0, 0, 0}, 9.5f},
        // The long box turned a quarter now reaches 2 units towards the ray.
        BoxCase{"ScaledAndTurned", {0, 0, 0}, kQuarterAboutY, {4, 1, 1}, {0, 0, 0}, 8.0f},
        // Turned 45 degrees, the ray meets the box's vertical edge.
        BoxCase{"TurnedOnItsEdge", {0, 0, 0}, kEighthAboutY, {1, 1, 1}, {0, 0, 0}, 10.0f - std::sqrt(0.5f)},
        BoxCase{"CenterOffset", {0, 0, 0}, kIdentity, {1, 1, 1}, {0, 0, 2}, 11.5f},
        BoxCase{"CenterOffsetScaled", {0, 0, 0}, kIdentity, {1, 1, 2}, {0, 0, 2}, 13.0f},
        BoxCase{"BesideTheRay", {0.6f, 0, 0}, kIdentity, {1, 1, 1}, {0, 0, 0}, -1.0f},
        // Turned, its corner reaches across the ray.
        BoxCase{"TurnedIntoTheRay",
                {0.6f, 0, 0},
                kEighthAboutY,
                {1, 1, 1},
                {0, 0, 0},
                10.0f - (std::sqrt(0.5f) - 0.6f)},
        BoxCase{"FlattenedToNothing", {0, 0, 0}, kIdentity, {1, 0, 1}, {0, 0, 0}, -1.0f}),
    [](const ::testing::TestParamInfo<BoxCase>& _info) { return _info.param.name; });

TEST(Raycast, FindsNothingBeyondTheMaximumDistance) {
    Scene scene;
    // The near face is at 100.6 - 0.5 = 100.1. The limit applies to the face that is hit, not to
    // the box's position.
    MakeBox(scene, "JustBeyond", {0.0f, 0.0f, 100.6f});
    RaycastHit hit;
    EXPECT_FALSE(Raycast(scene, kAlongZ, 100.0f, hit));
    GameObject& within = MakeBox(scene, "JustWithin", {0.0f, 0.0f, 100.4f}); // face at 99.9
    ASSERT_TRUE(Raycast(scene, kAlongZ, 100.0f, hit));
    EXPECT_EQ(hit.gameObject.Get(), &within);
    // The face at 99.9 now lies past the limit.
    EXPECT_FALSE(Raycast(scene, kAlongZ, 99.8f, hit));
}

TEST(Raycast, SkipsInactiveObjectsDisabledCollidersAndTheIgnoreLayer) {
    Scene scene;
    // The boxes to be skipped stand nearer than the target, so failing to skip one of them would
    // change the object that is hit.
    GameObject& inactive = MakeBox(scene, "Inactive", {0.0f, 0.0f, 2.0f});
    inactive.SetActive(false);
    GameObject& parent = scene.CreateObject("HiddenParent");
    parent.SetActive(false);
    MakeBox(scene, "UnderInactiveParent", {0.0f, 0.0f, 3.0f}).SetParent(&parent);
    GameObject& disabled = MakeBox(scene, "Disabled", {0.0f, 0.0f, 4.0f});
    disabled.GetComponent<BoxCollider>()->SetEnabled(false);
    GameObject& ignored = MakeBox(scene, "Ignored", {0.0f, 0.0f, 5.0f});
    ignored.SetLayer(kIgnoreRaycastLayer);
    GameObject& target = MakeBox(scene, "Target", {0.0f, 0.0f, 6.0f});
    target.SetLayer(8);

    RaycastHit hit;
    ASSERT_TRUE(Raycast(scene, kAlongZ, 100.0f, hit));
    EXPECT_EQ(hit.gameObject.Get(), &target);
    // The full mask takes in the ignore layer, so the box at 5 now comes before the target at 6.
    ASSERT_TRUE(Raycast(scene, kAlongZ, 100.0f, hit, kAllLayers));
    EXPECT_EQ(hit.gameObject.Get(), &ignored);
    // The target is on layer 8, which a mask with only bit 0 leaves out.
    EXPECT_FALSE(Raycast(scene, kAlongZ, 100.0f, hit, LayerMask{1} << 0));
    ASSERT_TRUE(Raycast(scene, kAlongZ, 100.0f, hit, LayerMask{1} << 8));
    EXPECT_EQ(hit.gameObject.Get(), &target);
}

TEST(Raycast, AMissLeavesTheHitUntouchedAndABadRayHitsNothing) {
    Scene scene;
    MakeBox(scene, "Box", {0.0f, 0.0f, 5.0f});
    RaycastHit hit;
    // A marker value: if one of the three casts below wrote to the hit, the last check would see
    // it.
    hit.distance = 42.0f;
    EXPECT_FALSE(Raycast(scene, Ray{{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, -1.0f}}, 100.0f, hit));
    // A direction of length zero points nowhere and cannot be normalized; it must count as a miss.
    EXPECT_FALSE(Raycast(scene, Ray{{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}}, 100.0f, hit));
    EXPECT_FALSE(Raycast(scene, kAlongZ, -1.0f, hit));
    EXPECT_FLOAT_EQ(hit.distance, 42.0f);
}

TEST(Raycast, MeasuresAlongALongDirectionInWorldUnits) {
    Scene scene;
    MakeBox(scene, "Box", {0.0f, 0.0f, 5.0f});
    RaycastHit hit;
    // Counted in multiples of the direction, the hit would be at 4.5 / 7, about 0.64; the distance
    // must come out as 4.5 all the same.
    ASSERT_TRUE(Raycast(scene, Ray{{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 7.0f}}, 100.0f, hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-5f);
}

TEST(Raycast, ARayStartingInsideABoxPassesOnToTheNextOne) {
    Scene scene;
    // Spans z from -1 to 1 around the ray's start. Its far face at z = 1 must not count as a hit.
    MakeBox(scene, "AroundTheOrigin", {0.0f, 0.0f, 0.0f}, glm::vec3(2.0f));
    GameObject& next = MakeBox(scene, "Next", {0.0f, 0.0f, 5.0f});
    RaycastHit hit;
    ASSERT_TRUE(Raycast(scene, kAlongZ, 100.0f, hit));
    EXPECT_EQ(hit.gameObject.Get(), &next);
}

TEST(Raycast, HitsTheGroundPlaneFromAboveOnly) {
    Scene scene;
    GameObject& ground = scene.CreateObject("Ground");
    ground.GetTransform().SetPosition({0.0f, -1.0f, 0.0f});
    ground.AddComponent<PlaneCollider>();

    RaycastHit hit;
    // Falls 10 units from y = 9 to y = -1 and moves as far along z, from 1 to 11, so the path is
    // 10 * sqrt(2) long.
    const Ray down{{3.0f, 9.0f, 1.0f}, glm::normalize(glm::vec3(0.0f, -1.0f, 1.0f))};
    ASSERT_TRUE(Raycast(scene, down, 100.0f, hit));
    EXPECT_TRUE(Near(hit.point, {3.0f, -1.0f, 11.0f}));
    EXPECT_NEAR(hit.distance, 10.0f * std::sqrt(2.0f), 1e-4f);
    EXPECT_EQ(hit.gameObject.Get(), &ground);

    // These three miss for different reasons: coming from below, running parallel to the plane,
    // and being 201 units away with a limit of 100.
    EXPECT_FALSE(Raycast(scene, Ray{{0.0f, -5.0f, 0.0f}, {0.0f, 1.0f, 0.0f}}, 100.0f, hit));
    EXPECT_FALSE(Raycast(scene, Ray{{0.0f, 5.0f, 0.0f}, {1.0f, 0.0f, 0.0f}}, 100.0f, hit));
    EXPECT_FALSE(Raycast(scene, Ray{{0.0f, 200.0f, 0.0f}, {0.0f, -1.0f, 0.0f}}, 100.0f, hit));

    // Tilted, it faces its own +y.
    ground.GetTransform().SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(1.0f, 0.0f, 0.0f)));
    // A quarter turn about x takes +y to +z, so the plane now stands at z = 0 and is met from its
    // front, 10 units away.
    ASSERT_TRUE(Raycast(scene, Ray{{0.0f, -1.0f, 10.0f}, {0.0f, 0.0f, -1.0f}}, 100.0f, hit));
    EXPECT_NEAR(hit.distance, 10.0f, 1e-4f);
}

TEST(Raycast, ABoxOnTheGroundIsHitBeforeTheGround) {
    Scene scene;
    scene.CreateObject("Ground").AddComponent<PlaneCollider>();
    // Half the height of 0.2 equals the y position, so the box rests on the plane with its top at
    // 0.2, which a ray from y = 10 reaches after 9.8.
    GameObject& cell = MakeBox(scene, "Cell", {0.0f, 0.1f, 0.0f}, {1.0f, 0.2f, 1.0f});
    RaycastHit hit;
    ASSERT_TRUE(Raycast(scene, Ray{{0.0f, 10.0f, 0.0f}, {0.0f, -1.0f, 0.0f}}, 100.0f, hit));
    EXPECT_EQ(hit.gameObject.Get(), &cell);
    EXPECT_NEAR(hit.distance, 9.8f, 1e-4f);
}

TEST(Raycast, AnObjectDestroyedAtTheEndOfTheFrameIsHitUntilThen) {
    Scene scene;
    GameObject& box = MakeBox(scene, "Box", {0.0f, 0.0f, 5.0f});
    scene.Destroy(box);
    RaycastHit hit;
    EXPECT_TRUE(Raycast(scene, kAlongZ, 100.0f, hit));
    scene.Step(0.1f);
    // A miss does not clear the hit, so the empty handle checked next is due to the object's end
    // and not to this cast.
    EXPECT_FALSE(Raycast(scene, kAlongZ, 100.0f, hit));
    EXPECT_FALSE(hit.gameObject); // the earlier hit's object is gone
}
