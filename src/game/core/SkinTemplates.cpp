/*
 * Builds the game's visual objects from primitive meshes, text and particles, with one builder
 * function per kind of template. Register hands the builders to the template library; a builder
 * takes a root object, adds components to it and points them at the children it creates. Cells,
 * top cells and pieces also list their meshes in a TileFit, which resizes them across x and z at
 * Start, so their sizes here are for a tile one unit wide. Characters and dock cells have no
 * TileFit and keep the sizes written here.
 */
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
#include "game/board/dock/DockCellView.hpp"
#include "game/board/dock/DockWarning.hpp"
#include "game/character/Character.hpp"
#include "game/character/CharacterFigure.hpp"
#include "game/core/TileFit.hpp"
#include "game/core/WinBurst.hpp"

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
// The hidden look: a neutral grey unlike every colour above, with a "?".
constexpr glm::vec4 kHiddenColour{0.50f, 0.50f, 0.54f, 1.0f};
constexpr glm::vec4 kCellColour{0.93f, 0.91f, 0.86f, 1.0f};
constexpr glm::vec4 kCellSideColour{0.66f, 0.63f, 0.60f, 1.0f};
constexpr glm::vec4 kBorderColour{0.30f, 0.27f, 0.33f, 1.0f};
// Dark, so that every colour and the grey of the hidden look stand out on it.
constexpr glm::vec4 kHighlightColour{0.13f, 0.14f, 0.22f, 1.0f};
constexpr glm::vec4 kTopCellColour{0.80f, 0.83f, 0.87f, 1.0f};
constexpr glm::vec4 kHoleColour{0.42f, 0.40f, 0.46f, 1.0f};
constexpr glm::vec4 kHoleFloorColour{0.16f, 0.15f, 0.19f, 1.0f};
constexpr glm::vec4 kEyeColour{0.08f, 0.08f, 0.10f, 1.0f};

glm::vec4 Lighter(const glm::vec4& _colour, float _share) {
    return glm::vec4(glm::vec3(_colour) + (glm::vec3(1.0f) - glm::vec3(_colour)) * _share, _colour.w);
}

// Makes a new material on each call, so meshes share one only where the same pointer is passed to
// several AddMesh calls.
std::shared_ptr<engine::Material> MakeMaterial(const std::string& _name, const glm::vec4& _colour) {
    return std::make_shared<engine::Material>(engine::Material{_name, _colour});
}

// Scale and offset go on the renderer and not on the object's transform. Children such as borders
// and text are therefore not stretched with the mesh, and one object can carry several meshes of
// different sizes.
engine::MeshRenderer& AddMesh(GameObject& _object, PrimitiveShape _shape, const glm::vec3& _scale,
                              const std::shared_ptr<engine::Material>& _material,
                              const glm::vec3& _offset = glm::vec3(0.0f)) {
    engine::MeshRenderer& renderer = _object.AddComponent<engine::MeshRenderer>(_shape, _material);
    renderer.meshScale = _scale;
    renderer.meshOffset = _offset;
    return renderer;
}

// The position is in the parent's space, so it is affected by any scale or rotation set further
// up, as under a character's model.
GameObject& Child(GameObject& _parent, const std::string& _name,
                  const glm::vec3& _localPosition = glm::vec3(0.0f)) {
    GameObject& child = _parent.GetScene().CreateObject(_name, &_parent);
    child.GetTransform().SetLocalPosition(_localPosition);
    return child;
}

