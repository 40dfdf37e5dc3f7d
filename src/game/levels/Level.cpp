/*
 * Looks up the camera once at Start but the board on every onLevelCreated, since a new level
 * instance brings its own. OnDestroy unsubscribes because the event hub outlives this component.
 */
#include "game/levels/Level.hpp"

#include "engine/core/GameObject.hpp"
#include "game/board/Board.hpp"
#include "game/core/GameplayCamera.hpp"
#include "game/levels/LevelEvents.hpp"

namespace game {

void Level::Awake() { LevelEvents::Instance().onLevelCreated.Subscribe(*this, &Level::OnLevelCreated); }

void Level::OnDestroy() { LevelEvents::Instance().onLevelCreated.Unsubscribe(*this, &Level::OnLevelCreated); }

void Level::Start() { gameplayCamera = engine::Ref<GameplayCamera>(GetComponentInChildren<GameplayCamera>()); }

void Level::OnLevelCreated() { board = engine::Ref<Board>(GetComponentInChildren<Board>()); }

} // namespace game
