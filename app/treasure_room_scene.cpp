/*
 * Sets the render look, then creates the camera, the sun, the sound and monetization objects, and
 * last the room itself, all in the scene manager it is given.
 */
#include "app/treasure_room_scene.h"

#include "monetization/MonetizationSetup.h"
#include "monetization/NativeAdManger.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "screens/TreasureRoomSetup.h"
#include "settings/SoundManager.h"

namespace mb::app {

void buildTreasureRoomScene(SceneManager& s) {
  // A reference, so these writes change the current settings themselves.
  RenderSettings& look = RenderSettings::current();
  look.fog = false;
  look.ambientLight = {0.5f, 0.45f, 0.5f};

  // Above and in front of the chests, looking down on both rows and the stand behind them.
  GameObject* cam = s.create("Main Camera");
  Camera* camera = cam->addComponent<Camera>();
  camera->fieldOfView = 55.f;
  camera->farClipPlane = 100.f;
  camera->backgroundColor = {0.16f, 0.1f, 0.18f, 1.f};
  cam->transform().setPosition({0.f, 8.f, -6.6f});
  // Must follow setPosition, as the direction is taken from where the camera stands: 8 down over
  // 9.1 forward, about 41 degrees below level.
  cam->transform().lookAt({0.f, 0.f, 2.5f});

  GameObject* sun = s.create("Sun");
  sun->addComponent<Light>()->intensity = 1.1f;
  sun->transform().setEulerAngles({55.f, -25.f, 0.f});

  s.create("SoundManager")->addComponent<SoundManager>();
  NativeAdManger::CreateInstance();
  CreateMonetizationManager(s);
  CreateTreasureRoom(s);
}

}  // namespace mb::app
