#include "app/scenes.h"

#include "app/game_scene.h"
#include "platform/scene.h"

namespace mb::app {

void registerScenes(SceneManager& scenes) {
  scenes.registerScene(kGameScene, buildGameScene);
}

}  // namespace mb::app
