#pragma once
// The treasure room: a scene of its own, entered from the game scene and left back to it.
namespace mb {
class SceneManager;
}

namespace mb::app {

void buildTreasureRoomScene(SceneManager& scenes);

}  // namespace mb::app
