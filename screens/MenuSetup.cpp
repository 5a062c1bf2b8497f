// Placeholder body until the menu lands.
#include "screens/MenuSetup.h"

std::vector<UIPanel*> CreateMenuPanels(mb::SceneManager&, mb::Transform&) { return {}; }
