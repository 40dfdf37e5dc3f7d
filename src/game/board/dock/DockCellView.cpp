/*
 * Draws the characters waiting in a hole as small figures. Start builds a socket and a hidden
 * figure for each place, and LateUpdate compares each seat with the character at the same index in
 * the DockCell's list. The view only reads the hole, and it touches a figure only when the type to
 * show differs from the one shown last.
 */
#include "game/board/dock/DockCellView.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "game/board/dock/DockCell.hpp"
#include "game/character/Character.hpp"
#include "game/core/GameSettings.hpp"
#include "game/core/SkinTemplates.hpp"

#include <algorithm>
#include <memory>

namespace game {
namespace {

constexpr glm::vec4 kSocketColour{0.22f, 0.21f, 0.25f, 1.0f};

std::shared_ptr<engine::Material> Flat(const char* _name, const glm::vec4& _colour) {
    return std::make_shared<engine::Material>(engine::Material{_name, _colour});
}

} // namespace

void DockCellView::Start() {
    hole = engine::Ref<DockCell>(GetComponent<DockCell>());
    const int places = std::max(0, GameSettings::GetDesign().gameplay.dockHoleHoldingCount);
    // Zero places must leave here, since the spacing below divides by the count; a negative
    // setting has already been raised to zero.
    if (places == 0) {
        return;
    }
    // With the default 0.26 and 0.8, three places keep the full spacing, as 0.8 / 3 is about
    // 0.267. Four places shrink to 0.2, which gives a scale of about 0.77.
    const float spacing = std::min(seatSpacing, seatWidth / static_cast<float>(places));
    const float scale = spacing / seatSpacing;
    engine::Scene& scene = GetScene();
    const auto socketMaterial = Flat("Socket", kSocketColour);
    for (int index = 0; index < places; ++index) {
        // Centres the row on the hole: three seats at spacing 0.26 lie at -0.26, 0 and 0.26, four
        // at 0.2 lie at -0.3, -0.1, 0.1 and 0.3.
        const float x = spacing * (static_cast<float>(index) - static_cast<float>(places - 1) * 0.5f);
        engine::GameObject& seat = scene.CreateObject("Seat_" + std::to_string(index), &GetGameObject());
        seat.GetTransform().SetLocalPosition({x, 0.04f, 0.0f});
        auto& socket =
            seat.AddComponent<engine::MeshRenderer>(engine::PrimitiveShape::Cylinder, socketMaterial);
        socket.meshScale = glm::vec3(0.2f * scale, 0.01f, 0.2f * scale);

        engine::GameObject& figure = scene.CreateObject("Waiting", &seat);
        // The scale sits on the figure so that the head, its child, shrinks with the body. The
        // seat itself is unscaled, which is why the socket carries the factor in its own mesh
        // scale.
        figure.GetTransform().SetLocalScale(glm::vec3(scale));
        // Body and head get materials of their own because LateUpdate writes the seat's colour
        // into them; the sockets can share one, as their colour stays the same.
        auto& body = figure.AddComponent<engine::MeshRenderer>(engine::PrimitiveShape::Capsule,
                                                               Flat("Waiting", glm::vec4(1.0f)));
        body.meshScale = {0.24f, 0.15f, 0.2f};
        body.meshOffset = {0.0f, 0.15f, 0.0f};
        engine::GameObject& headObject = scene.CreateObject("Head", &figure);
        auto& head = headObject.AddComponent<engine::MeshRenderer>(engine::PrimitiveShape::Sphere,
                                                                   Flat("Waiting", glm::vec4(1.0f)));
        head.meshScale = glm::vec3(0.22f);
        head.meshOffset = {0.0f, 0.43f, 0.0f};
        // Must agree with the Default type stored in the seat: LateUpdate skips a seat whose type
        // is unchanged, so a figure left visible here would stand in an empty place.
        figure.SetActive(false);
        seats.push_back(Seat{engine::Ref<engine::GameObject>(figure), engine::Ref<engine::MeshRenderer>(body),
                             engine::Ref<engine::MeshRenderer>(head), MatchType::Default});
    }
}

void DockCellView::LateUpdate() {
    const DockCell* cell = hole.Get();
    if (cell == nullptr) {
        return;
    }
    for (std::size_t index = 0; index < seats.size(); ++index) {
        Seat& seat = seats[index];
        engine::GameObject* figure = seat.figure.Get();
        if (figure == nullptr) {
            continue;
        }
        // Seats follow list order, so when the oldest of three seated characters leaves, the other
        // two move to seats 0 and 1, and seat 2 runs past the list and is hidden.
        const Character* waiting = index < cell->characters.size() ? cell->characters[index].Get() : nullptr;
        // Counted from the moment it chose the hole; seated once it has gone
        // through the hole's floor.
        const bool seated = waiting != nullptr && (!waiting->GetGameObject().IsActiveSelf() ||
                                                   waiting->GetTransform().GetPosition().y < 0.0f);
        // Default doubles as "nobody seated", so the one comparison below covers arrival,
        // departure and a change of type.
        const MatchType type = seated ? waiting->matchType : MatchType::Default;
        if (type == seat.shown) {
            continue;
        }
        seat.shown = type;
        figure->SetActive(type != MatchType::Default);
        if (type != MatchType::Default) {
            const glm::vec4 colour = SkinTemplates::ColourOf(type);
            for (engine::MeshRenderer* part : {seat.body.Get(), seat.head.Get()}) {
                if (part != nullptr) {
                    part->GetMaterial()->color = colour;
                }
            }
        }
    }
}

} // namespace game
