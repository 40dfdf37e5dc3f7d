/*
 * Finds holes for characters and sends waiting ones out to pieces in the top board's first row.
 * Start gathers the child holes, and the searches take the first match in that order. Each
 * leftover check restarts a routine that walks the row, pairs pieces with holes by match type and,
 * on reaching its end, raises the check for a level win.
 */
#include "game/board/dock/Dock.hpp"

#include "engine/core/Scene.hpp"
#include "game/blocks/Piece.hpp"
#include "game/board/Board.hpp"
#include "game/board/BoardData.hpp"
#include "game/board/BoardEvents.hpp"
#include "game/board/TopBoard.hpp"
#include "game/board/dock/DockCell.hpp"
#include "game/character/Character.hpp"
#include "game/core/GameManager.hpp"
#include "game/core/GameSettings.hpp"
#include "game/core/HapticPlayer.hpp"

#include <algorithm>

namespace game {

void Dock::Awake() {
    BoardEvents::Instance().onCheckLeftoverCharacters.Subscribe(*this, &Dock::OnCheckForLeftoverCharacters);
}

void Dock::OnDestroy() {
    BoardEvents::Instance().onCheckLeftoverCharacters.Unsubscribe(*this, &Dock::OnCheckForLeftoverCharacters);
}

void Dock::Start() {
    boardData = GetComponentInParent<BoardData>();
    board = engine::Ref<Board>(GetComponentInParent<Board>());
    topBoard = engine::Ref<TopBoard>(GetComponentInParent<TopBoard>());
    for (DockCell* cell : GetComponentsInChildren<DockCell>()) {
        slots.emplace_back(cell);
    }
}

// Prefers a hole that already holds this type and has room, then falls back to an empty one. With
// holes A (full), B and empty, an A character is refused by the first as filled and by the second
// for its type, and gets the third. Null means there is no place for it.
DockCell* Dock::GetSlotOrDefault(MatchType _matchingType) const {
    for (const engine::Ref<DockCell>& slot : slots) {
        DockCell* cell = slot.Get();
        if (cell != nullptr && cell->matchType() == _matchingType && !cell->IsFilled()) {
            return cell;
        }
    }
    return GetEmptySlot();
}

DockCell* Dock::GetEmptySlot() const {
    for (const engine::Ref<DockCell>& slot : slots) {
        DockCell* cell = slot.Get();
        if (cell != nullptr && cell->IsEmpty()) {
            return cell;
        }
    }
    return nullptr;
}

void Dock::PlayDieAnim() {
    for (const engine::Ref<DockCell>& slot : slots) {
        if (DockCell* cell = slot.Get()) {
            cell->PlayDieAnim();
        }
    }
}

bool Dock::IsEmpty() const {
    return std::all_of(slots.begin(), slots.end(),
                       [](const engine::Ref<DockCell>& slot) { return !slot || slot->IsEmpty(); });
}

// A hole that no longer exists makes this false, although IsEmpty passes over it. With no slots at
// all both return true.
bool Dock::IsFilled() const {
    return std::all_of(slots.begin(), slots.end(),
                       [](const engine::Ref<DockCell>& slot) { return slot && slot->IsFilled(); });
}

void Dock::OnCheckForLeftoverCharacters() {
    // A new check ends an earlier send-out partway, so that two routines do not pop from the same
    // holes side by side.
    StopRoutine(sendOut);
    sendOut = StartRoutine(MoveLeftOverCharacter());
}

engine::Routine Dock::MoveLeftOverCharacter() {
    // The routine pauses between pieces, so it walks its own copy of the row and resolves each
    // reference again when its turn comes; a piece destroyed meanwhile is skipped.
    const std::vector<engine::Ref<Piece>> snapshot =
        topBoard ? topBoard->GetFirstRow() : std::vector<engine::Ref<Piece>>{};
    for (const engine::Ref<Piece>& pieceRef : snapshot) {
        Piece* piece = pieceRef.Get();
        if (piece == nullptr) {
            continue;
        }
        DockCell* hole = nullptr;
        for (const engine::Ref<DockCell>& slot : slots) {
            // The type is read afresh for each piece, because an emptied hole reports Default.
            // With two characters of a type waiting in one hole and three such pieces in front,
            // the third piece finds no hole.
            if (slot && slot->matchType() == piece->matchingType) {
                hole = slot.Get();
                break;
            }
        }
        if (hole == nullptr || piece->WillBeCollected()) {
            continue;
        }
        if (Character* character = hole->PopCharacter()) {
            character->MoveToPiece(*hole, *piece);
        }
        if (GameManager* manager = GameManager::Instance()) {
            manager->GetHapticPlayer().PlayVibration(GameSettings::GetDesign().vibrationDesign().characterExitDock);
        }
        // Only a piece that got this far costs a pause: four matches in a row of ten take about
        // 0.12 seconds.
        co_await engine::WaitForSeconds{0.03f};
    }
    // Reached even when the row is empty or nothing matched, so a send-out that runs to its end
    // still asks for the win check.
    BoardEvents::Instance().SendOnCheckForLevelWin();
}

} // namespace game
