#pragma once
// The monetization manager of the game scene, with its start pass on.
#include "platform/scene.h"

class MonetizationManager;

MonetizationManager* CreateMonetizationManager(mb::SceneManager& scenes);
