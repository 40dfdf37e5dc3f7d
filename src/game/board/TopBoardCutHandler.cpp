/*
 * Waits out one cut of characters, then has the top board update its pieces once. Waking
 * subscribes to the piece-destroyed event, HandleCut supplies the board and the cut's characters,
 * and an event from one of those characters starts the wait. Until HandleCut has run, events are
 * ignored because there is no list to match them against.
 */
#include "game/board/TopBoardCutHandler.hpp"

#include "engine/core/Scene.hpp"
#include "game/board/TopBoard.hpp"
#include "game/character/Character.hpp"

#include <algorithm>

namespace game {

void TopBoardCutHandler::Awake() {
    BoardEvents::Instance().onPieceDestroyedBy.Subscribe(*this, &TopBoardCutHandler::OnPieceDestroyedBy);
    listening = true;
}

void TopBoardCutHandler::OnDestroy() {
    StopListening();
}

void TopBoardCutHandler::StopListening() {
    // Unsubscribing twice is harmless: it removes nothing the second time.
    BoardEvents::Instance().onPieceDestroyedBy.Unsubscribe(*this, &TopBoardCutHandler::OnPieceDestroyedBy);
    listening = false;
}

void TopBoardCutHandler::HandleCut(TopBoard& _topBoard, const CharacterList& _characters) {
    topBoard = engine::Ref<TopBoard>(_topBoard);
    characters = _characters;
}

void TopBoardCutHandler::OnPieceDestroyedBy(engine::Ref<Character> _character) {
    if (!characters || std::find(characters->begin(), characters->end(), _character) == characters->end()) {
        return;
    }
    StartRoutine(WaitForStable());
}

bool TopBoardCutHandler::IsStable() const {
    if (!characters) {
        return true;
    }
    // A character destroyed during the wait counts as at rest; otherwise its dead reference would
    // hold up the board update for good.
    return std::all_of(characters->begin(), characters->end(), [](const engine::Ref<Character>& character) {
        const Character* live = character.Get();
        return live == nullptr || live->IsStable();
    });
}

engine::Routine TopBoardCutHandler::WaitForStable() {
    // Leaving the event before the first wait keeps later pieces of the same cut from starting
    // another routine, and with it another board update.
    StopListening();
    co_await engine::WaitUntil{[this] { return IsStable(); }};
    co_await engine::WaitForEndOfFrame{};
    if (TopBoard* board = topBoard.Get()) {
        board->UpdatePieces();
    }
    GetScene().Destroy(*this);
}

} // namespace game
