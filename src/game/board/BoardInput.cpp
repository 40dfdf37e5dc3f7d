/*
 * Follows one finger through tap, hold and release and keeps the chosen cells in selectedCells. A
 * tap starts a new chain, a hold extends it by a neighbouring cell or shortens it back to an
 * earlier one, and a release sends it off as an area cut or drops it. The finger's position comes
 * from a ray cast through the level's camera. Handlers are attached in Awake but need what Start
 * fetches, so the gesture handlers test IsStarted before using it.
 */
#include "game/board/BoardInput.hpp"

#include "engine/core/Scene.hpp"
#include "engine/physics/Physics.hpp"
#include "game/board/Board.hpp"
#include "game/board/BoardData.hpp"
#include "game/board/Cell.hpp"
#include "game/core/Approximately.hpp"
#include "game/core/GameplayCamera.hpp"
#include "game/core/InputEvents.hpp"
#include "game/levels/Level.hpp"
#include "game/levels/LevelEvents.hpp"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace game {
namespace {

constexpr float kRayLength = 100.0f;  // how far the finger ray reaches
constexpr float kReleaseSlack = 1.5f; // world units beyond a step that still cut on release

} // namespace

void BoardInput::Awake() {
    InputEvents& input = InputEvents::Instance();
    input.onTap.Subscribe(*this, &BoardInput::OnTap);
    input.onHold.Subscribe(*this, &BoardInput::OnHold);
    input.onRelease.Subscribe(*this, &BoardInput::OnRelease);
    LevelEvents::Instance().onLevelDie.Subscribe(*this, &BoardInput::OnLevelDie);
    LevelEvents::Instance().onLevelWin.Subscribe(*this, &BoardInput::OnLevelWin);
}

void BoardInput::OnDestroy() {
    InputEvents& input = InputEvents::Instance();
    input.onTap.Unsubscribe(*this, &BoardInput::OnTap);
    input.onHold.Unsubscribe(*this, &BoardInput::OnHold);
    input.onRelease.Unsubscribe(*this, &BoardInput::OnRelease);
    LevelEvents::Instance().onLevelDie.Unsubscribe(*this, &BoardInput::OnLevelDie);
    LevelEvents::Instance().onLevelWin.Unsubscribe(*this, &BoardInput::OnLevelWin);
}

void BoardInput::Start() {
    boardData = GetComponent<BoardData>();
    loader = GetComponent<Board>();
    // Without a Level above, cam stays empty, FingerPoint finds nothing, and taps and holds select
    // no cell.
    if (Level* level = GetComponentInParent<Level>()) {
        cam = engine::Ref<GameplayCamera>(level->gameplayCamera.Get());
    }
}

float BoardInput::checkDistance() const {
    return boardData->cellSize + boardData->cellSpacing;
}

// The Approximately test admits a neighbour whose distance rounds to just above one step. With
// size 1 and spacing 0.1 the step is 1.1, so a straight neighbour passes and a diagonal one, about
// 1.56 away, fails.
bool BoardInput::IsWithinOneStep(float _distance) const {
    const float step = checkDistance();
    return _distance <= step || Approximately(_distance, step);
}

std::optional<glm::vec3> BoardInput::FingerPoint() const {
    GameplayCamera* camera = cam.Get();
    if (camera == nullptr) {
        return std::nullopt;
    }
    engine::RaycastHit hit;
    if (!engine::Raycast(GetScene(), camera->GetRay(), kRayLength, hit)) {
        return std::nullopt;
    }
    return hit.point;
}

void BoardInput::OnTap() {
    // Clearing before the checks means that a tap that misses still ends the old chain, so a later
    // hold can't extend it.
    selectedCells.clear();
    if (!IsStarted() || loader == nullptr) {
        return;
    }
    const std::optional<glm::vec3> finger = FingerPoint();
    if (!finger) {
        return;
    }
    Cell* cell = loader->GetClosestCell(*finger);
    if (cell == nullptr || !IsWithinOneStep(glm::distance(cell->GetTransform().GetPosition(), *finger))) {
        return;
    }
    selectedCells.emplace_back(cell);
    cell->Highlight(true);
}

