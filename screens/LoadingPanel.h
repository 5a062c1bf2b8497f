#pragma once
// The first scene's loader that runs a fixed five-second bar with a percentage, then
// opens the scene at build index 1 once it is ready.
#include <memory>
#include <string>

#include "platform/scene.h"
#include "platform/ui.h"

class LoadingPanel : public mb::Component {
 public:
  mb::Ref<mb::UiImage> sliderBar;
  mb::Ref<mb::Text> loadingText;
  std::shared_ptr<mb::AsyncSceneLoad> async_AsyncMessage;
  std::string crashAppId = "merge-bastion";

  static constexpr float kStart = 0.05f;
  static constexpr float kDuration = 5.f;

  void LoadYourAsyncScene();
  // "正在加载中......(N%)" for a bar value in 0..1.
  static std::string ProgressText(float value);

 protected:
  void Start() override;
  void Update() override;

 private:
  enum class Phase { Idle, Waiting, Animating, Done };
  void show(float value);
  Phase phase_ = Phase::Idle;
  double waitUntil_ = 0.0;  // unscaled time
  float elapsed_ = 0.f;
};
