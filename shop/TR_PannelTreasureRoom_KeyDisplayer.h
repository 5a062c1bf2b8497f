#pragma once
// The treasure room's key row and its ways out: the keys left while chests are closed, more
// keys or no thanks once they ran out, and only the way home when every chest is open.
#include <vector>

#include "platform/ease.h"
#include "platform/scene.h"
#include "platform/ui.h"

class TR_PannelTreasureRoom_KeyDisplayer : public mb::Component {
 public:
  float _homeButtonScaleUpTime = 0.2f;
  mb::Ease _homeButtonEaseType = mb::Ease::OutBack;
  std::vector<mb::Ref<mb::UiImage>> _availabeKeys;
  mb::Ref<mb::GameObject> _rewardedButtonMoreKeys;
  mb::Ref<mb::GameObject> _buttonNoThanksMoreKeys;
  mb::Ref<mb::GameObject> _keysRemainingDisplay;
  mb::Ref<mb::GameObject> _homeButton;

  void UpdateKeyDisplay();
  void UpdateRewardedButtonDisplay(int remaining);

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  int keyListener_ = 0;
};
