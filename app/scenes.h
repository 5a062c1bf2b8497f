#pragma once
// Registers every scene of the game with the scene manager.
namespace mb {
class SceneManager;
}

namespace mb::app {

inline constexpr const char* kGameScene = "Game";
inline constexpr const char* kFirstScene = kGameScene;

void registerScenes(SceneManager& scenes);

}  // namespace mb::app
