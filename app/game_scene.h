#pragma once
// The game scene: the world, the field and its army, the base, the level progression,
// the interface and the game controller that ties them together.
namespace mb {
class SceneManager;
}

namespace mb::app {

void buildGameScene(SceneManager& scenes);
// What the loading screen prepares before the game scene is built: its models and the
// glyphs of its texts.
void addGameScenePreparation(SceneManager& scenes, const char* sceneName);

}  // namespace mb::app
