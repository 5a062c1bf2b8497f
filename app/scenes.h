#pragma once
// Registers every scene of the game with the scene manager.
namespace mb {
class SceneManager;
}

namespace mb::app {

struct SessionConfig;

// In build order: the loading screen first, the game second, then the treasure room.
inline constexpr const char* kLoadingScene = "Loading";
inline constexpr const char* kGameScene = "Game";
// Entered from the game scene and left back to it.
inline constexpr const char* kTreasureRoomScene = "TreasureRoom";
inline constexpr const char* kFirstScene = kLoadingScene;

void registerScenes(SceneManager& scenes, const SessionConfig& config);

}  // namespace mb::app
