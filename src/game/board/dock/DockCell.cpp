/*
 * Keeps the queue of characters waiting in one dock hole and redraws the hole when it changes. The
 * oldest character stands for the whole hole: its type is the hole's type, and it is the first to
 * leave. Adding and popping both end in UpdateVisual, so number and material follow the list until
 * PlayDieAnim freezes them.
 */
#include "game/board/dock/DockCell.hpp"

#include "engine/render/MeshRenderer.hpp"
#include "engine/render/WorldText.hpp"
#include "game/board/dock/Dock.hpp"
#include "game/character/Character.hpp"
#include "game/core/GameSettings.hpp"

namespace game {

void DockCell::Start() {
    dock = engine::Ref<Dock>(GetComponentInParent<Dock>());
    if (engine::MeshRenderer* renderer = visual.Get()) {
        // Saved before the first UpdateVisual, which puts this material back whenever the hole is
        // empty.
        originalMaterial = renderer->GetSharedMaterial();
    }
    UpdateVisual();
}

bool DockCell::IsFilled() const {
    return static_cast<int>(characters.size()) >= GameSettings::GetDesign().gameplay.dockHoleHoldingCount;
}

MatchType DockCell::matchType() const {
    if (characters.empty()) {
        return MatchType::Default;
    }
    const Character* first = characters.front().Get();
    return first ? first->matchType : MatchType::Default;
}

int DockCell::emptySpaces() const {
    return GameSettings::GetDesign().gameplay.dockHoleHoldingCount - static_cast<int>(characters.size());
}

// Neither capacity nor type is tested here; the caller must have picked a fitting hole, as
// Dock::GetSlotOrDefault does.
void DockCell::AddCharacter(Character* _character) {
    if (_character == nullptr) {
        return;
    }
    characters.emplace_back(_character);
    UpdateVisual();
}

// The front entry is removed even if its character no longer exists, so null can mean an empty
// hole or a lost character.
Character* DockCell::PopCharacter() {
    if (characters.empty()) {
        return nullptr;
    }
    Character* first = characters.front().Get();
    characters.erase(characters.begin());
    UpdateVisual();
    return first;
}

void DockCell::PlayDieAnim() {
    if (engine::WorldText* text = count.Get()) {
        text->text = "X";
        text->color = glm::vec4(1.0f, 0.0f, 0.0f, 1.0f);
    }
    // Without this flag the next UpdateVisual would replace the X with a number.
    inDieAnim = true;
}

void DockCell::UpdateVisual() {
    if (inDieAnim) {
        return;
    }
    if (engine::WorldText* text = count.Get()) {
        text->text = std::to_string(emptySpaces());
    }
    if (engine::MeshRenderer* renderer = visual.Get()) {
        if (IsEmpty()) {
            renderer->SetMaterial(originalMaterial);
        } else if (const MaterialInfo* hole = GameSettings::GetDesign().gameSkin().GetHoleMaterial(matchType())) {
            renderer->SetMaterial(std::make_shared<engine::Material>(engine::Material{hole->name, hole->color}));
        }
    }
}

} // namespace game