// The controller every character look follows.
std::shared_ptr<const engine::AnimatorController> CharacterController() {
    // Built on the first call and shared by all characters; it is const, so none of them can alter
    // it for the others.
    static const std::shared_ptr<const engine::AnimatorController> controller = [] {
        auto built = std::make_shared<engine::AnimatorController>("Character");
        using engine::AnimatorCondition;
        using engine::ConditionMode;
        // The transitions below refer to parameters and states by text, so a renamed one has to be
        // changed there as well.
        built->AddFloat("Idle")
            .AddBool("Run")
            .AddTrigger("Jump")
            .AddTrigger("Fall")
            .AddTrigger("Die")
            .AddTrigger("ForceJump");
        built->AddState("Idle", 1.2f)
            .AddState("Run", 0.5f)
            .AddState("Jump", 0.3f)
            .AddState("Fall", 0.4f)
            .AddState("Die", 0.8f);
        // An any-state transition does not depend on the state being played. No transition below
        // starts from Die, so a character stays in it unless another trigger fires.
        built->AddAnyStateTransition("Die", {AnimatorCondition{"Die", ConditionMode::If, 0.0f}});
        built->AddAnyStateTransition("Jump", {AnimatorCondition{"Jump", ConditionMode::If, 0.0f}});
        // A second trigger into the same Jump state, so either name starts the jump.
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

// Builds the slab, its collider, the highlight and four border strips, and gives Cell its
// references to them. The root's origin lies in the upper face, so an object placed at y 0 stands
// on the cell.
void BuildCell(GameObject& _root) {
    Cell& cell = _root.AddComponent<Cell>();
    TileFit& fit = _root.AddComponent<TileFit>();
    // A slab with a raised, lighter top: the darker sides show round a cut.
    fit.meshes.emplace_back(AddMesh(_root, PrimitiveShape::Cube, {1.0f, 0.22f, 1.0f},
                                    MakeMaterial("CellSide", kCellSideColour), {0.0f, -0.13f, 0.0f}));
    // Spans y -0.04 to 0 and so sinks into the lower slab, which ends at -0.02; no gap shows
    // between them.
    fit.meshes.emplace_back(AddMesh(_root, PrimitiveShape::Cube, {0.9f, 0.04f, 0.9f},
                                    MakeMaterial("Cell", kCellColour), {0.0f, -0.02f, 0.0f}));
    // The box is 0.2 high around y -0.1, so it ends level with the upper face at y 0. TileFit
    // changes renderers and child positions only, so the collider keeps its width at any tile
    // size.
    _root.AddComponent<engine::BoxCollider>(glm::vec3(0.0f, -0.1f, 0.0f), glm::vec3(1.0f, 0.2f, 1.0f));

    // The plate is 0.02 high around y 0.005, so its upper face lies at 0.015. Being above the
    // cell's face at 0, it does not share a plane with it, which would flicker.
    GameObject& highlight = Child(_root, "Highlight", {0.0f, 0.005f, 0.0f});
    fit.meshes.emplace_back(AddMesh(highlight, PrimitiveShape::Cube, {0.84f, 0.02f, 0.84f},
                                    MakeMaterial("Highlight", kHighlightColour)));
    highlight.SetActive(false); // nothing is selected at first
    cell.highlightVisual = engine::Ref<GameObject>(highlight);

    // One material serves all four strips.
    const auto border = MakeMaterial("Border", kBorderColour);
    // Half the tile less half a strip's width: 0.5 - 0.03 = 0.47. The outer face of each strip
    // then ends exactly on the tile's edge.
    const float edge = 0.47f;
    struct Side {
        const char* name;
        glm::vec3 position;
        glm::vec3 scale;
    };
    // The order up, right, down, left must match the assignments from pieces[0] to pieces[3]
    // below.
    const std::array<Side, 4> sides{{
        {"UpBorder", {0.0f, 0.03f, edge}, {1.0f, 0.1f, 0.06f}},
        {"RightBorder", {edge, 0.03f, 0.0f}, {0.06f, 0.1f, 1.0f}},
        {"DownBorder", {0.0f, 0.03f, -edge}, {1.0f, 0.1f, 0.06f}},
        {"LeftBorder", {-edge, 0.03f, 0.0f}, {0.06f, 0.1f, 1.0f}},
    }};
    std::array<engine::Ref<GameObject>, 4> pieces;
    for (std::size_t index = 0; index < sides.size(); ++index) {
        GameObject& piece = Child(_root, sides[index].name, sides[index].position);
        fit.meshes.emplace_back(AddMesh(piece, PrimitiveShape::Cube, sides[index].scale, border));
        // A strip has to move as well as grow. At tile size 2 the right strip goes from x 0.47 to
        // 0.94 and its width from 0.06 to 0.12, so its outer face lands on the new edge at 1.0.
        fit.placed.emplace_back(piece);
        pieces[index] = engine::Ref<GameObject>(piece);
    }
    cell.upBorder = pieces[0];
    cell.rightBorder = pieces[1];
    cell.downBorder = pieces[2];
    cell.leftBorder = pieces[3];
}

// A single plate whose upper face lies at y 0, as the offset of -0.05 is half its height. Its
// width of 0.94 leaves a gap of 0.06 between neighbours on a unit grid.
void BuildTopCell(GameObject& _root) {
    TopCell& topCell = _root.AddComponent<TopCell>();
    TileFit& fit = _root.AddComponent<TileFit>();
    // Top cells are spaced by topCellSize; the default grid would size them by cellSize.
    fit.grid = TileFit::Grid::Top;
    engine::MeshRenderer& visual = AddMesh(_root, PrimitiveShape::Cube, {0.94f, 0.1f, 0.94f},
                                           MakeMaterial("TopCell", kTopCellColour), {0.0f, -0.05f, 0.0f});
    fit.meshes.emplace_back(visual);
    topCell.visual = engine::Ref<engine::MeshRenderer>(visual);
    // Every top cell carries its own burst, so a win sets off one per cell and not one for the
    // whole board.
    _root.AddComponent<WinBurst>();
}

// Two flat cylinders form the hole: the inner one is 0.74 across and the outer 0.96, which leaves
// a ring 0.11 wide as the rim.
void BuildDockCell(GameObject& _root) {
    DockCell& hole = _root.AddComponent<DockCell>();
    // The rim shows the hole's colour; the dark floor inside holds the seats.
    engine::MeshRenderer& visual = AddMesh(_root, PrimitiveShape::Cylinder, {0.96f, 0.06f, 0.96f},
                                           MakeMaterial("Hole", kHoleColour), {0.0f, -0.02f, 0.0f});
    hole.visual = engine::Ref<engine::MeshRenderer>(visual);
    // DockCell gets no reference to this mesh, so a colour set through hole.visual reaches the rim
    // and leaves the floor dark.
    AddMesh(_root, PrimitiveShape::Cylinder, {0.74f, 0.01f, 0.74f},
            MakeMaterial("HoleFloor", kHoleFloorColour), {0.0f, 0.035f, 0.0f});
    _root.AddComponent<DockCellView>();
    // Placed towards -z, the side that characters on the board face, and far enough out to clear
    // the rim.
    GameObject& counter = Child(_root, "Counter", {0.0f, 0.1f, -0.72f});
    engine::WorldText& count = counter.AddComponent<engine::WorldText>("3");
    count.fontSize = 0.42f;
    count.facingCamera = true;
    count.color = {1.0f, 1.0f, 1.0f, 1.0f};
    hole.count = engine::Ref<engine::WorldText>(count);
    hole.counter = engine::Ref<GameObject>(counter);
}

// Plain pointers for use while building; LimbRefs turns them into the references the figure keeps.
// BuildFigure fills all four, and LimbRefs dereferences them without a check.
struct FigureLimbs {
    GameObject* leftLeg = nullptr;
    GameObject* rightLeg = nullptr;
    GameObject* leftArm = nullptr;
    GameObject* rightArm = nullptr;
};

// A small figure standing on its origin, facing +z: legs, a round body, a
// big head and arms, all in one colour but the eyes. Limbs turn about their
// hip or shoulder, their objects' origins.
FigureLimbs BuildFigure(GameObject& _look, const glm::vec4& _colour, bool _hasEyes) {
    // Legs, body, arms and head share this material.
    const auto skin = MakeMaterial("Character", _colour);
    FigureLimbs limbs;
    // The object sits at the joint and the mesh hangs half its height below it, so turning the
    // object swings the limb about its upper end. A leg with its joint at y 0.22 and a height of
    // 0.22 reaches down to y 0, the ground.
    const auto limb = [&](const char* _name, const glm::vec3& _joint, const glm::vec3& _scale) {
        GameObject& joint = Child(_look, _name, _joint);
        AddMesh(joint, PrimitiveShape::Cube, _scale, skin, {0.0f, -_scale.y * 0.5f, 0.0f});
        return &joint;
    };
    limbs.leftLeg = limb("LeftLeg", {-0.09f, 0.22f, 0.0f}, {0.12f, 0.22f, 0.13f});
    limbs.rightLeg = limb("RightLeg", {0.09f, 0.22f, 0.0f}, {0.12f, 0.22f, 0.13f});
    AddMesh(_look, PrimitiveShape::Capsule, {0.36f, 0.19f, 0.3f}, skin, {0.0f, 0.37f, 0.0f});
    limbs.leftArm = limb("LeftArm", {-0.2f, 0.5f, 0.0f}, {0.08f, 0.22f, 0.09f});
    limbs.rightArm = limb("RightArm", {0.2f, 0.5f, 0.0f}, {0.08f, 0.22f, 0.09f});
    GameObject& head = Child(_look, "Head", {0.0f, 0.7f, 0.0f});
    AddMesh(head, PrimitiveShape::Sphere, glm::vec3(0.32f), skin);
    // The eyes are children of the head, so they turn with it, and they lie towards +z, the side
    // the figure faces.
    if (_hasEyes) {
        const auto eye = MakeMaterial("Eye", kEyeColour);
        AddMesh(Child(head, "LeftEye", {-0.065f, 0.03f, 0.135f}), PrimitiveShape::Sphere, glm::vec3(0.07f),
                eye);
        AddMesh(Child(head, "RightEye", {0.065f, 0.03f, 0.135f}), PrimitiveShape::Sphere, glm::vec3(0.07f),
                eye);
    }
    return limbs;
}

// The values are matched to the members of Limbs by position, so this order must follow theirs:
// left leg, right leg, left arm, right arm.
CharacterFigure::Limbs LimbRefs(const FigureLimbs& _limbs) {
    return CharacterFigure::Limbs{
        engine::Ref<GameObject>(*_limbs.leftLeg), engine::Ref<GameObject>(*_limbs.rightLeg),
        engine::Ref<GameObject>(*_limbs.leftArm), engine::Ref<GameObject>(*_limbs.rightArm)};
}

// Below the root come Model, which holds facing and scale, then Rig, then the Normal and Hidden
// looks side by side. Keeping these apart lets the rig move without disturbing the model's facing
// or the root's place on the board.
void BuildCharacter(GameObject& _root, MatchType _matchType, const glm::vec4& _colour) {
    _root.AddComponent<BoardObject>().boardObjectType = BoardObjectType::Character;
    Character& character = _root.AddComponent<Character>();
    character.matchType = _matchType;
    // The model is the first child: the walk turns it back to face the way
    // the character goes; on the board it faces the player.
    GameObject& model = Child(_root, "Model");
    model.GetTransform().SetLocalRotation(engine::LookRotation({0.0f, 0.0f, -1.0f}));
    model.GetTransform().SetLocalScale(glm::vec3(1.3f)); // about a cell tall
    model.AddComponent<engine::Animator>(CharacterController());
    CharacterFigure& figure = model.AddComponent<CharacterFigure>();
    GameObject& rig = Child(model, "Rig");
    figure.rig = engine::Ref<GameObject>(rig);
    GameObject& normal = Child(rig, "Normal");
    // Index 0 is the coloured look and index 1 the hidden one. Each has its own set of limbs, so
    // whatever poses the figure must reach the limbs of the look being shown.
    figure.looks[0] = LimbRefs(BuildFigure(normal, _colour, true));
    GameObject& hidden = Child(rig, "Hidden");
    // The same grey is used for all match types and the eyes are left out, so this look does not
    // give the colour away.
    figure.looks[1] = LimbRefs(BuildFigure(hidden, kHiddenColour, false));
    // Stands above the head. The model's scale applies here too, so its height over the root is
    // 1.02 * 1.3 = 1.326.
    engine::WorldText& mark = Child(hidden, "Mark", {0.0f, 1.02f, 0.0f}).AddComponent<engine::WorldText>("?");
    mark.fontSize = 0.36f;
    mark.facingCamera = true;
    // Both looks are built up front and one is inactive, so revealing or hiding a character only
    // switches objects.
    hidden.SetActive(false);
    character.normalVisual = engine::Ref<GameObject>(normal);
    character.hiddenVisual = engine::Ref<GameObject>(hidden);
}

// A block with a lighter, inset top, so it reads as a solid piece.
void BuildBlock(GameObject& _look, TileFit& _fit, const glm::vec4& _colour) {
    // The offset of 0.21 is half the height, so the block stands on y 0 and ends at 0.42. The top
    // plate below spans 0.405 to 0.455, overlapping the body and rising just above it.
    _fit.meshes.emplace_back(AddMesh(_look, PrimitiveShape::Cube, {0.86f, 0.42f, 0.86f},
                                     MakeMaterial("Piece", _colour), {0.0f, 0.21f, 0.0f}));
    _fit.meshes.emplace_back(AddMesh(_look, PrimitiveShape::Cube, {0.66f, 0.05f, 0.66f},
                                     MakeMaterial("PieceTop", Lighter(_colour, 0.3f)), {0.0f, 0.43f, 0.0f}));
}

// Both looks add their meshes to the one TileFit on the root, so the inactive look is resized
// along with the visible one and has the right size when it is switched on.
void BuildPiece(GameObject& _root, MatchType _matchType, const glm::vec4& _colour) {
    Piece& piece = _root.AddComponent<Piece>();
    piece.matchingType = _matchType;
    TileFit& fit = _root.AddComponent<TileFit>();
    fit.grid = TileFit::Grid::Top;
    GameObject& normal = Child(_root, "Normal");
    BuildBlock(normal, fit, _colour);
    GameObject& hidden = Child(_root, "Hidden");
    BuildBlock(hidden, fit, kHiddenColour);
    // At y 0.5 the mark clears the top plate, which ends at 0.455.
    engine::WorldText& mark = Child(hidden, "Mark", {0.0f, 0.5f, 0.0f}).AddComponent<engine::WorldText>("?");
    mark.fontSize = 0.42f;
    mark.facingCamera = true;
    hidden.SetActive(false);
    piece.normalVisual = engine::Ref<GameObject>(normal);
    piece.hiddenVisual = engine::Ref<GameObject>(hidden);
}

// The effect sits on the root itself and needs no child or gameplay component.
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
    // Only alpha drops to 0, so the particles fade out without shifting to another colour.
    settings.endColor = glm::vec4(_colour.x, _colour.y, _colour.z, 0.0f);
    settings.spreadAngle = 70.0f;
    _root.AddComponent<engine::ParticleEffect>(settings);
}

// The text is on a child, so it can move while the root stays where it was placed.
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

// Values outside the table, negative ones included, give the hidden grey. The bounds are tested as
// an int, since a negative value cast to size_t first would become a huge index.
glm::vec4 SkinTemplates::ColourOf(MatchType _matchType) {
    const int index = static_cast<int>(_matchType);
    if (index < 0 || index >= static_cast<int>(kColours.size())) {
        return kHiddenColour;
    }
    return kColours[static_cast<std::size_t>(index)];
}

// Adds four single templates and three for each of the six colours, 22 in all. A colour appended
// to kColours adds three more, and needs a MatchType with that number and a ToString text of its
// own.
void SkinTemplates::Register(engine::TemplateLibrary& _library) {
    _library.Add(engine::Template("Cell", &BuildCell));
    _library.Add(engine::Template("TopCell", &BuildTopCell));
    _library.Add(engine::Template("DockCell", &BuildDockCell));
    _library.Add(engine::Template("DockWarning", &BuildDockWarning));
    for (int index = 0; index < static_cast<int>(kColours.size()); ++index) {
        const MatchType type = static_cast<MatchType>(index);
        const glm::vec4 colour = kColours[static_cast<std::size_t>(index)];
        // The text from ToString becomes part of the template names, so changing it breaks the
        // skin asset's references to them.
        const std::string suffix = ToString(type);
        // Type and colour are captured by value because the builder can run long after this loop's
        // variables are gone.
        _library.Add(engine::Template("Character_" + suffix, [type, colour](GameObject& _root) {
            BuildCharacter(_root, type, colour);
        }));
        _library.Add(engine::Template(
            "Piece_" + suffix, [type, colour](GameObject& _root) { BuildPiece(_root, type, colour); }));
        _library.Add(
            engine::Template("Break_" + suffix, [colour](GameObject& _root) { BuildBreak(_root, colour); }));
    }
}

} // namespace game
