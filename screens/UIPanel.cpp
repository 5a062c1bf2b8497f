/*
 * Fades a panel through the CanvasGroup on its object and passes each show or hide on to the
 * UIPanelAnimation components collected in Awake. Showing activates the object first and accepts
 * input at once, while alpha is still climbing. A faded hide refuses input at once but keeps the
 * object active until the fade completes. Every path kills the group's running tween before
 * touching alpha, so a new request replaces a fade in progress.
 */
#include "screens/UIPanel.h"

#include "platform/engine.h"
#include "platform/tween.h"
#include "screens/UIController.h"

namespace {

mb::Ease panelEase() {
  UIController* c = UIController::Instance.get();
  return c ? c->AnimationEase : mb::Ease::OutQuad;
}

}  // namespace

void UIPanel::Awake() {
  panelAnimations.clear();
  for (UIPanelAnimation* a : gameObject().getComponents<UIPanelAnimation>()) panelAnimations.emplace_back(a);
}

mb::CanvasGroup* UIPanel::PanelCanvasGroup() {
  if (!m_PanelCanvasGroup) {
    mb::CanvasGroup* group = gameObject().getComponent<mb::CanvasGroup>();
    if (!group) group = gameObject().addComponent<mb::CanvasGroup>();
    m_PanelCanvasGroup = group;
  }
  return m_PanelCanvasGroup.get();
}

void UIPanel::ShowInstantly() {
  gameObject().setActive(true);
  mb::CanvasGroup* group = PanelCanvasGroup();
  engine().tweens().kill(group);
  group->setInteractable(true);
  group->setBlocksRaycasts(true);
  group->setAlpha(1.f);
  for (auto& a : panelAnimations)
    if (a) a->ShowAnimation(0.f);
}

void UIPanel::Show(float animDuration) {
  gameObject().setActive(true);
  mb::CanvasGroup* group = PanelCanvasGroup();
  engine().tweens().kill(group);
  group->setInteractable(true);
  group->setBlocksRaycasts(true);
  // Fades from the alpha the group has now, so a panel shown again halfway through its hide climbs
  // from there.
  engine().tweens().fade(*group, 1.f, animDuration).setEase(panelEase()).setUpdate(true);
  for (auto& a : panelAnimations)
    if (a) a->ShowAnimation(animDuration);
}

void UIPanel::HideInstantly() {
  mb::CanvasGroup* group = PanelCanvasGroup();
  engine().tweens().kill(group);
  group->setAlpha(0.f);
  group->setInteractable(false);
  group->setBlocksRaycasts(false);
  gameObject().setActive(false);
  for (auto& a : panelAnimations)
    if (a) a->HideAnimation(0.f);
}

void UIPanel::Hide(float animDuration) {
  mb::CanvasGroup* group = PanelCanvasGroup();
  engine().tweens().kill(group);
  group->setInteractable(false);
  group->setBlocksRaycasts(false);
  // The fade always takes the controller's duration; the argument only reaches the animations.
  UIController* c = UIController::Instance.get();
  const float duration = c ? c->AnimationDuration : animDuration;
  // The callback runs after the fade, when the object may be gone, so it captures a Ref and tests
  // it.
  mb::Ref<mb::GameObject> self(&gameObject());
  engine().tweens().fade(*group, 0.f, duration).setEase(panelEase()).setUpdate(true).onComplete([self] {
    if (self) self->setActive(false);
  });
  for (auto& a : panelAnimations)
    if (a) a->HideAnimation(animDuration);
}
