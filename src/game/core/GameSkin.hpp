#pragma once

#include "game/core/DesignTypes.hpp"

#include <string>
#include <vector>

namespace engine {
class Template;
}

namespace game {

struct CharacterVisual {
    MatchType matchType = MatchType::Default;
    std::string prefab;          // character template name
    MaterialInfo holeMaterial;   // a dock hole holding that colour
};

struct PieceVisual {
    MatchType matchType = MatchType::Default;
    std::string prefab;          // piece template name
    std::string breakParticles;  // effect template name played when it breaks
};

// The visual templates of the board, by name; the names resolve through the
// platform's template library.
class GameSkin {
public:
    MaterialInfo outlineMaterial;      // no effect
    std::string cellPrefab;
    std::string topCell;
    std::string dockCell;
    std::string dockWarningPrefab;     // never created from here
    std::vector<CharacterVisual> characterVisuals;
    std::vector<PieceVisual> pieceVisuals;

    // First entry of that colour, or none.
    const engine::Template* GetCharacter(MatchType _matchType) const;
    const engine::Template* GetPiece(MatchType _matchType) const;
    const MaterialInfo* GetHoleMaterial(MatchType _matchType) const;
    const engine::Template* GetBreakParticles(MatchType _matchType) const;

    const engine::Template* GetCellPrefab() const;
    const engine::Template* GetTopCell() const;
    const engine::Template* GetDockCell() const;
};

} // namespace game
