#pragma once
// The game scene as it stands before the game's own managers fill it: the world's ground
// and fog, the field's cases in front of the base, a few soldiers on them and a wave of
// enemies coming out of the fog.
namespace mb {
class SceneManager;
}

namespace mb::app {

void buildGameScene(SceneManager& scenes);
// What the loading screen prepares before the game scene is built: its models and the
// glyphs of its texts.
void addGameScenePreparation(SceneManager& scenes, const char* sceneName);

}  // namespace mb::app
