/*
 * Starts the crash reporter, notes the distribution channel, then loads the next scene in the
 * background while a bar follows its progress. Start requests the load with activation held back.
 * Update, once a frame, feeds the bar and lets the scene open when the load is far enough along
 * and the services' minimum wait has run out.
 */
#include "screens/LoadingController.h"

#include <algorithm>

#include "flow/GlobalDate.h"
#include "platform/crash.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/publisher.h"

void StartLoadingServices(const std::string& crashAppId) {
  mb::CrashReporter::Init(crashAppId);
  mb::CrashReporter::EnableExceptionHandler();
  GlobalDate::channel = mb::CoreService::GetChannel();
  mb::log::info("渠道：" + GlobalDate::channel);
}

void LoadingController::Start() {
  StartLoadingServices(crashAppId);
  LoadYourAsyncScene();
}

void LoadingController::LoadYourAsyncScene() {
  fake_loading_progress = 0.f;
  engine().time().setTargetFrameRate(60);
  sceneLoading = engine().scenes().loadSceneAsync(sceneName, false);
  if (!sceneLoading) return;  // logged by the scene manager
  sceneLoading->onCompleted(this, [this] { sceneLoaded = true; });
  loading = true;
  mb::log::info("开始加载场景时间：" + engine().clock().localNowText());
}

void LoadingController::Update() {
  if (!loading || !sceneLoading) return;
  const float dt = engine().time().deltaTime();
  progressScene = sceneLoading->progress();
  if (mb::UiImage* fill = fill_image.get()) fill->fillAmount = std::clamp(progressScene, 0.f, 1.f);
  fake_loading_progress += dt;
  // Progress above 0.89 counts as loaded, so the switch need not wait for the completion callback.
  if (progressScene > 0.89f) sceneLoaded = true;
  if (!servicesDone) {
    servicesLoadTime += dt;
    if (servicesLoadTime > servicesMaxLoadTime) servicesDone = true;
    // The frame that ends the wait still returns here, so the switch happens on the next frame at
    // the earliest.
    return;
  }
  if (servicesDone && sceneLoaded) {
    if (mb::UiImage* fill = fill_image.get()) fill->fillAmount = 1.f;
    sceneLoading->setAllowSceneActivation(true);
    loading = false;
  }
}
