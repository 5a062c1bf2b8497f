#pragma once
// Builds the menu, the two result screens and the pop-ups under the panels' root.
#include <vector>

#include "platform/scene.h"

class UIPanel;

std::vector<UIPanel*> CreateMenuPanels(mb::SceneManager& scenes, mb::Transform& panelsRoot);
