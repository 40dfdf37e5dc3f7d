#include "support/GameHarness.hpp"

#include "engine/animation/Animator.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/WorldText.hpp"
#include "game/board/TopCell.hpp"
#include "game/board/dock/DockCell.hpp"
#include "game/character/Character.hpp"
#include "game/core/SkinTemplates.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace game;
using testing_support::GameHarness;
using testing_support::HarnessSettings;
using testing_support::PatchedAssets;

namespace {

// Test levels by saved index.
constexpr int kStraight = 0; // one column of two blue characters, two blue pieces
constexpr int kDockFull = 1; // blue and orange, one hole, green pieces

Character* CharacterOn(GameHarness& _harness, const std::string& _cell) {
    engine::GameObject* cell = _harness.Find(_cell);
    return cell != nullptr ? cell->GetComponentInChildren<Character>() : nullptr;
}

engine::GameObject& RigOf(Character& _character) {
    return *_character.GetGameObject().FindDescendant("Rig");
}

std::string StateOf(Character& _character) {
    return _character.animator.Get() != nullptr ? _character.animator.Get()->CurrentState() : "";
}

} // namespace

// Freed, a figure runs: it bobs and leans into its walk, and faces the way it
// goes (up the board) where on its cell it faced the player.
TEST(CharacterFigure, RunsWithABobAndALeanFacingItsWayOut) {
    auto harness = GameHarness::ForLevel(kStraight);
    Character* runner = CharacterOn(*harness, "C0_R1");
    ASSERT_NE(runner, nullptr);
    engine::GameObject& model = runner->GetGameObject().GetChild(0);
    EXPECT_LT(model.GetTransform().Forward().z, -0.9f); // faces the player while it waits

    harness->Drag({"C0_R1"});
    ASSERT_TRUE(harness->StepUntil([&] { return StateOf(*runner) == "Run"; }, 60));
    float lowest = 1.0f;
    float highest = -1.0f;
    float lean = 0.0f;
    for (int frame = 0; frame < 20 && StateOf(*runner) == "Run"; ++frame) {
        harness->Step();
        const engine::Transform& rig = RigOf(*runner).GetTransform();
        lowest = std::min(lowest, rig.GetLocalPosition().y);
        highest = std::max(highest, rig.GetLocalPosition().y);
        lean = std::max(lean, glm::dot(rig.Up(), model.GetTransform().Forward())); // top ahead of the feet
        EXPECT_GT(model.GetTransform().Forward().z, 0.5f) << "frame " << frame;
    }
    EXPECT_GT(highest - lowest, 0.03f); // bobs
    EXPECT_GT(lean, 0.2f);              // leans forward
}

// A character that jumps into a hole hops in an arc, then shows in its seat in
// its own colour; the hole's other seats stay empty. The next one finds no
// hole: it topples and the hole shows the red X.
TEST(CharacterFigure, JumpsIntoAHoleAndWaitsVisiblyInItsSeat) {
    auto harness = GameHarness::ForLevel(kDockFull);
    Character* jumper = CharacterOn(*harness, "C0_R0");
    ASSERT_NE(jumper, nullptr);
    harness->Drag({"C0_R0"});
    float hop = 0.0f;
    ASSERT_TRUE(harness->StepUntil(
        [&] {
            if (StateOf(*jumper) == "Jump") {
                hop = std::max(hop, RigOf(*jumper).GetTransform().GetLocalPosition().y);
            }
            return !jumper->GetGameObject().IsActiveSelf();
        },
        300));
    EXPECT_GT(hop, 0.2f);
    harness->Step();

    engine::GameObject* hole = harness->Find("DockCell_0");
    ASSERT_NE(hole, nullptr);
    engine::GameObject* first = hole->FindChild("Seat_0/Waiting");
    engine::GameObject* second = hole->FindChild("Seat_1/Waiting");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(first->IsActiveSelf());
    EXPECT_FALSE(second->IsActiveSelf());
    EXPECT_EQ(first->GetComponent<engine::MeshRenderer>()->GetSharedMaterial()->color,
              SkinTemplates::ColourOf(MatchType::Type1));

    Character* loser = CharacterOn(*harness, "C1_R0");
    ASSERT_NE(loser, nullptr);
    harness->Drag({"C1_R0"});
    ASSERT_TRUE(harness->StepUntil([&] { return StateOf(*loser) == "Die"; }, 300));
    harness->StepSeconds(0.6f);
    EXPECT_GT(std::fabs(RigOf(*loser).GetTransform().Up().x), 0.9f); // lying on its side
    EXPECT_EQ(hole->GetComponent<DockCell>()->count.Get()->text, "X");
    EXPECT_TRUE(first->IsActiveSelf()); // still waiting there
}

// Top-board tiles follow the level's tile size, so the spacing between them
// stays whatever the step.
TEST(TileFit, TopTilesKeepTheLevelsSpacing) {
    PatchedAssets assets("Levels/Straight", [](nlohmann::json& _level) {
        _level["board"]["topCellSize"] = 0.7;
        _level["board"]["topCellSpacing"] = 0.4; // the same step of 1.1
    });
    HarnessSettings settings;
    settings.assets = assets.Path();
    auto harness = GameHarness::ForLevel(kStraight, settings);
    const std::vector<TopCell*> cells = harness->Scene().FindComponents<TopCell>();
    ASSERT_GE(cells.size(), 2u);
    for (const TopCell* cell : cells) {
        const engine::MeshRenderer* visual = cell->visual.Get();
        ASSERT_NE(visual, nullptr);
        EXPECT_LE(visual->meshScale.x, 0.7f);
        EXPECT_LE(visual->meshScale.z, 0.7f);
        EXPECT_GE(1.1f - visual->meshScale.z, 0.4f); // a gap at least the spacing
    }
}

// While the finger holds a character's cell in the chain, it raises its arms
// and stands up on its toes.
TEST(CharacterFigure, RaisesItsArmsWhileItsCellIsSelected) {
    auto harness = GameHarness::ForLevel(kStraight);
    Character* chosen = CharacterOn(*harness, "C0_R0");
    ASSERT_NE(chosen, nullptr);
    engine::GameObject* arm = RigOf(*chosen).FindDescendant("LeftArm");
    ASSERT_NE(arm, nullptr);
    const float resting = arm->GetTransform().Up().y;

    harness->input->Push(engine::InputEvent::FingerDown(0, harness->ScreenPointOf("C0_R0")));
    harness->Step(3);
    EXPECT_GT(RigOf(*chosen).GetTransform().GetLocalPosition().y, 0.02f);
    EXPECT_LT(arm->GetTransform().Up().y, resting - 1.0f); // from hanging down to pointing up
}
