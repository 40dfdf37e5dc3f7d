/*
 * Checks delayed calls by name, the transform hierarchy, seeded random draws and the two outputs
 * of the log. The delayed-call tests step 0.25 s a frame, which turns delays into frame numbers
 * that the component records. The transform tests compare vectors with a tolerance because
 * rotations leave rounding errors. The log test changes settings shared by the whole process and
 * has to put them back before its local lists go away.
 */
#include "engine/core/HeadlessDriver.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Scene.hpp"

#include <glm/gtc/epsilon.hpp>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace engine;

namespace {

struct Popup : Component {
    std::vector<std::string> calls;
    void Awake() override {
        // The callbacks hold a bare this, so a pending call must not outlive the component.
        RegisterMethod("ShowLevelWinPopup", [this] { calls.push_back("win@" + std::to_string(GetTime().frameCount)); });
        RegisterMethod("MoveToNextScreen", [this] { calls.push_back("next@" + std::to_string(GetTime().frameCount)); });
    }
};

// Compares each component on its own against 1e-4, not the distance between the points.
bool Near(const glm::vec3& a, const glm::vec3& b) { return glm::all(glm::epsilonEqual(a, b, 1e-4f)); }

} // namespace

TEST(DelayedCalls, RunByNameAfterTheirDelayInGameTime) {
    Scene scene;
    HeadlessDriver driver(scene, 0.25f);
    auto& popup = scene.CreateObject("Popup").AddComponent<Popup>();
    popup.Invoke("ShowLevelWinPopup", 0.5f);
    popup.Invoke("MoveToNextScreen", 1.0f);
    EXPECT_TRUE(popup.IsInvoking("ShowLevelWinPopup"));
    // Two frames make 0.5 s, so the first call is due in frame 2 while the second still has 0.5 s
    // to go.
    driver.StepFrames(2);
    EXPECT_EQ(popup.calls, (std::vector<std::string>{"win@2"}));

    scene.GetTime().timeScale = 0.0f;
    driver.StepFrames(8);
    EXPECT_EQ(popup.calls.size(), 1u); // frozen while the time scale is 0
    scene.GetTime().timeScale = 1.0f;
    popup.CancelInvoke("MoveToNextScreen");
    // One second of game time, more than the 0.5 s that was left, so a call that survived the
    // cancel would show.
    driver.StepFrames(4);
    EXPECT_EQ(popup.calls.size(), 1u);
    EXPECT_FALSE(popup.CallMethod("NoSuchMethod"));
}

TEST(DelayedCalls, AreDroppedWithTheirObject) {
    Scene scene;
    HeadlessDriver driver(scene, 0.25f);
    auto& popup = scene.CreateObject("Popup").AddComponent<Popup>();
    popup.Invoke("ShowLevelWinPopup", 0.25f);
    // The popup reference dangles from here on; only the scene may be asked.
    scene.DestroyImmediate(popup.GetGameObject());
    driver.StepFrames(3);
    EXPECT_EQ(scene.GetDelayedCalls().Count(), 0u);
}

TEST(Transform, ReparentingKeepsOrResetsTheWorldPlacement) {
    Scene scene;
    GameObject& board = scene.CreateObject("Board");
    board.GetTransform().SetPosition({10.0f, 0.0f, 0.0f});
    board.GetTransform().SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    board.GetTransform().SetLocalScale(glm::vec3(2.0f));
    GameObject& cell = scene.CreateObject("Cell");
    cell.GetTransform().SetPosition({12.0f, 0.0f, 1.0f});

    // To stay put, the cell gets new local values: its offset (2, 0, 1) from the board, turned
    // back by 90 degrees and halved, is (-0.5, 0, 1), and its local scale becomes 0.5 to cancel
    // the board's 2.
    cell.SetParent(&board, KeepWorld::Yes);
    EXPECT_TRUE(Near(cell.GetTransform().GetPosition(), {12.0f, 0.0f, 1.0f}));
    EXPECT_TRUE(Near(cell.GetTransform().GetLossyScale(), glm::vec3(1.0f)));

    GameObject& character = scene.CreateObject("Character");
    character.GetTransform().SetLocalPosition({1.0f, 0.0f, 0.0f});
    // Here the local numbers are kept instead, so the object jumps in the world.
    character.SetParent(&board, KeepWorld::No);
    EXPECT_TRUE(Near(character.GetTransform().GetLocalPosition(), {1.0f, 0.0f, 0.0f}));
    // One unit along the board's +x, turned 90 degrees about +y and doubled.
    EXPECT_TRUE(Near(character.GetTransform().GetPosition(), {10.0f, 0.0f, -2.0f}));

    character.SetParent(nullptr, KeepWorld::Yes);
    EXPECT_TRUE(Near(character.GetTransform().GetPosition(), {10.0f, 0.0f, -2.0f}));
    EXPECT_EQ(character.GetParent(), nullptr);
}

TEST(Transform, SiblingOrderAndLookAt) {
    Scene scene;
    GameObject& canvas = scene.CreateObject("Canvas");
    GameObject& page = scene.CreateObject("Page", &canvas);
    GameObject& popup = scene.CreateObject("Popup", &canvas);
    page.SetAsLastSibling();
    EXPECT_EQ(canvas.GetChild(1).GetName(), "Page");
    EXPECT_EQ(popup.GetSiblingIndex(), 0);

    popup.GetTransform().LookAt({0.0f, 0.0f, -5.0f});
    EXPECT_TRUE(Near(popup.GetTransform().Forward(), {0.0f, 0.0f, -1.0f}));
    // Forward alone would leave the roll open, so up is checked as well.
    EXPECT_TRUE(Near(popup.GetTransform().Up(), {0.0f, 1.0f, 0.0f}));
}

TEST(Random, IsRepeatableForASeedAndStaysInItsRanges) {
    Random first(42);
    Random second(42);
    std::set<int> seen;
    for (int draw = 0; draw < 2000; ++draw) {
        const int value = first.Range(0, 3);
        // Both generators must make the same draws in the same order; a draw made on only one
        // would put the next comparison out of step.
        EXPECT_EQ(value, second.Range(0, 3));
        seen.insert(value);
        const float real = first.Range(-1.5f, 2.5f);
        second.Range(-1.5f, 2.5f);
        EXPECT_GE(real, -1.5f);
        EXPECT_LE(real, 2.5f);
        const glm::vec2 point = first.InsideUnitCircle();
        second.InsideUnitCircle();
        EXPECT_LE(point.x * point.x + point.y * point.y, 1.0f);
    }
    // The upper bound of the integer range is excluded: 3 never turns up, while the float range
    // may touch both its ends.
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));
    // An empty range gives back its bound.
    EXPECT_EQ(first.Range(5, 5), 5);
}

TEST(Log, SwitchedOffWritesNothingButStillIssues) {
    std::vector<std::string> written;
    std::vector<std::string> issued;
    Log::SetSink([&](std::string_view line) { written.emplace_back(line); });
    Log::SetObserver([&](std::string_view line) { issued.emplace_back(line); });
    Log::Error("first");
    Log::SetEnabled(false);
    Log::Error("second");
    Log::SetEnabled(true);
    // Both callbacks refer to the local vectors and must be removed before the test returns.
    Log::SetSink(nullptr);
    Log::SetObserver(nullptr);
    EXPECT_EQ(written, (std::vector<std::string>{"first"}));
    EXPECT_EQ(issued, (std::vector<std::string>{"first", "second"}));
}
