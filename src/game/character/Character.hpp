#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/tween/Tween.hpp"
#include "game/core/GameTypes.hpp"

#include <vector>

namespace engine {
class Animator;
class GameObject;
} // namespace engine

namespace game {

class Board;
class BoardData;
class Dock;
class DockCell;
class PathCell;
class PathFinder;
class Piece;

// Where a character stands in its life, for reports and tests.
enum class CharacterOutcome {
    OnBoard,        // not freed yet
    WaitingForPath, // freed, no way to the exit row yet
    Walking,        // on its way
    Collected,      // went for a piece (pieceColumn, pieceRow)
    InDock,         // jumped into a dock hole (holeIndex)
    Lost,           // found neither piece nor hole: lost the level
};

struct CharacterFate {
    CharacterOutcome outcome = CharacterOutcome::OnBoard;
    int pieceColumn = -1; // top-grid place of the piece it went for
    int pieceRow = -1;
    int holeIndex = -1;   // dock hole it jumped into, kept when it leaves for a piece
};

// The coloured figure on a board cell. Freed by a cut, it finds the shortest
// way to the exit row (retrying every 0.1 s), walks it, and then collects a
// free front piece of its colour, jumps into a dock hole, or loses the level.
class Character : public engine::Component {
public:
    MatchType matchType = MatchType::Default;
    engine::Ref<engine::GameObject> normalVisual;
    engine::Ref<engine::GameObject> hiddenVisual;
    PathCell* pathCell = nullptr;            // owned by the board's path grid
    engine::Ref<Board> board;
    BoardData* boardData = nullptr;
    engine::Ref<PathFinder> finder;
    engine::Ref<engine::Animator> animator;
    engine::Ref<Dock> dock;
    bool waitingForLevelDie = false;

    bool IsHidden() const { return isHidden; }
    void SetIsHidden(bool _hidden);
    bool IsStable() const { return isStable; }
    float moveSpeed() const;
    float rotTime() const;

    void TryMove();
    void MoveToPiece(DockCell& _startDockCell, Piece& _targetPiece);
    void OnLevelDie() { waitingForLevelDie = true; }

    // The path of the last walk (empty until one started), for reports and tests.
    const std::vector<PathCell*>& GetWalkedPath() const { return walkedPath; }
    const CharacterFate& GetFate() const { return fate; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine TryMoveCoroutine();
    void DoMove(const std::vector<PathCell*>& _pathCells);
    void CheckForPosition();
    void CollectPiece(Piece& _piece);
    void JumpIntoHole(DockCell& _hole);
    void Lose();
    // Arrived at a piece: breaks it and leaves with it at the end of the frame.
    void BreakPiece(const engine::Ref<Piece>& _piece);
    void SetTrigger(const char* _name);
    void SetRun(bool _running);
    void SetCollectedPiece(const Piece& _piece);

    bool isHidden = false;
    bool isStable = true;
    engine::Tween moveTween;
    engine::Tween moveSeq;
    std::vector<PathCell*> walkedPath;
    CharacterFate fate;
};

} // namespace game
