#pragma once
// The first scene: the game's title, a progress bar and the loader that fills it while
// the game scene is prepared.
#include <string>

namespace mb {
class SceneManager;
}

namespace mb::app {

void buildLoadingScene(SceneManager& scenes, const std::string& gameScene, const std::string& crashAppId);

}  // namespace mb::app
