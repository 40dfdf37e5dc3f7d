/*
 * Registers the world steps of the tutorial as named templates, each with a function that builds
 * its objects under a given root. The text is made by AddText, which creates one anchored parent
 * with a child for each line. The builders only choose a spot and an offset; the TutorialAnchor
 * works out the real position when it starts, because the board's layout isn't known here.
 */
#include "game/tutorial/TutorialTemplates.hpp"

#include "engine/core/Scene.hpp"
#include "engine/core/TemplateLibrary.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/WorldText.hpp"
#include "game/tutorial/TutorialAnchor.hpp"
#include "game/tutorial/TutorialTrace.hpp"

#include <initializer_list>
#include <memory>
#include <string>

namespace game {
namespace {

using engine::GameObject;

constexpr glm::vec4 kTextColour{0.98f, 0.98f, 0.96f, 1.0f}; // light, in the dark outline world text gets
constexpr glm::vec4 kFingerColour{1.0f, 1.0f, 1.0f, 0.85f};
constexpr glm::vec4 kTrailColour{0.98f, 0.86f, 0.25f, 0.8f}; // the selection's yellow
constexpr float kTextSize = 0.34f; // a line of about 27 characters fits a 9:21 phone's view
constexpr float kLineSpacing = 0.46f;

// Lines of text read downward from the anchor, placed on a spot of the board.
GameObject& AddText(GameObject& _root, const std::string& _name, TutorialSpot _spot, const glm::vec3& _offset,
                    std::initializer_list<const char*> _lines,
                    engine::TextAlignment _alignment = engine::TextAlignment::Center) {
    GameObject& text = _root.GetScene().CreateObject(_name, &_root);
    TutorialAnchor& anchor = text.AddComponent<TutorialAnchor>();
    // Spot and offset must be set before the anchor's Start reads them, as it places the object
    // just once.
    anchor.spot = _spot;
    anchor.offset = _offset;
    float z = 0.0f;
    for (const char* line : _lines) {
        // Each line is a child of the anchored object, so placing the parent moves the whole block
        // and the lines keep their spacing.
        GameObject& lineObject = _root.GetScene().CreateObject("Line", &text);
        lineObject.GetTransform().SetLocalPosition({0.0f, 0.0f, z});
        engine::WorldText& label = lineObject.AddComponent<engine::WorldText>(line);
        label.fontSize = kTextSize;
        label.color = kTextColour;
        label.alignment = _alignment;
        label.facingCamera = true;
        // Down the screen is toward negative z: two lines stand at 0 and -0.46, a third would
        // stand at -0.92.
        z -= kLineSpacing;
    }
    return text;
}

// Below the cells, clear of the row nearest the player.
const glm::vec3 kUnderBoard{0.0f, 0.05f, -0.6f};

// The drag hint is the only step with moving parts to hand over: the trace on the root receives a
// reference to the finger object and the material for its trail. Both materials are made anew on
// each call, so copies of the step don't share them.
void BuildDragHand(GameObject& _root) {
    TutorialTrace& trace = _root.AddComponent<TutorialTrace>();
    GameObject& finger = _root.GetScene().CreateObject("Finger", &_root);
    finger.AddComponent<engine::MeshRenderer>(
        engine::PrimitiveShape::Sphere,
        std::make_shared<engine::Material>(engine::Material{"TutorialFinger", kFingerColour}));
    // Flattens the sphere into a disc, 0.4 across and 0.12 high.
    finger.GetComponent<engine::MeshRenderer>()->meshScale = glm::vec3(0.4f, 0.12f, 0.4f);
    trace.finger = engine::Ref<GameObject>(finger);
    trace.trailMaterial = std::make_shared<engine::Material>(engine::Material{"TutorialTrail", kTrailColour});
    AddText(_root, "Text", TutorialSpot::BelowCells, kUnderBoard,
            {"Drag over the marked cells,", "then let go to cut them"});
}

// The anchor already goes half a grid step below the lowest cells, and kUnderBoard adds 0.6 more:
// with a grid step of 1, the first line is 1.1 below the centres of that row.
void BuildGoalText(GameObject& _root) {
    AddText(_root, "Text", TutorialSpot::BelowCells, kUnderBoard,
            {"Clear every piece at the top", "to win the level"});
}

void BuildDockText(GameObject& _root) {
    // Left alignment makes the label run away from the dock; centred text would spread back over
    // the last hole.
    AddText(_root, "Label", TutorialSpot::BesideDock, {0.15f, 0.05f, -0.15f}, {"< Dock"},
            engine::TextAlignment::Left);
    AddText(_root, "Text", TutorialSpot::BelowCells, kUnderBoard,
            {"No free piece of its colour?", "The character waits in the dock"});
}

void BuildHiddenText(GameObject& _root) {
    AddText(_root, "Text", TutorialSpot::BelowCells, kUnderBoard,
            {"A ? character hides its colour:", "cut it out to see where it goes"});
}

} // namespace

// Tutorial finds a world step by these names, so each must equal the tutorialPrefab text in the
// design. A name that isn't found creates nothing, and the next release skips that step.
void TutorialTemplates::Register(engine::TemplateLibrary& _library) {
    _library.Add(engine::Template("TutorialDragHand", &BuildDragHand));
    _library.Add(engine::Template("TutorialGoalText", &BuildGoalText));
    _library.Add(engine::Template("TutorialDockText", &BuildDockText));
    _library.Add(engine::Template("TutorialHiddenText", &BuildHiddenText));
}

} // namespace game
