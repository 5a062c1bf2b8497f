#pragma once
// How the field reaches the game controller, its state and its layer masks. A mask the
// scene left at 0 falls back to the game's own layers.
#include <cstdint>

#include "flow/GameLayers.h"
#include "flow/GameManager_Game.h"
#include "flow/GameState.h"

inline GameManager_Game* FieldGame() {
  if (GameManager_Game* gm = GameManager_Game::Get()) return gm;
  return dynamic_cast<GameManager_Game*>(GameManager::Instance.get());
}

inline GameState FieldGameState() {
  if (GameManager_Game* gm = FieldGame()) return gm->CurrentGameState;
  return GameState::INITIAL_STATE;
}

inline uint32_t FieldTilesMask() {
  GameManager_Game* gm = FieldGame();
  return gm && gm->layerTiles ? gm->layerTiles : GameLayers::Mask(GameLayers::Tiles);
}

inline uint32_t FieldBinMask() {
  GameManager_Game* gm = FieldGame();
  return gm && gm->layerBin ? gm->layerBin : GameLayers::Mask(GameLayers::Bin);
}
