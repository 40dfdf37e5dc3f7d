#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/render/Material.hpp"
#include "game/core/GameTypes.hpp"

#include <memory>
#include <vector>

namespace engine {
class GameObject;
class MeshRenderer;
class WorldText;
} // namespace engine

namespace game {

class Character;
class Dock;

// One dock hole: holds up to the design's count of characters of one colour,
// oldest first, and shows how many places it has left.
class DockCell : public engine::Component {
public:
    engine::Ref<engine::WorldText> count;
    engine::Ref<engine::GameObject> counter;   // nothing reads it
    engine::Ref<engine::MeshRenderer> visual;
    engine::Ref<Dock> dock;
    std::vector<engine::Ref<Character>> characters;
    std::shared_ptr<engine::Material> originalMaterial;
    bool inDieAnim = false;

    bool IsEmpty() const { return characters.empty(); }
    bool IsFilled() const;
    MatchType matchType() const;
    int emptySpaces() const;
    bool IsStable() const { return true; }

    void AddCharacter(Character* _character);
    Character* PopCharacter();
    void PlayDieAnim();
    void UpdateVisual();

protected:
    void Start() override;
};

} // namespace game
