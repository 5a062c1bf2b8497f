#pragma once
// Registers every scene of the game with the scene manager.
namespace mb {
class SceneManager;
}

namespace mb::app {

struct SessionConfig;

// In build order: the loading screen first, the game second.
inline constexpr const char* kLoadingScene = "Loading";
inline constexpr const char* kGameScene = "Game";
inline constexpr const char* kFirstScene = kLoadingScene;

void registerScenes(SceneManager& scenes, const SessionConfig& config);

}  // namespace mb::app
