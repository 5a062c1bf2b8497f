#include "app/scenes.h"

#include "platform/scene.h"

namespace mb::app {

void registerScenes(SceneManager& scenes) {
  // The game scene's managers arrive with the game's subsystems; until then it holds
  // the root every one of them will hang from.
  scenes.registerScene(kGameScene, [](SceneManager& s) { s.create("Game"); });
}

}  // namespace mb::app
