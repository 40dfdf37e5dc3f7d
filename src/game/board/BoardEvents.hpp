#pragma once

#include "engine/core/Event.hpp"
#include "engine/core/Ref.hpp"

#include <memory>
#include <vector>

namespace game {

class Cell;
class Character;
class Piece;

using CellList = std::vector<engine::Ref<Cell>>;
// The characters one cut freed; shared, since a cut's handler keeps the list.
using CharacterList = std::shared_ptr<std::vector<engine::Ref<Character>>>;

// Hub through which board play reports what happened; created on first use
// and kept for the process. All handlers belong to one level instance.
class BoardEvents {
public:
    static BoardEvents& Instance();

    engine::Event<> onCheckForLevelWin;
    engine::Event<> onTutorialUIClosed;
    engine::Event<CellList&> onAreaCut;                      // the selection list itself
    engine::Event<const CharacterList&> onCut;
    engine::Event<engine::Ref<Character>> onPieceDestroyedBy;
    engine::Event<engine::Ref<Piece>> onPieceDestroyedByDockCharacter;
    engine::Event<> onCheckLeftoverCharacters;
    engine::Event<> onCheckForLastCut;                        // declared only

    void SendOnAreaCut(CellList& _selectedArea);
    void SendOnCut(const CharacterList& _cutCharacters);
    void SendOnPieceDestroyedBy(engine::Ref<Character> _destroyingCharacter);
    void SendOnPieceDestroyedByDockCharacter(engine::Ref<Piece> _destroyedPiece);
    void SendOnCheckLeftoverCharacters();
    void SendOnCheckForLevelWin();
    void SendOnTutorialUIClosed();
    void SendOnCheckForLastCut();

private:
    BoardEvents() = default;
};

} // namespace game
