#pragma once
// Builds the menu, the two result screens and the pop-ups under the panels' root.
#include <vector>

#include "platform/scene.h"

class UIPanel;

// The menu's pop-ups and settings go under `modalsRoot` when given, so that they can be drawn
// over what lies above the panels (the coin balance); under the menu otherwise.
std::vector<UIPanel*> CreateMenuPanels(mb::SceneManager& scenes, mb::Transform& panelsRoot,
                                       mb::Transform* modalsRoot = nullptr);
