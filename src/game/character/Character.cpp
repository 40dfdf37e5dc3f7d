/*
 * Takes a freed character from its board cell to its end through a chain of tweens, each started
 * by the one before it. TryMove starts a routine that searches until a path exists, DoMove walks
 * it, and CheckForPosition then picks a piece, a dock hole or the loss of the level. A character
 * resting in a hole can be sent out again with MoveToPiece. The fate field records each turn
 * taken, and moveTween and moveSeq hold the motion to kill before a new one starts. Tween
 * callbacks capture a Ref and look the character up again, because it may be gone when they fire.
 */
#include "game/character/Character.hpp"

#include "engine/animation/Animator.hpp"
#include "engine/core/Scene.hpp"
#include "engine/tween/TweenManager.hpp"
#include "game/blocks/Piece.hpp"
#include "game/board/Board.hpp"
#include "game/board/BoardData.hpp"
#include "game/board/BoardEvents.hpp"
#include "game/board/PathCell.hpp"
#include "game/board/PathFinder.hpp"
#include "game/board/TopBoard.hpp"
#include "game/board/TopCell.hpp"
#include "game/board/dock/Dock.hpp"
#include "game/board/dock/DockCell.hpp"
#include "game/core/GameSettings.hpp"
#include "game/levels/LevelEvents.hpp"

#include <glm/geometric.hpp>

