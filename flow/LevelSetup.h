#pragma once
// Builds the level progression of the game scene (worlds, waves, game modes, endless tuning).
#include "platform/scene.h"

class LevelManager_IDLE;
struct LevelAssets;

// Create after the unit catalogue: the progression tells it the level when it wakes.
LevelManager_IDLE* CreateLevelProgression(mb::SceneManager& scenes);
// The same from other authored data (which must outlive every scene that uses it).
LevelManager_IDLE* CreateLevelProgression(mb::SceneManager& scenes, LevelAssets& assets);

class Timer;
namespace mb {
class GameObject;
}

// The endless cool-down's timer file is "/Timer_Endless.txt".
inline constexpr const char* kEndlessTimerName = "Endless";
// The endless cool-down, `seconds` long, on a child of `levels`; the menu wires its display.
Timer* CreateEndlessCooldown(mb::SceneManager& scenes, mb::GameObject& levels, float seconds);
