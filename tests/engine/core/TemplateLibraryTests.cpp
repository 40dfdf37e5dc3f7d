/*
 * Checks that templates are found by name, that a second one under the same name replaces the
 * first, and that an unknown name gives null.
 */
#include "engine/core/Scene.hpp"
#include "engine/core/TemplateLibrary.hpp"

#include <gtest/gtest.h>

using namespace engine;

TEST(TemplateLibrary, FindsTemplatesByNameAndTheLastAddedWins) {
    TemplateLibrary library;
    library.Add(Template("Cell", [](GameObject& _root) { _root.SetLayer(1); }));
    library.Add(Template("Cell", [](GameObject& _root) { _root.SetLayer(2); }));
    EXPECT_EQ(library.Count(), 1u);
    EXPECT_EQ(library.Find(""), nullptr);
    EXPECT_EQ(library.Find("Piece"), nullptr);
    Scene scene;
    const Template* cell = library.Find("Cell");
    ASSERT_NE(cell, nullptr);
    // Layer 2 proves that the second builder ran.
    EXPECT_EQ(scene.Instantiate(*cell).GetLayer(), 2);
}
