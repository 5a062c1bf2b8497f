#pragma once
// The road of steps to the treasure room on the game screen: one lit step per key held, the
// newest one popping, and the room at its end lit once the road is full.
#include <vector>

#include <glm/glm.hpp>

#include "platform/scene.h"
#include "platform/ui.h"

class TR_RoadToChestRoomOverlay : public mb::Component {
 public:
  glm::vec4 _roadStepDisabledColor{0.35f, 0.37f, 0.42f, 1.f};
  glm::vec4 _roadStepEnabledColor{1.f, 0.8f, 0.2f, 1.f};
  std::vector<mb::Ref<mb::UiImage>> _roadStepsFill;
  std::vector<mb::Ref<mb::UiImage>> _trophysEnabled;
  mb::Ref<mb::UiImage> _finalStepFill;
  // The number of keys that fill the road (the final step lights at it).
  static constexpr int kFullRoad = 3;

  void UpdateDisplay(int keyAmount);
  void UpdateDisplayToCurrentKeyAmount();
  void Show();
  void Hide();

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  int keyListener_ = 0, roomListener_ = 0, shopOpenListener_ = 0, shopExitListener_ = 0;
};