namespace game {
namespace {

// Unit vector from _from to _to; zero when they (nearly) coincide.
glm::vec3 UnitVector(const glm::vec3& _from, const glm::vec3& _to) {
    const glm::vec3 delta = _to - _from;
    const float length = glm::length(delta);
    // Dividing by a length near zero would give infinite or NaN components, which would end up in
    // the tween targets built from this vector.
    return length <= 1e-5f ? glm::vec3(0.0f) : delta / length;
}

} // namespace

void Character::Awake() {
    LevelEvents::Instance().onLevelDie.Subscribe(*this, &Character::OnLevelDie);
}

void Character::OnDestroy() {
    LevelEvents::Instance().onLevelDie.Unsubscribe(*this, &Character::OnLevelDie);
}

// The board, its data and the dock are searched for among the parents, so the character must
// already sit below them when this runs. The path cell is the one closest to the position at this
// moment and stays the start of every later search.
void Character::Start() {
    board = engine::Ref<Board>(GetComponentInParent<Board>());
    boardData = GetComponentInParent<BoardData>();
    if (Board* live = board.Get()) {
        pathCell = live->GetClosestPathCell(GetTransform().GetPosition());
    }
    finder = engine::Ref<PathFinder>(GetGameObject().AddComponent<PathFinder>());
    dock = engine::Ref<Dock>(GetComponentInParent<Dock>());
    animator = engine::Ref<engine::Animator>(GetComponentInChildren<engine::Animator>());
    if (engine::Animator* controller = animator.Get()) {
        controller->SetFloat("Idle", static_cast<float>(GetScene().GetRandom().Range(0, 3)));
    }
}

// Walk durations are a length divided by this value, so the design must keep it above zero.
float Character::moveSpeed() const {
    return GameSettings::GetDesign().gameplay.characterMoveSpeed;
}

// Serves both as the duration of the LookAt turns and as the look-ahead of the path walk in
// DoMove.
float Character::rotTime() const {
    return GameSettings::GetDesign().gameplay.characterRotateTime;
}

void Character::SetIsHidden(bool _hidden) {
    isHidden = _hidden;
    if (engine::GameObject* normal = normalVisual.Get()) {
        normal->SetActive(!_hidden);
    }
    if (engine::GameObject* hidden = hiddenVisual.Get()) {
        hidden->SetActive(_hidden);
    }
}

void Character::SetTrigger(const char* _name) {
    if (engine::Animator* controller = animator.Get()) {
        controller->SetTrigger(_name);
    }
}

void Character::SetRun(bool _running) {
    if (engine::Animator* controller = animator.Get()) {
        controller->SetBool("Run", _running);
    }
}

// Leaves the cell for the board object but keeps the world placement, so the figure does not jump
// on screen while it waits for a path.
void Character::TryMove() {
    if (Board* live = board.Get()) {
        GetGameObject().SetParent(&live->GetGameObject(), engine::KeepWorld::Yes);
    }
    fate.outcome = CharacterOutcome::WaitingForPath;
    StartRoutine(TryMoveCoroutine());
}

engine::Routine Character::TryMoveCoroutine() {
    while (true) {
        // The references are read again on each pass, since the board or the finder may vanish
        // during the wait below.
        Board* live = board.Get();
        PathFinder* search = finder.Get();
        if (live != nullptr && search != nullptr && pathCell != nullptr) {
            std::optional<std::vector<PathCell*>> path =
                search->FindShortestPathToTargets(*pathCell, live->GetLastRow());
            // An empty path is treated like no path: DoMove is not called and the search repeats
            // after the wait.
            if (path && !path->empty()) {
                DoMove(*path);
                co_return;
            }
        }
        co_await engine::WaitForSeconds{0.1f};
    }
}

void Character::DoMove(const std::vector<PathCell*>& _pathCells) {
    engine::TweenManager& tweens = engine::TweenManager::Of(GetScene());
    walkedPath = _pathCells;
    fate.outcome = CharacterOutcome::Walking;
    // Stays false during the walk, and turns true when the character breaks its piece or has
    // dropped into a hole.
    isStable = false;
    SetRun(true);
    if (GetGameObject().GetChildCount() > 0) {
        // The glm constructor takes w first, so this is the identity rotation: the first child
        // loses its own turn and follows the parent, which the path tween orients.
        GetGameObject().GetChild(0).GetTransform().SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
    std::vector<glm::vec3> points;
    points.reserve(_pathCells.size());
    for (const PathCell* node : _pathCells) {
        points.push_back(node->position);
    }
    // The first step, from the character's own cell to the first node, is not in the path.
    float length = boardData ? boardData->cellSize + boardData->cellSpacing : 0.0f;
    for (std::size_t index = 1; index < points.size(); ++index) {
        length += glm::length(points[index] - points[index - 1]);
    }
    // With a cell size of 1, a spacing of 0.1 and three nodes 1.1 apart, the length is 1.1 for the
    // first step plus 2.2 between nodes, so 3.3; at speed 5.5 the walk takes 0.6 s.
    const float duration = length / moveSpeed();
    moveTween.Kill();
    engine::Ref<Character> self(*this);
    engine::PathSettings settings;
    settings.resolution = 10;
    settings.orientation = engine::PathOrientation::AlongPath;
    settings.lookAhead = rotTime();
    moveTween = tweens.MovePath(GetGameObject(), points, duration, settings)
                    .SetEase(engine::Ease::Linear)
                    .OnComplete([self] {
                        if (Character* live = self.Get()) {
                            live->CheckForPosition();
                        }
                    });
}

// Runs when the walk ends. A matching piece on the top board comes before a dock hole, and the
// level is lost only when neither is found.
void Character::CheckForPosition() {
    moveSeq.Kill();
    TopBoard* top = board ? board->topBoard.Get() : nullptr;
    if (Piece* piece = top ? top->TryGetPieceOfType(matchType) : nullptr) {
        CollectPiece(*piece);
        return;
    }
    if (DockCell* hole = dock ? dock->GetSlotOrDefault(matchType) : nullptr) {
        JumpIntoHole(*hole);
        return;
    }
    Lose();
}

void Character::SetCollectedPiece(const Piece& _piece) {
    fate.outcome = CharacterOutcome::Collected;
    // A piece without a cell leaves column and row at their earlier values, -1 if none were set.
    // The hole index is not touched, so a character coming from the dock keeps it.
    if (const TopCell* cell = _piece.GetCurrentCell()) {
        fate.pieceColumn = cell->column;
        fate.pieceRow = cell->row;
    }
}

void Character::CollectPiece(Piece& _piece) {
    engine::TweenManager& tweens = engine::TweenManager::Of(GetScene());
    SetCollectedPiece(_piece);
    // The piece is flagged before the walk towards it begins, not on arrival.
    _piece.FlagToBeCollected();
    moveTween.Kill();
    const glm::vec3 target = _piece.GetTransform().GetPosition();
    const float duration = glm::length(target - GetTransform().GetPosition()) / moveSpeed();
    engine::Ref<Character> self(*this);
    engine::Ref<Piece> piece(_piece);
    moveTween = tweens.Move(GetGameObject(), target, duration)
                    .SetEase(engine::Ease::Linear)
                    .OnComplete([self, piece] {
                        if (Character* live = self.Get()) {
                            live->BreakPiece(piece);
                            // The character can still be passed along here, as BreakPiece removes
                            // it only at the end of the frame.
                            BoardEvents::Instance().SendOnPieceDestroyedBy(self);
                        }
                    });
    tweens.LookAt(GetGameObject(), target, rotTime()).SetEase(engine::Ease::Linear);
}

// Records the hole's index, registers with the hole before any motion starts, then runs three
// moves in a row: up to the edge, an arc top above the hole, and a drop through it.
void Character::JumpIntoHole(DockCell& _hole) {
    engine::TweenManager& tweens = engine::TweenManager::Of(GetScene());
    fate.outcome = CharacterOutcome::InDock;
    if (const Dock* live = dock.Get()) {
        for (std::size_t index = 0; index < live->slots.size(); ++index) {
            // Slots are compared by address; if none matches, the index keeps its earlier value.
            if (live->slots[index].Get() == &_hole) {
                fate.holeIndex = static_cast<int>(index);
            }
        }
    }
    _hole.AddCharacter(this);
    const glm::vec3 start = GetTransform().GetPosition();
    const glm::vec3 hole = _hole.GetTransform().GetPosition();
    const glm::vec3 direction = UnitVector(start, hole);
    // From a start at (0, 0, 0) to a hole at (0, 0, 3), the approach ends at z 2.4, the top is (0,
    // 1.5, 3) and the bottom (0, -5, 3). The legs are 2.4, about 1.62 and 6.5 long, so at speed 5
    // they last 0.48, 0.32 and 1.3 s.
    const glm::vec3 approach = hole - 0.6f * direction;
    const glm::vec3 above = hole + glm::vec3(0.0f, 1.5f, 0.0f);
    const glm::vec3 below = hole + glm::vec3(0.0f, -5.0f, 0.0f);
    const float speed = moveSpeed();
    engine::Ref<Character> self(*this);
    engine::Sequence sequence = tweens.CreateSequence();
    sequence.Append(tweens.Move(GetGameObject(), approach, glm::length(approach - start) / speed)
                        .SetEase(engine::Ease::Linear)
                        .OnComplete([self] {
                            if (Character* live = self.Get()) {
                                live->SetTrigger("Jump");
                            }
                        }));
    sequence.Append(tweens.Move(GetGameObject(), above, glm::length(above - approach) / speed)
                        .SetEase(engine::Ease::Linear)
                        .OnComplete([self] {
                            if (Character* live = self.Get()) {
                                live->SetTrigger("Fall");
                            }
                        }));
    sequence.Append(tweens.Move(GetGameObject(), below, glm::length(below - above) / speed)
                        .SetEase(engine::Ease::Linear));
    sequence.OnComplete([self] {
        if (Character* live = self.Get()) {
            live->SetRun(false);
            live->isStable = true;
            // The object is switched off while it rests in the hole; MoveToPiece switches it on
            // again.
            live->GetGameObject().SetActive(false);
        }
    });
    moveSeq = sequence;
    tweens.LookAt(GetGameObject(), hole, rotTime()).SetEase(engine::Ease::Linear);
}

// The outcome and the death animation come before the check, so each character that finds no place
// shows them, while the dock animation and the level event are skipped once the level is over.
void Character::Lose() {
    fate.outcome = CharacterOutcome::Lost;
    SetTrigger("Die");
    // A level already lost, or already won (a character still walking at the
    // win), is not lost again.
    const TopBoard* top = board ? board->topBoard.Get() : nullptr;
    if (waitingForLevelDie || (top != nullptr && top->IsLevelOver())) {
        return;
    }
    if (Dock* live = dock.Get()) {
        live->PlayDieAnim();
    }
    // This character is subscribed too, so the event also sets its own waitingForLevelDie.
    LevelEvents::Instance().SendOnLevelDie();
}

// The character is removed even if the piece has already gone.
void Character::BreakPiece(const engine::Ref<Piece>& _piece) {
    isStable = true;
    if (Piece* collected = _piece.Get()) {
        collected->PlayDestroyAnim();
    }
    GetScene().Destroy(GetGameObject());
}

// Sends a docked character out to a piece: a short hop, a step to the rim, then a run to the
// target, where it breaks the piece as CollectPiece does.
void Character::MoveToPiece(DockCell& _startDockCell, Piece& _targetPiece) {
    engine::TweenManager& tweens = engine::TweenManager::Of(GetScene());
    // A jump into the hole may still be running, and its last step would switch the object off in
    // the middle of the new motion.
    moveSeq.Kill();
    SetCollectedPiece(_targetPiece);
    _targetPiece.SetWillBeCollected(true);
    if (Board* live = board.Get()) {
        GetGameObject().SetParent(&live->GetGameObject(), engine::KeepWorld::Yes);
    }
    GetGameObject().SetActive(true);
    const glm::vec3 hole = _startDockCell.GetTransform().GetPosition();
    const glm::vec3 target = _targetPiece.GetTransform().GetPosition();
    const glm::vec3 direction = UnitVector(target, hole);
    const glm::vec3 hop = hole + glm::vec3(0.0f, 0.5f, 0.0f);
    // The direction points from the piece to the hole, so subtracting it moves towards the piece.
    // With the hole at z 0 and the piece at z 5 it is (0, 0, -1), which puts the rim at z 0.2; the
    // run of 4.8 takes 0.8 s at speed 6. Only x and z shift, so the rim keeps the hole's height.
    const glm::vec3 rim(hole.x - 0.2f * direction.x, hole.y, hole.z - 0.2f * direction.z);
    engine::Ref<Character> self(*this);
    engine::Ref<Piece> piece(_targetPiece);
    engine::Sequence sequence = tweens.CreateSequence();
    sequence.Append(tweens.Move(GetGameObject(), hop, 0.05f).SetEase(engine::Ease::Linear).OnStart([self] {
        if (Character* live = self.Get()) {
            live->SetTrigger("ForceJump");
        }
    }));
    sequence.Append(tweens.Move(GetGameObject(), rim, 0.05f).SetEase(engine::Ease::Linear).OnComplete([self] {
        if (Character* live = self.Get()) {
            live->SetRun(true);
        }
    }));
    sequence.Join(tweens.LookAt(GetGameObject(), target, rotTime()).SetEase(engine::Ease::Linear));
    sequence.Append(tweens.Move(GetGameObject(), target, glm::length(target - rim) / moveSpeed())
                        .SetEase(engine::Ease::Linear));
    sequence.OnComplete([self, piece] {
        if (Character* live = self.Get()) {
            live->BreakPiece(piece);
            // Unlike CollectPiece, this reports the piece rather than the character, through the
            // event meant for dock characters.
            BoardEvents::Instance().SendOnPieceDestroyedByDockCharacter(piece);
        }
    });
    moveSeq = sequence;
}

} // namespace game
