#pragma once
// The timed boosts: which are running, and the menu's offer of one that is not.
#include "economy/ID_Bonus.h"
#include "platform/object.h"
#include "platform/scene.h"

class BonusManager : public mb::Component {
 public:
  static inline mb::Ref<BonusManager> instance;

  bool isBonusActivate(ID_Bonus id) const;
  // After the bonus's advertisement was watched: the bonus runs for its duration.
  void ActivateEffectBonus(ID_Bonus id);
  // The bonus's timer ran out.
  void StopBonus(ID_Bonus id);
  // Schedules the next offer; StopDisplayWidget cancels it and hides the widget.
  void StartDisplayWidget();
  void StopDisplayWidget();
  // The offer widget's button: the offered bonus's call-to-action screen.
  void OpenCTA();

 protected:
  void Awake() override;
  void OnDestroy() override;
};
