#pragma once
// The hero standing in the upgrade screen: the rifleman on a stage of its own, far from every
// other camera's sight, drawn by its own camera into the screen's picture. It idles, turning
// slowly, and plays "Reloading" from the start after each purchase.
#include <memory>

#include <glm/glm.hpp>

#include "platform/animation.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/sprite_atlas.h"
#include "platform/texture.h"
#include "platform/ui.h"

class HeroPreview : public mb::Component {
 public:
  static constexpr float kTurnDegreesPerSecond = 30.f;

  mb::Ref<mb::GameObject> stage;  // shown only while the picture is
  mb::Ref<mb::Camera> camera;
  mb::Ref<mb::Transform> turntable;
  mb::Ref<mb::Animator> animator;

  // States "Idle" (looping, the default) and "Reloading" (once, then back to "Idle").
  static std::shared_ptr<const mb::AnimatorController> controller();

  // The stage at `at` and the preview on `picture`, whose texture the camera fills.
  static HeroPreview* Build(mb::SceneManager& scenes, mb::UiImage& picture, glm::vec3 at);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  std::unique_ptr<mb::Sprite> sprite_;
};
