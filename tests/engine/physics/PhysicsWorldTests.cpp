/*
 * Checks that a raycast sees the scene as it stands at the moment of the cast, even after earlier
 * casts in the same scene. The tests cast along +z from the origin, then add, disable, move or
 * reparent objects and cast again. Destruction is the exception: it shows once the driver has
 * stepped a frame. Ties in distance are settled by the order of the hierarchy.
 */
#include "engine/core/HeadlessDriver.hpp"
#include "engine/core/Scene.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/Physics.hpp"

#include <gtest/gtest.h>

using namespace engine;

namespace {

const Ray kAlongZ{{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}};

// A miss gives nullptr, so one comparison covers both whether something was hit and what.
GameObject* HitObject(const Scene& _scene, const Ray& _ray = kAlongZ) {
    RaycastHit hit;
    return Raycast(_scene, _ray, 100.0f, hit) ? hit.gameObject.Get() : nullptr;
}

} // namespace

TEST(PhysicsWorld, CollidersAddedOrDestroyedAfterTheFirstCastAreSeenByTheNext) {
    Scene scene;
    HeadlessDriver driver(scene);
    EXPECT_EQ(HitObject(scene), nullptr);

    GameObject& far = scene.CreateObject("Far");
    far.GetTransform().SetPosition({0.0f, 0.0f, 10.0f});
    far.AddComponent<BoxCollider>();
    EXPECT_EQ(HitObject(scene), &far);

    GameObject& near = scene.CreateObject("Near");
    near.GetTransform().SetPosition({0.0f, 0.0f, 5.0f});
    near.AddComponent<BoxCollider>();
    EXPECT_EQ(HitObject(scene), &near);

    scene.Destroy(near);
    EXPECT_EQ(HitObject(scene), &near) << "found until the destruction takes effect";
    driver.StepFrame();
    EXPECT_EQ(HitObject(scene), &far);

    far.SetActive(false);
    EXPECT_EQ(HitObject(scene), nullptr);
    far.SetActive(true);
    far.GetComponent<BoxCollider>()->SetEnabled(false);
    EXPECT_EQ(HitObject(scene), nullptr);
}

TEST(PhysicsWorld, ABoxFollowsItsOwnAndItsParentsMovesBetweenCasts) {
    Scene scene;
    GameObject& parent = scene.CreateObject("Parent");
    GameObject& box = scene.CreateObject("Box", &parent);
    box.GetTransform().SetLocalPosition({0.0f, 0.0f, 5.0f});
    box.AddComponent<BoxCollider>();
    RaycastHit hit;
    ASSERT_TRUE(Raycast(scene, kAlongZ, 100.0f, hit));
    // A default box reaches 0.5 to either side of its position, so its near face lies at 5 - 0.5.
    EXPECT_NEAR(hit.distance, 4.5f, 1e-5f);

    parent.GetTransform().SetPosition({0.0f, 0.0f, 2.0f});
    ASSERT_TRUE(Raycast(scene, kAlongZ, 100.0f, hit));
    // Local 5 under a parent at 2 is world 7, less the half depth of 0.5.
    EXPECT_NEAR(hit.distance, 6.5f, 1e-5f);

    box.GetTransform().SetLocalScale({1.0f, 1.0f, 3.0f});
    ASSERT_TRUE(Raycast(scene, kAlongZ, 100.0f, hit));
    // Scaling z by 3 makes the half depth 1.5, so 7 - 1.5.
    EXPECT_NEAR(hit.distance, 5.5f, 1e-5f);

    GameObject& other = scene.CreateObject("Other");
    other.GetTransform().SetPosition({0.0f, 0.0f, 20.0f});
    box.SetParent(&other, KeepWorld::No);
    ASSERT_TRUE(Raycast(scene, kAlongZ, 100.0f, hit));
    // With KeepWorld::No the local position and scale carry over: 20 + 5 - 1.5.
    EXPECT_NEAR(hit.distance, 23.5f, 1e-5f);

    other.GetTransform().SetLocalScale({0.0f, 1.0f, 1.0f});
    EXPECT_FALSE(Raycast(scene, kAlongZ, 100.0f, hit)) << "flattened to nothing";
}

TEST(PhysicsWorld, OfEquallyNearCollidersTheFirstInSceneOrderIsHitWhateverTheOrderAdded) {
    Scene scene;
    GameObject& first = scene.CreateObject("First");
    GameObject& second = scene.CreateObject("Second");
    GameObject& child = scene.CreateObject("Child", &first);
    // The parent is placed before its child; moved later, it would carry the child from z = 5 to z
    // = 10 and break the tie.
    for (GameObject* object : {&first, &second, &child}) {
        object->GetTransform().SetPosition({0.0f, 0.0f, 5.0f});
    }
    child.AddComponent<BoxCollider>();
    second.AddComponent<BoxCollider>();
    EXPECT_EQ(HitObject(scene), &child) << "under the first root";
    // Added last and still hit, so the tie does not go by the order of adding.
    first.AddComponent<BoxCollider>();
    EXPECT_EQ(HitObject(scene), &first) << "an object before its children";
    second.SetSiblingIndex(0);
    EXPECT_EQ(HitObject(scene), &second);
}
