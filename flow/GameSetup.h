#pragma once
// Builds the game controller of the game scene with what it owns there: the base with its
// life display, the hero's post, the line enemies walk to and the nuke's drop point.
#include "platform/scene.h"

class GameManager_Game;

GameManager_Game* CreateGameController(mb::SceneManager& scenes);
