#pragma once
// The first scene's loader whose bar follows the real load of the game scene and which
// gives the platform services a minimum time before the switch.
#include <memory>
#include <string>

#include "platform/scene.h"
#include "platform/ui.h"

class LoadingController : public mb::Component {
 public:
  mb::Ref<mb::UiImage> fill_image;
  std::string sceneName = "Game V5";
  float servicesMaxLoadTime = 3.f;
  float servicesLoadTime = 0.f;
  bool servicesDone = false;
  float progressScene = 0.f;
  bool sceneLoaded = false;
  bool loading = false;
  std::shared_ptr<mb::AsyncSceneLoad> sceneLoading;
  float fake_loading_progress = 0.f;
  std::string crashAppId = "merge-bastion";

  void LoadYourAsyncScene();

 protected:
  void Start() override;
  void Update() override;
};

// Shared by both loaders: the crash reporter and the distribution channel.
void StartLoadingServices(const std::string& crashAppId);
