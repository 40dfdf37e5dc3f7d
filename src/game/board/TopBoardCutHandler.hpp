#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "game/board/BoardEvents.hpp"

namespace game {

class TopBoard;

// Added to the top board's object for each cut: once a character of its cut
// has collected a piece and every character of the cut is gone or at rest,
// it updates the top board at the end of that frame and removes itself.
class TopBoardCutHandler : public engine::Component {
public:
    engine::Ref<TopBoard> topBoard;
    CharacterList characters;

    void HandleCut(TopBoard& _topBoard, const CharacterList& _characters);
    void OnPieceDestroyedBy(engine::Ref<Character> _character);
    bool IsStable() const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Routine WaitForStable();
    void StopListening();

    bool listening = false;
};

} // namespace game
