#include "game/core/SkinTemplates.hpp"

#include "engine/animation/Animator.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/TemplateLibrary.hpp"
#include "engine/effects/ParticleEffect.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/WorldText.hpp"
#include "game/blocks/Piece.hpp"
#include "game/board/BoardObject.hpp"
#include "game/board/Cell.hpp"
#include "game/board/TopCell.hpp"
#include "game/board/dock/DockCell.hpp"
#include "game/board/dock/DockWarning.hpp"
#include "game/character/Character.hpp"

#include <array>
#include <memory>

namespace game {
namespace {

using engine::GameObject;
using engine::PrimitiveShape;

// Colours that stay apart for colour-blind players (Okabe and Ito's set).
constexpr std::array<glm::vec4, 6> kColours{{
    {0.00f, 0.45f, 0.70f, 1.0f}, // blue
    {0.90f, 0.62f, 0.00f, 1.0f}, // orange
    {0.00f, 0.62f, 0.45f, 1.0f}, // bluish green
    {0.84f, 0.37f, 0.00f, 1.0f}, // vermilion
    {0.34f, 0.71f, 0.91f, 1.0f}, // sky blue
    {0.80f, 0.47f, 0.65f, 1.0f}, // reddish purple
}};
constexpr glm::vec4 kHiddenColour{0.16f, 0.16f, 0.19f, 1.0f};     // unlike every colour above
constexpr glm::vec4 kCellColour{0.93f, 0.91f, 0.86f, 1.0f};
constexpr glm::vec4 kBorderColour{0.30f, 0.27f, 0.33f, 1.0f};
constexpr glm::vec4 kHighlightColour{0.98f, 0.86f, 0.25f, 1.0f};
constexpr glm::vec4 kTopCellColour{0.80f, 0.83f, 0.87f, 1.0f};
constexpr glm::vec4 kHoleColour{0.42f, 0.40f, 0.46f, 1.0f};

std::shared_ptr<engine::Material> MakeMaterial(const std::string& _name, const glm::vec4& _colour) {
    return std::make_shared<engine::Material>(engine::Material{_name, _colour});
}

engine::MeshRenderer& AddMesh(GameObject& _object, PrimitiveShape _shape, const glm::vec3& _scale,
                              const std::shared_ptr<engine::Material>& _material,
                              const glm::vec3& _offset = glm::vec3(0.0f)) {
    engine::MeshRenderer& renderer = _object.AddComponent<engine::MeshRenderer>(_shape, _material);
    renderer.meshScale = _scale;
    renderer.meshOffset = _offset;
    return renderer;
}

GameObject& Child(GameObject& _parent, const std::string& _name, const glm::vec3& _localPosition = glm::vec3(0.0f)) {
    GameObject& child = _parent.GetScene().CreateObject(_name, &_parent);
    child.GetTransform().SetLocalPosition(_localPosition);
    return child;
}

// The controller every character look follows.
std::shared_ptr<const engine::AnimatorController> CharacterController() {
    static const std::shared_ptr<const engine::AnimatorController> controller = [] {
        auto built = std::make_shared<engine::AnimatorController>("Character");
        using engine::AnimatorCondition;
        using engine::ConditionMode;
        built->AddFloat("Idle").AddBool("Run").AddTrigger("Jump").AddTrigger("Fall").AddTrigger("Die").AddTrigger(
            "ForceJump");
        built->AddState("Idle", 1.2f).AddState("Run", 0.5f).AddState("Jump", 0.3f).AddState("Fall", 0.4f).AddState(
            "Die", 0.8f);
        built->AddAnyStateTransition("Die", {AnimatorCondition{"Die", ConditionMode::If, 0.0f}});
        built->AddAnyStateTransition("Jump", {AnimatorCondition{"Jump", ConditionMode::If, 0.0f}});
        built->AddAnyStateTransition("Jump", {AnimatorCondition{"ForceJump", ConditionMode::If, 0.0f}});
        built->AddAnyStateTransition("Fall", {AnimatorCondition{"Fall", ConditionMode::If, 0.0f}});
        built->AddTransition("Idle", "Run", {AnimatorCondition{"Run", ConditionMode::If, 0.0f}});
        built->AddTransition("Run", "Idle", {AnimatorCondition{"Run", ConditionMode::IfNot, 0.0f}});
        built->AddTransition("Jump", "Run", {AnimatorCondition{"Run", ConditionMode::If, 0.0f}}, 1.0f);
        built->AddTransition("Fall", "Idle", {AnimatorCondition{"Run", ConditionMode::IfNot, 0.0f}}, 1.0f);
        return built;
    }();
    return controller;
}

void BuildCell(GameObject& _root) {
    Cell& cell = _root.AddComponent<Cell>();
    AddMesh(_root, PrimitiveShape::Cube, {0.96f, 0.2f, 0.96f}, MakeMaterial("Cell", kCellColour), {0.0f, -0.1f, 0.0f});
    _root.AddComponent<engine::BoxCollider>(glm::vec3(0.0f, -0.1f, 0.0f), glm::vec3(1.0f, 0.2f, 1.0f));

    GameObject& highlight = Child(_root, "Highlight", {0.0f, 0.01f, 0.0f});
    AddMesh(highlight, PrimitiveShape::Cube, {0.9f, 0.02f, 0.9f}, MakeMaterial("Highlight", kHighlightColour));
    highlight.SetActive(false); // nothing is selected at first
    cell.highlightVisual = engine::Ref<GameObject>(highlight);

    const auto border = MakeMaterial("Border", kBorderColour);
    const float edge = 0.47f;
    struct Side {
        const char* name;
        glm::vec3 position;
        glm::vec3 scale;
    };
    const std::array<Side, 4> sides{{
        {"UpBorder", {0.0f, 0.04f, edge}, {1.0f, 0.08f, 0.06f}},
        {"RightBorder", {edge, 0.04f, 0.0f}, {0.06f, 0.08f, 1.0f}},
        {"DownBorder", {0.0f, 0.04f, -edge}, {1.0f, 0.08f, 0.06f}},
        {"LeftBorder", {-edge, 0.04f, 0.0f}, {0.06f, 0.08f, 1.0f}},
    }};
    std::array<engine::Ref<GameObject>, 4> pieces;
    for (std::size_t index = 0; index < sides.size(); ++index) {
        GameObject& piece = Child(_root, sides[index].name, sides[index].position);
        AddMesh(piece, PrimitiveShape::Cube, sides[index].scale, border);
        pieces[index] = engine::Ref<GameObject>(piece);
    }
    cell.upBorder = pieces[0];
    cell.rightBorder = pieces[1];
    cell.downBorder = pieces[2];
    cell.leftBorder = pieces[3];
}

void BuildTopCell(GameObject& _root) {
    TopCell& topCell = _root.AddComponent<TopCell>();
    engine::MeshRenderer& visual = AddMesh(_root, PrimitiveShape::Cube, {0.94f, 0.1f, 0.94f},
                                           MakeMaterial("TopCell", kTopCellColour), {0.0f, -0.05f, 0.0f});
    topCell.visual = engine::Ref<engine::MeshRenderer>(visual);
}

void BuildDockCell(GameObject& _root) {
    DockCell& hole = _root.AddComponent<DockCell>();
    engine::MeshRenderer& visual =
        AddMesh(_root, PrimitiveShape::Cylinder, {0.9f, 0.08f, 0.9f}, MakeMaterial("Hole", kHoleColour));
    hole.visual = engine::Ref<engine::MeshRenderer>(visual);
    GameObject& counter = Child(_root, "Counter", {0.0f, 0.1f, -0.75f});
    engine::WorldText& count = counter.AddComponent<engine::WorldText>("3");
    count.fontSize = 0.45f;
    count.facingCamera = true;
    count.color = {1.0f, 1.0f, 1.0f, 1.0f};
    hole.count = engine::Ref<engine::WorldText>(count);
    hole.counter = engine::Ref<GameObject>(counter);
}

void BuildCharacter(GameObject& _root, MatchType _matchType, const glm::vec4& _colour) {
    _root.AddComponent<BoardObject>().boardObjectType = BoardObjectType::Character;
    Character& character = _root.AddComponent<Character>();
    character.matchType = _matchType;
    // The model is the first child: the walk resets its rotation.
    GameObject& model = Child(_root, "Model");
    model.AddComponent<engine::Animator>(CharacterController());
    GameObject& normal = Child(model, "Normal");
    AddMesh(normal, PrimitiveShape::Capsule, {0.45f, 0.35f, 0.45f}, MakeMaterial("Character", _colour),
            {0.0f, 0.35f, 0.0f});
    AddMesh(Child(normal, "Face", {0.0f, 0.5f, 0.2f}), PrimitiveShape::Sphere, glm::vec3(0.12f),
            MakeMaterial("Eye", {0.1f, 0.1f, 0.1f, 1.0f}));
    GameObject& hidden = Child(model, "Hidden");
    AddMesh(hidden, PrimitiveShape::Capsule, {0.45f, 0.35f, 0.45f}, MakeMaterial("HiddenCharacter", kHiddenColour),
            {0.0f, 0.35f, 0.0f});
    engine::WorldText& mark = Child(hidden, "Mark", {0.0f, 0.9f, 0.0f}).AddComponent<engine::WorldText>("?");
    mark.fontSize = 0.5f;
    mark.facingCamera = true;
    hidden.SetActive(false);
    character.normalVisual = engine::Ref<GameObject>(normal);
    character.hiddenVisual = engine::Ref<GameObject>(hidden);
}

void BuildPiece(GameObject& _root, MatchType _matchType, const glm::vec4& _colour) {
    Piece& piece = _root.AddComponent<Piece>();
    piece.matchingType = _matchType;
    GameObject& normal = Child(_root, "Normal");
    AddMesh(normal, PrimitiveShape::Cube, {0.8f, 0.5f, 0.8f}, MakeMaterial("Piece", _colour), {0.0f, 0.25f, 0.0f});
    GameObject& hidden = Child(_root, "Hidden");
    AddMesh(hidden, PrimitiveShape::Cube, {0.8f, 0.5f, 0.8f}, MakeMaterial("HiddenPiece", kHiddenColour),
            {0.0f, 0.25f, 0.0f});
    engine::WorldText& mark = Child(hidden, "Mark", {0.0f, 0.6f, 0.0f}).AddComponent<engine::WorldText>("?");
    mark.fontSize = 0.5f;
    mark.facingCamera = true;
    hidden.SetActive(false);
    piece.normalVisual = engine::Ref<GameObject>(normal);
    piece.hiddenVisual = engine::Ref<GameObject>(hidden);
}

void BuildBreak(GameObject& _root, const glm::vec4& _colour) {
    engine::ParticleSettings settings;
    settings.count = 14;
    settings.minLifetime = 0.35f;
    settings.maxLifetime = 0.6f;
    settings.minSpeed = 2.0f;
    settings.maxSpeed = 4.5f;
    settings.startSize = 0.22f;
    settings.endSize = 0.04f;
    settings.startColor = _colour;
    settings.endColor = glm::vec4(_colour.x, _colour.y, _colour.z, 0.0f);
    settings.spreadAngle = 70.0f;
    _root.AddComponent<engine::ParticleEffect>(settings);
}

void BuildDockWarning(GameObject& _root) {
    DockWarning& warning = _root.AddComponent<DockWarning>();
    engine::WorldText& text = Child(_root, "Text").AddComponent<engine::WorldText>("Dock full!");
    text.color = {1.0f, 0.3f, 0.25f, 1.0f};
    text.facingCamera = true;
    warning.warning = engine::Ref<engine::WorldText>(text);
    warning.distance = 1.5f;
    warning.moveAnim.time = 0.8f;
}

} // namespace

void SkinTemplates::Register(engine::TemplateLibrary& _library) {
    _library.Add(engine::Template("Cell", &BuildCell));
    _library.Add(engine::Template("TopCell", &BuildTopCell));
    _library.Add(engine::Template("DockCell", &BuildDockCell));
    _library.Add(engine::Template("DockWarning", &BuildDockWarning));
    for (int index = 0; index < static_cast<int>(kColours.size()); ++index) {
        const MatchType type = static_cast<MatchType>(index);
        const glm::vec4 colour = kColours[static_cast<std::size_t>(index)];
        const std::string suffix = ToString(type);
        _library.Add(engine::Template("Character_" + suffix,
                                      [type, colour](GameObject& _root) { BuildCharacter(_root, type, colour); }));
        _library.Add(
            engine::Template("Piece_" + suffix, [type, colour](GameObject& _root) { BuildPiece(_root, type, colour); }));
        _library.Add(engine::Template("Break_" + suffix, [colour](GameObject& _root) { BuildBreak(_root, colour); }));
    }
}

} // namespace game
