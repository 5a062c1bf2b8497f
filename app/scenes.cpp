#include "app/scenes.h"

#include "app/game_scene.h"
#include "app/loading_scene.h"
#include "app/session.h"
#include "app/treasure_room_scene.h"
#include "platform/scene.h"

namespace mb::app {

void registerScenes(SceneManager& scenes, const SessionConfig& config) {
  const std::string crashAppId = config.services.crashAppId;
  scenes.registerScene(kLoadingScene, [crashAppId](SceneManager& s) { buildLoadingScene(s, kGameScene, crashAppId); });
  scenes.registerScene(kGameScene, buildGameScene);
  addGameScenePreparation(scenes, kGameScene);
  scenes.registerScene(kTreasureRoomScene, buildTreasureRoomScene);
}

}  // namespace mb::app
