/*
 * Resolves board visuals in two steps: a scan of the visual lists by match type, then a look-up of
 * the name found there in the platform's template library. Nothing is cached, so each call sees
 * the library installed at that moment. Callers must handle null, which comes back when the colour
 * has no entry or no library is installed.
 */
#include "game/core/GameSkin.hpp"

#include "engine/core/TemplateLibrary.hpp"
#include "game/core/GamePlatform.hpp"

namespace game {
namespace {

const engine::Template* FindTemplate(const std::string& _name) {
    const engine::TemplateLibrary* library = GamePlatform::Get().templates;
    return library ? library->Find(_name) : nullptr;
}

// The result points into the vector, so it is valid only until that list is changed or destroyed.
template <typename Visual> const Visual* FirstOf(const std::vector<Visual>& _visuals, MatchType _matchType) {
    for (const Visual& visual : _visuals) {
        if (visual.matchType == _matchType) {
            return &visual;
        }
    }
    return nullptr;
}

} // namespace

const engine::Template* GameSkin::GetCharacter(MatchType _matchType) const {
    const CharacterVisual* visual = FirstOf(characterVisuals, _matchType);
    return visual ? FindTemplate(visual->prefab) : nullptr;
}

const engine::Template* GameSkin::GetPiece(MatchType _matchType) const {
    const PieceVisual* visual = FirstOf(pieceVisuals, _matchType);
    return visual ? FindTemplate(visual->prefab) : nullptr;
}

// Unlike the template getters this needs no library: the material lies in the visual entry itself
// and is handed out by address.
const MaterialInfo* GameSkin::GetHoleMaterial(MatchType _matchType) const {
    const CharacterVisual* visual = FirstOf(characterVisuals, _matchType);
    return visual ? &visual->holeMaterial : nullptr;
}

const engine::Template* GameSkin::GetBreakParticles(MatchType _matchType) const {
    const PieceVisual* visual = FirstOf(pieceVisuals, _matchType);
    return visual ? FindTemplate(visual->breakParticles) : nullptr;
}

const engine::Template* GameSkin::GetCellPrefab() const { return FindTemplate(cellPrefab); }
const engine::Template* GameSkin::GetTopCell() const { return FindTemplate(topCell); }
const engine::Template* GameSkin::GetDockCell() const { return FindTemplate(dockCell); }

} // namespace game
