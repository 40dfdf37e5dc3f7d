/*
 * Checks which Material a MeshRenderer hands out and where its mesh ends up in the world. Two
 * renderers made from one template start on the same material; asking one of them for its own
 * makes a copy, and setting a material drops that copy again. The second test covers the material
 * a renderer has when none is given, and the mesh offset and scale inside the object's transform.
 */
#include "engine/core/Scene.hpp"
#include "engine/core/Template.hpp"
#include "engine/render/MeshRenderer.hpp"

#include <gtest/gtest.h>

#include <memory>

using namespace engine;

TEST(MeshRenderer, SharesItsMaterialUntilItAsksForItsOwn) {
    Scene scene;
    auto hole = std::make_shared<Material>(Material{"Hole", Color(0.2f, 0.2f, 0.2f, 1.0f)});
    const Template cell(
        "TopCell", [&](GameObject& _root) { _root.AddComponent<MeshRenderer>(PrimitiveShape::Cube, hole); });
    auto& first = *scene.Instantiate(cell).GetComponent<MeshRenderer>();
    auto& second = *scene.Instantiate(cell).GetComponent<MeshRenderer>();
    EXPECT_EQ(first.GetSharedMaterial(), hole);
    EXPECT_EQ(second.GetSharedMaterial(), hole);

    // Its own copy: changing it leaves the shared material and the other renderer alone.
    std::shared_ptr<Material> own = first.GetMaterial();
    // These are pointer comparisons: they tell which Material object is used, not whether the
    // contents are equal.
    EXPECT_NE(own, hole);
    EXPECT_EQ(own->name, "Hole (Instance)");
    EXPECT_EQ(own->color, hole->color);
    own->color = Color(1.0f, 0.0f, 0.0f, 1.0f);
    EXPECT_EQ(first.GetMaterial(), own); // copied once only
    // Once the copy exists, GetSharedMaterial returns it too, so it no longer leads back to hole.
    EXPECT_EQ(first.GetSharedMaterial(), own);
    EXPECT_EQ(hole->color, Color(0.2f, 0.2f, 0.2f, 1.0f));

    // Changing the shared material reaches every renderer still using it.
    second.GetSharedMaterial()->color = Color(0.0f, 1.0f, 0.0f, 1.0f);
    EXPECT_EQ(hole->color, Color(0.0f, 1.0f, 0.0f, 1.0f));
    EXPECT_EQ(first.GetMaterial()->color, Color(1.0f, 0.0f, 0.0f, 1.0f));

    // A material set again is shared again, and copied anew when asked for.
    first.SetMaterial(hole);
    EXPECT_FALSE(first.HasOwnMaterial());
    EXPECT_EQ(first.GetSharedMaterial(), hole);
    EXPECT_NE(first.GetMaterial(), hole);
    EXPECT_TRUE(first.HasOwnMaterial());
}

TEST(MeshRenderer, AlwaysHasAMaterialAndPlacesItsMeshWithinItsObject) {
    Scene scene;
    GameObject& object = scene.CreateObject("Piece");
    object.GetTransform().SetPosition({1.0f, 0.0f, 2.0f});
    object.GetTransform().SetLocalScale(glm::vec3(2.0f));
    auto& renderer = object.AddComponent<MeshRenderer>(PrimitiveShape::Cylinder);
    ASSERT_NE(renderer.GetSharedMaterial(), nullptr);
    EXPECT_EQ(renderer.GetSharedMaterial()->color, Color(1.0f));
    // Setting null must leave a usable material in place, so code that draws can read it without a
    // check.
    renderer.SetMaterial(nullptr);
    ASSERT_NE(renderer.GetSharedMaterial(), nullptr);

    renderer.meshOffset = {0.0f, 0.5f, 0.0f};
    renderer.meshScale = {1.0f, 0.5f, 1.0f};
    // The mesh scale applies first, then the offset, then the object's scale and position.
    // Offsetting before scaling would put the top at (1 + 0.5) * 0.5 * 2 = 1.5 instead of 2.
    const glm::vec4 top = renderer.MeshToWorldMatrix() * glm::vec4(0.0f, 1.0f, 0.0f, 1.0f);
    EXPECT_EQ(glm::vec3(top), glm::vec3(1.0f, 2.0f, 2.0f)); // (0.5 + 0.5) * 2 up
}
