#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "game/core/GameTypes.hpp"

#include <vector>

namespace game {

class Board;
class BoardData;
class DockCell;
class TopBoard;

// The row of dock holes: chooses a hole for a character with no piece, and
// after every settle sends waiting characters to matching front pieces.
class Dock : public engine::Component {
public:
    engine::Ref<Board> board;
    BoardData* boardData = nullptr;
    engine::Ref<TopBoard> topBoard;
    std::vector<engine::Ref<DockCell>> slots;

    DockCell* GetSlotOrDefault(MatchType _matchingType) const;
    DockCell* GetEmptySlot() const;
    void PlayDieAnim();
    void OnCheckForLeftoverCharacters();
    bool IsEmpty() const;
    bool IsFilled() const;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine MoveLeftOverCharacter();

    engine::RoutineHandle sendOut;
};

} // namespace game
