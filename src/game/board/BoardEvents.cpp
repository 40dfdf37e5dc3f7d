/*
 * Passes board events from senders to subscribers through one shared object. A send function first
 * asks its event for subscribers and raises it if there are some, so a report nobody listens to
 * has no effect.
 */
#include "game/board/BoardEvents.hpp"

namespace game {

BoardEvents& BoardEvents::Instance() {
    // C++ builds a local static once, on the first call, even if several threads arrive together.
    static BoardEvents instance;
    return instance;
}

// The list goes on by mutable reference, so a handler works on BoardInput's own chain, not a copy.
void BoardEvents::SendOnAreaCut(CellList& _selectedArea) {
    if (onAreaCut.HasSubscribers()) {
        onAreaCut.Raise(_selectedArea);
    }
}

void BoardEvents::SendOnCut(const CharacterList& _cutCharacters) {
    if (onCut.HasSubscribers()) {
        onCut.Raise(_cutCharacters);
    }
}

void BoardEvents::SendOnPieceDestroyedBy(engine::Ref<Character> _destroyingCharacter) {
    if (onPieceDestroyedBy.HasSubscribers()) {
        onPieceDestroyedBy.Raise(_destroyingCharacter);
    }
}

void BoardEvents::SendOnPieceDestroyedByDockCharacter(engine::Ref<Piece> _destroyedPiece) {
    if (onPieceDestroyedByDockCharacter.HasSubscribers()) {
        onPieceDestroyedByDockCharacter.Raise(_destroyedPiece);
    }
}

void BoardEvents::SendOnCheckLeftoverCharacters() {
    if (onCheckLeftoverCharacters.HasSubscribers()) {
        onCheckLeftoverCharacters.Raise();
    }
}

void BoardEvents::SendOnCheckForLevelWin() {
    if (onCheckForLevelWin.HasSubscribers()) {
        onCheckForLevelWin.Raise();
    }
}

void BoardEvents::SendOnTutorialUIClosed() {
    if (onTutorialUIClosed.HasSubscribers()) {
        onTutorialUIClosed.Raise();
    }
}

void BoardEvents::SendOnCheckForLastCut() {
    if (onCheckForLastCut.HasSubscribers()) {
        onCheckForLastCut.Raise();
    }
}

} // namespace game
