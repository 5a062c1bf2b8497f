#pragma once
// The generic attempt controller: the state of the attempt and the panel changes that go
// with starting and ending a fight.
#include "flow/GameState.h"
#include "platform/object.h"
#include "platform/scene.h"
#include "platform/ui_event.h"

class UIController;
class LevelManager_IDLE;

class GameManager : public mb::Component {
 public:
  using GameEndedDelegate = mb::UiEvent<>;

  static inline mb::Ref<GameManager> Instance;
  // Raised after the state becomes GAME_OVER or LEVEL_SUCCESS.
  static inline GameEndedDelegate OnGameEnded;

  mb::Ref<UIController> uiC;
  mb::Ref<LevelManager_IDLE> lvlM;
  GameState CurrentGameState = GameState::INITIAL_STATE;

  bool InGame() const { return CurrentGameState == GameState::IN_GAME; }

  virtual void StartGame(bool endLess);
  virtual void GameOver();
  virtual void LevelSuccess();

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;
};