void BoardInput::OnHold() {
    if (!IsStarted() || loader == nullptr) {
        return;
    }
    const std::optional<glm::vec3> finger = FingerPoint();
    if (!finger) {
        return;
    }
    Cell* cell = loader->GetClosestCell(*finger);
    if (cell == nullptr) {
        return;
    }
    const engine::Ref<Cell> touched(cell);
    auto found = std::find(selectedCells.begin(), selectedCells.end(), touched);
    if (found == selectedCells.end()) {
        if (selectedCells.empty()) {
            return; // only a tap starts a chain
        }
        Cell* last = selectedCells.back().Get();
        // Measured from cell to cell, not from the finger, so a finger that jumps past a neighbour
        // adds nothing until it reaches a cell next to the last one.
        if (last != nullptr && IsWithinOneStep(glm::distance(cell->GetTransform().GetPosition(),
                                                             last->GetTransform().GetPosition()))) {
            selectedCells.push_back(touched);
            cell->Highlight(true);
        }
        return;
    }
    // Back onto an earlier cell: everything after it leaves the chain, last first.
    const std::size_t keep = static_cast<std::size_t>(found - selectedCells.begin()) + 1;
    // With five cells listed and the finger back on index 1, keep is 2 and indices 4, 3 and 2 go.
    // On the last cell keep equals the size, so holding still changes nothing.
    while (selectedCells.size() > keep) {
        if (Cell* leaving = selectedCells.back().Get()) {
            if (engine::GameObject* highlight = leaving->highlightVisual.Get()) {
                highlight->SetActive(false);
            }
        }
        selectedCells.pop_back();
    }
}

void BoardInput::OnRelease() {
    if (selectedCells.empty() || !IsStarted()) {
        return;
    }
    // A chain already cut stays listed until the next tap and changes nothing.
    if (std::none_of(selectedCells.begin(), selectedCells.end(), [](const engine::Ref<Cell>& cell) {
            // A cell passed to Destroy may still count as alive, so both tests are needed; one
            // usable cell is enough to go on.
            return cell.IsAlive() && !cell->IsDestroyPending();
        })) {
        return;
    }
    if (IsInRange()) {
        BoardEvents::Instance().SendOnAreaCut(selectedCells);
        return;
    }
    for (const engine::Ref<Cell>& cell : selectedCells) {
        if (Cell* live = cell.Get()) {
            if (engine::GameObject* highlight = live->highlightVisual.Get()) {
                highlight->SetActive(false);
            }
        }
    }
    selectedCells.clear();
}

bool BoardInput::IsInRange() const {
    const std::optional<glm::vec3> finger = FingerPoint();
    if (!finger) {
        return false;
    }
    // With a step of 1.1 the reach is 2.6, and it may be measured from whichever chain cell is
    // near, not just the last.
    const float reach = checkDistance() + kReleaseSlack;
    for (const engine::Ref<Cell>& cell : selectedCells) {
        Cell* live = cell.Get();
        if (live != nullptr && glm::distance(live->GetTransform().GetPosition(), *finger) <= reach) {
            return true;
        }
    }
    return false;
}

void BoardInput::OnLevelWin() {
    // Removes this component, not the game object, which also holds Board and BoardData.
    GetScene().Destroy(*this);
}

void BoardInput::OnLevelDie() {
    GetScene().Destroy(*this);
}

Direction BoardInput::GetTappedSide(const glm::vec3& _direction) {
    // The larger of x and z decides, and a tie goes to z: (1, 0, -3) gives Down, (2, 0, 2) gives
    // Up and a zero vector gives Down.
    if (std::fabs(_direction.x) > std::fabs(_direction.z)) {
        return _direction.x > 0.0f ? Direction::Right : Direction::Left;
    }
    return _direction.z > 0.0f ? Direction::Up : Direction::Down;
}

} // namespace game
