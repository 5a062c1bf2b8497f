#pragma once
// A button that gives the player something, for watching a rewarded video or for nothing:
// its click calls CollectReward. The monetization manager keeps every such button in its
// registry and shows them when the scene starts.
#include "platform/object.h"
#include "platform/scene.h"
#include "platform/ui.h"

class RewardedButton : public mb::Component {
 public:
  // Shown and hidden by making the button interactable or not, instead of by activation.
  bool SetInteractableOFF = false;
  // Activates and deactivates objToActivate instead of the button's own object.
  bool parentActivation = false;
  mb::Ref<mb::GameObject> objToActivate;
  bool inited = false;

  void Initialize();
  void UpdateStatus();
  void SetStatus(bool isActive);
  virtual void EnableButton();
  void DisableButton();
  // The click. The base only keeps the button shown; a subclass grants its reward.
  virtual void CollectReward();
  // The ad service's "closed" moment; nothing in the base.
  virtual void RewardedClosed() {}

  // The button this component sits on (null when there is none).
  mb::Button* button() const;

 protected:
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnDestroy() override;
  // The scene-start step: registers with the monetization manager when there is one.
  virtual void SceneStart();

 private:
  void SetShownState(bool shown);
};
