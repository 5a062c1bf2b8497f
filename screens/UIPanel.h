#pragma once
// A panel of the interface canvas: shown and hidden with a fade on unscaled time, so screens
// still fade while the game is paused.
#include <vector>

#include "platform/object.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "screens/UIPanelName.h"

// Extra animations a panel plays as it shows and hides.
class UIPanelAnimation : public mb::Component {
 public:
  virtual void ShowAnimation(float animDuration) { (void)animDuration; }
  virtual void HideAnimation(float animDuration) { (void)animDuration; }
};

class UIPanel : public mb::Component {
 public:
  UIPanelName PanelName = UIPanelName::UNDEFINED;
  bool BlurBackground = false;
  std::vector<mb::Ref<UIPanelAnimation>> panelAnimations;

  // The group on the panel's object, taken on first use (added when the object has none).
  mb::CanvasGroup* PanelCanvasGroup();

  virtual void ShowInstantly();
  virtual void Show(float animDuration);
  virtual void HideInstantly();
  virtual void Hide(float animDuration);

 protected:
  void Awake() override;

  mb::Ref<mb::CanvasGroup> m_PanelCanvasGroup;
};
