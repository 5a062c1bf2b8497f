/*
 * Runs a bar on a timer of its own, not on the load's progress, and holds the loaded scene back
 * until the bar is full. Start requests the load and sets a short pause; Update then moves from
 * waiting to animating to done and releases the scene at the end.
 */
#include "screens/LoadingPanel.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "screens/LoadingController.h"

std::string LoadingPanel::ProgressText(float value) {
  // Rounds down and then limits to 0..100, so 0.426 reads 42%.
  const int percent = std::clamp(static_cast<int>(std::floor(value * 100.f)), 0, 100);
  return "正在加载中......(" + std::to_string(percent) + "%)";
}

void LoadingPanel::Start() {
  StartLoadingServices(crashAppId);
  LoadYourAsyncScene();
}

void LoadingPanel::show(float value) {
  if (mb::UiImage* bar = sliderBar.get()) bar->fillAmount = value;
  if (mb::Text* text = loadingText.get()) text->setText(ProgressText(value));
}

void LoadingPanel::LoadYourAsyncScene() {
  show(kStart);
  const std::string scene = engine().scenes().sceneAt(1);
  async_AsyncMessage = engine().scenes().loadSceneAsync(scene.empty() ? std::string("<build index 1>") : scene, false);
  // Half a second of real time before the bar starts moving.
  waitUntil_ = engine().time().unscaledTime() + 0.5;
  elapsed_ = 0.f;
  phase_ = Phase::Waiting;
}

void LoadingPanel::Update() {
  if (phase_ == Phase::Waiting) {
    if (engine().time().unscaledTime() < waitUntil_) return;
    phase_ = Phase::Animating;
  }
  if (phase_ != Phase::Animating) return;
  // Goes from 5% to full: 2.5 s in, 0.05 + 0.95 * 2.5 / 5 = 0.525, shown as 52%. The release below
  // comes after about 4.95 s.
  const float value = kStart + (1.f - kStart) * elapsed_ / kDuration;
  if (mb::UiImage* bar = sliderBar.get()) bar->fillAmount = value;
  if (value > 0.99f) {
    if (async_AsyncMessage) async_AsyncMessage->setAllowSceneActivation(true);
    if (mb::Text* text = loadingText.get()) text->setText("正在加载中......(100%)");
    phase_ = Phase::Done;
    return;
  }
  if (mb::Text* text = loadingText.get()) text->setText(ProgressText(value));
  elapsed_ += engine().time().deltaTime();
}
